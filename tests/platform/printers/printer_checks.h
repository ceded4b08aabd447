// SPDX-License-Identifier: MIT
// What the printer destination tests share: a scratch directory, reading
// files back, catching the fault an action ends in, and a named pipe that
// is full (a printer that takes nothing).
#ifndef DRILLSMITH_TESTS_PLATFORM_PRINTERS_PRINTER_CHECKS_H_
#define DRILLSMITH_TESTS_PLATFORM_PRINTERS_PRINTER_CHECKS_H_

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/printers/sheets_pdf.h"
#include "runtime/fault.h"
#include "runtime/services.h"

namespace drillsmith::printers_test {

class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "drillsmith-prn-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string PathOf(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// The names in `dir`, sorted; with `hidden`, those starting with "." too
// (a PDF's temporary name).
inline std::vector<std::string> Names(const std::string& dir, bool hidden = false) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (hidden || name[0] != '.') names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

inline std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The fault `action` ends in; fails the test if none.
template <typename Action>
RunFault FaultOf(Action&& action) {
  try {
    action();
  } catch (const RunFault& fault) {
    return fault;
  }
  ADD_FAILURE() << "no fault";
  return RunFault("", "");
}

// A named pipe whose reader holds it open but reads nothing, filled to the
// brim: a printer that takes no more data.
class StalledPipe {
 public:
  explicit StalledPipe(std::string path) : path_(std::move(path)) {
    if (mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
    holder_ = open(path_.c_str(), O_RDWR | O_NONBLOCK);
    if (holder_ < 0) throw std::runtime_error("cannot open the pipe");
    const std::string block(4096, 'x');
    while (write(holder_, block.data(), block.size()) > 0) {
    }
    // Fill what a whole block no longer fits into.
    while (write(holder_, "x", 1) > 0) {
    }
  }
  ~StalledPipe() {
    if (holder_ >= 0) close(holder_);
  }
  StalledPipe(const StalledPipe&) = delete;
  StalledPipe& operator=(const StalledPipe&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int holder_ = -1;
};

// Sets (or, with nullptr, unsets) an environment variable for as long as
// it lives, then puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* before = std::getenv(name)) before_ = before;
    had_ = std::getenv(name) != nullptr;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (had_) {
      setenv(name_.c_str(), before_.c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::string before_;
  bool had_ = false;
};

inline bool HaveTool(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// What pdfinfo says of a PDF file (pages, title, page size), or "" when it
// is not a PDF it can read.
inline std::string PdfInfo(const std::string& path) {
  std::string out;
  FILE* pipe = popen(("pdfinfo '" + path + "' 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  return pclose(pipe) == 0 ? out : "";
}

// The value of one pdfinfo field ("Pages", "Title", "Page size").
inline std::string PdfField(const std::string& info, const std::string& field) {
  const size_t at = info.find(field + ":");
  if (at == std::string::npos) return "";
  const size_t start = info.find_first_not_of(' ', at + field.size() + 1);
  return info.substr(start, info.find('\n', start) - start);
}

// The text of each page of a PDF file, as pdftotext reads it (it ends
// every page with a form feed); empty when it cannot read the file.
inline std::vector<std::string> PdfPageTexts(const std::string& path) {
  std::string out;
  FILE* pipe = popen(("pdftotext -layout '" + path + "' - 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return {};
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  if (pclose(pipe) != 0) return {};
  std::vector<std::string> pages;
  for (size_t start = 0, end; (end = out.find('\f', start)) != std::string::npos; start = end + 1) {
    pages.push_back(out.substr(start, end - start));
  }
  return pages;
}

// Whether pdftotext found any text on a page.
inline bool HasText(const std::string& page_text) {
  return page_text.find_first_not_of(" \n") != std::string::npos;
}

// What a stand-in PDF maker makes of a document's jobs, each job with all
// its bytes.
using WholeDocumentMaker = std::function<std::string(const RecordedDocument&, PaperSize)>;

// A PdfMaker for tests: it keeps each job's bytes and writes what `make`
// returns for the whole document when the document is finished.
inline PdfMaker WholePdf(WholeDocumentMaker make) {
  class Kept : public DocumentPdf {
   public:
    Kept(const WholeDocumentMaker& make, PaperSize paper, PdfWriter::Sink sink)
        : make_(make), paper_(paper), sink_(std::move(sink)) {}
    void BeginJob(const PrintJob& job) override {
      jobs_.push_back(RecordedJob{job, "", false, false});
    }
    void AddBytes(std::string_view bytes) override { jobs_.back().bytes.append(bytes); }
    void EndJob() override {}
    void Finish() override { sink_(make_(jobs_, paper_)); }

   private:
    WholeDocumentMaker make_;
    PaperSize paper_;
    PdfWriter::Sink sink_;
    RecordedDocument jobs_;
  };
  return [make](const PrintJob&, PaperSize paper, PdfWriter::Sink sink) {
    return std::unique_ptr<DocumentPdf>(std::make_unique<Kept>(make, paper, std::move(sink)));
  };
}

// The whole PDF `maker` makes of `jobs`, in memory.
inline std::string PdfOf(const PdfMaker& maker, const RecordedDocument& jobs, PaperSize paper) {
  std::string out;
  std::unique_ptr<DocumentPdf> pdf =
      maker(jobs.front().job, paper, [&out](std::string_view bytes) { out.append(bytes); });
  for (const RecordedJob& job : jobs) AddJob(*pdf, job);
  pdf->Finish();
  return out;
}

// A page of a worksheet as the printer receives it, ended by a page eject.
inline std::string SamplePage(const std::string& heading) {
  return "\r\n" + heading + "\r\n\r\n 1.   12\r\n    + 34\r\n     ____\r\n\x0c\r\n";
}

inline PrintJob SampleJob(int sheet_number = 417) {
  PrintJob job;
  job.sheet_number = sheet_number;
  job.spec.kind = "whole";
  job.spec.operation = Operation::kAdd;
  job.sheet_title = "ARITHMETIC - WHOLE NUMBER ADDITION";
  job.description = "whole-number addition";
  job.spec.count = 12;
  return job;
}

}  // namespace drillsmith::printers_test

#endif  // DRILLSMITH_TESTS_PLATFORM_PRINTERS_PRINTER_CHECKS_H_
