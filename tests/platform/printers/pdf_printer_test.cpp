// SPDX-License-Identifier: MIT
// The PDF printer: one file per job, named after the sheet, never
// overwriting; pages of a job cut short still written; its faults. The
// files are read back with pdfinfo.
#include "platform/printers/pdf_printer.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/printers/printer_checks.h"
#include "platform/printers/sheets_pdf.h"
#include "runtime/fault.h"

namespace drillsmith {
namespace {

using printers_test::Contents;
using printers_test::Exists;
using printers_test::FaultOf;
using printers_test::HaveTool;
using printers_test::Names;
using printers_test::PdfField;
using printers_test::PdfInfo;
using printers_test::SampleJob;
using printers_test::SamplePage;
using printers_test::TempDir;
using printers_test::WriteFile;

// GTEST_SKIP returns from the function it stands in, so this must be used directly in a test body;
// inside a helper it would leave only the helper and the test would carry on.
#define REQUIRE_PDFINFO()                                                                 \
  if (!HaveTool("pdfinfo")) {                                                             \
    GTEST_SKIP() << "pdfinfo is not installed (scripts/setup.sh installs poppler-utils)"; \
  }

// A PdfMaker that keeps what it was given and makes a stand-in file.
struct MadeDocuments {
  // One element per call of the maker, holding the jobs passed in that call: documents[0][0] is
  // the first job of the first file.
  std::vector<std::vector<RecordedJob>> documents;
};

PdfMaker Recording(std::shared_ptr<MadeDocuments> made) {
  return printers_test::WholePdf([made](const std::vector<RecordedJob>& jobs, PaperSize) {
    made->documents.push_back(jobs);
    return std::string("%PDF-stand-in\n");
  });
}

// A whole job in a single Write. Tests that expect a fault spell out the three steps instead, so
// that they can tell that it is EndJob that throws.
void PrintJobOf(PrinterDevice& printer, const PrintJob& job, const std::string& bytes) {
  printer.BeginJob(job);
  printer.Write(bytes);
  printer.EndJob();
}

TEST(PdfPrinter, AJobBecomesOneFileNamedAfterItsSheet) {
  REQUIRE_PDFINFO();
  // The sizes are spelled as pdfinfo prints them, in points of 1/72 inch: 8.5 x 72 = 612 for
  // Letter, 210 mm / 25.4 x 72 = 595.276 for A4.
  const struct {
    PaperSize paper;
    const char* size;
  } kCases[] = {
      {PaperSize::kLetter, "612 x 792 pts (letter)"},
      {PaperSize::kA4, "595.276 x 841.89 pts (A4)"},
  };
  for (const auto& c : kCases) {
    // A new directory for each paper: both cases print sheet 417, and in a shared one the second
    // file would have to take the name ending in -2.
    TempDir dir;
    PrintedSheets printed;
    PdfPrinter printer(dir.path(), c.paper, printed, SheetsPdfMaker(false));
    PrintJob job = SampleJob(417);
    printer.BeginJob(job);
    printer.Write(SamplePage("ARITHMETIC - WHOLE NUMBER ADDITION"));
    printer.Write(SamplePage("page two"));
    // is_empty counts hidden names too, so this also rules out a temporary: with one job per file,
    // nothing reaches the disk before EndJob.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "written before the job ended";
    printer.EndJob();

    const std::string path = dir.PathOf("sheet-417-whole-addition.pdf");
    const std::string info = PdfInfo(path);
    ASSERT_NE(info, "") << path << " is not a PDF";
    EXPECT_EQ(PdfField(info, "Pages"), "2");
    EXPECT_EQ(PdfField(info, "Title"), "ARITHMETIC - WHOLE NUMBER ADDITION, SHEET # 417");
    EXPECT_EQ(PdfField(info, "Page size"), c.size);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].where, path);
    EXPECT_FALSE(printed[0].unfinished);
    // Counts hidden entries as well; a temporary left beside the PDF would make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  }
}

// The name is built from the sheet number, the kind as it stands and a word for the operation: 7,
// "fraction" and kDivide give sheet-7-fraction-division. Number 0 is printed like any other.
TEST(PdfPrinter, NamesTellTheSheetKindAndOperation) {
  PrintJob job = SampleJob(7);
  job.spec.kind = "fraction";
  job.spec.operation = Operation::kDivide;
  EXPECT_EQ(PdfBaseName(job), "sheet-7-fraction-division");
  EXPECT_EQ(PdfBaseName(SampleJob(0)), "sheet-0-whole-addition");
  EXPECT_EQ(SheetsPdfTitle(SampleJob(0)), "ARITHMETIC - WHOLE NUMBER ADDITION, SHEET # 0");
}

// The default directory "." names the file alone, as the user's line does.
TEST(PdfPrinter, TheCurrentDirectoryIsLeftOutOfTheName) {
  TempDir dir;
  const auto previous = std::filesystem::current_path();
  // The current directory belongs to the whole process, so it is put back before the first ASSERT,
  // which could return early and leave the later tests in this directory.
  std::filesystem::current_path(dir.path());
  PrintedSheets printed;
  {
    // The printer lives in an inner scope so that it is gone while "." still means the temporary
    // directory.
    PdfPrinter printer(".", PaperSize::kLetter, printed,
                       Recording(std::make_shared<MadeDocuments>()));
    PrintJobOf(printer, SampleJob(), SamplePage("one"));
  }
  std::filesystem::current_path(previous);
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0].where, "sheet-417-whole-addition.pdf");
  EXPECT_TRUE(Exists(dir.PathOf("sheet-417-whole-addition.pdf")));
}

TEST(PdfPrinter, NeverOverwritesAFile) {
  TempDir dir;
  WriteFile(dir.PathOf("sheet-417-whole-addition.pdf"), "a teacher's file");
  WriteFile(dir.PathOf("sheet-417-whole-addition-2.pdf"), "another");
  PrintedSheets printed;
  // The directory ends in a slash here, unlike in the other tests; the path reported in `where`
  // must still equal the one from PathOf.
  PdfPrinter printer(dir.path() + "/", PaperSize::kLetter, printed,
                     Recording(std::make_shared<MadeDocuments>()));
  PrintJobOf(printer, SampleJob(), SamplePage("one"));
  // The same sheet again: the first job has just taken -3, so this one must pass over the
  // printer's own file as well as the two older ones and take -4.
  PrintJobOf(printer, SampleJob(), SamplePage("two"));
  EXPECT_EQ(Contents(dir.PathOf("sheet-417-whole-addition.pdf")), "a teacher's file");
  EXPECT_EQ(Contents(dir.PathOf("sheet-417-whole-addition-2.pdf")), "another");
  EXPECT_EQ(Contents(dir.PathOf("sheet-417-whole-addition-3.pdf")), "%PDF-stand-in\n");
  EXPECT_EQ(Contents(dir.PathOf("sheet-417-whole-addition-4.pdf")), "%PDF-stand-in\n");
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_EQ(printed[1].where, dir.PathOf("sheet-417-whole-addition-4.pdf"));
}

// The run ends in the middle of a job (the break key, a signal, a fault):
// the pages printed so far are written when the printer goes.
TEST(PdfPrinter, AJobCutShortIsStillWritten) {
  REQUIRE_PDFINFO();
  TempDir dir;
  const std::string first = SamplePage("page one");
  const std::string part = "\r\nhalf of page two\r\n";
  PrintedSheets printed;
  {
    // There is no EndJob; the closing brace ends the printer, and its destructor writes the file.
    // `printed` is declared outside the scope because the destructor still adds its entry there.
    PdfPrinter printer(dir.path(), PaperSize::kLetter, printed, SheetsPdfMaker(false));
    printer.BeginJob(SampleJob());
    printer.Write(first);
    printer.Write(part);
  }
  const std::string path = dir.PathOf("sheet-417-whole-addition.pdf");
  // The half page counts as a page of its own: one full page plus the part gives 2.
  EXPECT_EQ(PdfField(PdfInfo(path), "Pages"), "2");
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_TRUE(printed[0].unfinished);
  EXPECT_EQ(printed[0].where, path);

  // Exactly the bytes printed so far go into it.
  auto made = std::make_shared<MadeDocuments>();
  {
    // The recording maker shows the raw bytes, which cannot be compared through a finished PDF.
    // `printed` is reused, so this job's entry is the second one, at index 1.
    PdfPrinter printer(dir.path(), PaperSize::kLetter, printed, Recording(made));
    printer.BeginJob(SampleJob(5));
    printer.Write(first);
    printer.Write(part);
  }
  ASSERT_EQ(made->documents.size(), 1u);
  ASSERT_EQ(made->documents[0].size(), 1u);
  EXPECT_EQ(made->documents[0][0].bytes, first + part);
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_TRUE(printed[1].unfinished);
}

TEST(PdfPrinter, AJobThatPrintedNothingMakesNoFile) {
  TempDir dir;
  PrintedSheets printed;
  {
    PdfPrinter printer(dir.path(), PaperSize::kLetter, printed,
                       Recording(std::make_shared<MadeDocuments>()));
    // Two ways to print nothing: a job that is ended without a Write, and one still open when the
    // printer is destroyed. Neither may leave a file or an entry in `printed`.
    printer.BeginJob(SampleJob(1));
    printer.EndJob();
    printer.BeginJob(SampleJob(2));  // the run ends before its first line
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  EXPECT_TRUE(printed.empty());
}

// Several jobs (copies of a sheet) can go into one file, named after the
// first; each still has its line.
TEST(PdfPrinter, SeveralJobsCanShareAFile) {
  REQUIRE_PDFINFO();
  TempDir dir;
  PrintedSheets printed;
  {
    PdfPrinter printer(dir.path(), PaperSize::kLetter, printed, SheetsPdfMaker(false));
    // With two jobs per file, the first job opens a file, the second completes it, and the third
    // opens another that the destructor has to finish with one job in it.
    printer.SetJobsPerFile(2);
    PrintJobOf(printer, SampleJob(417), SamplePage("copy one"));
    // The first copy's page is in the file already, under its temporary
    // name: no file has the final name yet.
    EXPECT_TRUE(Names(dir.path()).empty());
    // The second argument makes Names list hidden files too, which is why the call above finds
    // nothing and this one finds the temporary. Only its prefix is compared, as the ending varies.
    const std::vector<std::string> all = Names(dir.path(), true);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].rfind(".sheet-417-whole-addition.pdf.tmp-", 0), 0u) << all[0];
    PrintJobOf(printer, SampleJob(417), SamplePage("copy two") + SamplePage("copy two, page 2"));
    // Read while the printer is still alive: the final name is taken when the second job ends, not
    // when the printer goes. One page from the first copy and two from the second make 3.
    const std::string path = dir.PathOf("sheet-417-whole-addition.pdf");
    EXPECT_EQ(PdfField(PdfInfo(path), "Pages"), "3");
    PrintJobOf(printer, SampleJob(500), SamplePage("a third job, alone at the end"));
  }
  EXPECT_EQ(PdfField(PdfInfo(dir.PathOf("sheet-500-whole-addition.pdf")), "Pages"), "1");
  // Three entries for two files: the entries follow the jobs, and the first two carry the same
  // path.
  ASSERT_EQ(printed.size(), 3u);
  EXPECT_EQ(printed[0].where, printed[1].where);
  EXPECT_EQ(printed[2].where, dir.PathOf("sheet-500-whole-addition.pdf"));
}

TEST(PdfPrinter, AFileThatCannotBeCreatedIsADeviceTimeout) {
  TempDir dir;
  WriteFile(dir.PathOf("a-file"), "");
  std::vector<std::pair<const char*, std::string>> cases = {
      {"a missing directory", dir.PathOf("no/such/dir")},
      {"a file in place of the directory", dir.PathOf("a-file")},
  };
  // Root may write anywhere a mode allows; /sys refuses everyone.
  if (access("/sys", F_OK) == 0) cases.push_back({"an unwritable directory", "/sys"});
  for (const auto& [name, directory] : cases) {
    PrintedSheets printed;
    PdfPrinter printer(directory, PaperSize::kLetter, printed,
                       Recording(std::make_shared<MadeDocuments>()));
    printer.BeginJob(SampleJob());
    printer.Write(SamplePage("one"));
    // Only EndJob is inside FaultOf, so BeginJob and Write must succeed even with a useless
    // directory; the file is first created when the job ends.
    const RunFault fault = FaultOf([&] { printer.EndJob(); });
    EXPECT_EQ(fault.name(), kDeviceTimeout) << name;
    // Only the start of the text is compared, because the system's reason after the colon differs
    // from case to case.
    EXPECT_EQ(
        fault.concerns().rfind("PDF file " + directory + "/sheet-417-whole-addition.pdf: ", 0), 0u)
        << name << ": " << fault.concerns();
    EXPECT_TRUE(printed.empty()) << name;
  }
}

// A whole file that can take none of its names is a Device fault that
// says so, and leaves no temporary behind.
TEST(PdfPrinter, AFileWhoseNamesAreAllTakenIsADeviceFault) {
  TempDir dir;
  WriteFile(dir.PathOf("sheet-417-whole-addition.pdf"), "");
  // Numbering starts at 2, so the plain name and 2 to 9999 make 9999 files. The upper bound must
  // match the printer's own limit: with one name fewer taken, the job would find it free and no
  // fault would come.
  for (int number = 2; number <= 9999; ++number) {
    WriteFile(dir.PathOf("sheet-417-whole-addition-" + std::to_string(number) + ".pdf"), "");
  }
  PrintedSheets printed;
  PdfPrinter printer(dir.path(), PaperSize::kLetter, printed,
                     Recording(std::make_shared<MadeDocuments>()));
  printer.BeginJob(SampleJob());
  printer.Write(SamplePage("one"));
  const RunFault fault = FaultOf([&] { printer.EndJob(); });
  EXPECT_EQ(fault.name(), kDeviceFault);
  EXPECT_EQ(fault.concerns(), "PDF file " + dir.PathOf("sheet-417-whole-addition.pdf") +
                                  ": no free name: the name and every numbered one up to "
                                  "sheet-417-whole-addition-9999.pdf are taken by other files");
  EXPECT_TRUE(printed.empty());
  // Hidden names are included, so a temporary that stayed would make this 10000.
  EXPECT_EQ(Names(dir.path(), true).size(), 9999u) << "a temporary was left behind";
}

TEST(PdfPrinter, AWriteErrorRemovesTheHalfWrittenFile) {
  // A full disk and a used-up quota both count as out of paper; another write error is a device
  // fault. Failing to create the file, as tested above, is a device timeout instead.
  const struct {
    int error;
    const char* fault;
  } kCases[] = {{ENOSPC, kOutOfPaper}, {EDQUOT, kOutOfPaper}, {EIO, kDeviceFault}};
  for (const auto& c : kCases) {
    TempDir dir;
    bool wrote_part = false;
    PrintedSheets printed;
    PdfPrinter printer(dir.path(), PaperSize::kLetter, printed,
                       Recording(std::make_shared<MadeDocuments>()),
                       [&](int fd, const char* data, size_t size) -> ssize_t {
                         // The first call is a short write, which is not an error: if the 14 bytes
                         // come in one piece, 7 are taken and the printer has to call again for
                         // the rest. That second call fails, when part of the file is already on
                         // disk.
                         if (!wrote_part) {
                           wrote_part = true;
                           return write(fd, data, size / 2);
                         }
                         errno = c.error;
                         return -1;
                       });
    printer.BeginJob(SampleJob());
    printer.Write(SamplePage("one"));
    const RunFault fault = FaultOf([&] { printer.EndJob(); });
    EXPECT_EQ(fault.name(), c.fault);
    EXPECT_NE(fault.concerns().find("sheet-417-whole-addition.pdf"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << fault.concerns();
  }
}

TEST(PdfPrinter, APdfThatCannotBeMadeIsADeviceFaultAndLeavesNoFile) {
  TempDir dir;
  PrintedSheets printed;
  PdfPrinter printer(
      dir.path(), PaperSize::kLetter, printed,
      printers_test::WholePdf([](const std::vector<RecordedJob>&, PaperSize) -> std::string {
        throw std::runtime_error("the font DejaVu Sans Mono is not installed");
      }));
  printer.BeginJob(SampleJob());
  printer.Write(SamplePage("one"));
  // The maker's plain runtime_error has to reach the caller as a RunFault, with its text kept in
  // concerns() so that the user learns the cause.
  const RunFault fault = FaultOf([&] { printer.EndJob(); });
  EXPECT_EQ(fault.name(), kDeviceFault);
  EXPECT_NE(fault.concerns().find("not installed"), std::string::npos) << fault.concerns();
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// At the end of the run a failure cannot end it: the sheet's line says it.
TEST(PdfPrinter, AFailureAtTheEndOfTheRunIsTold) {
  TempDir dir;
  PrintedSheets printed;
  {
    // The directory "gone" is never created, so the write started by the destructor fails. An
    // exception leaving a destructor would by default end the program, so the fault goes into the
    // entry's `failure` text.
    PdfPrinter printer(dir.PathOf("gone"), PaperSize::kLetter, printed,
                       Recording(std::make_shared<MadeDocuments>()));
    printer.BeginJob(SampleJob());
    printer.Write(SamplePage("one"));
  }
  // Unlike a fault thrown from EndJob, which adds no entry in the tests above, this one must add
  // an entry, since nothing else would tell of the lost sheet. Its text is the fault's name, a
  // colon and what it concerns.
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_TRUE(printed[0].unfinished);
  EXPECT_EQ(printed[0].failure.rfind("Device timeout: PDF file " + dir.PathOf("gone/"), 0), 0u)
      << printed[0].failure;
}

}  // namespace
}  // namespace drillsmith
