// SPDX-License-Identifier: MIT
#include "config/settings_shape.h"

#include <string>

#include "config/settings_error.h"

namespace drillsmith {
namespace {

// Walks the document once, keeping only what the limits need: where a key
// or table name can stand, how many dotted parts it has so far, and the
// arrays and inline tables open around the current place.
class ShapeScanner {
 public:
  ShapeScanner(std::string_view text, std::string_view file) : text_(text), file_(file) {}

  void Run() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      switch (c) {
        case '\n':
          ++line_;
          ++pos_;
          parts_ = 1;
          // A line ends a key = value pair unless an array or inline table
          // is still open.
          if (open_.empty()) key_place_ = true;
          in_header_ = false;
          break;
        case '#':
          while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
          break;
        case '"':
        case '\'':
          SkipString(c);
          break;
        case '.':
          ++pos_;
          if ((key_place_ || in_header_) && ++parts_ > kMaxSettingsKeyParts) {
            throw SettingsError(file_, line_,
                                "a key or table name of more than " +
                                    std::to_string(kMaxSettingsKeyParts) +
                                    " dotted parts; a setting's key is one name");
          }
          break;
        case '=':
          ++pos_;
          parts_ = 1;
          key_place_ = false;
          break;
        case ',':
          ++pos_;
          parts_ = 1;
          // In an inline table a key follows; in an array a value.
          key_place_ = !open_.empty() && open_.back() == '{';
          break;
        case '[':
          ++pos_;
          parts_ = 1;
          if (open_.empty() && key_place_) {
            in_header_ = true;  // [table] or [[array of tables]]
          } else if (!in_header_) {
            Open('[');
            key_place_ = false;
          }
          break;
        case '{':
          ++pos_;
          parts_ = 1;
          Open('{');
          key_place_ = true;
          break;
        case ']':
        case '}':
          ++pos_;
          parts_ = 1;
          if (in_header_ && c == ']') {
            in_header_ = false;
            key_place_ = false;  // only a comment may follow on the line
          } else if (!open_.empty() && open_.back() == (c == ']' ? '[' : '{')) {
            open_.pop_back();
            key_place_ = false;
          }
          break;
        default:
          ++pos_;
          break;
      }
    }
  }

 private:
  void Open(char bracket) {
    open_ += bracket;
    if (static_cast<int>(open_.size()) <= kMaxSettingsNesting) return;
    throw SettingsError(file_, line_,
                        "arrays or inline tables nested more than " +
                            std::to_string(kMaxSettingsNesting) +
                            " deep; a setting holds at most a list of texts");
  }

  // Skips a string that starts at pos_ with `quote`: "basic" (with
  // backslash escapes) or 'literal', each on one line or, tripled, over
  // several. An unclosed string ends where the parser will say so.
  void SkipString(char quote) {
    const std::string triple(3, quote);
    const bool multi_line = text_.substr(pos_, 3) == triple;
    pos_ += multi_line ? 3 : 1;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (multi_line && text_.substr(pos_, 3) == triple) {
        pos_ += 3;
        // Up to two more quotes belong to the text: """a""""" is a"".
        for (int extra = 0; extra < 2 && pos_ < text_.size() && text_[pos_] == quote; ++extra) {
          ++pos_;
        }
        return;
      }
      if (!multi_line && c == quote) {
        ++pos_;
        return;
      }
      if (c == '\n') {
        if (!multi_line) return;  // the main loop counts the line
        ++line_;
      } else if (c == '\\' && quote == '"' && pos_ + 1 < text_.size()) {
        ++pos_;  // the escaped character is text, even a quote
        if (text_[pos_] == '\n') {
          if (!multi_line) return;
          ++line_;
        }
      }
      ++pos_;
    }
  }

  std::string_view text_;
  std::string_view file_;
  size_t pos_ = 0;
  int line_ = 1;
  bool key_place_ = true;   // a key (or a table header) may start here
  bool in_header_ = false;  // between the brackets of a table header
  int parts_ = 1;           // dotted parts of the key or name so far
  std::string open_;        // the arrays and inline tables open, innermost last
};

}  // namespace

void CheckSettingsShape(std::string_view document, std::string_view file) {
  if (document.size() > kMaxSettingsBytes) {
    throw SettingsError(file, 0,
                        "file of " + std::to_string(document.size()) +
                            " bytes is too large for a settings file; at most " +
                            std::to_string(kMaxSettingsBytes));
  }
  ShapeScanner(document, file).Run();
}

}  // namespace drillsmith
