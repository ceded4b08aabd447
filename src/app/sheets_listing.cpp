#include "app/sheets_listing.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <optional>

namespace drillsmith {
namespace {

constexpr int kHighestSheetNumber = 999;
constexpr std::array<const char*, 4> kKinds = {"whole", "integer", "decimal", "fraction"};
constexpr char kKindChoices[] = "whole, integer, decimal or fraction";

// The value of option `name` at args[*i + 1]; else sets `error`.
std::optional<std::string> ValueOf(const std::vector<std::string>& args, size_t* i,
                                   const std::string& name, const std::string& choices,
                                   std::string* error) {
  if (*i + 1 >= args.size() || args[*i + 1].starts_with("--")) {
    *error = name + " needs a value" + (choices.empty() ? "" : ": " + choices);
    return std::nullopt;
  }
  return args[++*i];
}

std::optional<int> ReadNumber(const std::string& text, std::string* error) {
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (end != text.data() + text.size() ||
      (ec != std::errc() && ec != std::errc::result_out_of_range)) {
    *error = "--number needs a whole number (got \"" + text + "\")";
    return std::nullopt;
  }
  if (ec != std::errc() || value < 0 || value > kHighestSheetNumber) {
    *error = "--number must be 0 to " + std::to_string(kHighestSheetNumber) + " (got " + text + ")";
    return std::nullopt;
  }
  return static_cast<int>(value);
}

std::optional<std::string> ReadDate(const std::string& text, std::string* error) {
  const auto digits = [&](size_t from, size_t count, int* value) {
    *value = 0;
    for (size_t k = from; k < from + count; ++k) {
      if (text[k] < '0' || text[k] > '9') return false;
      *value = *value * 10 + (text[k] - '0');
    }
    return true;
  };
  int year = 0, month = 0, day = 0;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !digits(0, 4, &year) ||
      !digits(5, 2, &month) || !digits(8, 2, &day)) {
    *error = "--since must be a date written YYYY-MM-DD, e.g. 2024-09-02 (got \"" + text + "\")";
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year(year),
                                         std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  if (!date.ok()) {
    *error = "--since must be a real calendar date (got " + text + ")";
    return std::nullopt;
  }
  return text;
}

// A text for a table cell: one line, control characters shown as "?".
std::string Cell(const std::string& text) {
  std::string cell = text;
  for (char& c : cell) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) c = '?';
  }
  return cell;
}

// The columns a text takes: one per UTF-8 character.
size_t Width(const std::string& text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  }));
}

std::string WhereItWent(const SheetRecord& r) {
  std::string where = Cell(r.destination);
  if (!r.received_by.empty()) where += (where.empty() ? "" : " ") + Cell(r.received_by);
  if (!r.finished) where += " (cut short)";
  if (r.reprint_of) where += " (reprint of id " + std::to_string(*r.reprint_of) + ")";
  return where;
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

SheetsArgs ParseSheetsArguments(const std::vector<std::string>& args) {
  SheetsArgs parsed;
  std::string& error = parsed.error;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option == "--number") {
      const auto text = ValueOf(args, &i, option, "", &error);
      if (!text) return parsed;
      parsed.query.number = ReadNumber(*text, &error);
      if (!parsed.query.number) return parsed;
    } else if (option == "--since") {
      const auto text = ValueOf(args, &i, option, "a date written YYYY-MM-DD", &error);
      if (!text) return parsed;
      parsed.query.since = ReadDate(*text, &error);
      if (!parsed.query.since) return parsed;
    } else if (option == "--kind") {
      const auto text = ValueOf(args, &i, option, kKindChoices, &error);
      if (!text) return parsed;
      if (std::find(kKinds.begin(), kKinds.end(), *text) == kKinds.end()) {
        error = std::string("--kind must be ") + kKindChoices + " (got \"" + *text + "\")";
        return parsed;
      }
      parsed.query.kind = *text;
    } else if (option == "--csv") {
      parsed.csv = true;
    } else if (option.starts_with("-")) {
      error = "unknown option \"" + option + "\"";
      return parsed;
    } else {
      error = "unexpected argument \"" + option + "\"";
      return parsed;
    }
  }
  return parsed;
}

std::string SheetsTable(const std::vector<SheetRecord>& records) {
  struct Column {
    const char* header;
    bool right;  // numbers line up on the right
  };
  static constexpr Column kColumns[] = {
      {"id", true},         {"printed", false},    {"sheet", false}, {"kind", false},
      {"operation", false}, {"parameters", false}, {"count", true},  {"sent to", false},
  };
  constexpr size_t kCount = std::size(kColumns);

  std::vector<std::array<std::string, kCount>> rows;
  rows.reserve(records.size() + 1);
  auto& header = rows.emplace_back();
  for (size_t c = 0; c < kCount; ++c) header[c] = kColumns[c].header;
  for (const SheetRecord& r : records) {
    rows.push_back({std::to_string(r.id), Cell(r.printed_at), "#" + std::to_string(r.sheet_number),
                    Cell(r.kind), Cell(r.operation), Cell(r.parameters),
                    std::to_string(r.problem_count), WhereItWent(r)});
  }

  std::array<size_t, kCount> widths{};
  for (const auto& row : rows) {
    for (size_t c = 0; c < kCount; ++c) widths[c] = std::max(widths[c], Width(row[c]));
  }

  std::string table;
  for (const auto& row : rows) {
    std::string line;
    for (size_t c = 0; c < kCount; ++c) {
      const std::string padding(widths[c] - Width(row[c]), ' ');
      if (c > 0) line += "  ";
      if (kColumns[c].right) {
        line += padding + row[c];
      } else {
        line += row[c];
        if (c + 1 < kCount) line += padding;  // no spaces at the end of a line
      }
    }
    table += line + "\n";
  }
  return table;
}

std::string SheetsCsv(const std::vector<SheetRecord>& records) {
  constexpr char kEnd[] = "\r\n";
  std::string csv =
      "id,printed_at,sheet_number,kind,operation,parameters,first_digits,second_digits,places,"
      "max_denominator,max_numerator,problem_count,seed,origin,reprint_of,destination,"
      "received_by,finished,version,sheet_sha256,key_sha256";
  csv += kEnd;
  for (const SheetRecord& r : records) {
    const std::string fields[] = {
        std::to_string(r.id),
        CsvField(r.printed_at),
        std::to_string(r.sheet_number),
        CsvField(r.kind),
        CsvField(r.operation),
        CsvField(r.parameters),
        std::to_string(r.first_digits),
        std::to_string(r.second_digits),
        std::to_string(r.places),
        std::to_string(r.max_denominator),
        std::to_string(r.max_numerator),
        std::to_string(r.problem_count),
        std::to_string(r.seed),
        CsvField(r.origin),
        r.reprint_of ? std::to_string(*r.reprint_of) : "",
        CsvField(r.destination),
        CsvField(r.received_by),
        r.finished ? "true" : "false",
        CsvField(r.version),
        CsvField(r.sheet_sha256),
        CsvField(r.key_sha256),
    };
    for (size_t k = 0; k < std::size(fields); ++k) {
      if (k > 0) csv += ',';
      csv += fields[k];
    }
    csv += kEnd;
  }
  return csv;
}

}  // namespace drillsmith
