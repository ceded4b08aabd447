// SPDX-License-Identifier: MIT
#include "platform/printers/system_paper.h"

#include <errno.h>
#include <fcntl.h>
#include <paper.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/posix.h"

namespace drillsmith {
namespace {

constexpr char kDefaultPaperFile[] = "/etc/papersize";

// The paper the PAPERSIZE variable names, as libpaper reads it.
PaperSize PaperOfVariable() {
  paperinit();
  char* name = systempapername();  // malloc'ed, or null
  const PaperSize paper = name == nullptr ? PaperSize::kLetter : PaperOfName(name);
  std::free(name);
  paperdone();
  return paper;
}

// libpaper's own default paper, for a paper file that names none.
PaperSize DefaultPaper() {
  paperinit();
  const char* name = defaultpapername();
  const PaperSize paper = name == nullptr ? PaperSize::kLetter : PaperOfName(name);
  paperdone();
  return paper;
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The first word of a paper file, "#" starting a comment to the line's
// end, as libpaper reads it; nullopt when there is none. A NUL ends the
// name, as it ends libpaper's.
std::optional<std::string> FirstWord(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (IsSpace(text[i])) {
      ++i;
    } else {
      size_t end = i;
      while (end < text.size() && !IsSpace(text[end])) ++end;
      std::string word = text.substr(i, end - i);
      return word.substr(0, word.find('\0'));
    }
  }
  return std::nullopt;
}

bool IsMissing(int error) { return error == ENOENT || error == ENOTDIR; }

}  // namespace

PaperSize PaperOfName(std::string_view name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower == "a4" ? PaperSize::kA4 : PaperSize::kLetter;
}

SystemPaperReading ReadSystemPaper(const std::string& paper_file) {
  // The variable, when it is set, is all libpaper reads.
  if (std::getenv("PAPERSIZE") != nullptr) return {PaperOfVariable(), ""};

  const auto refused = [&](const std::string& why) {
    return SystemPaperReading{PaperSize::kLetter, "the system's paper file " + paper_file + " " +
                                                      why + "; printing on letter paper"};
  };
  const auto cannot = [&](const char* what, int error) {
    return refused(std::string(what) + " (" + std::strerror(error) + ")");
  };
  const auto wrong_kind = [&](const struct stat& info) {
    return refused("is " + std::string(posix::KindOfFile(info.st_mode)) + ", not a regular file");
  };

  // Looked at before it is opened: a device is never opened at all.
  struct stat info;
  if (stat(paper_file.c_str(), &info) != 0) {
    if (IsMissing(errno)) return {PaperSize::kLetter, ""};  // the system names no paper
    return cannot("cannot be looked at", errno);
  }
  if (!S_ISREG(info.st_mode)) return wrong_kind(info);
  const posix::OwnedFd file = posix::Open(paper_file, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (!file.valid()) {
    if (IsMissing(errno)) return {PaperSize::kLetter, ""};  // removed in the meantime
    return cannot("cannot be opened for reading", errno);
  }
  // The name may have been given to another file since it was looked at.
  if (fstat(file.get(), &info) != 0) return cannot("cannot be looked at", errno);
  if (!S_ISREG(info.st_mode)) return wrong_kind(info);
  const auto too_large = [&](unsigned long long size) {
    return refused("is too large for a paper file: " + std::to_string(size) + " bytes; at most " +
                   std::to_string(kMaxPaperFileBytes));
  };
  if (static_cast<unsigned long long>(info.st_size) > kMaxPaperFileBytes) {
    return too_large(static_cast<unsigned long long>(info.st_size));
  }

  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = posix::Read(file.get(), buffer, sizeof buffer);
    if (n < 0) return cannot("cannot be read", errno);
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
    // A file that grows while it is read stops at the limit too.
    if (text.size() > kMaxPaperFileBytes) return too_large(text.size());
  }
  const std::optional<std::string> word = FirstWord(text);
  if (!word) return {DefaultPaper(), ""};
  return {PaperOfName(*word), ""};
}

std::string SystemPaperFile() {
  const char* named = std::getenv("PAPERCONF");
  return named != nullptr ? named : kDefaultPaperFile;
}

PaperSize SystemPaper() {
  const SystemPaperReading reading = ReadSystemPaper(SystemPaperFile());
  if (!reading.problem.empty()) std::fprintf(stderr, "drillsmith: %s\n", reading.problem.c_str());
  return reading.paper;
}

}  // namespace drillsmith
