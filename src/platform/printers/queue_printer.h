// SPDX-License-Identifier: MIT
// The print-queue printer: each worksheet job's PDF is handed to the
// system print queue by running the site's print command (for example
// lp -d classroom) with the PDF on its standard input (see print_command.h
// for how it is run and its faults).
//
// The PDF is made in a temporary file without a name, page by page as the
// jobs' sheets complete, and sent as soon as the document's last sheet is
// complete (or when the job ends, if it never says so); a job of answer
// keys is a queue job of its own (see document_printer.h). When the run
// ends in the middle of a job, the pages the job printed so far are still
// sent, when the printer is destroyed (without the break key then: the run
// is ending). When it is destroyed because the run is being cut short (the
// break key, a stop signal, a fault), the command gets kCutShortWait to
// take them and finish; one that does not (it never reads, say) is stopped
// then, and the sheet's line says it was not saved, so the end of the run
// is not held up for the printer's timeout.
//
// A command that has taken the whole PDF has the document, even when it
// is stopped before it exits (the break key, a stop signal, the timeout):
// the document is never offered again, and its sheets' lines name the
// queue with the request id lp printed, or say that it is unknown
// («print queue lp: request unknown (the command was stopped before it
// said)»; another command's «outcome unknown»). The break or the timeout
// still ends the run then, as it would have.
//
// When the command's program is lp (its first word, or a path ending in
// /lp), the queue job is told its title and paper: lp gets
// -t "sheet # 417 whole-number addition" and -o media=A4 (or
// media=Letter) before the site's own arguments, each a word of its own
// (no shell is involved, so no title can be read as more options), and
// the site's own -t or -o media, coming later, still win. The request id
// lp prints («request id is classroom-42 (1 file(s))») goes into the
// sheets' lines: «print queue lp: request classroom-42»; one that runs past
// the kKeptOutputBytes of lp's output kept is not stored cut short, and the
// lines say the request is unknown. With SetDuplex(true) (duplex in the
// settings), lp also gets -o sides=two-sided-long-edge, so that a
// double-sided printer prints the padded sheets on both sides of the
// paper, unless the site's own arguments choose the sides themselves (an
// -o of theirs that names sides, or the printer's Duplex option), which
// then stand alone. Any other command gets the PDF with its arguments
// exactly as written.
// SetJobsPerDocument(n) sends n jobs as one PDF, as the PDF printer does.
#ifndef DRILLSMITH_PLATFORM_PRINTERS_QUEUE_PRINTER_H_
#define DRILLSMITH_PLATFORM_PRINTERS_QUEUE_PRINTER_H_

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printers/document_printer.h"
#include "platform/printers/printed_sheet.h"
#include "platform/printers/sheets_pdf.h"
#include "runtime/services.h"
#include "runtime/settings.h"

namespace drillsmith {

inline constexpr std::chrono::milliseconds kCutShortWait{1000};

class QueuePrinter : public DocumentPrinter {
 public:
  QueuePrinter(std::vector<std::string> command, PaperSize paper, PrintedSheets& printed,
               PdfMaker make_pdf, WaitOptions waits = {});
  ~QueuePrinter() override;

  QueuePrinter(const QueuePrinter&) = delete;
  QueuePrinter& operator=(const QueuePrinter&) = delete;

  // Whether lp is asked to print on both sides of the paper.
  void SetDuplex(bool duplex) { duplex_ = duplex; }

 private:
  class Spool;

  std::unique_ptr<Output> Open(const PrintJob& first) override;
  // Runs the command on the whole PDF; a document whose sending the break
  // key cut off before the command had all of it is kept, to be offered
  // again when the run ends.
  void HandOn(std::unique_ptr<Output> output, const std::vector<DocumentJob>& jobs,
              bool at_end) override;
  // Gives the command the document and adds its sheets' lines. A command
  // stopped after it had taken the whole document (a break, a timeout)
  // has it: the lines say what is not known, and what stopped it is
  // returned.
  std::exception_ptr Send(Spool& spool, const std::vector<DocumentJob>& jobs,
                          const WaitOptions& waits);

  std::vector<std::string> command_;
  bool duplex_ = false;
  WaitOptions waits_;
  WaitOptions end_waits_;  // the waits while the run ends
  struct Interrupted {
    std::unique_ptr<Output> output;
    std::vector<DocumentJob> jobs;
  };
  std::optional<Interrupted> interrupted_;
};

// Whether the command's program is lp: its first word, alone or as the
// last part of a path.
bool IsLpCommand(const std::vector<std::string>& command);

// The queue job's title for a document of `jobs`: «sheet # 417
// whole-number addition», «sheets # 405, # 417 whole-number addition»,
// «answer keys of sheets # 405, # 417 whole-number addition»; past three
// numbers, «... # 9 and 27 more ...».
std::string QueueJobTitle(const std::vector<DocumentJob>& jobs);

// The command run for a document: with lp, the title and the media
// (-t TITLE -o media=A4|Letter) after the program, with `duplex` the sides
// (-o sides=two-sided-long-edge) unless the site's words choose them, then
// the site's words; any other command as it is.
std::vector<std::string> QueueCommand(const std::vector<std::string>& command,
                                      const std::string& title, PaperSize paper,
                                      bool duplex = false);

// Whether lp's arguments after the program (`command`, lp first) choose
// the sides of the paper: an -o ("-o sides=one-sided", "-osides=...", or
// among the options of one -o, "-o 'media=A4 sides=one-sided'") naming
// sides, or Duplex, the option a printer's PPD gives, in any case.
bool LpChoosesSides(const std::vector<std::string>& command);

// The request id in the part of lp's output that was kept («request id is
// classroom-42 (1 file(s))» gives «classroom-42»), or "". When lp said
// more than that (`output_cut`), an id that runs to the end of the kept
// part may be cut short: it is not taken as the id, and `cut` says so.
struct LpRequest {
  std::string id;
  bool cut = false;
};
LpRequest ReadLpRequest(std::string_view kept_output, bool output_cut);

}  // namespace drillsmith

#endif  // DRILLSMITH_PLATFORM_PRINTERS_QUEUE_PRINTER_H_
