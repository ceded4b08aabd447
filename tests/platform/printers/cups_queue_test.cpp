// One worksheet through a real print queue: a private print server
// (private_cupsd.sh) with a PDF printer, reached by lp exactly as a site
// would set print_command. Skipped where the print server is not installed
// (apt-get install cups cups-bsd printer-driver-cups-pdf).
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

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

TEST(QueuePrinterThroughCups, TheQueuePrintsTheSheet) {
  if (!HaveTool("cupsd") && !std::filesystem::exists("/usr/sbin/cupsd")) {
    GTEST_SKIP() << "no print server here (apt-get install cups cups-bsd printer-driver-cups-pdf)";
  }
  if (!HaveTool("lp") || !HaveTool("pdfinfo")) GTEST_SKIP() << "lp or pdfinfo is not installed";
  TempDir dir;
  PrivateServer server(dir.path());
  if (!server.started()) GTEST_SKIP() << "the print server cannot run here: " << server.why_not();

  // The queue's PDF printer names its file after the job's title.
  const std::string title = "drillsmith_queue_test_" + std::to_string(getpid());
  const std::filesystem::path folder = std::filesystem::path(getpwuid(getuid())->pw_dir) / "PDF";
  PrintedSheets printed;
  QueuePrinter printer({"lp", "-h", server.socket(), "-d", "drillsmith-test", "-t", title},
                       PaperSize::kLetter, printed, MakeSheetsPdf);
  printer.BeginJob(SampleJob());
  printer.Write(SamplePage("ARITHMETIC - WHOLE NUMBER ADDITION"));
  printer.Write(SamplePage("page two"));
  printer.EndJob();
  ASSERT_EQ(printed.size(), 1u);

  const std::filesystem::path out = WaitForPrinted(folder, title);
  ASSERT_FALSE(out.empty()) << "the queue printed nothing into " << folder;
  EXPECT_EQ(PdfField(PdfInfo(out.string()), "Pages"), "2");
  std::filesystem::remove(out);
}

}  // namespace
}  // namespace drillsmith
