// SPDX-License-Identifier: MIT
#include "platform/printers/printer_stream.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kinds/whole/whole_job.h"
#include "runtime/printer.h"
#include "runtime/printer_lines.h"
#include "support/columns.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

using namespace std::string_literals;
using testing::At;

// A page from the lines that carry something, by line number from 1.
PrintedPage Page(const std::map<int, std::string>& lines) {
  // Every page gets exactly kPageLines strings, so a line the map leaves out is expected to be
  // empty. at() throws for a key outside 1 to kPageLines, so a mistyped line number fails instead
  // of writing past the page.
  PrintedPage page;
  page.lines.assign(kPageLines, "");
  for (const auto& [line, text] : lines) page.lines.at(line - 1) = text;
  return page;
}

// A page whose first `count` lines hold "L<first>", "L<first + 1>", ...
PrintedPage Numbered(int first, int count) {
  std::map<int, std::string> lines;
  for (int k = 0; k < count; ++k) lines[k + 1] = "L" + std::to_string(first + k);
  return Page(lines);
}

// Lines "L<first>" to "L<first + count - 1>", each ended by CR LF.
std::string NumberedLines(int first, int count) {
  std::string bytes;
  for (int k = 0; k < count; ++k) bytes += "L" + std::to_string(first + k) + "\r\n";
  return bytes;
}

// Tells two page lists apart line by line, so a failure names the place.
void ExpectPages(const std::vector<PrintedPage>& actual, const std::vector<PrintedPage>& expected,
                 const std::string& name) {
  // ASSERT_EQ leaves just this helper, so the caller's loop goes on to its next case. The counts
  // must agree before expected[p] is indexed below.
  ASSERT_EQ(actual.size(), expected.size()) << name << ": page count";
  for (size_t p = 0; p < actual.size(); ++p) {
    ASSERT_EQ(actual[p].lines.size(), static_cast<size_t>(kPageLines))
        << name << ": page " << p + 1;
    for (int l = 0; l < kPageLines; ++l) {
      // EXPECT_EQ, not ASSERT_EQ, so that one run lists all the lines that differ.
      EXPECT_EQ(actual[p].lines[l], expected[p].lines[l])
          << name << ": page " << p + 1 << ", line " << l + 1;
    }
  }
}

const std::string kEject = "\x0c\r\n";
const std::string kDc2Line = "\x12\r\n";
// The decoder takes ESC and the colon together as a command, which leaves the CR LF to move the
// paper down one line.
const std::string kEscColonLine = "\x1b:\r\n";

TEST(DecodePrinterStream, PagesAndLines) {
  const struct {
    const char* name;
    // A std::string, so a zero byte in the stream counts as data. In "\x1bZA\x1b\rB" the first ESC
    // takes Z and the second takes the CR, so the column is not reset and B lands after A: "AB".
    std::string bytes;
    // An empty list means no page at all, while Page({}) is a page that came out blank. The cases
    // on form feeds and trailing blank lines turn on this difference.
    std::vector<PrintedPage> pages;
  } kCases[] = {
      {"nothing printed", "", {}},
      {"only a line end", "\r\n", {}},
      {"one line, one eject", "HELLO\r\n" + kEject, {Page({{1, "HELLO"}})}},
      {"the line after a form feed is the page's second",
       "A\r\n" + kEject + "B\r\n" + kEject,
       {Page({{1, "A"}}), Page({{2, "B"}})}},
      {"blank lines move the paper", "A\r\n\r\n\r\nB\r\n" + kEject, {Page({{1, "A"}, {4, "B"}})}},
      {"a DC2 line is an empty line", kDc2Line + "ROW\r\n" + kEject, {Page({{2, "ROW"}})}},
      {"an ESC : line is an empty line",
       "X\r\n" + kEscColonLine + "Y\r\n" + kEject,
       {Page({{1, "X"}, {3, "Y"}})}},
      {"ESC takes the byte after it whatever it is",
       "\x1bZA\x1b\rB\r\n" + kEject,
       {Page({{1, "AB"}})}},
      {"66 lines fill one page", NumberedLines(1, 66) + kEject, {Numbered(1, 66)}},
      {"line 67 continues on the next page",
       NumberedLines(1, 70) + kEject,
       {Numbered(1, 66), Numbered(67, 4)}},
      {"a form feed at the top of a page run onto starts no empty page",
       NumberedLines(1, 66) + kEject + "B\r\n" + kEject,
       {Numbered(1, 66), Page({{2, "B"}})}},
      {"a form feed at the very start starts no empty page",
       kEject + "A\r\n" + kEject,
       {Page({{2, "A"}})}},
      {"the page after the last form feed is no page", "A\r\n" + kEject, {Page({{1, "A"}})}},
      {"the ESC : page that a form feed ends is a page",
       "A\r\n" + kEject + kEscColonLine + kEject,
       {Page({{1, "A"}}), Page({})}},
      {"a page holding only the line end of a form feed, ended by another, is a page",
       "A\r\n" + kEject + kEject,
       {Page({{1, "A"}}), Page({})}},
      {"no form feed at the end keeps the page so far",
       "A\r\n" + kEject + "B\r\nC",
       {Page({{1, "A"}}), Page({{2, "B"}, {3, "C"}})}},
      {"no form feed after a single line", "ONLY", {Page({{1, "ONLY"}})}},
      {"blank lines after the last form feed are no page",
       "A\r\n" + kEject + "\r\n\r\n\r\n",
       {Page({{1, "A"}})}},
      {"a printer command after the last form feed keeps its page",
       "A\r\n" + kEject + kDc2Line,
       {Page({{1, "A"}}), Page({})}},
      {"trailing spaces stay as sent",
       "AB   \r\n   \r\n" + kEject,
       {Page({{1, "AB   "}, {2, "   "}})}},
      {"a line feed alone keeps the column",
       "AB\nCD\r\n" + kEject,
       {Page({{1, "AB"}, {2, "  CD"}})}},
      {"CR returns to column 1 and prints over",
       "ABCDEF\rXY\r\n" + kEject,
       {Page({{1, "XYCDEF"}})}},
      {"other control codes print nothing and do not move",
       "A\aB\bC"s + '\0' + "D\t\x7f\r\n" + kEject,
       {Page({{1, "ABCD\x7f"}})}},
      {"CP437 letters are kept as bytes",
       "Caf\x82 \xf6 \xe9\r\n" + kEject,
       {Page({{1, "Caf\x82 \xf6 \xe9"}})}},
      {"a line longer than 80 columns keeps every character",
       std::string(100, 'x') + "\r\n" + kEject,
       {Page({{1, std::string(100, 'x')}})}},
  };
  for (const auto& c : kCases) ExpectPages(DecodePrinterStream(c.bytes), c.pages, c.name);
}

// A worksheet page as the print engine sends it: a header, rows of three
// problems at fixed columns with blank lines after them, and a page eject.
// A stream fed in parts, cut anywhere (between ESC and its byte too), gives
// the pages of the whole stream.
TEST(PrinterStreamDecoder, PartsGiveThePagesOfTheWhole) {
  const std::string kStreams[] = {
      "\x0c\r\nA\r\n\x1b:B\r\n\x0c\r\n\x12\r\nC\r\n\x0c\r\n",
      "one\r\n\x1b",
      std::string(70, '\n') + "X\r\n\x0c\r\n\x0c\r\n",
  };
  // Reduces pages to nested vectors of strings, which == can compare whole.
  const auto lines = [](const std::vector<PrintedPage>& pages) {
    std::vector<std::vector<std::string>> all;
    for (const PrintedPage& page : pages) all.push_back(page.lines);
    return all;
  };
  for (const std::string& stream : kStreams) {
    const auto whole = lines(DecodePrinterStream(stream));
    // The bound is inclusive: cut 0 gives an empty first part and cut size() an empty second one,
    // so Feed must accept empty input as well.
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
      std::vector<PrintedPage> pages;
      // The callback holds a reference to `pages`, so `pages` is declared first and outlives the
      // decoder.
      PrinterStreamDecoder decoder([&pages](const PrintedPage& page) { pages.push_back(page); });
      decoder.Feed(std::string_view(stream).substr(0, cut));
      decoder.Feed(std::string_view(stream).substr(cut));
      // The second stream has no form feed, so End() is what tells the decoder that its last page
      // is finished.
      decoder.End();
      EXPECT_EQ(lines(pages), whole) << "cut at " << cut;
    }
  }
}

TEST(DecodePrinterStream, AWorksheetFromThePrintEngine) {
  testing::MemoryPrinter device;
  Printer printer(device);
  PrinterBlankLines(printer, 1);
  PrinterTab(printer, 32);
  PrinterPrint(printer, {"Maplewood School"}, kEndLine);
  PrinterDC2Line(printer);
  for (int row = 0; row < 2; ++row) {
    PrinterPrint(printer, {Tab{5}, "123", Tab{33}, "45", Tab{61}, "6"}, kEndLine);
    PrinterPrint(printer, {Tab{4}, "+ 7", Tab{32}, "+ 8", Tab{60}, "+ 9"}, kEndLine);
    PrinterBlankLines(printer, 3);
  }
  PageEject(printer);
  PrintContinuationHeading(printer, "TITLE", "DATE ___", " 417", 2);
  PageEject(printer);

  // The columns repeat the Tab values printed above; a change to one needs the same change in the
  // other.
  const std::string row1 = At({{5, "123"}, {33, "45"}, {61, "6"}});
  const std::string row2 = At({{4, "+ 7"}, {32, "+ 8"}, {60, "+ 9"}});
  ExpectPages(
      DecodePrinterStream(device.bytes()),
      {Page({{2, At({{32, "Maplewood School"}})}, {4, row1}, {5, row2}, {9, row1}, {10, row2}}),
       Page({{2, At({{1, "TITLE"}, {15, "SHEET #  417 - 2 "}})}, {4, "DATE ___"}})},
      "print engine");
}

// The real whole-number job's streams: every page is a page of paper.
TEST(DecodePrinterStream, WholeNumberJobs) {
  const struct {
    const char* keys[5];
    // In the first case 8 pages hold 96 problems and the last 3 need a ninth. In the second, 12
    // problems fill one page and the ESC : page makes two.
    size_t pages;
  } kCases[] = {
      {{"1", "3", "3", "99\r", " "}, 9},  // 99 problems, 12 a page
      {{"4", "2", "1", "12\r", " "}, 2},  // division: the ESC : page after the key
  };
  for (const auto& c : kCases) {
    // A new rig for each case keeps the bytes of one job out of the next one's page count.
    testing::TestRig rig;
    // All keys are queued before the job starts, because RunWorksheetJob returns only when the job
    // is over and the test has no later chance to type.
    for (const char* keys : c.keys) rig.keys.Type(keys);
    RunWorksheetJob(rig.ctx, *MakeWholeNumberKind());
    const auto pages = DecodePrinterStream(rig.printer_device.bytes());
    EXPECT_EQ(pages.size(), c.pages) << c.keys[0] << " " << c.keys[3];
    // The count check above does not stop the test, so this guards pages[0].
    if (pages.empty()) continue;
    EXPECT_EQ(pages[0].lines[2].find("ARITHMETIC - WHOLE NUMBER"), 22u) << pages[0].lines[2];
    // Only the 99-problem case has continuation pages to check; the second page of the division
    // case is the ESC : page.
    for (size_t p = 1; p < pages.size() && c.pages == 9; ++p) {
      EXPECT_EQ(pages[p].lines[0], "") << "page " << p + 1;
      EXPECT_EQ(pages[p].lines[1].rfind("ARITHMETIC - WHOLE NUMBER", 0), 0u) << "page " << p + 1;
    }
  }
}

}  // namespace
}  // namespace drillsmith
