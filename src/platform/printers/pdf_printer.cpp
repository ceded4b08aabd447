#include "platform/printers/pdf_printer.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <exception>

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
                       PdfMaker make_pdf, WriteCall write)
    : directory_(std::move(directory)),
      paper_(paper),
      printed_(printed),
      make_pdf_(std::move(make_pdf)),
      write_(write ? std::move(write) : WriteCall([](int fd, const char* data, size_t size) {
        return ::write(fd, data, size);
      })) {}

PdfPrinter::~PdfPrinter() {
  HandOnAtEnd(recorder_, printed_,
              [this](const std::vector<RecordedJob>& jobs) { WriteFile(jobs); });
}

void PdfPrinter::BeginJob(const PrintJob& job) {
  if (recorder_.InJob()) EndJob();
  recorder_.Begin(job);
}

void PdfPrinter::Write(std::string_view bytes) { recorder_.Write(bytes); }

void PdfPrinter::EndJob() {
  if (auto document = recorder_.End()) WriteFile(*document);
}

std::string PdfPrinter::WriteFile(const std::vector<RecordedJob>& jobs) {
  const std::string base = JoinPath(directory_, PdfBaseName(jobs.front().job));
  // The PDF is made first, so that a failure to make it leaves no file.
  std::string pdf;
  try {
    pdf = make_pdf_(jobs, paper_);
  } catch (const std::exception& error) {
    throw RunFault(kDeviceFault, Concerns(base + ".pdf", error.what()));
  }

  // A new file: O_EXCL creates it only if no file of that name exists, in
  // one step, so nothing is ever overwritten.
  std::string path;
  int fd = -1;
  for (int number = 1; fd < 0; ++number) {
    if (number > kMaxNameNumber) {
      throw RunFault(kDeviceTimeout, Concerns(base + ".pdf", "every numbered name is taken"));
    }
    path = number == 1 ? base + ".pdf" : base + "-" + std::to_string(number) + ".pdf";
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0 && errno == EINTR) {
      --number;
      continue;
    }
    if (fd < 0 && errno != EEXIST)
      throw RunFault(kDeviceTimeout, Concerns(path, std::strerror(errno)));
  }

  size_t written = 0;
  int error = 0;
  while (written < pdf.size()) {
    const ssize_t n = write_(fd, pdf.data() + written, pdf.size() - written);
    if (n > 0) {
      written += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      error = n < 0 ? errno : EIO;
      break;
    }
  }
  if (close(fd) < 0 && error == 0 && errno != EINTR) error = errno;
  if (error != 0) {
    // Half a PDF is no page at all.
    unlink(path.c_str());
    const bool full = error == ENOSPC || error == EDQUOT;
    throw RunFault(full ? kOutOfPaper : kDeviceFault, Concerns(path, std::strerror(error)));
  }
  for (const RecordedJob& job : jobs) printed_.push_back({job.job, path, job.unfinished, ""});
  return path;
}

}  // namespace drillsmith
