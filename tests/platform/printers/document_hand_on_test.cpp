// SPDX-License-Identifier: MIT
// When the document printers hand a document on: as soon as its last sheet
// is complete (before the job's closing lines), the keys always apart, and
// what a run cut short leaves. The PDF and queue printers share the
// recorder; both are driven here through the same steps.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/printers/pdf_printer.h"
#include "platform/printers/printer_checks.h"
#include "platform/printers/queue_printer.h"
#include "platform/printers/sheets_pdf.h"

namespace drillsmith {
namespace {

using printers_test::SampleJob;
using printers_test::SamplePage;
using printers_test::TempDir;

// What the stand-in PdfMaker was given, one entry per document.
struct Made {
  // One entry per finished call of the maker, in the order the documents were made, so a test can
  // check the count, the grouping of jobs and their bytes.
  std::vector<RecordedDocument> documents;
};

PdfMaker Recording(std::shared_ptr<Made> made) {
  return printers_test::WholePdf([made](const RecordedDocument& jobs, PaperSize) {
    made->documents.push_back(jobs);
    return std::string("%PDF-stand-in\n");
  });
}

// The list must not be empty, because its first number becomes the job's own sheet number: {400,
// 401} gives a job numbered 400 whose keys cover both sheets.
PrintJob KeyJob(std::vector<int> sheets) {
  PrintJob job = SampleJob(sheets.front());
  job.answer_keys = true;
  job.sheet_title = "ANSWER KEY - WHOLE NUMBER ADDITION";
  // Moved only here, after front() was read above; moving the list earlier would leave nothing to
  // take the first number from.
  job.key_sheet_numbers = std::move(sheets);
  return job;
}

// The closing lines a sheet job sends after its last page: an eject, and
// ESC ":" with an eject.
const std::string kClosing = "\x0c\r\n\x1b:\r\n\x0c\r\n";

// One document printer under test, built fresh for each case.
struct Destination {
  const char* name;
  // The last argument is how many jobs share one document. The record of printed sheets is passed
  // by reference, so a test must declare it before the printer and let it outlive it. A printer
  // that writes no files ignores the directory.
  std::function<std::unique_ptr<PrinterDevice>(const std::string& dir, PrintedSheets&,
                                               std::shared_ptr<Made>, int per_document)>
      make;
};

// The two printers name their grouping setter differently, so each row hides that behind the same
// factory. A test that loops over this table holds both to the same order of calls.
const Destination kDestinations[] = {
    {"pdf",
     [](const std::string& dir, PrintedSheets& printed, std::shared_ptr<Made> made, int per) {
       // Kept as the concrete type until the setter has been called, since the tests afterwards
       // see only a PrinterDevice.
       auto printer =
           std::make_unique<PdfPrinter>(dir, PaperSize::kLetter, printed, Recording(made));
       printer->SetJobsPerFile(per);
       return std::unique_ptr<PrinterDevice>(std::move(printer));
     }},
    {"queue",
     [](const std::string&, PrintedSheets& printed, std::shared_ptr<Made> made, int per) {
       // The command is plain cat, so no print server is needed. The vector is spelled out because
       // make_unique cannot deduce a type from a bare braced list.
       auto printer = std::make_unique<QueuePrinter>(std::vector<std::string>{"cat"},
                                                     PaperSize::kLetter, printed, Recording(made));
       printer->SetJobsPerDocument(per);
       return std::unique_ptr<PrinterDevice>(std::move(printer));
     }},
};

// With one job to a document, the hand-on must come from SheetComplete itself: the count is 0
// after Write and 1 right after SheetComplete, with EndJob still to come.
TEST(DocumentHandOn, ASheetIsHandedOnWhenItsLastPageIsSent) {
  for (const Destination& d : kDestinations) {
    SCOPED_TRACE(d.name);
    TempDir dir;
    PrintedSheets printed;
    auto made = std::make_shared<Made>();
    auto printer = d.make(dir.path(), printed, made, 1);
    printer->BeginJob(SampleJob(417));
    printer->Write(SamplePage("page one"));
    EXPECT_TRUE(made->documents.empty()) << "handed on before the sheet was complete";
    printer->SheetComplete();
    ASSERT_EQ(made->documents.size(), 1u) << "not handed on when the sheet was complete";
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_FALSE(printed[0].unfinished);
    // The closing lines are not part of the document, nor a second one.
    printer->Write(kClosing);
    printer->EndJob();
    // Destroying the printer before counting again catches a second document that the closing
    // lines might have left for the destructor to hand on.
    printer.reset();
    ASSERT_EQ(made->documents.size(), 1u);
    // An exact comparison, so even one closing byte added to the page would fail it.
    EXPECT_EQ(made->documents[0][0].bytes, SamplePage("page one"));
    EXPECT_EQ(printed.size(), 1u);
  }
}

TEST(DocumentHandOn, ARunEndingAfterTheSheetLeavesOneFinishedDocument) {
  for (const Destination& d : kDestinations) {
    SCOPED_TRACE(d.name);
    TempDir dir;
    PrintedSheets printed;
    auto made = std::make_shared<Made>();
    {
      // The printer lives in an inner scope and EndJob is never called, so the checks below see
      // what its destructor leaves behind.
      auto printer = d.make(dir.path(), printed, made, 1);
      printer->BeginJob(SampleJob(417));
      printer->Write(SamplePage("page one"));
      printer->SheetComplete();
      printer->Write("\x0c");  // the break key comes during the closing lines
    }
    ASSERT_EQ(made->documents.size(), 1u);
    ASSERT_EQ(printed.size(), 1u);
    // Completeness is settled by SheetComplete, not by EndJob: the missing end of the job must not
    // mark the sheet unfinished.
    EXPECT_FALSE(printed[0].unfinished);
  }
}

TEST(DocumentHandOn, CopiesInOneDocumentGoWhenTheLastCopyIsComplete) {
  for (const Destination& d : kDestinations) {
    SCOPED_TRACE(d.name);
    TempDir dir;
    PrintedSheets printed;
    auto made = std::make_shared<Made>();
    auto printer = d.make(dir.path(), printed, made, 3);
    for (int copy = 0; copy < 3; ++copy) {
      printer->BeginJob(SampleJob(100 + copy));
      printer->Write(SamplePage("copy " + std::to_string(copy)));
      printer->SheetComplete();
      // Copies 100 and 101 leave the count at 0, and copy 102 fills the document of three and
      // brings it to 1.
      EXPECT_EQ(made->documents.size(), copy == 2 ? 1u : 0u) << "after copy " << copy;
      printer->Write(kClosing);
      printer->EndJob();
    }
    ASSERT_EQ(made->documents.size(), 1u);
    ASSERT_EQ(made->documents[0].size(), 3u);
    for (int copy = 0; copy < 3; ++copy) {
      EXPECT_EQ(made->documents[0][copy].job.sheet_number, 100 + copy);
    }
    // The printed record has one entry for each job, not for each document: three copies in one
    // document give three entries.
    EXPECT_EQ(printed.size(), 3u);
  }
}

TEST(DocumentHandOn, KeysAreADocumentOfTheirOwn) {
  // In the first two rows the sheets exactly fill their document before the keys come. In the
  // third, 2 of 5 places are taken when the key job begins, so the document goes out with 2 jobs
  // and the keys get a second one.
  const struct {
    const char* name;
    int per_document;
    int sheets;
    std::vector<size_t> document_sizes;  // jobs in each document, in order
  } kCases[] = {
      {"a screen job's key after its sheet", 1, 1, {1, 1}},
      {"a set's keys after all its copies", 3, 3, {3, 1}},
      {"keys before the set's document was full", 5, 2, {2, 1}},
  };
  for (const Destination& d : kDestinations) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(std::string(d.name) + ": " + c.name);
      TempDir dir;
      PrintedSheets printed;
      auto made = std::make_shared<Made>();
      {
        auto printer = d.make(dir.path(), printed, made, c.per_document);
        std::vector<int> numbers;
        for (int s = 0; s < c.sheets; ++s) {
          numbers.push_back(400 + s);
          printer->BeginJob(SampleJob(400 + s));
          printer->Write(SamplePage("sheet"));
          printer->SheetComplete();
          printer->EndJob();
        }
        // One key job covers the numbers of all sheets just printed, so the last document holds a
        // single job however many sheets there were.
        printer->BeginJob(KeyJob(numbers));
        printer->Write(SamplePage("ANSWER KEY"));
        printer->SheetComplete();
        printer->EndJob();
      }
      ASSERT_EQ(made->documents.size(), c.document_sizes.size());
      for (size_t k = 0; k < c.document_sizes.size(); ++k) {
        EXPECT_EQ(made->documents[k].size(), c.document_sizes[k]) << "document " << k;
      }
      for (const RecordedJob& job : made->documents.back()) EXPECT_TRUE(job.job.answer_keys);
      // Every document before the last must hold sheets only. Writing k + 1 on the left avoids
      // subtracting from an unsigned size.
      for (size_t k = 0; k + 1 < made->documents.size(); ++k) {
        for (const RecordedJob& job : made->documents[k]) EXPECT_FALSE(job.job.answer_keys);
      }
    }
  }
}

// A set's document still waiting for more copies is handed on as the key
// job begins, before any of the keys' bytes: the teacher has the sheets
// while the keys are made, and a key job that prints nothing holds
// nothing back.
TEST(DocumentHandOn, TheSheetsGoWhenTheKeyJobBegins) {
  for (const Destination& d : kDestinations) {
    SCOPED_TRACE(d.name);
    TempDir dir;
    PrintedSheets printed;
    auto made = std::make_shared<Made>();
    auto printer = d.make(dir.path(), printed, made, 5);
    for (int number : {400, 401}) {
      printer->BeginJob(SampleJob(number));
      printer->Write(SamplePage("sheet"));
      printer->SheetComplete();
      printer->EndJob();
    }
    EXPECT_TRUE(made->documents.empty()) << "handed on before the set's document was full";
    printer->BeginJob(KeyJob({400, 401}));
    // Checked between BeginJob and the first Write, so only the start of the key job can have
    // caused the hand-on.
    ASSERT_EQ(made->documents.size(), 1u) << "the sheets waited for the keys' bytes";
    EXPECT_EQ(made->documents[0].size(), 2u);
    EXPECT_EQ(printed.size(), 2u);
    printer->Write(SamplePage("ANSWER KEY"));
    printer->SheetComplete();
    printer->EndJob();
    // The keys are out although their document holds 1 job of a possible 5: a key document does
    // not wait for more jobs to fill it.
    ASSERT_EQ(made->documents.size(), 2u);
    EXPECT_TRUE(made->documents[1][0].job.answer_keys);
  }
}

TEST(DocumentHandOn, KeysCutShortStayApartFromTheSheets) {
  for (const Destination& d : kDestinations) {
    SCOPED_TRACE(d.name);
    TempDir dir;
    PrintedSheets printed;
    auto made = std::make_shared<Made>();
    {
      // Five jobs to a document keeps the sheet waiting when the key job begins, which is the case
      // where the two could end up mixed.
      auto printer = d.make(dir.path(), printed, made, 5);
      printer->BeginJob(SampleJob(1));
      printer->Write(SamplePage("sheet"));
      printer->SheetComplete();
      printer->EndJob();
      printer->BeginJob(KeyJob({1}));
      // Neither SheetComplete nor EndJob follows, so the half-printed keys are handed on when the
      // printer is destroyed at the end of this scope.
      printer->Write("\r\nANSWER KEY, half\r\n");
    }
    ASSERT_EQ(made->documents.size(), 2u);
    EXPECT_FALSE(made->documents[0][0].job.answer_keys);
    EXPECT_TRUE(made->documents[1][0].job.answer_keys);
    ASSERT_EQ(printed.size(), 2u);
    // Entry 0 is the sheet and entry 1 the keys; only the job that was cut short is asked to carry
    // the mark.
    EXPECT_TRUE(printed[1].unfinished);
  }
}

// The keys of a large set are more than a document printer holds: they go
// into the document while they print, and every byte of them arrives,
// none of the closing lines.
TEST(DocumentHandOn, ALargeJobGoesIntoTheDocumentWhileItPrints) {
  std::string keys;
  // Grows to at least three times what a printer holds, so the job cannot pass through in one held
  // piece.
  for (int page = 0; keys.size() < 3 * kHeldBytes; ++page) {
    keys += SamplePage("ANSWER KEY, page " + std::to_string(page));
  }
  for (const Destination& d : kDestinations) {
    SCOPED_TRACE(d.name);
    TempDir dir;
    PrintedSheets printed;
    auto made = std::make_shared<Made>();
    {
      auto printer = d.make(dir.path(), printed, made, 1);
      printer->BeginJob(KeyJob({1, 2, 3}));
      // Pieces of 1000 bytes need not line up with the pages, so joins fall anywhere in the text.
      // The last piece may be shorter, as substr stops at the end of the string.
      for (size_t at = 0; at < keys.size(); at += 1000) printer->Write(keys.substr(at, 1000));
      EXPECT_TRUE(made->documents.empty());
      printer->SheetComplete();
      printer->Write(kClosing);
      printer->EndJob();
    }
    ASSERT_EQ(made->documents.size(), 1u);
    ASSERT_EQ(made->documents[0].size(), 1u);
    // Compared inside EXPECT_TRUE so that a failure prints the short message and not both long
    // strings.
    EXPECT_TRUE(made->documents[0][0].bytes == keys) << "bytes lost or added on the way";
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_FALSE(printed[0].unfinished);
  }
}

// Through the real PDF, the pages of a large job are in the file, under its
// temporary name, before the job is complete.
TEST(DocumentHandOn, ALargeJobsPagesAreInTheFileBeforeItIsComplete) {
  if (!printers_test::HaveTool("pdfinfo")) GTEST_SKIP() << "pdfinfo is not installed";
  TempDir dir;
  PrintedSheets printed;
  PdfPrinter printer(dir.path(), PaperSize::kLetter, printed, SheetsPdfMaker(false));
  printer.BeginJob(KeyJob({1, 2, 3}));
  int pages = 0;
  // The loop is bounded by bytes sent, and pages ends as the number of pages written, which is
  // compared with the finished PDF below.
  for (std::string sent; sent.size() < 4 * kHeldBytes; ++pages) {
    const std::string page = SamplePage("ANSWER KEY, page " + std::to_string(pages));
    printer.Write(page);
    sent += page;
  }
  const std::vector<std::string> names = printers_test::Names(dir.path(), true);
  ASSERT_EQ(names.size(), 1u);
  // Only the start of the name is checked, since what follows the temporary suffix is not fixed
  // here.
  EXPECT_EQ(names[0].rfind(".sheet-1-whole-addition-keys.pdf.tmp-", 0), 0u) << names[0];
  EXPECT_GT(std::filesystem::file_size(dir.PathOf(names[0])), 64u * 1024)
      << "the pages printed so far are not in the file";
  printer.SheetComplete();
  const std::string path = dir.PathOf("sheet-1-whole-addition-keys.pdf");
  // Read while the printer still exists and before any EndJob: SheetComplete alone must leave a
  // readable file under its final name, with every page in it.
  EXPECT_EQ(printers_test::PdfField(printers_test::PdfInfo(path), "Pages"), std::to_string(pages));
  // The same listing that showed the temporary name now shows the final one alone, so nothing
  // temporary stays behind.
  EXPECT_EQ(printers_test::Names(dir.path(), true),
            std::vector<std::string>{"sheet-1-whole-addition-keys.pdf"});
}

TEST(DocumentHandOn, TheKeysFileIsNamedApart) {
  TempDir dir;
  PrintedSheets printed;
  {
    PdfPrinter printer(dir.path(), PaperSize::kLetter, printed,
                       Recording(std::make_shared<Made>()));
    // Sheets 405 and 417 share one file, named after the first of them. The limit of two does not
    // join the two key jobs below, which get a file each.
    printer.SetJobsPerFile(2);
    for (int number : {405, 417}) {
      printer.BeginJob(SampleJob(number));
      printer.Write(SamplePage("sheet"));
      printer.SheetComplete();
      printer.EndJob();
    }
    // The same keys are printed twice to force a name clash: the second file takes the ending -2
    // and the first is kept.
    for (int round = 0; round < 2; ++round) {
      printer.BeginJob(KeyJob({405, 417}));
      printer.Write(SamplePage("ANSWER KEY"));
      printer.SheetComplete();
      printer.EndJob();
    }
  }
  // Entries 0 and 1 are the two sheets in their shared file; entries 2 and 3 are the two rounds of
  // keys.
  ASSERT_EQ(printed.size(), 4u);
  EXPECT_EQ(printed[0].where, dir.PathOf("sheet-405-whole-addition.pdf"));
  EXPECT_EQ(printed[2].where, dir.PathOf("sheet-405-whole-addition-keys.pdf"));
  EXPECT_EQ(printed[3].where, dir.PathOf("sheet-405-whole-addition-keys-2.pdf"));
  EXPECT_NE(SummaryLine(printed[2]).find("answer keys of sheets # 405, # 417"), std::string::npos)
      << SummaryLine(printed[2]);
  EXPECT_NE(SummaryLine(printed[2]).find("sheet-405-whole-addition-keys.pdf"), std::string::npos);
}

}  // namespace
}  // namespace drillsmith
