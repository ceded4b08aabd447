// SPDX-License-Identifier: MIT
// The pages of a sheets' PDF: pages with nothing printed on them are left
// out, and with duplex each job is padded to an even number of pages. The
// files are read back with pdfinfo and pdftotext.
#include "platform/printers/sheets_pdf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kinds/decimal/decimal_job.h"
#include "kinds/whole/whole_job.h"
#include "platform/printers/printer_checks.h"
#include "platform/printers/printer_destination.h"
#include "platform/printers/printer_stream.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

using printers_test::HasText;
using printers_test::HaveTool;
using printers_test::PdfPageTexts;
using printers_test::SampleJob;
using printers_test::TempDir;
using printers_test::WriteFile;

#define REQUIRE_POPPLER()                                                                    \
  if (!HaveTool("pdfinfo") || !HaveTool("pdftotext")) {                                      \
    GTEST_SKIP() << "poppler-utils is not installed (scripts/setup.sh --tests installs it)"; \
  }

const std::string kEject = "\x0c\r\n";

RecordedJob Job(std::string bytes, bool keys = false) {
  RecordedJob job;
  job.job = SampleJob();
  job.job.answer_keys = keys;
  job.bytes = std::move(bytes);
  return job;
}

// Which pages of the file hold text: "x" for a page with text, "." for an
// empty one.
std::string InkPattern(const std::string& pdf_bytes, const TempDir& dir) {
  const std::string path = dir.PathOf("out.pdf");
  WriteFile(path, pdf_bytes);
  std::string pattern;
  for (const std::string& page : PdfPageTexts(path)) pattern += HasText(page) ? "x" : ".";
  return pattern;
}

TEST(SheetsPdf, LeavesOutEmptyPagesAndPadsJobsForDuplex) {
  REQUIRE_POPPLER();
  const struct {
    const char* name;
    std::vector<std::string> jobs;  // each job's byte stream
    const char* pages;              // without duplex
    const char* duplex_pages;
  } kCases[] = {
      {"an eject after the last page", {"A\r\n" + kEject + kEject}, "x", "x."},
      {"ESC : and an eject after the last page",
       {"A\r\n" + kEject + "\x1b:\r\n" + kEject},
       "x",
       "x."},
      {"an empty page between two pages", {"A\r\n" + kEject + kEject + "B\r\n"}, "xx", "xx"},
      {"two pages", {"A\r\n" + kEject + "B\r\n" + kEject}, "xx", "xx"},
      {"jobs of one and two pages",
       {"A\r\n" + kEject + kEject, "B\r\n" + kEject + "C\r\n"},
       "xxx",
       "x.xx"},
      {"three jobs of one page", {"A\r\n", "B\r\n", "C\r\n" + kEject}, "xxx", "x.x.x."},
      {"a page of blanks of code 255 only", {"A\r\n" + kEject + "\xff\xff  \r\n"}, "x", "x."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    RecordedDocument jobs;
    for (const std::string& bytes : c.jobs) jobs.push_back(Job(bytes));
    EXPECT_EQ(InkPattern(MakeSheetsPdf(jobs, PaperSize::kLetter), dir), c.pages);
    EXPECT_EQ(InkPattern(printers_test::PdfOf(SheetsPdfMaker(true), jobs, PaperSize::kLetter), dir),
              c.duplex_pages);
  }
}

// The real jobs that end with an empty page on the printer (after the
// whole-number division key, and after the decimal addition key) give
// none in the PDF, though the printer stream keeps every byte.
TEST(SheetsPdf, RealJobsEndWithoutAnEmptyPage) {
  REQUIRE_POPPLER();
  const struct {
    const char* name;
    std::unique_ptr<WorksheetKind> (*kind)();
    std::vector<const char*> keys;
  } kCases[] = {
      {"whole-number division", MakeWholeNumberKind, {"4", "2", "1", "12\r", " "}},
      {"decimal addition", MakeDecimalKind, {"1", "1\r", "2", "1", "12\r", " "}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    testing::TestRig rig;
    for (const char* keys : c.keys) rig.keys.Type(keys);
    RunWorksheetJob(rig.ctx, *c.kind());
    const std::string& bytes = rig.printer_device.bytes();
    ASSERT_EQ(DecodePrinterStream(bytes).size(), 2u) << "the printer's paper";
    EXPECT_FALSE(HasInk(DecodePrinterStream(bytes).back()));
    TempDir dir;
    EXPECT_EQ(InkPattern(MakeSheetsPdf({Job(bytes)}, PaperSize::kLetter), dir), "x");
  }
}

// Through the destination the settings choose: with duplex, the sheets of
// one file and the file of keys each come to an even number of pages.
TEST(SheetsPdf, DuplexSettingPadsEachSheetAndTheKeys) {
  REQUIRE_POPPLER();
  TempDir dir;
  Settings settings;
  settings.printer = PrinterKind::kPdf;
  settings.pdf_directory = dir.path();
  settings.duplex = true;
  PrintedSheets printed;
  {
    auto printer = MakePrinterDestination(settings, printed, {}, 2);
    for (int number : {405, 417}) {
      printer->BeginJob(SampleJob(number));
      printer->Write("SHEET # " + std::to_string(number) + "\r\n" + kEject);
      printer->SheetComplete();
      printer->Write(kEject);
      printer->EndJob();
    }
    PrintJob keys = SampleJob(405);
    keys.answer_keys = true;
    keys.key_sheet_numbers = {405, 417};
    printer->BeginJob(keys);
    printer->Write("KEY 405\r\n" + kEject + "KEY 417\r\n" + kEject + "MORE\r\n");
    printer->SheetComplete();
    printer->EndJob();
  }
  ASSERT_EQ(printed.size(), 3u);
  std::string patterns;
  for (const std::string& path : {dir.PathOf("sheet-405-whole-addition.pdf"),
                                  dir.PathOf("sheet-405-whole-addition-keys.pdf")}) {
    for (const std::string& page : PdfPageTexts(path)) patterns += HasText(page) ? "x" : ".";
    patterns += "|";
  }
  EXPECT_EQ(patterns, "x.x.|xxx.|");
}

}  // namespace
}  // namespace drillsmith
