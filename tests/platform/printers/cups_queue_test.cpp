// SPDX-License-Identifier: MIT
// One worksheet through a real print queue: a private print server
// (private_cupsd.sh) with a PDF printer, reached by lp exactly as a site
// would set print_command. Skipped where the print server is not installed
// (apt-get install cups cups-bsd printer-driver-cups-pdf).
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/printers/printer_checks.h"
#include "platform/printers/queue_printer.h"
#include "platform/printers/sheets_pdf.h"

namespace drillsmith {
namespace {

using printers_test::Contents;
using printers_test::HaveTool;
using printers_test::PdfField;
using printers_test::PdfInfo;
using printers_test::SampleJob;
using printers_test::SamplePage;
using printers_test::TempDir;

const std::string kServerScript =
    (std::filesystem::path(__FILE__).parent_path() / "private_cupsd.sh").string();

// Runs `command`; its output goes into `output`.
bool Run(const std::string& command, std::string* output) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return false;
  char buffer[1024];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output->append(buffer, n);
  return pclose(pipe) == 0;
}

class PrivateServer {
 public:
  explicit PrivateServer(const std::string& dir) : dir_(dir) {
    started_ = Run("'" + kServerScript + "' start '" + dir_ + "'", &why_not_);
  }
  ~PrivateServer() {
    std::string ignored;
    Run("'" + kServerScript + "' stop '" + dir_ + "'", &ignored);
  }
  bool started() const { return started_; }
  const std::string& why_not() const { return why_not_; }
  std::string socket() const { return dir_ + "/cups.sock"; }

 private:
  std::string dir_;
  bool started_ = false;
  std::string why_not_;
};

// The PDF printer's file for a job titled `title`, once it is there and
// whole (pdfinfo reads it).
std::filesystem::path WaitForPrinted(const std::filesystem::path& folder,
                                     const std::string& title) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < until) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(title, 0) == 0 && entry.path().extension() == ".pdf" &&
          !PdfInfo(entry.path().string()).empty()) {
        return entry.path();
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return {};
}

// A text attribute of a queue job as the server keeps it in its control
// file (DIR/spool/cNNNNN, IPP's encoding: a value tag, the name's length
// and the name, the value's length and the value), or "" when it has none.
std::string JobAttribute(const std::string& server_dir, const std::string& request,
                         const std::string& name) {
  const std::string number = request.substr(request.rfind('-') + 1);
  const std::string path =
      server_dir + "/spool/c" + std::string(5 - std::min<size_t>(5, number.size()), '0') + number;
  // The server writes the file a moment after it took the job.
  std::string control;
  for (int tries = 0; tries < 50 && control.find(name) == std::string::npos; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    control = Contents(path);
  }
  const std::string key = std::string(1, '\0') + static_cast<char>(name.size()) + name;
  const size_t at = control.find(key);
  if (at == std::string::npos || at + key.size() + 2 > control.size()) return "";
  const size_t length = static_cast<unsigned char>(control[at + key.size()]) * 256 +
                        static_cast<unsigned char>(control[at + key.size() + 1]);
  return control.substr(at + key.size() + 2, length);
}

#define REQUIRE_PRINT_SERVER(server)                                                             \
  if (!HaveTool("cupsd") && !std::filesystem::exists("/usr/sbin/cupsd")) {                       \
    GTEST_SKIP()                                                                                 \
        << "no print server here (apt-get install cups cups-bsd printer-driver-cups-pdf)";       \
  }                                                                                              \
  if (!HaveTool("lp") || !HaveTool("pdfinfo")) GTEST_SKIP() << "lp or pdfinfo is not installed"; \
  TempDir dir;                                                                                   \
  PrivateServer server(dir.path());                                                              \
  if (!server.started()) GTEST_SKIP() << "the print server cannot run here: " << server.why_not()

TEST(QueuePrinterThroughCups, TheQueuePrintsTheSheet) {
  REQUIRE_PRINT_SERVER(server);

  // The queue's PDF printer names its file after the job's title.
  const std::string title = "drillsmith_queue_test_" + std::to_string(getpid());
  const std::filesystem::path folder = std::filesystem::path(getpwuid(getuid())->pw_dir) / "PDF";
  PrintedSheets printed;
  QueuePrinter printer({"lp", "-h", server.socket(), "-d", "drillsmith-test", "-t", title},
                       PaperSize::kLetter, printed, SheetsPdfMaker(false));
  printer.BeginJob(SampleJob());
  printer.Write(SamplePage("ARITHMETIC - WHOLE NUMBER ADDITION"));
  printer.Write(SamplePage("page two"));
  printer.EndJob();
  ASSERT_EQ(printed.size(), 1u);
  // The site's own -t comes after the program's and wins.
  EXPECT_EQ(JobAttribute(dir.path(), printed[0].request, "job-name"), title);
  EXPECT_EQ(JobAttribute(dir.path(), printed[0].request, "media"), "Letter");

  const std::filesystem::path out = WaitForPrinted(folder, title);
  ASSERT_FALSE(out.empty()) << "the queue printed nothing into " << folder;
  EXPECT_EQ(PdfField(PdfInfo(out.string()), "Pages"), "2");
  std::filesystem::remove(out);
}

// lp tells the server the job's title and paper, and the request id it
// prints is the sheet's. The job is held (lp -H hold), so nothing is
// printed into the user's folder.
TEST(QueuePrinterThroughCups, TheQueueJobHasTheSheetsTitleAndPaper) {
  REQUIRE_PRINT_SERVER(server);
  const struct {
    PaperSize paper;
    const char* media;
  } kCases[] = {{PaperSize::kA4, "A4"}, {PaperSize::kLetter, "Letter"}};
  for (const auto& c : kCases) {
    PrintedSheets printed;
    QueuePrinter printer({"lp", "-h", server.socket(), "-d", "drillsmith-test", "-H", "hold"},
                         c.paper, printed, SheetsPdfMaker(false));
    printer.BeginJob(SampleJob(417));
    printer.Write(SamplePage("ARITHMETIC - WHOLE NUMBER ADDITION"));
    printer.EndJob();
    ASSERT_EQ(printed.size(), 1u);
    const std::string& request = printed[0].request;
    EXPECT_EQ(request.rfind("drillsmith-test-", 0), 0u) << "request id «" << request << "»";
    EXPECT_EQ(SummaryLine(printed[0]),
              "drillsmith: sheet # 417 (whole-number addition, 12 problems): print queue lp: "
              "request " +
                  request);
    EXPECT_EQ(JobAttribute(dir.path(), request, "job-name"), "sheet # 417 whole-number addition");
    EXPECT_EQ(JobAttribute(dir.path(), request, "media"), c.media);
  }
}

}  // namespace
}  // namespace drillsmith
