// SPDX-License-Identifier: MIT
// Site settings: the texts a site may change and where printed pages go.
//
// Every text has a fixed width that the screens rely on; the values held
// here are already at that width (a site's shorter text is centred or padded
// when the settings file is read). The defaults are neutral texts that name
// no real person or company.
#ifndef DRILLSMITH_RUNTIME_SETTINGS_H_
#define DRILLSMITH_RUNTIME_SETTINGS_H_

#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/layout_choice.h"
#include "runtime/sheet_rules.h"
#include "runtime/word_list.h"

namespace drillsmith {

// The printer destinations: one PDF file per worksheet, the exact byte
// stream appended to a file, each worksheet's PDF sent to the print queue,
// the exact byte stream written to a device.
enum class PrinterKind { kPdf, kText, kQueue, kDevice };

// The words that name the destinations, in the settings file and on the
// command line, in the order of kPrinterKinds.
inline constexpr std::string_view kPrinterWords[] = {"pdf", "text", "queue", "device"};
inline constexpr PrinterKind kPrinterKinds[] = {PrinterKind::kPdf, PrinterKind::kText,
                                                PrinterKind::kQueue, PrinterKind::kDevice};

// The destination `word` names, if any.
inline std::optional<PrinterKind> PrinterKindOfWord(std::string_view word) {
  for (size_t k = 0; k < std::size(kPrinterWords); ++k) {
    if (kPrinterWords[k] == word) return kPrinterKinds[k];
  }
  return std::nullopt;
}

// The word that names `printer`.
inline std::string_view PrinterWordOf(PrinterKind printer) {
  for (size_t k = 0; k < std::size(kPrinterKinds); ++k) {
    if (kPrinterKinds[k] == printer) return kPrinterWords[k];
  }
  return "";
}

// The destinations' words as a list for messages and help: "pdf, text,
// queue or device".
inline std::string PrinterWordsText() {
  return ListWithOr(std::vector<std::string>(std::begin(kPrinterWords), std::end(kPrinterWords)));
}

// The destination an option's value names, as every command reads
// --printer; else nullopt, with the error naming the option and the value
// as typed.
inline std::optional<PrinterKind> ReadPrinterOption(std::string_view option,
                                                    std::string_view word, std::string* error) {
  const std::optional<PrinterKind> printer = PrinterKindOfWord(word);
  if (!printer) {
    *error = std::string(option) + " must be " + PrinterWordsText() + " (got \"" +
             std::string(word) + "\")";
  }
  return printer;
}

enum class PaperSize { kLetter, kA4 };

struct Settings {
  // Title screen: the credit line (at most 67 characters, shown centred) and
  // the vendor box lines (31, 34 and 35 characters).
  std::string credit_line = "Classroom drills made by the Drillsmith workshop";
  std::array<std::string, 3> vendor_lines = {
      " Drillsmith Classroom Software ",
      "   1200 Example Avenue, Suite 4   ",
      "  Springfield, XX 00000  555-0100  ",
  };

  // Ordering screen: vendor lines (41, 35 and 39 characters), price (8),
  // payee (33), tax notice (30), tax rate (14) and advertisement (58).
  std::array<std::string, 3> order_vendor_lines = {
      "      Drillsmith Classroom Software      ",
      "   1200 Example Avenue, Suite 4    ",
      " Springfield, XX 00000  (555) 555-0100 ",
  };
  std::string price_text = " $24.95 ";
  std::string payee_text = "  Drillsmith Classroom Software  ";
  std::string tax_notice_text = " State residents please add   ";
  std::string tax_rate_text = " 6% sales tax ";
  std::string advert_text = " Ask about our spelling drills for the primary grades too ";

  // Whether a worksheet job prints its answer key too, on a page of its own
  // after the worksheet (the screen still shows it).
  bool answer_key_on_printer = false;

  // The number rules every sheet keeps where its kind and operation take
  // them, on the screen and from make (whose options add to them).
  SheetRules rules;

  // Where printed worksheets go: the printer destinations.
  PrinterKind printer = PrinterKind::kPdf;
  // kPdf: the directory that receives one PDF file per worksheet, and the
  // paper its pages are laid out on (kQueue uses the paper too).
  std::string pdf_directory = ".";
  // Not set: the system's paper (PAPERSIZE, else /etc/papersize).
  std::optional<PaperSize> paper;
  // kPdf and kQueue: each sheet, and each job of keys, is padded to an even
  // number of pages, so that on a double-sided printer none starts on the
  // back of another.
  bool duplex = false;
  // The layout of printed sheets (layout, large_type, per_page,
  // mixed_numbers): the classic line printer's page, or the pupil layout,
  // which the pdf and queue destinations print.
  LayoutChoice layout;
  // kText: the file that receives the printer's byte stream, appended to.
  std::string printer_file = "DRILLSMITH.PRN";
  // kDevice: the device file that receives the byte stream; never created.
  std::string printer_device = "/dev/usb/lp0";
  // kQueue: the command that takes each worksheet's PDF on its standard
  // input, run without a shell; never empty.
  std::vector<std::string> print_command = {"lp"};

  // The sheet journal, a record of every printed sheet: its file (relative
  // to the starting directory, beside the site file), or "" for none.
  std::string journal = std::string(kDefaultJournal);
  // Whether the settings file chose `journal` (a path, or false). When it
  // did not, the journal is an existing kDefaultJournal in the starting
  // directory, else the user's state directory's (see ResolveJournal).
  bool journal_chosen = false;
  // The class the screen's jobs are made for ("" for none named): kept in
  // the journal and named in the titles of their PDF and queue jobs.
  std::string class_name;
  // make passes over the sheet numbers the journal holds from this many
  // days back, so that numbers do not repeat across a term; 0 for none.
  int fresh_days = 120;

  static constexpr std::string_view kDefaultJournal = "drillsmith-sheets.sqlite";
};

}  // namespace drillsmith

#endif  // DRILLSMITH_RUNTIME_SETTINGS_H_
