// SPDX-License-Identifier: MIT
#include "config/settings_file.h"

#include <toml++/toml.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <vector>

#include "config/settings_shape.h"
#include "runtime/class_name.h"
#include "runtime/cp437.h"

namespace drillsmith {
namespace {

enum class Layout {
  kAsWritten,  // kept as it is, up to the width
  kCentred,    // centred in the width
  kFramed,     // centred with at least one space on each side
  kLabel,      // a space, the text, then at least two spaces
};

struct TextRule {
  std::string_view key;
  int width;
  Layout layout;
  std::string& (*field)(Settings&);
};

// Every text a site may set, its width on the screen and how a shorter
// text is laid out to that width.
const TextRule kTextRules[] = {
    {"credit_line", 67, Layout::kAsWritten,
     [](Settings& s) -> std::string& { return s.credit_line; }},
    {"title_vendor_name", 31, Layout::kCentred,
     [](Settings& s) -> std::string& { return s.vendor_lines[0]; }},
    {"title_vendor_street", 34, Layout::kCentred,
     [](Settings& s) -> std::string& { return s.vendor_lines[1]; }},
    {"title_vendor_town", 35, Layout::kCentred,
     [](Settings& s) -> std::string& { return s.vendor_lines[2]; }},
    {"order_vendor_name", 41, Layout::kCentred,
     [](Settings& s) -> std::string& { return s.order_vendor_lines[0]; }},
    {"order_vendor_street", 35, Layout::kCentred,
     [](Settings& s) -> std::string& { return s.order_vendor_lines[1]; }},
    {"order_vendor_town", 39, Layout::kCentred,
     [](Settings& s) -> std::string& { return s.order_vendor_lines[2]; }},
    {"price", 8, Layout::kFramed, [](Settings& s) -> std::string& { return s.price_text; }},
    {"payee", 33, Layout::kFramed, [](Settings& s) -> std::string& { return s.payee_text; }},
    {"tax_notice", 30, Layout::kLabel,
     [](Settings& s) -> std::string& { return s.tax_notice_text; }},
    {"tax_rate", 14, Layout::kFramed, [](Settings& s) -> std::string& { return s.tax_rate_text; }},
    {"advert", 58, Layout::kFramed, [](Settings& s) -> std::string& { return s.advert_text; }},
};

// The longest text a layout leaves room for.
int MaxLength(const TextRule& rule) {
  switch (rule.layout) {
    case Layout::kFramed:
      return rule.width - 2;
    case Layout::kLabel:
      return rule.width - 3;
    default:
      return rule.width;
  }
}

std::string LayOut(const std::string& text, const TextRule& rule) {
  const int length = static_cast<int>(text.size());
  switch (rule.layout) {
    case Layout::kAsWritten:
      return text;
    case Layout::kLabel: {
      std::string line = " " + text;
      line.resize(rule.width, ' ');
      return line;
    }
    default: {
      const int left = (rule.width - length) / 2;
      return std::string(left, ' ') + text + std::string(rule.width - length - left, ' ');
    }
  }
}

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string CodePointName(char32_t ch) {
  std::ostringstream name;
  name << "U+" << std::uppercase << std::hex;
  name.width(4);
  name.fill('0');
  name << static_cast<uint32_t>(ch);
  return name.str();
}

int LineOf(const toml::node& node) { return static_cast<int>(node.source().begin.line); }

// The UTF-8 text of `key` in the screen's character set. toml++ has already
// checked that the text is well-formed UTF-8.
std::string ToScreenText(std::string_view utf8, std::string_view key, std::string_view file,
                         int line) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    const size_t start = i;
    char32_t ch = 0;
    if (!NextUtf8(utf8, &i, &ch)) {
      throw SettingsError(file, line, std::string(key) + " is not valid UTF-8 text");
    }
    const std::string shown(utf8.substr(start, i - start));
    if (ch < 0x20 || ch == 0x7F) {
      throw SettingsError(
          file, line, std::string(key) + " holds a control character (" + CodePointName(ch) + ")");
    }
    const std::optional<uint8_t> code = UnicodeToCp437(ch);
    if (!code) {
      throw SettingsError(file, line,
                          std::string(key) + " holds '" + shown + "' (" + CodePointName(ch) +
                              "), which the screen's character set lacks");
    }
    out += static_cast<char>(*code);
  }
  return out;
}

// The text value of `node`, or an error saying what it is instead.
std::string_view TextOf(const toml::node& node, std::string_view key, std::string_view file) {
  if (const auto* text = node.as_string()) return text->get();
  std::ostringstream type;
  type << node.type();
  throw SettingsError(file, LineOf(node),
                      std::string(key) + " must be a text in double quotes, not " +
                          (type.str().find_first_of("aeiou") == 0 ? "an " : "a ") + type.str());
}

// A path or command word as written in the file (UTF-8, kept as it is). A
// control character would change what the path names (a NUL ends it early,
// a line feed or ESC goes into a file name) and is refused, as in texts.
std::string PathText(std::string_view utf8, std::string_view key, std::string_view file, int line) {
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t ch = 0;
    if (!NextUtf8(utf8, &i, &ch)) {
      throw SettingsError(file, line, std::string(key) + " is not valid UTF-8 text");
    }
    if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) {
      throw SettingsError(
          file, line, std::string(key) + " holds a control character (" + CodePointName(ch) + ")");
    }
  }
  return std::string(utf8);
}

// A path setting: spaces around it dropped, never empty.
std::string PathSetting(const toml::node& node, std::string_view key, std::string_view file,
                        int line) {
  const std::string path = PathText(Trimmed(TextOf(node, key, file)), key, file, line);
  if (path.empty()) throw SettingsError(file, line, std::string(key) + " must not be empty");
  return path;
}

// A setting that is one of a few words; `words` and `values` pair up.
template <typename T, size_t N>
T ChoiceSetting(const toml::node& node, std::string_view key, std::string_view file, int line,
                const std::string_view (&words)[N], const T (&values)[N]) {
  const std::string_view text = TextOf(node, key, file);
  std::string allowed;
  for (size_t i = 0; i < N; ++i) {
    if (text == words[i]) return values[i];
    allowed += (i == 0 ? "" : i + 1 == N ? " or " : ", ") + ("\"" + std::string(words[i]) + "\"");
  }
  throw SettingsError(file, line,
                      std::string(key) + " must be " + allowed + ", not \"" +
                          PathText(text, key, file, line) + "\"");
}

// The print command: an array of texts, the program and then its arguments,
// each kept exactly as written (no spaces dropped, no shell in between).
std::vector<std::string> CommandSetting(const toml::node& node, std::string_view key,
                                        std::string_view file, int line) {
  const toml::array* array = node.as_array();
  if (array == nullptr) {
    std::ostringstream type;
    type << node.type();
    throw SettingsError(file, LineOf(node),
                        std::string(key) +
                            " must be a list of texts in square brackets, such as [\"lp\", "
                            "\"-d\", \"classroom\"], not " +
                            (type.str().find_first_of("aeiou") == 0 ? "an " : "a ") + type.str());
  }
  if (array->empty()) throw SettingsError(file, line, std::string(key) + " must not be empty");
  std::vector<std::string> command;
  for (const toml::node& word : *array) {
    const std::string text = PathText(TextOf(word, key, file), key, file, LineOf(word));
    if (text.empty()) {
      throw SettingsError(file, LineOf(word), std::string(key) + " holds an empty text");
    }
    command.push_back(text);
  }
  return command;
}

constexpr std::string_view kPaperWords[] = {"letter", "a4"};
constexpr PaperSize kPaperSizes[] = {PaperSize::kLetter, PaperSize::kA4};

constexpr std::string_view kLayoutWords[] = {"classic", "pupil"};
constexpr SheetLayout kLayouts[] = {SheetLayout::kClassic, SheetLayout::kPupil};

// per_page: a whole number of problems, 1 to 99 (whether a sheet has room
// for that many is told when it is made).
int PerPageSetting(const toml::node& node, std::string_view key, std::string_view file, int line) {
  const auto* value = node.as_integer();
  if (value == nullptr || value->get() < 1 || value->get() > 99) {
    throw SettingsError(file, line, std::string(key) + " must be a whole number from 1 to 99");
  }
  return static_cast<int>(value->get());
}

// A setting that is true or false.
bool SwitchSetting(const toml::node& node, std::string_view key, std::string_view file, int line) {
  if (const auto* value = node.as_boolean()) return value->get();
  throw SettingsError(file, line, std::string(key) + " must be true or false");
}

// The journal: a path, false for none, true for the default file.
std::string JournalSetting(const toml::node& node, std::string_view key, std::string_view file,
                           int line) {
  if (const auto* value = node.as_boolean()) {
    return value->get() ? std::string(Settings::kDefaultJournal) : std::string();
  }
  if (!node.is_string()) {
    throw SettingsError(file, line, std::string(key) + " must be a path in quotes, or false");
  }
  return PathSetting(node, key, file, line);
}

// The node as an array, or an error naming what it should hold.
const toml::array& ArrayOf(const toml::node& node, std::string_view key, std::string_view file,
                           std::string_view example) {
  if (const toml::array* array = node.as_array()) return *array;
  std::ostringstream type;
  type << node.type();
  throw SettingsError(file, LineOf(node),
                      std::string(key) + " must be a list in square brackets, such as " +
                          std::string(example) + ", not " +
                          (type.str().find_first_of("aeiou") == 0 ? "an " : "a ") + type.str());
}

// The number rules, by their options' names without the dashes. The
// tables have a setting of their own.
void RulesSetting(const toml::node& node, std::string_view key, std::string_view file,
                  SheetRules& rules) {
  const toml::array& array = ArrayOf(node, key, file, "[\"exact-digits\", \"no-trivial\"]");
  for (const toml::node& item : array) {
    const std::string word = PathText(TextOf(item, key, file), key, file, LineOf(item));
    const std::optional<Rule> rule = RuleOfWord(word);
    if (rule == Rule::kTable) {
      throw SettingsError(file, LineOf(item),
                          std::string(key) +
                              ": the times tables are a setting of their own, "
                              "such as tables = [7, 8]");
    }
    if (!rule) {
      std::vector<std::string> words;
      for (Rule known : kAllRules) {
        if (known != Rule::kTable) words.push_back("\"" + std::string(RuleWord(known)) + "\"");
      }
      throw SettingsError(
          file, LineOf(item),
          std::string(key) + " holds \"" + word + "\", which is none of " + ListWithOr(words));
    }
    const Rule other = *rule == Rule::kCarry ? Rule::kNoCarry : Rule::kCarry;
    if ((*rule == Rule::kCarry || *rule == Rule::kNoCarry) && rules.Has(other)) {
      throw SettingsError(file, LineOf(item),
                          std::string(key) + ": \"carry\" and \"no-carry\" exclude each other");
    }
    rules.Set(*rule);
  }
}

// The times tables of the table rule: whole numbers kLowestTable to
// kHighestTable.
void TablesSetting(const toml::node& node, std::string_view key, std::string_view file,
                   SheetRules& rules) {
  const toml::array& array = ArrayOf(node, key, file, "[7, 8]");
  std::vector<int> tables;
  for (const toml::node& item : array) {
    const auto* value = item.as_integer();
    if (value == nullptr || value->get() < kLowestTable || value->get() > kHighestTable) {
      throw SettingsError(file, LineOf(item),
                          std::string(key) + " must hold times tables, whole numbers " +
                              std::to_string(kLowestTable) + " to " +
                              std::to_string(kHighestTable));
    }
    tables.push_back(static_cast<int>(value->get()));
  }
  rules.SetTables(std::move(tables));
}
// Ten years of school days and holidays.
constexpr int64_t kMostFreshDays = 3650;

// Sets the setting `name` from `node` when it is one of the settings that
// are not screen texts (the printer's, the journal's, the rules, ...);
// false when it is not.
bool SetPrinterSetting(std::string_view name, const toml::node& node, std::string_view file,
                       int line, Settings& settings) {
  if (name == "printer") {
    settings.printer = ChoiceSetting(node, name, file, line, kPrinterWords, kPrinterKinds);
  } else if (name == "paper") {
    settings.paper = ChoiceSetting(node, name, file, line, kPaperWords, kPaperSizes);
  } else if (name == "pdf_directory") {
    settings.pdf_directory = PathSetting(node, name, file, line);
  } else if (name == "printer_file") {
    settings.printer_file = PathSetting(node, name, file, line);
  } else if (name == "printer_device") {
    settings.printer_device = PathSetting(node, name, file, line);
  } else if (name == "print_command") {
    settings.print_command = CommandSetting(node, name, file, line);
  } else if (name == "answer_key_on_printer") {
    settings.answer_key_on_printer = SwitchSetting(node, name, file, line);
  } else if (name == "rules") {
    RulesSetting(node, name, file, settings.rules);
  } else if (name == "tables") {
    TablesSetting(node, name, file, settings.rules);
  } else if (name == "duplex") {
    settings.duplex = SwitchSetting(node, name, file, line);
  } else if (name == "layout") {
    settings.layout.layout = ChoiceSetting(node, name, file, line, kLayoutWords, kLayouts);
  } else if (name == "large_type") {
    settings.layout.pupil.large = SwitchSetting(node, name, file, line);
  } else if (name == "per_page") {
    settings.layout.pupil.per_page = PerPageSetting(node, name, file, line);
  } else if (name == "mixed_numbers") {
    settings.layout.pupil.mixed_numbers = SwitchSetting(node, name, file, line);
  } else if (name == "journal") {
    settings.journal = JournalSetting(node, name, file, line);
    // true asks for the default journal, found as if nothing were said.
    settings.journal_chosen = !(node.as_boolean() != nullptr && node.as_boolean()->get());
  } else if (name == "class") {
    // "" names no class, as leaving the setting out does.
    const std::string text = Trimmed(TextOf(node, name, file));
    if (const std::string problem = ClassNameProblem(text, name);
        !text.empty() && !problem.empty()) {
      throw SettingsError(file, line, problem);
    }
    settings.class_name = text;
  } else if (name == "fresh_days") {
    const auto* value = node.as_integer();
    if (value == nullptr || value->get() < 0 || value->get() > kMostFreshDays) {
      throw SettingsError(file, line,
                          "fresh_days must be a whole number of days from 0 (none) to " +
                              std::to_string(kMostFreshDays));
    }
    settings.fresh_days = static_cast<int>(value->get());
  } else {
    return false;
  }
  return true;
}

}  // namespace

Settings ParseSettings(std::string_view document, std::string_view file) {
  CheckSettingsShape(document, file);
  toml::table table;
  try {
    table = toml::parse(document, file);
  } catch (const toml::parse_error& error) {
    const toml::source_position where = error.source().begin;
    throw SettingsError(file, static_cast<int>(where.line), error.description(),
                        static_cast<int>(where.column));
  }

  Settings settings;
  for (const auto& [key, node] : table) {
    const std::string_view name = key.str();
    const int line = static_cast<int>(key.source().begin.line);
    if (SetPrinterSetting(name, node, file, line, settings)) continue;
    const TextRule* rule = nullptr;
    for (const TextRule& candidate : kTextRules) {
      if (candidate.key == name) rule = &candidate;
    }
    if (rule == nullptr) throw SettingsError(file, line, "unknown key '" + std::string(name) + "'");
    const std::string text = Trimmed(ToScreenText(TextOf(node, name, file), name, file, line));
    if (static_cast<int>(text.size()) > MaxLength(*rule)) {
      throw SettingsError(file, line,
                          std::string(name) + ": text of " + std::to_string(text.size()) +
                              " characters is too long; at most " +
                              std::to_string(MaxLength(*rule)));
    }
    rule->field(settings) = LayOut(text, *rule);
  }
  return settings;
}

Settings LoadSettings(FileReader& files, const std::string& path) {
  const std::optional<std::string> document = files.Read(path);
  if (!document) return Settings{};
  return ParseSettings(*document, path);
}

}  // namespace drillsmith
