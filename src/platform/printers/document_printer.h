// SPDX-License-Identifier: MIT
// What the document printers (PDF file, print queue) share: which jobs go
// into which document, and when a document is made and handed on.
//
// A document printer cannot pass bytes on line by line: a PDF is made from
// whole pages. So it keeps the byte stream of the job in progress, and as
// soon as the job's sheet is complete (every page sent; or when the job
// ends, if it never says so) it sets the job's pages into the document's
// PDF and drops the bytes: what the job sends after that (closing control
// lines, which print nothing) is dropped too. A job that grows past
// kHeldBytes (the answer keys of a large set) goes into the document while
// it prints, page by page, instead of being held whole. The PDF is written
// out as it is made (into a file under a temporary name, or a temporary
// file for the queue), so a set of any size takes the memory of a sheet.
//
// A document holds `jobs_per_document` worksheet jobs (one, unless several
// jobs, such as copies of a sheet, are to go into one file); it is handed
// on as soon as its last job's sheet is complete, so the teacher has the
// file or the queue job while the answer key is still on the screen. A job
// of answer keys is always a document of its own: it never shares one with
// sheets, and a document of sheets still waiting for more copies when it
// starts is handed on before it. When the run ends before a document is
// complete, what it holds, the job in progress included (marked
// unfinished unless its sheet was complete), is still handed on: what a
// job has printed is never lost. The keys stay apart then too.
//
// A fault while a document is made or handed on during the run ends the
// run and leaves nothing of that document behind; at the end of the run it
// cannot end it, and goes into the lines of the document's sheets instead.
#ifndef DRILLSMITH_PLATFORM_PRINTERS_DOCUMENT_PRINTER_H_
#define DRILLSMITH_PLATFORM_PRINTERS_DOCUMENT_PRINTER_H_

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printers/printed_sheet.h"
#include "platform/printers/sheets_pdf.h"
#include "runtime/services.h"
#include "runtime/settings.h"

namespace drillsmith {

// A job of a document, as its line tells of it.
struct DocumentJob {
  PrintJob job;
  bool unfinished = false;
};

// The bytes of a job held before its pages go into the document: a sheet
// (a 99-problem one is about 9 KB) is held whole until it is complete.
inline constexpr size_t kHeldBytes = 64 * 1024;

class DocumentPrinter : public PrinterDevice {
 public:
  // A document holds `count` worksheet jobs (at least 1).
  void SetJobsPerDocument(int count) { per_document_ = count < 1 ? 1 : count; }

  void BeginJob(const PrintJob& job) override;
  // Bytes of the job in progress; bytes outside a job start one with an
  // empty PrintJob.
  void Write(std::string_view bytes) override;
  void SheetComplete() override;
  void EndJob() override;
  // Sets the pupil layout's pages (a PDF is what this printer makes).
  PupilTypesetter* Typesetter() override { return typesetter_.get(); }

 protected:
  // Where one document's PDF goes while it is made. One that goes before
  // it was handed on leaves nothing behind.
  class Output {
   public:
    virtual ~Output() = default;
    // Throws a RunFault when the bytes cannot be written.
    virtual void Write(std::string_view bytes) = 0;
    // How a fault names it: «PDF file sheets/sheet-417-whole-addition.pdf».
    virtual std::string Name() const = 0;
  };

  DocumentPrinter(PaperSize paper, PrintedSheets& printed, PdfMaker make_pdf);

  // A document starts with its first job. Throws a RunFault when its
  // output cannot be made.
  virtual std::unique_ptr<Output> Open(const PrintJob& first) = 0;
  // The document's PDF is whole in `output`: hands it on and adds the
  // line of each of its jobs to printed(). `at_end`: the run is ending.
  virtual void HandOn(std::unique_ptr<Output> output, const std::vector<DocumentJob>& jobs,
                      bool at_end) = 0;

  // For the destructor of the printer: hands on what it still holds (see
  // above); a failure goes into the lines of the sheets it concerns.
  void FinishAtEnd();
  // Runs `step` at the end of the run: a failure is told in the lines of
  // `jobs`.
  void AtEnd(const std::vector<DocumentJob>& jobs, const std::function<void()>& step);

  PaperSize paper() const { return paper_; }
  PrintedSheets& printed() { return printed_; }

 private:
  struct Document {
    std::unique_ptr<Output> output;
    std::unique_ptr<DocumentPdf> pdf;
    std::vector<DocumentJob> jobs;
    bool keys = false;  // a document of answer keys
  };

  // Starts the job in progress in the document (opening one first if none
  // is open) with the bytes held so far; its next bytes go straight in.
  void StartInDocument();
  // Ends the job in progress in the document: its line is the document's.
  void EndInDocument();
  // Runs `step` on the open document; a failure drops the document and the
  // job in progress, and ends the run.
  void OnDocument(const std::function<void()>& step);
  // Hands on the open document once it is full (a document of keys at
  // once).
  void HandOnIfFull();
  void HandOnDocument(bool at_end);

  PaperSize paper_;
  PrintedSheets& printed_;
  PdfMaker make_pdf_;
  std::unique_ptr<PupilTypesetter> typesetter_;
  int per_document_ = 1;
  std::optional<RecordedJob> current_;
  bool current_in_document_ = false;  // current_ has begun in the document
  bool current_added_ = false;        // current_ is over in the document (or dropped)
  std::optional<Document> document_;
};

}  // namespace drillsmith

#endif  // DRILLSMITH_PLATFORM_PRINTERS_DOCUMENT_PRINTER_H_
