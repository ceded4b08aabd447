// SPDX-License-Identifier: MIT
// The printer the settings choose, and the lines that tell the user where
// each worksheet went.
#include "platform/printers/printer_destination.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/printers/printer_checks.h"
#include "runtime/fault.h"

namespace drillsmith {
namespace {

using printers_test::Contents;
using printers_test::Exists;
using printers_test::FaultOf;
using printers_test::PdfField;
using printers_test::PdfInfo;
using printers_test::SampleJob;
using printers_test::SamplePage;
using printers_test::ScopedEnv;
using printers_test::TempDir;

// The cases fill PrintedSheet by position, so its leading members must keep their order. The third
// case has an empty place and a fault text: the line then reads "not saved: " and that text, with
// no "unfinished" note although the flag is true.
TEST(SummaryLine, SaysWhereEachSheetWent) {
  const struct {
    PrintedSheet sheet;
    const char* line;
  } kCases[] = {
      {{SampleJob(417), "sheet-417-whole-addition.pdf", false, ""},
       "drillsmith: sheet # 417 (whole-number addition, 12 problems): "
       "sheet-417-whole-addition.pdf"},
      {{SampleJob(5), "DRILLSMITH.PRN", true, ""},
       "drillsmith: sheet # 5 (whole-number addition, 12 problems): DRILLSMITH.PRN (unfinished: "
       "the run ended while it printed)"},
      {{SampleJob(0), "", true,
        "Device timeout: PDF file x/sheet-0-whole-addition.pdf: No such "
        "file or directory"},
       "drillsmith: sheet # 0 (whole-number addition, 12 problems): not saved: Device timeout: "
       "PDF file x/sheet-0-whole-addition.pdf: No such file or directory"},
  };
  for (const auto& c : kCases) EXPECT_EQ(SummaryLine(c.sheet), c.line);
}

TEST(SummaryLine, NamesTheSheetsOfAJobOfKeys) {
  // Needs at least one number: front() picks the sheet the job is made for, and it is read before
  // the vector is moved into the job.
  const auto keys = [](std::vector<int> numbers) {
    PrintedSheet sheet{SampleJob(numbers.front()), "keys.pdf", false, ""};
    sheet.job.answer_keys = true;
    sheet.job.key_sheet_numbers = std::move(numbers);
    return SummaryLine(sheet);
  };
  EXPECT_EQ(keys({417}),
            "drillsmith: answer key of sheet # 417 (whole-number addition, 12 problems): keys.pdf");
  // Two numbers turn the wording plural: "keys of sheets", every number with its own "# ", and "12
  // problems each", since the count of 12 holds for one sheet and not for the sum.
  EXPECT_EQ(keys({5, 417}),
            "drillsmith: answer keys of sheets # 5, # 417 (whole-number addition, 12 problems "
            "each): keys.pdf");
}

TEST(PrinterDestination, TheSettingsChooseWhereTheBytesGo) {
  TempDir dir;
  Settings settings;
  settings.pdf_directory = dir.path();
  settings.printer_file = dir.PathOf("sheets.prn");
  settings.printer_device = dir.PathOf("lp0");
  const std::string page = SamplePage("one");

  // Declared before the printers that are given it, so it outlives them. All four destinations
  // below share it, and the order of the loop decides which record is at index 0 and which at 1.
  PrintedSheets printed;
  for (PrinterKind kind : {PrinterKind::kPdf, PrinterKind::kText}) {
    settings.printer = kind;
    auto printer = MakePrinterDestination(settings, printed);
    printer->BeginJob(SampleJob());
    printer->Write(page);
    printer->EndJob();
  }
  // For the PDF just the five-byte signature is compared, while the text file must hold the page
  // byte for byte.
  EXPECT_EQ(Contents(dir.PathOf("sheet-417-whole-addition.pdf")).substr(0, 5), "%PDF-");
  EXPECT_EQ(Contents(dir.PathOf("sheets.prn")), page);

  // The device is written where it stands, never created.
  settings.printer = PrinterKind::kDevice;
  auto device = MakePrinterDestination(settings, printed);
  device->BeginJob(SampleJob());
  // Nothing exists at lp0 in the fresh directory, so the fault comes from the first Write. The
  // queue below differs: it takes the bytes and faults at EndJob.
  EXPECT_EQ(FaultOf([&] { device->Write(page); }).name(), kDeviceTimeout);
  EXPECT_FALSE(Exists(dir.PathOf("lp0")));

  settings.printer = PrinterKind::kQueue;
  // A path in the scratch directory where no program exists, so the print command cannot run.
  settings.print_command = {dir.PathOf("no-lp")};
  auto queue = MakePrinterDestination(settings, printed);
  queue->BeginJob(SampleJob());
  queue->Write(page);
  EXPECT_EQ(FaultOf([&] { queue->EndJob(); }).name(), kDeviceTimeout);

  // The device and queue printers are still alive here, and their failed jobs have added no
  // record: the count stays at the two sheets that were saved. The assertion also guards the
  // indexing below.
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_EQ(printed[0].where, dir.PathOf("sheet-417-whole-addition.pdf"));
  EXPECT_EQ(printed[1].where, dir.PathOf("sheets.prn"));
}

// Copies of a sheet, several jobs, can go into one PDF file.
TEST(PrinterDestination, PutsTheJobsOfADocumentIntoOneFile) {
  TempDir dir;
  Settings settings;
  settings.pdf_directory = dir.path();
  PrintedSheets printed;
  {
    // The 3 matches the three jobs of the loop. Each writes one page, so the result is one file of
    // 3 pages, yet three records, one for each job.
    auto printer = MakePrinterDestination(settings, printed, {}, 3);
    for (int copy = 0; copy < 3; ++copy) {
      printer->BeginJob(SampleJob(417));
      printer->Write(SamplePage("copy"));
      printer->EndJob();
    }
  }
  // The count includes names starting with ".", so a temporary file left beside the PDF would make
  // it 2 and fail the test.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  EXPECT_EQ(PdfField(PdfInfo(dir.PathOf("sheet-417-whole-addition.pdf")), "Pages"), "3");
  ASSERT_EQ(printed.size(), 3u);
  for (const PrintedSheet& sheet : printed) EXPECT_FALSE(sheet.unfinished);
}

// One Settings is changed step by step, so earlier values carry over: the A4 set for the PDF case
// still shows in the queue's text. Values not set here, such as DRILLSMITH.PRN and /dev/usb/lp0,
// are the defaults.
TEST(PrinterDestination, DescribesWhereTheSettingsSendWorksheets) {
  Settings settings;
  settings.paper = PaperSize::kLetter;
  EXPECT_EQ(DestinationText(settings),
            "one PDF file per worksheet (letter paper) in the current directory");
  settings.paper = PaperSize::kA4;
  settings.pdf_directory = "sheets";
  EXPECT_EQ(DestinationText(settings),
            "one PDF file per worksheet (A4 paper) in the directory sheets");
  settings.printer = PrinterKind::kText;
  EXPECT_EQ(DestinationText(settings),
            "the printer's byte stream, appended to the file DRILLSMITH.PRN");
  settings.printer = PrinterKind::kQueue;
  settings.print_command = {"lp", "-d", "classroom"};
  EXPECT_EQ(DestinationText(settings),
            "each worksheet's PDF (A4 paper) to the print queue, with lp -d classroom");
  settings.printer = PrinterKind::kDevice;
  EXPECT_EQ(DestinationText(settings),
            "the printer's byte stream, written to the device /dev/usb/lp0");
}

// Settings that name no paper take the system's; a paper they name wins.
TEST(PrinterDestination, SettingsWithoutPaperUseTheSystemsPaper) {
  const struct {
    const char* system;  // PAPERSIZE
    std::optional<PaperSize> setting;
    const char* text;
  } kCases[] = {
      {"a4", std::nullopt, "one PDF file per worksheet (A4 paper) in the current directory"},
      {"letter", std::nullopt,
       "one PDF file per worksheet (letter paper) in the current directory"},
      {"a4", PaperSize::kLetter,
       "one PDF file per worksheet (letter paper) in the current directory"},
      {"letter", PaperSize::kA4, "one PDF file per worksheet (A4 paper) in the current directory"},
  };
  for (const auto& c : kCases) {
    // Lives for one round, so both calls below see this case's paper and the variable is put back
    // before the next case.
    ScopedEnv papersize("PAPERSIZE", c.system);
    Settings settings;
    settings.paper = c.setting;
    EXPECT_EQ(DestinationText(settings), c.text) << c.system;
    // The condition asks whether a setting is present, not what its value is. With PAPERSIZE "a4"
    // and a setting of kLetter the answer is kLetter; with no setting it is kA4.
    EXPECT_EQ(PaperOf(settings), c.setting                       ? *c.setting
                                 : std::string(c.system) == "a4" ? PaperSize::kA4
                                                                 : PaperSize::kLetter);
  }
}

// A run that ends after the sheet's last page (during the answer key's
// pauses, say) leaves a complete sheet; one that ends before it leaves an
// unfinished one, on every destination that reports it.
TEST(PrinterDestination, OnlyASheetCutShortBeforeItsLastPageIsUnfinished) {
  TempDir dir;
  Settings settings;
  settings.pdf_directory = dir.path();
  settings.printer_file = dir.PathOf("sheets.prn");
  for (PrinterKind kind : {PrinterKind::kPdf, PrinterKind::kText}) {
    for (bool complete : {false, true}) {
      settings.printer = kind;
      // New in each round, so exactly one record is expected although all four rounds share a
      // directory and file names.
      PrintedSheets printed;
      {
        // The inner block destroys the printer without EndJob, which stands for the run ending
        // early; the record is checked only after that.
        auto printer = MakePrinterDestination(settings, printed);
        printer->BeginJob(SampleJob());
        printer->Write(SamplePage("the sheet"));
        // Comes after the sheet's page and before the key's bytes, so what is cut short afterwards
        // no longer counts against the sheet.
        if (complete) printer->SheetComplete();
        printer->Write("ANSWER KEY\r\n");  // the run ends here, before EndJob
      }
      ASSERT_EQ(printed.size(), 1u);
      EXPECT_EQ(printed[0].unfinished, !complete)
          << (kind == PrinterKind::kPdf ? "pdf" : "text") << (complete ? ", complete" : "");
    }
  }
}

}  // namespace
}  // namespace drillsmith
