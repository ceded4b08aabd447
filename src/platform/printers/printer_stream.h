// SPDX-License-Identifier: MIT
// What a line printer does with the byte stream the program sends it: the
// one decoder of that stream into printed pages, shared by the PDF
// destination and by the tests that read printed pages.
//
// The paper is continuous: pages of kPageLines lines of kPageColumns columns.
// The print head has a column and the paper a line:
//   - CR (13) returns the head to column 1; LF (10) moves the paper one line.
//   - A text character (code 32 and above, CP437) prints at the head's
//     column, which then moves one to the right. A character printed where
//     one already stands replaces it (the program never overprints).
//   - FF (12) ejects: the paper moves to the first line of the next page and
//     the head to column 1, so the CR LF that ends the form-feed line puts
//     the next text on the page's second line. When the paper already stands
//     on the first line of a page that nothing has been sent to yet (the
//     stream has just begun, or the paper ran over onto this page), FF leaves
//     it there: a printer at its top of form feeds no empty sheet.
//   - DC2 (18), and ESC (27) with the one byte after it (ESC ":"), are printer
//     commands: they print nothing, and the line end after them still moves
//     the paper.
//   - Every other control code prints nothing and moves nothing.
//   - A line feed past line kPageLines continues on the first line of the next
//     page, as continuous paper does.
// Which pages come out:
//   - a page that a form feed ends, or that the paper runs past, is a page,
//     even when nothing shows on it;
//   - the page the stream ends on, with no form feed after it, is a page only
//     when something was sent to it (a character or a printer command). So
//     the page that the last form feed starts, holding only the line end
//     after that form feed, is not a page, while a stream that stops in the
//     middle of a page keeps that page as far as it got.
// A line longer than kPageColumns keeps every character the stream gives.
#ifndef DRILLSMITH_PLATFORM_PRINTERS_PRINTER_STREAM_H_
#define DRILLSMITH_PLATFORM_PRINTERS_PRINTER_STREAM_H_

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace drillsmith {

inline constexpr int kPageLines = 66;    // continuous paper: 66 lines of 80 columns
inline constexpr int kPageColumns = 80;  // 10 characters per inch, 6 lines per inch

// One printed page: exactly kPageLines lines of CP437 bytes, control codes
// removed, trailing spaces kept as sent (a line nothing was printed on is
// empty).
struct PrintedPage {
  std::vector<std::string> lines;
};

// Splits a printer byte stream into pages as paper comes out of the printer.
std::vector<PrintedPage> DecodePrinterStream(std::string_view bytes);

// The same decoder for a stream that comes in parts: each page is handed
// to `take` as soon as it is out, so that a long stream never has all its
// pages, nor all its bytes, in memory at once. The pages are those
// DecodePrinterStream gives for the parts joined.
class PrinterStreamDecoder {
 public:
  using Take = std::function<void(const PrintedPage&)>;
  explicit PrinterStreamDecoder(Take take);
  ~PrinterStreamDecoder();
  PrinterStreamDecoder(const PrinterStreamDecoder&) = delete;
  PrinterStreamDecoder& operator=(const PrinterStreamDecoder&) = delete;

  // The next part of the stream.
  void Feed(std::string_view bytes);
  // The stream has ended: the page it ends on comes out when something
  // was sent to it. Nothing may be fed after it.
  void End();

 private:
  class Paper;
  std::unique_ptr<Paper> paper_;
  bool escape_pending_ = false;  // the part ended between ESC and its byte
};

// Whether anything shows on the page: a character other than the space and
// the blank of code 255.
bool HasInk(const PrintedPage& page);

}  // namespace drillsmith

#endif  // DRILLSMITH_PLATFORM_PRINTERS_PRINTER_STREAM_H_
