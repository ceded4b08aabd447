// SPDX-License-Identifier: MIT
// The pupil pages as PDF: the same sheet gives the same bytes; the PDF
// printer's file of one pupil job is the very PDF the typesetter makes of
// it (the bytes the job sent and the journal checksums), several copies go
// into one file page after page, duplex pads each, and the font is the one
// made for beginning readers. The files are read back with poppler.
#include "platform/printers/pupil_pdf.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/printers/pdf_printer.h"
#include "platform/printers/printer_checks.h"
#include "platform/printers/sheets_pdf.h"
#include "pupil/layout_text.h"

namespace drillsmith {
namespace {

using printers_test::Contents;
using printers_test::HaveTool;
using printers_test::PdfField;
using printers_test::PdfInfo;
using printers_test::PdfPageTexts;
using printers_test::TempDir;

// A macro, because GTEST_SKIP returns from the function it stands in: inside a helper function it
// would leave the helper and let the test run on. Use it directly in a test body.
#define REQUIRE_POPPLER()                                                            \
  if (!HaveTool("pdfinfo") || !HaveTool("pdftotext") || !HaveTool("pdffonts")) {     \
    GTEST_SKIP() << "poppler-utils is not installed (scripts/setup.sh installs it)"; \
  }

// A sheet of `count` whole-number divisions k / 7 = ..., sheet `number`.
std::shared_ptr<const PupilSheet> Divisions(int number, int count) {
  // Filled through a non-const pointer, then returned as a pointer to const, so the tests share
  // one sheet that they cannot change.
  auto sheet = std::make_shared<PupilSheet>();
  sheet->spec = {
      "whole", Operation::kDivide, {.first_digits = 3, .second_digits = 1}, count, 5, {}};
  sheet->sheet_number = number;
  sheet->banner = "Maplewood School";
  sheet->title = "ARITHMETIC - WHOLE NUMBER DIVISION";
  sheet->key_title = "ANSWER KEY - WHOLE NUMBER DIVISION";
  for (int k = 1; k <= count; ++k) {
    // Gives fixed, distinct dividends: k = 1 is 137, or 19 R 4. From k = 25 (1,025) they pass 999,
    // which a test of the grouping comma needs, so such a sheet must have more than 24 problems.
    const int dividend = 100 + 37 * k;
    sheet->problems.push_back({ExactNumber::Whole(dividend), ExactNumber::Whole(7),
                               ExactNumber::Whole(dividend / 7), dividend % 7});
  }
  sheet->paper = PaperSize::kLetter;
  // Built from the spec, so it must come after the spec is filled in.
  sheet->recipe = RecipeCommand(sheet->spec, {SheetLayout::kPupil, {}});
  return sheet;
}

PrintJob JobOf(const std::shared_ptr<const PupilSheet>& sheet) {
  PrintJob job;
  job.sheet_number = sheet->sheet_number;
  job.spec = sheet->spec;
  job.sheet_title = sheet->title;
  job.description = "whole-number division";
  // The job shares ownership of the sheet. The number, spec and title above are copied from the
  // same sheet, so the job and its pages agree.
  job.pupil = sheet;
  return job;
}

std::string Pdf(const std::string& bytes, const TempDir& dir, const std::string& name) {
  const std::string path = dir.PathOf(name);
  FILE* file = std::fopen(path.c_str(), "wb");
  // Written by length, since PDF data may hold zero bytes.
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  return path;
}

// Runs the text through the shell and returns its standard output, so callers must quote paths
// themselves.
std::string Command(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

TEST(PupilPdf, TheSameSheetGivesTheSameBytesSetInAndika) {
  REQUIRE_POPPLER();
  const auto typesetter = MakePupilTypesetter(PaperSize::kLetter);
  const auto sheet = Divisions(417, 60);
  const std::string first = typesetter->SheetPdf(*sheet);
  // A second typesetter makes the same sheet, so the equality cannot come from something the first
  // one kept.
  EXPECT_EQ(MakePupilTypesetter(PaperSize::kLetter)->SheetPdf(*sheet), first);
  TempDir dir;
  const std::string path = Pdf(first, dir, "sheet.pdf");
  const std::string info = PdfInfo(path);
  // Letter paper is 8.5 by 11 inches at 72 points an inch.
  EXPECT_EQ(PdfField(info, "Page size"), "612 x 792 pts (letter)");
  const int pages = std::stoi(PdfField(info, "Pages"));
  // The sheet must run over at least two pages, or the "page n of m" checks below would show
  // little.
  EXPECT_GE(pages, 2);
  EXPECT_EQ(PdfField(info, "Title"), "ARITHMETIC - WHOLE NUMBER DIVISION, SHEET # 417");
  // A creation date would change from run to run and break the equality of bytes checked above.
  EXPECT_EQ(PdfField(info, "CreationDate"), "");
  EXPECT_NE(Command("pdffonts '" + path + "'").find("Andika"), std::string::npos);
  const std::vector<std::string> texts = PdfPageTexts(path);
  // Must hold before texts[p] is indexed up to the page count that pdfinfo gave.
  ASSERT_EQ(static_cast<int>(texts.size()), pages);
  for (int p = 0; p < pages; ++p) {
    EXPECT_NE(texts[p].find("Sheet 417 \u00b7 page " + std::to_string(p + 1) + " of " +
                            std::to_string(pages)),
              std::string::npos)
        << texts[p];
    EXPECT_NE(texts[p].find("Maplewood School"), std::string::npos);
    EXPECT_NE(texts[p].find("Make this sheet again: " + sheet->recipe), std::string::npos);
  }
  // Its key: the answers with their remainders, on one page.
  const std::string key = Pdf(typesetter->KeysPdf({sheet}), dir, "key.pdf");
  EXPECT_EQ(PdfField(PdfInfo(key), "Pages"), "1");
  const std::string key_text = PdfPageTexts(key).at(0);
  // Problem 26: 1,062 / 7 = 151 R 5, its dividend grouped on the sheet.
  EXPECT_NE(key_text.find("151 R 5"), std::string::npos) << key_text;
  // The pages are joined because the test does not fix which of them holds problem 26.
  std::string all;
  for (const std::string& text : texts) all += text;
  EXPECT_NE(all.find("1,062"), std::string::npos) << all;
}

TEST(PupilPdf, APdfPrintersFileOfOneJobIsTheTypesettersPdf) {
  REQUIRE_POPPLER();
  const auto sheet = Divisions(12, 24);
  // Set by a separate typesetter on the same paper as the printer below; with another paper size
  // the bytes would differ.
  const std::string expected = MakePupilTypesetter(PaperSize::kA4)->SheetPdf(*sheet);
  TempDir dir;
  PrintedSheets printed;
  PdfPrinter printer(dir.path(), PaperSize::kA4, printed, SheetsPdfMaker(false));
  // The printer gets the sheet twice, as data in the job and as the finished PDF in Write. The
  // file must hold exactly the bytes written.
  printer.BeginJob(JobOf(sheet));
  printer.Write(expected);
  printer.SheetComplete();
  printer.EndJob();
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(Contents(printed[0].where), expected);
  // ASSERT, because the next line dereferences the pointer.
  ASSERT_NE(printer.Typesetter(), nullptr);
  EXPECT_EQ(printer.Typesetter()->Paper(), PaperSize::kA4);
}

TEST(PupilPdf, CopiesGoPageAfterPageAndDuplexPadsEach) {
  REQUIRE_POPPLER();
  for (bool duplex : {false, true}) {
    TempDir dir;
    PrintedSheets printed;
    PdfPrinter printer(dir.path(), PaperSize::kLetter, printed, SheetsPdfMaker(duplex));
    // Matches the three sheets in the loop below, so the third one completes the document and all
    // of them share one file.
    printer.SetJobsPerDocument(3);
    const auto typesetter = MakePupilTypesetter(PaperSize::kLetter);
    for (int number : {3, 4, 5}) {
      const auto sheet = Divisions(number, 12);  // one page each
      printer.BeginJob(JobOf(sheet));
      printer.Write(typesetter->SheetPdf(*sheet));
      printer.SheetComplete();
      printer.EndJob();
    }
    // One entry for each sheet, though they share a file; the first entry's path is enough to find
    // it.
    ASSERT_EQ(printed.size(), 3u);
    const std::string path = printed[0].where;
    // With duplex each one-page sheet gets a blank back, so 3 sheets take 6 pages.
    EXPECT_EQ(PdfField(PdfInfo(path), "Pages"), duplex ? "6" : "3");
    const std::vector<std::string> texts = PdfPageTexts(path);
    EXPECT_NE(texts.at(0).find("Sheet 3 \u00b7 page 1 of 1"), std::string::npos);
    // Sheet 5 comes third. With duplex, sheets 3 and 4 take indexes 0 to 3 and it starts at 4;
    // without, it is at 2. Each sheet still numbers its own pages from 1.
    EXPECT_NE(texts.at(duplex ? 4 : 2).find("Sheet 5 \u00b7 page 1 of 1"), std::string::npos);
  }
}

TEST(PupilPdf, AClassicJobCannotJoinADocumentOfPupilPages) {
  std::string out;
  const auto sheet = Divisions(1, 3);
  // The maker is given the first job, and the callback collects the PDF bytes in `out`, which is
  // declared first so that it outlives the document.
  const auto pdf = SheetsPdfMaker(false)(JobOf(sheet), PaperSize::kLetter,
                                         [&out](std::string_view b) { out.append(b); });
  pdf->BeginJob(JobOf(sheet));
  pdf->EndJob();
  // Unlike a job from JobOf, this one has no pupil sheet set. The document already began with
  // pupil pages, so BeginJob must refuse it before any page is written.
  PrintJob classic;
  EXPECT_THROW(pdf->BeginJob(classic), std::runtime_error);
}

}  // namespace
}  // namespace drillsmith
