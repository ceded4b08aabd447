// SPDX-License-Identifier: MIT
#include "platform/printers/pdf_printer.h"

#include <errno.h>
#include <fcntl.h>

#include <memory>
#include <string_view>

#include "platform/posix.h"
#include "platform/temporary_file.h"
#include "runtime/fault.h"

namespace drillsmith {
namespace {

// How many numbered names are tried before the directory counts as full.
constexpr int kMaxNameNumber = 9999;

std::string JoinPath(const std::string& directory, const std::string& name) {
  if (directory == ".") return name;
  if (!directory.empty() && directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

std::string Concerns(const std::string& path, const std::string& reason) {
  return "PDF file " + path + ": " + reason;
}

}  // namespace

std::string PdfBaseName(const PrintJob& job) {
  // A set's keys are named after its sheets' file, so that the two pair.
  const int number =
      job.answer_keys && job.set_first_sheet ? *job.set_first_sheet : job.sheet_number;
  std::string name = "sheet-" + std::to_string(number);
  // A job that names no sheet (a test's, or an empty document) is named by
  // its number alone.
  if (!job.spec.kind.empty()) {
    name += "-" + job.spec.kind + "-" + std::string(OperationName(job.spec.operation));
  }
  if (job.answer_keys) name += "-keys";
  return name;
}

// The file a document is written into, under its temporary name until it
// is whole.
class PdfPrinter::File : public DocumentPrinter::Output {
 public:
  File(const std::string& base, const posix::WriteCall& write)
      : base_(base), first_path_(base + ".pdf"), write_(write), file_(first_path_) {
    if (!file_.valid()) {
      throw posix::SystemFault(errno, posix::Step::kOpen, Concerns(first_path_, ""));
    }
  }

  void Write(std::string_view bytes) override {
    const posix::WriteResult result = posix::WriteAll(file_.fd(), bytes, write_);
    if (result.Complete(bytes.size())) return;
    throw posix::SystemFault(result.error != 0 ? result.error : EIO, posix::Step::kWrite,
                             Concerns(first_path_, ""));
  }

  std::string Name() const override { return "PDF file " + first_path_; }

  // Closes the whole file and gives it the first free name; returns it.
  std::string Publish() {
    if (const int error = file_.Close(); error != 0) {
      throw posix::SystemFault(error, posix::Step::kWrite, Concerns(first_path_, ""));
    }
    // Publish takes a name only if no file has it (in one step), so
    // nothing is ever overwritten.
    for (int number = 1; number <= kMaxNameNumber; ++number) {
      const std::string path =
          number == 1 ? first_path_ : base_ + "-" + std::to_string(number) + ".pdf";
      const int publish_error = file_.Publish(path);
      if (publish_error == 0) return path;
      if (publish_error != EEXIST) {
        throw posix::SystemFault(publish_error, posix::Step::kOpen, Concerns(path, ""));
      }
    }
    // Every name is taken. The file itself is whole and nothing waited, so
    // this is a fault of the open destination (as any failure after the
    // file is created), not a timeout.
    const std::string last = base_ + "-" + std::to_string(kMaxNameNumber) + ".pdf";
    throw RunFault(
        kDeviceFault,
        Concerns(first_path_, "no free name: the name and every numbered one up to " +
                                  last.substr(last.rfind('/') + 1) + " are taken by other files"));
  }

 private:
  std::string base_;
  std::string first_path_;
  const posix::WriteCall& write_;
  // Half a PDF is no page at all: the temporary goes with the File unless
  // it was published.
  TemporaryFile file_;
};

PdfPrinter::PdfPrinter(std::string directory, PaperSize paper, PrintedSheets& printed,
                       PdfMaker make_pdf, posix::WriteCall write)
    : DocumentPrinter(paper, printed, std::move(make_pdf)),
      directory_(std::move(directory)),
      write_(std::move(write)) {}

PdfPrinter::~PdfPrinter() { FinishAtEnd(); }

std::unique_ptr<DocumentPrinter::Output> PdfPrinter::Open(const PrintJob& first) {
  return std::make_unique<File>(JoinPath(directory_, PdfBaseName(first)), write_);
}

void PdfPrinter::HandOn(std::unique_ptr<Output> output, const std::vector<DocumentJob>& jobs,
                        bool) {
  const std::string path = static_cast<File&>(*output).Publish();
  for (const DocumentJob& job : jobs) printed().push_back({job.job, path, job.unfinished, ""});
}

}  // namespace drillsmith
