#include "platform/printers/pdf_printer.h"

#include <errno.h>
#include <fcntl.h>

#include <exception>

#include "platform/posix.h"
#include "platform/temporary_file.h"
#include "shell/fault.h"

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
  std::string name = "sheet-" + std::to_string(job.sheet_number);
  for (const std::string& part : {job.kind, job.operation}) {
    if (!part.empty()) name += "-" + part;
  }
  if (job.answer_keys) name += "-keys";
  return name;
}

PdfPrinter::PdfPrinter(std::string directory, PaperSize paper, PrintedSheets& printed,
                       PdfMaker make_pdf, posix::WriteCall write)
    : directory_(std::move(directory)),
      paper_(paper),
      printed_(printed),
      make_pdf_(std::move(make_pdf)),
      write_(std::move(write)) {}

PdfPrinter::~PdfPrinter() {
  HandOnAtEnd(recorder_, printed_,
              [this](const RecordedDocument& jobs) { WriteFile(jobs); });
}

void PdfPrinter::BeginJob(const PrintJob& job) {
  if (recorder_.InJob()) EndJob();
  if (auto sheets = recorder_.Begin(job)) WriteFile(*sheets);
}

void PdfPrinter::SheetComplete() {
  if (auto document = recorder_.SheetComplete()) WriteFile(*document);
}

void PdfPrinter::Write(std::string_view bytes) { recorder_.Write(bytes); }

void PdfPrinter::EndJob() {
  if (auto document = recorder_.End()) WriteFile(*document);
}

std::string PdfPrinter::WriteFile(const RecordedDocument& jobs) {
  const std::string base = JoinPath(directory_, PdfBaseName(jobs.front().job));
  // The PDF is made first, so that a failure to make it leaves no file.
  std::string pdf;
  try {
    pdf = make_pdf_(jobs, paper_);
  } catch (const std::exception& error) {
    throw RunFault(kDeviceFault, Concerns(base + ".pdf", error.what()));
  }

  // Written under a temporary name first: the file takes its final name
  // only once it is whole, so no file of that name ever holds half a PDF.
  const std::string first_path = base + ".pdf";
  TemporaryFile file(first_path);
  if (!file.valid()) throw posix::SystemFault(errno, posix::Step::kOpen, Concerns(first_path, ""));
  const posix::WriteResult result = posix::WriteAll(file.fd(), pdf, write_);
  int error = result.Complete(pdf.size()) ? 0 : result.error != 0 ? result.error : EIO;
  const int close_error = file.Close();
  if (error == 0) error = close_error;
  // Half a PDF is no page at all: the temporary goes with `file`.
  if (error != 0) throw posix::SystemFault(error, posix::Step::kWrite, Concerns(first_path, ""));

  // The first free name: Publish takes a name only if no file has it (in
  // one step), so nothing is ever overwritten.
  std::string path;
  for (int number = 1;; ++number) {
    if (number > kMaxNameNumber) {
      throw RunFault(kDeviceTimeout, Concerns(first_path, "every numbered name is taken"));
    }
    path = number == 1 ? first_path : base + "-" + std::to_string(number) + ".pdf";
    const int publish_error = file.Publish(path);
    if (publish_error == 0) break;
    if (publish_error != EEXIST) {
      throw posix::SystemFault(publish_error, posix::Step::kOpen, Concerns(path, ""));
    }
  }
  for (const RecordedJob& job : jobs) printed_.push_back({job.job, path, job.unfinished, ""});
  return path;
}

}  // namespace drillsmith
