#include "screens/site_file.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "shell/cp437.h"
#include "shell/fault.h"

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
    while (pos_ < text_.size() && (text_[pos_] == ' ' || IsLineEnd(text_[pos_]))) ++pos_;
    return pos_ >= text_.size();
  }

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
    // A line end: CR LF counts as one.
    if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
    return false;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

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
  FieldReader reader(text);
  bool comma = false;
  while (comma || !reader.AtEnd()) {
    std::string field;
    comma = reader.Read(field);
    fields.push_back(std::move(field));
  }
  return fields;
}

SiteFields ParseSiteFile(std::string_view bytes, std::string_view file_name) {
  const std::vector<std::string> fields = SplitSiteFields(SiteTextToCp437(bytes));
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

SiteFields ReadSiteFile(const std::string& file_name) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path directory = fs::current_path(error);
  const std::string where =
      file_name + " in " +
      (error ? std::string("the current directory") : "directory " + directory.string());
  const fs::file_status status = fs::status(file_name, error);
  if (!fs::exists(status)) throw RunFault(kFileNotFound, where);
  if (fs::is_directory(status)) throw RunFault(kFileAccessError, where + " is a directory");

  std::ifstream in(file_name, std::ios::binary);
  if (!in) throw RunFault(kFileAccessError, where + " cannot be opened for reading");
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw RunFault(kFileAccessError, where + " cannot be read");
  return ParseSiteFile(bytes, file_name);
}

}  // namespace drillsmith
