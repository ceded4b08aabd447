// SPDX-License-Identifier: MIT
#include "config/site_file.h"

#include <cstdint>
#include <optional>

#include "runtime/cp437.h"
#include "runtime/fault.h"

namespace drillsmith {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr char kEndOfFileMark = '\x1A';

// Whether `bytes` is well-formed UTF-8 holding at least one character
// beyond ASCII. Text saved in the PC character set almost never passes: its
// accented letters are single bytes of 0x80 and up without continuation
// bytes.
bool IsUtf8BeyondAscii(std::string_view bytes) {
  bool beyond_ascii = false;
  size_t i = 0;
  char32_t ch = 0;
  while (i < bytes.size()) {
    if (!NextUtf8(bytes, &i, &ch)) return false;
    beyond_ascii = beyond_ascii || ch >= 0x80;
  }
  return beyond_ascii;
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Reads fields one at a time from CP437 text.
class FieldReader {
 public:
  explicit FieldReader(std::string_view text) : text_(text.substr(0, text.find(kEndOfFileMark))) {}

  // Skips spaces and line ends; true when nothing else is left.
  bool AtEnd() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || IsLineEnd(text_[pos_]))) {
      if (text_[pos_] == ' ') {
        ++pos_;
      } else {
        SkipLineEnd();
      }
    }
    return pos_ >= text_.size();
  }

  // The line (from 1) the next field starts on.
  int line() const { return line_; }

  // Reads one field and its terminator. Returns whether a comma ended it
  // (so that another field follows).
  bool Read(std::string& field) {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    field.clear();
    if (pos_ < text_.size() && text_[pos_] == '"') {
      ++pos_;
      while (pos_ < text_.size() && text_[pos_] != '"' && !IsLineEnd(text_[pos_])) {
        field += text_[pos_++];
      }
      // Whatever follows the closing quote on its line, up to a comma, is
      // not part of any field.
      while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) ++pos_;
    } else {
      while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) {
        field += text_[pos_++];
      }
      field.erase(field.find_last_not_of(' ') + 1);
    }
    if (pos_ >= text_.size()) return false;
    if (text_[pos_] == ',') {
      ++pos_;
      return true;
    }
    SkipLineEnd();
    return false;
  }

 private:
  // At a line end: CR LF counts as one.
  void SkipLineEnd() {
    if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
    ++line_;
  }

  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 1;
};

// A field and the line it stands on.
struct PlacedField {
  std::string text;
  int line;
};

std::vector<PlacedField> SplitPlacedFields(std::string_view text) {
  std::vector<PlacedField> fields;
  FieldReader reader(text);
  bool comma = false;
  while (comma || !reader.AtEnd()) {
    PlacedField field{"", reader.line()};
    comma = reader.Read(field.text);
    fields.push_back(std::move(field));
  }
  return fields;
}

// The names of the control codes, for fault reports.
constexpr std::string_view kControlNames[32] = {
    "null",
    "start of heading",
    "start of text",
    "end of text",
    "end of transmission",
    "enquiry",
    "acknowledge",
    "bell",
    "backspace",
    "tab",
    "line feed",
    "vertical tab",
    "form feed",
    "carriage return",
    "shift out",
    "shift in",
    "data link escape",
    "device control 1",
    "device control 2",
    "device control 3",
    "device control 4",
    "negative acknowledge",
    "synchronous idle",
    "end of transmission block",
    "cancel",
    "end of medium",
    "substitute",
    "escape",
    "file separator",
    "group separator",
    "record separator",
    "unit separator",
};

// The banner and the site line go to the printer as they stand: a control
// code there (a form feed, an escape sequence) would act on the printer
// instead of printing. Codes 1 to 31 and 127 are refused even when the file
// wrote them as the symbols the screen shows for them (a UTF-8 smiley is
// code 1), because the printer would still receive the code.
void CheckPrintable(const PlacedField& field, std::string_view file_name) {
  for (const char c : field.text) {
    const auto code = static_cast<uint8_t>(c);
    if (code >= 0x20 && code != 0x7F) continue;
    const std::string_view name = code == 0x7F ? "delete" : kControlNames[code];
    throw RunFault(kBadFileData, std::string(file_name) + ", line " + std::to_string(field.line) +
                                     ": control character " + std::to_string(code) + " (" +
                                     std::string(name) + ")");
  }
}

void CheckShowable(const std::string& field, std::string_view file_name) {
  if (static_cast<int>(field.size()) <= kMaxSiteFieldLength) return;
  throw RunFault(kBadFileData, std::string(file_name) + ": field of " +
                                   std::to_string(field.size()) +
                                   " characters is too long to show; at most " +
                                   std::to_string(kMaxSiteFieldLength));
}

}  // namespace

std::string SiteTextToCp437(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Bom)) return Utf8ToCp437(bytes.substr(kUtf8Bom.size()));
  if (IsUtf8BeyondAscii(bytes)) return Utf8ToCp437(bytes);
  return std::string(bytes);
}

std::vector<std::string> SplitSiteFields(std::string_view text) {
  std::vector<std::string> fields;
  for (PlacedField& field : SplitPlacedFields(text)) fields.push_back(std::move(field.text));
  return fields;
}

SiteFields ParseSiteFile(std::string_view bytes, std::string_view file_name) {
  const std::vector<PlacedField> placed = SplitPlacedFields(SiteTextToCp437(bytes));
  for (const PlacedField& field : placed) CheckPrintable(field, file_name);
  std::vector<std::string> fields;
  for (const PlacedField& field : placed) fields.push_back(field.text);
  if (fields.size() % 2 != 0) {
    const std::string count =
        std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields");
    throw RunFault(kInputPastEnd, std::string(file_name) + " holds " + count +
                                      "; they are read in pairs, so the last one has no partner");
  }
  SiteFields kept;
  if (!fields.empty()) {
    kept.first = fields[fields.size() - 2];
    kept.second = fields[fields.size() - 1];
  }
  CheckShowable(kept.first, file_name);
  CheckShowable(kept.second, file_name);
  return kept;
}

std::string SiteBanner(const SiteFields& site) {
  constexpr size_t kSiteCodeLength = 8;
  return site.first.size() > kSiteCodeLength ? site.first.substr(kSiteCodeLength) : std::string();
}

SiteFields ReadSiteFile(FileReader& files, const std::string& file_name) {
  const std::optional<std::string> bytes = files.Read(file_name);
  if (!bytes) throw RunFault(kFileNotFound, files.Where(file_name));
  return ParseSiteFile(*bytes, file_name);
}

}  // namespace drillsmith
