// SPDX-License-Identifier: MIT
// The settings file: keys, widths and layouts, the character set, and the
// errors that name the file, the line and the problem.
#include "config/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/fault.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

// Every setting in order, for comparing whole Settings.
std::vector<std::string> AllTexts(const Settings& s) {
  // The positions matter: KeysLeftOutKeepTheirDefaults changes entry 7, the price, and entry 8,
  // the payee. A text setting that is not listed here goes unnoticed by the tests that compare
  // through this function.
  return {s.credit_line,
          s.vendor_lines[0],
          s.vendor_lines[1],
          s.vendor_lines[2],
          s.order_vendor_lines[0],
          s.order_vendor_lines[1],
          s.order_vendor_lines[2],
          s.price_text,
          s.payee_text,
          s.tax_notice_text,
          s.tax_rate_text,
          s.advert_text,
          s.printer_file};
}

// The printer settings as texts, for comparing whole Settings.
std::vector<std::string> PrinterFields(const Settings& s) {
  // Brackets around each word keep the word limits visible: two words "lp" and "-d" give
  // "[lp][-d]", but one word "lp -d" gives "[lp -d]".
  std::string command;
  for (const std::string& word : s.print_command) command += "[" + word + "]";
  // Choices are written as their enum numbers. The expected lists below read 0 for pdf, 1 for
  // text, 2 for queue and 3 for device, and for paper 0 for letter and 1 for a4. "system" stands
  // for no paper set.
  return {std::to_string(static_cast<int>(s.printer)),
          s.pdf_directory,
          s.paper ? std::to_string(static_cast<int>(*s.paper)) : "system",
          s.printer_file,
          s.printer_device,
          command,
          s.duplex ? "duplex" : "simplex"};
}

// Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives an
// empty string and no error.
std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A missing file is no error. The list of reads shows that LoadSettings asked for the default name
// once and tried no other place.
TEST(SettingsFile, NoFileGivesTheDefaults) {
  testing::MemoryFileReader files;
  EXPECT_EQ(AllTexts(LoadSettings(files)), AllTexts(Settings{}));
  EXPECT_EQ(files.reads(), std::vector<std::string>{"drillsmith.toml"});
  EXPECT_EQ(AllTexts(ParseSettings("# nothing set\n", "drillsmith.toml")), AllTexts(Settings{}));
}

TEST(SettingsFile, ShippedExampleSetsEveryKeyToItsDefault) {
  // The path starts from this source file, so the test needs the source tree, with the example two
  // directories up, when it runs.
  const auto example =
      std::filesystem::path(__FILE__).parent_path() / "../../drillsmith.toml.example";
  const std::string document = ReadWholeFile(example);
  // An empty document would parse to the defaults and let the comparisons below pass without
  // having tested the example.
  ASSERT_FALSE(document.empty()) << example;
  const Settings loaded = ParseSettings(document, "drillsmith.toml.example");
  EXPECT_EQ(AllTexts(loaded), AllTexts(Settings{}));
  EXPECT_EQ(PrinterFields(loaded), PrinterFields(Settings{}));
  // Every key is really set in the example: each one changed there shows.
  for (const char* key :
       {"credit_line", "title_vendor_name", "title_vendor_street", "title_vendor_town",
        "order_vendor_name", "order_vendor_street", "order_vendor_town", "price", "payee",
        "tax_notice", "tax_rate", "advert", "printer_file", "pdf_directory", "printer_device"}) {
    // The leading line feed ties the match to the start of a line, so a key that is commented out
    // or is only the end of a longer name does not count.
    const std::string line_start = std::string("\n") + key + " = \"";
    const size_t at = document.find(line_start);
    ASSERT_NE(at, std::string::npos) << key;
    std::string changed = document;
    // Overwriting a character instead of adding one keeps the length, so a text that fills its
    // width is still accepted. The example's value must not be empty, or this would hit the
    // closing quote, and must not already start with Q.
    changed[at + line_start.size()] = 'Q';  // the value's first character
    const Settings settings = ParseSettings(changed, "example");
    EXPECT_TRUE(AllTexts(settings) != AllTexts(Settings{}) ||
                PrinterFields(settings) != PrinterFields(Settings{}))
        << key;
  }
  // The keys whose values are words or a list, each set to another value.
  for (const auto& [line, other] : std::vector<std::pair<std::string, std::string>>{
           {"printer = \"pdf\"", "printer = \"text\""},
           {"# paper = \"letter\"", "paper = \"a4\""},
           {"duplex = false", "duplex = true"},
           {"print_command = [\"lp\"]", "print_command = [\"lpr\"]"},
           {"rules = []", "rules = [\"no-repeats\"]"},
           {"tables = []", "tables = [7]"}}) {
    // The whole line must match, from line feed to line feed. The paper line is a comment in the
    // example because its default is to have no value, so replacing it also removes the "#".
    const size_t at = document.find("\n" + line + "\n");
    ASSERT_NE(at, std::string::npos) << line;
    std::string changed = document;
    // Starts one past the match to leave the line feed before the key in place.
    changed.replace(at + 1, line.size(), other);
    const Settings settings = ParseSettings(changed, "example");
    // PrinterFields has no rules or tables, so those two cases show through rules.Any() instead.
    EXPECT_TRUE(PrinterFields(settings) != PrinterFields(Settings{}) || settings.rules.Any())
        << line;
  }
}

// Each case lists all seven fields, so a key that also disturbed another setting would show.
// Blanks around pdf_directory are dropped, while the words of print_command keep theirs.
TEST(PrinterSettings, ChooseTheDestinationAndItsPlace) {
  const struct {
    const char* document;
    std::vector<std::string> expected;  // PrinterFields
  } kCases[] = {
      {"", {"0", ".", "system", "DRILLSMITH.PRN", "/dev/usb/lp0", "[lp]", "simplex"}},
      {"printer = \"text\"",
       {"1", ".", "system", "DRILLSMITH.PRN", "/dev/usb/lp0", "[lp]", "simplex"}},
      {"printer = \"queue\"\nprint_command = [\"lp\", \"-d\", \"classroom\"]",
       {"2", ".", "system", "DRILLSMITH.PRN", "/dev/usb/lp0", "[lp][-d][classroom]", "simplex"}},
      {"printer = \"device\"\nprinter_device = \"/dev/usb/lp1\"",
       {"3", ".", "system", "DRILLSMITH.PRN", "/dev/usb/lp1", "[lp]", "simplex"}},
      {"paper = \"letter\"\nduplex = true",
       {"0", ".", "0", "DRILLSMITH.PRN", "/dev/usb/lp0", "[lp]", "duplex"}},
      {"pdf_directory = \" Worksheets/Room 4 \"\npaper = \"a4\"",
       {"0", "Worksheets/Room 4", "1", "DRILLSMITH.PRN", "/dev/usb/lp0", "[lp]", "simplex"}},
      // Command words are kept exactly, spaces and all: no shell splits them.
      {"print_command = [\"lp\", \" -o media=A4 \", \"$HOME; rm x\"]",
       {"0", ".", "system", "DRILLSMITH.PRN", "/dev/usb/lp0", "[lp][ -o media=A4 ][$HOME; rm x]",
        "simplex"}},
      // Paths stay UTF-8.
      {"printer_file = \"Salle \u00e9t\u00e9.prn\"",
       {"0", ".", "system", "Salle \xC3\xA9t\xC3\xA9.prn", "/dev/usb/lp0", "[lp]", "simplex"}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(PrinterFields(ParseSettings(c.document, "drillsmith.toml")), c.expected)
        << c.document;
  }
}

// A key left out keeps its default, and the options do not depend on the layout: per_page = 99 is
// kept although the layout stays classic.
TEST(LayoutSettings, ChooseTheLayoutAndItsOptions) {
  const struct {
    const char* document;
    LayoutChoice layout;
  } kCases[] = {
      {"", {}},
      {"layout = \"classic\"", {}},
      {"layout = \"pupil\"", {SheetLayout::kPupil, {}}},
      {"layout = \"pupil\"\nlarge_type = true\nper_page = 8\nmixed_numbers = true",
       {SheetLayout::kPupil, {.large = true, .per_page = 8, .mixed_numbers = true}}},
      {"per_page = 99", {SheetLayout::kClassic, {.per_page = 99}}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ParseSettings(c.document, "drillsmith.toml").layout, c.layout) << c.document;
  }
  // The test that compares the shipped example with the defaults does not look at the layout, so
  // that is done here.
  const auto example =
      std::filesystem::path(__FILE__).parent_path() / "../../drillsmith.toml.example";
  EXPECT_EQ(ParseSettings(ReadWholeFile(example), "example").layout, LayoutChoice{});

  // The ends of the per_page range are 1 and 99, so 0 and 100 are the nearest refused values.
  // Types are not converted: 1 is not true, and "8" in quotes is not a number.
  const struct {
    const char* document;
    const char* message;
  } kRefused[] = {
      {"layout = \"modern\"", "layout"},
      {"per_page = 0", "per_page must be a whole number from 1 to 99"},
      {"per_page = 100", "per_page must be a whole number from 1 to 99"},
      {"per_page = \"8\"", "per_page must be a whole number from 1 to 99"},
      {"large_type = 1", "large_type must be true or false"},
      {"mixed_numbers = \"yes\"", "mixed_numbers must be true or false"},
  };
  for (const auto& c : kRefused) {
    try {
      ParseSettings(c.document, "drillsmith.toml");
      // Reached only when nothing was thrown. ADD_FAILURE records the failure and goes on, so the
      // remaining cases still run.
      ADD_FAILURE() << c.document << " was taken";
    } catch (const SettingsError& error) {
      // Looks for a part of the message only; the file and line in front of it are compared in
      // full by other tests.
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
          << c.document << ": " << error.what();
    }
  }
}

// An empty name stands for no journal and comes only from false. true gives the default name, the
// same as leaving the key out, and blanks around a name are dropped.
TEST(JournalSetting, NamesTheFileOrTurnsTheJournalOff) {
  const struct {
    const char* document;
    const char* journal;
  } kCases[] = {
      {"", "drillsmith-sheets.sqlite"},
      {"journal = \" records/room 4.sqlite \"", "records/room 4.sqlite"},
      {"journal = false", ""},
      {"journal = true", "drillsmith-sheets.sqlite"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ParseSettings(c.document, "drillsmith.toml").journal, c.journal) << c.document;
  }
  // An empty text is refused, so it cannot turn the journal off in place of false. The NUL is
  // written as a TOML escape, which puts it into the value and not into the document.
  for (const char* bad : {"journal = 3", "journal = \"\"", "journal = \"a\\u0000b\""}) {
    EXPECT_THROW(ParseSettings(bad, "drillsmith.toml"), SettingsError) << bad;
  }
}

// A control character in a path or command would change what it names: a
// NUL ends the path early (out\0.prn would print to ./out), a line feed or
// ESC would go into a file name.
TEST(PrinterSettings, RefuseWhatNoPathOrCommandHolds) {
  const struct {
    const char* document;
    int line;
    const char* message;
  } kCases[] = {
      {"printer_file = \"out\\u0000.prn\"", 1, "printer_file holds a control character (U+0000)"},
      {"\npdf_directory = \"a\\nb\"", 2, "pdf_directory holds a control character (U+000A)"},
      {"printer_device = \"\\u001b[2J\"", 1, "printer_device holds a control character (U+001B)"},
      {"printer_file = \"a\\u007Fb\"", 1, "printer_file holds a control character (U+007F)"},
      {"printer_file = \"a\\u0085b\"", 1, "printer_file holds a control character (U+0085)"},
      {"print_command = [\n  \"lp\",\n  \"-d\\u0007\"]", 3,
       "print_command holds a control character (U+0007)"},
      {"pdf_directory = \"\"", 1, "pdf_directory must not be empty"},
      {"printer_device = \" \"", 1, "printer_device must not be empty"},
      {"print_command = []", 1, "print_command must not be empty"},
      {"print_command = [\"lp\", \"\"]", 1, "print_command holds an empty text"},
      {"print_command = \"lp -d classroom\"", 1,
       "print_command must be a list of texts in square brackets, such as [\"lp\", \"-d\", "
       "\"classroom\"], not a string"},
      {"print_command = [\"lp\", 2]", 1,
       "print_command must be a text in double quotes, not an integer"},
      {"printer = \"laser\"", 1,
       "printer must be \"pdf\", \"text\", \"queue\" or \"device\", not \"laser\""},
      {"printer = \"PDF\"", 1,
       "printer must be \"pdf\", \"text\", \"queue\" or \"device\", not \"PDF\""},
      {"printer = \"te\\txt\"", 1, "printer holds a control character (U+0009)"},
      {"paper = \"legal\"", 1, "paper must be \"letter\" or \"a4\", not \"legal\""},
      {"paper = 4", 1, "paper must be a text in double quotes, not an integer"},
  };
  // Control characters are refused before the value is compared with the known words, so "te", a
  // tab and "xt" as a printer gives the control character error. A path of one blank counts as
  // empty, and upper-case "PDF" is not "pdf".
  for (const auto& c : kCases) {
    try {
      ParseSettings(c.document, "drillsmith.toml");
      ADD_FAILURE() << c.document << ": no error";
    } catch (const SettingsError& error) {
      EXPECT_EQ(error.line(), c.line) << c.document;
      // The expected text is built from the same line number as the check above, so error.line()
      // and the line named in the message must agree.
      EXPECT_EQ(std::string(error.what()),
                "Bad file data: drillsmith.toml, line " + std::to_string(c.line) + ": " + c.message)
          << c.document;
    }
  }
}

// The class the screens' sets are for, and how far back make keeps sheet
// numbers fresh.
TEST(TermSettings, ReadTheClassAndTheFreshDays) {
  // Having no class is the default, and 120 days is what fresh_days falls back to.
  const Settings defaults = ParseSettings("", "drillsmith.toml");
  EXPECT_EQ(defaults.class_name, "");
  EXPECT_EQ(defaults.fresh_days, 120);
  const Settings set = ParseSettings("class = \"  5A \"\nfresh_days = 0", "drillsmith.toml");
  EXPECT_EQ(set.class_name, "5A");
  EXPECT_EQ(set.fresh_days, 0);
  // Unlike a path, the class may be set to an empty text, which means the same as leaving it out.
  EXPECT_EQ(ParseSettings("class = \"\"", "drillsmith.toml").class_name, "");
  // The class stays as typed in UTF-8; it is not turned into the screen's character set as the
  // payee is.
  EXPECT_EQ(ParseSettings("class = \"Année 4 «Érables»\"", "drillsmith.toml").class_name,
            "Année 4 «Érables»");
  // The upper end of the range; 0 above is the lower end, and the cases below go one past each.
  EXPECT_EQ(ParseSettings("fresh_days = 3650", "drillsmith.toml").fresh_days, 3650);
  const struct {
    const char* document;
    const char* message;
  } kRefused[] = {
      {"class = \"5\\tA\"", "class holds a control character"},
      {"class = \"12345678901234567890123456789012345678901\"",
       "class is 41 characters long; at most 40"},
      {"fresh_days = -1", "fresh_days must be a whole number of days from 0 (none) to 3650"},
      {"fresh_days = 3651", "fresh_days must be a whole number of days from 0 (none) to 3650"},
      {"fresh_days = \"120\"", "fresh_days must be a whole number of days from 0 (none) to 3650"},
  };
  for (const auto& c : kRefused) {
    try {
      ParseSettings(c.document, "drillsmith.toml");
      ADD_FAILURE() << c.document << ": no error";
    } catch (const SettingsError& error) {
      EXPECT_EQ(std::string(error.what()),
                std::string("Bad file data: drillsmith.toml, line 1: ") + c.message)
          << c.document;
    }
  }
}

// A text is centred in a fixed width, with an odd blank going to the right. "1 Elm Row" has 9
// characters in a street line of 34, which leaves 25 blanks: 12 before and 13 after. The credit
// line gets no padding, and the tax notice starts after one blank and is filled on the right to
// 30. Blanks typed around a price are dropped before centring.
TEST(SettingsFile, TextsAreLaidOutToTheirWidths) {
  const struct {
    const char* document;
    // A plain function pointer is enough, as the lambdas capture nothing; each names the one
    // setting its case looks at.
    std::string (*pick)(const Settings&);
    std::string expected;  // CP437
  } kCases[] = {
      {"credit_line = \"Made in Room 4\"", [](const Settings& s) { return s.credit_line; },
       "Made in Room 4"},
      {"credit_line = \"\"", [](const Settings& s) { return s.credit_line; }, ""},
      {"title_vendor_name = \"Oak Press\"", [](const Settings& s) { return s.vendor_lines[0]; },
       std::string(11, ' ') + "Oak Press" + std::string(11, ' ')},
      {"title_vendor_street = \"1 Elm Row\"", [](const Settings& s) { return s.vendor_lines[1]; },
       std::string(12, ' ') + "1 Elm Row" + std::string(13, ' ')},
      {"title_vendor_town = \"Oakville 555-0199\"",
       [](const Settings& s) { return s.vendor_lines[2]; },
       std::string(9, ' ') + "Oakville 555-0199" + std::string(9, ' ')},
      {"order_vendor_name = \"Oak Press\"",
       [](const Settings& s) { return s.order_vendor_lines[0]; },
       std::string(16, ' ') + "Oak Press" + std::string(16, ' ')},
      {"order_vendor_name = \"12345678901234567890123456789012345678901\"",
       [](const Settings& s) { return s.order_vendor_lines[0]; },
       "12345678901234567890123456789012345678901"},
      {"order_vendor_street = \"1 Elm Row\"",
       [](const Settings& s) { return s.order_vendor_lines[1]; },
       std::string(13, ' ') + "1 Elm Row" + std::string(13, ' ')},
      {"order_vendor_town = \"Oakville\"",
       [](const Settings& s) { return s.order_vendor_lines[2]; },
       std::string(15, ' ') + "Oakville" + std::string(16, ' ')},
      {"price = \"$5\"", [](const Settings& s) { return s.price_text; }, "   $5   "},
      {"price = \"$99.95\"", [](const Settings& s) { return s.price_text; }, " $99.95 "},
      {"price = \"   $5  \"", [](const Settings& s) { return s.price_text; }, "   $5   "},
      {"price = \"\"", [](const Settings& s) { return s.price_text; }, "        "},
      {"payee = \"Oak Press\"", [](const Settings& s) { return s.payee_text; },
       std::string(12, ' ') + "Oak Press" + std::string(12, ' ')},
      {"tax_notice = \"Residents add\"", [](const Settings& s) { return s.tax_notice_text; },
       " Residents add" + std::string(16, ' ')},
      {"tax_notice = \"123456789012345678901234567\"",
       [](const Settings& s) { return s.tax_notice_text; }, " 123456789012345678901234567  "},
      {"tax_rate = \"5% tax\"", [](const Settings& s) { return s.tax_rate_text; },
       "    5% tax    "},
      {"advert = \"Try our maps\"", [](const Settings& s) { return s.advert_text; },
       std::string(23, ' ') + "Try our maps" + std::string(23, ' ')},
      {"payee = \"Caf\xC3\xA9 Cr\xC3\xA8me\"", [](const Settings& s) { return s.payee_text; },
       std::string(11, ' ') + "Caf\x82 Cr\x8Ame" + std::string(12, ' ')},
      {"payee = \"\\u00C9cole\"", [](const Settings& s) { return s.payee_text; },
       std::string(14, ' ') +
           "\x90"
           "cole" +
           std::string(14, ' ')},
      {"printer_file = \"out/sheets.prn\"", [](const Settings& s) { return s.printer_file; },
       "out/sheets.prn"},
  };
  // Accented letters take one byte each in CP437, so "Café Crème" counts as 10 characters: 11
  // blanks, 10 letters and 12 blanks make the payee's 33. Measured in UTF-8 bytes, the line would
  // come out two short.
  for (const auto& c : kCases) {
    const Settings settings = ParseSettings(c.document, "drillsmith.toml");
    EXPECT_EQ(c.pick(settings), c.expected) << c.document;
  }
}

TEST(SettingsFile, KeysLeftOutKeepTheirDefaults) {
  const Settings settings =
      ParseSettings("price = \"$5\"\npayee = \"Oak Press\"\n", "drillsmith.toml");
  std::vector<std::string> expected = AllTexts(Settings{});
  // Entries 7 and 8 of AllTexts are the price and the payee; the other entries must still equal
  // the defaults.
  expected[7] = "   $5   ";
  expected[8] = std::string(12, ' ') + "Oak Press" + std::string(12, ' ');
  EXPECT_EQ(AllTexts(settings), expected);
}

// The price field is 8 wide but takes at most 6 characters, which leaves a blank on each side, so
// "$1234.56" with 8 is refused. A table heading such as [title] is reported as an unknown key. The
// bytes C5 81 are the letter U+0141, which CP437 does not have.
TEST(SettingsFileErrors, NameTheFileTheLineAndTheProblem) {
  const struct {
    const char* document;
    int line;
    const char* message;
  } kCases[] = {
      {"price = \"$5\"\n\nprise = \"$6\"\n", 3,
       "Bad file data: drillsmith.toml, line 3: unknown key 'prise'"},
      {"[title]\ncredit_line = \"x\"\n", 1,
       "Bad file data: drillsmith.toml, line 1: unknown key 'title'"},
      {"price = \"$1234.56\"", 1,
       "Bad file data: drillsmith.toml, line 1: price: text of 8 characters is too long; at most "
       "6"},
      {"\ncredit_line = \""
       "1234567890123456789012345678901234567890123456789012345678901234567x\"",
       2,
       "Bad file data: drillsmith.toml, line 2: credit_line: text of 68 characters is too long; "
       "at most 67"},
      {"tax_notice = \"1234567890123456789012345678\"", 1,
       "Bad file data: drillsmith.toml, line 1: tax_notice: text of 28 characters is too long; "
       "at most 27"},
      {"title_vendor_name = \"12345678901234567890123456789012\"", 1,
       "Bad file data: drillsmith.toml, line 1: title_vendor_name: text of 32 characters is too "
       "long; at most 31"},
      {"price = 24.95", 1,
       "Bad file data: drillsmith.toml, line 1: price must be a text in double quotes, not a "
       "floating-point"},
      {"\n\nadvert = 3", 3,
       "Bad file data: drillsmith.toml, line 3: advert must be a text in double quotes, not an "
       "integer"},
      {"payee = [\"a\"]", 1,
       "Bad file data: drillsmith.toml, line 1: payee must be a text in double quotes, not an "
       "array"},
      {"payee = \"\xC5\x81ukasz\"", 1,
       "Bad file data: drillsmith.toml, line 1: payee holds '\xC5\x81' (U+0141), which the "
       "screen's character set lacks"},
      {"advert = \"a\\tb\"", 1,
       "Bad file data: drillsmith.toml, line 1: advert holds a control character (U+0009)"},
      {"printer_file = \"  \"", 1,
       "Bad file data: drillsmith.toml, line 1: printer_file must not be empty"},
      {"printer_file = true", 1,
       "Bad file data: drillsmith.toml, line 1: printer_file must be a text in double quotes, not "
       "a "
       "boolean"},
  };
  for (const auto& c : kCases) {
    try {
      ParseSettings(c.document, "drillsmith.toml");
      ADD_FAILURE() << c.document << ": no error";
    } catch (const SettingsError& error) {
      // The line is checked as a number as well as inside the text, because the error carries it
      // separately.
      EXPECT_EQ(error.line(), c.line) << c.document;
      EXPECT_EQ(std::string(error.what()), c.message) << c.document;
      // The error also carries the fault's name, so code that handles it need not read the
      // message.
      EXPECT_EQ(error.name(), kBadFileData) << c.document;
    }
  }
}

// RulesText writes the rules in an order of its own, not the file's, and drops repeats:
// "no-carry", "no-repeats", "no-carry" gives "no-repeats no-carry". Tables are sorted and made
// unique in the same way, so 8, 7, 8 gives "7,8".
TEST(RulesSettings, ListTheRulesByTheirOptionsNamesAndTheTables) {
  const struct {
    const char* document;
    const char* rules;  // as text
  } kCases[] = {
      {"", ""},
      {"rules = []\ntables = []", ""},
      {"rules = [\"exact-digits\", \"no-trivial\"]\ntables = [8, 7, 8]",
       "exact-digits no-trivial table 7,8"},
      {"rules = [\"no-carry\", \"no-repeats\", \"no-carry\"]", "no-repeats no-carry"},
      {"rules = [\"like-denominators\", \"proper\", \"whole-quotients\", \"no-negative\"]",
       "whole-quotients no-negative like-denominators proper"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(RulesText(ParseSettings(c.document, "drillsmith.toml").rules), c.rules) << c.document;
  }
  const struct {
    const char* document;
    const char* message;
  } kErrors[] = {
      {"rules = \"carry\"",
       "Bad file data: drillsmith.toml, line 1: rules must be a list in square brackets, such as "
       "[\"exact-digits\", \"no-trivial\"], not a string"},
      {"\nrules = [\"carry\",\n  \"carrying\"]",
       "Bad file data: drillsmith.toml, line 3: rules holds \"carrying\", which is none of "
       "\"exact-digits\", \"no-trivial\", \"no-repeats\", \"whole-quotients\", \"carry\", "
       "\"no-carry\", \"no-negative\", \"like-denominators\" or \"proper\""},
      {"rules = [\"carry\", \"no-carry\"]",
       "Bad file data: drillsmith.toml, line 1: rules: \"carry\" and \"no-carry\" exclude each "
       "other"},
      {"rules = [\"table\"]",
       "Bad file data: drillsmith.toml, line 1: rules: the times tables are a setting of their "
       "own, "
       "such as tables = [7, 8]"},
      {"rules = [7]",
       "Bad file data: drillsmith.toml, line 1: rules must be a text in double quotes, not an "
       "integer"},
      {"tables = [7, 13]",
       "Bad file data: drillsmith.toml, line 1: tables must hold times tables, whole numbers 2 to "
       "12"},
      {"tables = [\"7\"]",
       "Bad file data: drillsmith.toml, line 1: tables must hold times tables, whole numbers 2 to "
       "12"},
      {"tables = 7",
       "Bad file data: drillsmith.toml, line 1: tables must be a list in square brackets, such as "
       "[7, 8], not an integer"},
  };
  for (const auto& c : kErrors) {
    try {
      ParseSettings(c.document, "drillsmith.toml");
      ADD_FAILURE() << c.document << ": accepted";
    } catch (const SettingsError& error) {
      EXPECT_EQ(std::string(error.what()), c.message) << c.document;
    }
  }
}

// A key set twice is an error on the line of its second use; the later value does not win. An
// unclosed text is reported on the line where it starts.
TEST(SettingsFileErrors, MalformedTomlNamesItsLine) {
  const struct {
    const char* document;
    int line;
  } kCases[] = {
      {"price = \"$5\"\npayee = \"Oak Press\n", 2},  // unclosed text
      {"price = \"$5\"\nprice = \"$6\"\n", 2},       // the same key twice
      {"\n\ncredit_line \"x\"\n", 3},                // no "="
  };
  for (const auto& c : kCases) {
    try {
      ParseSettings(c.document, "drillsmith.toml");
      ADD_FAILURE() << c.document << ": no error";
    } catch (const SettingsError& error) {
      EXPECT_EQ(error.line(), c.line) << c.document << ": " << error.what();
      // Only the text up to the column is compared. The column number and the wording after it are
      // left open, so they may change without breaking this test.
      const std::string prefix =
          "Bad file data: drillsmith.toml, line " + std::to_string(c.line) + ", column ";
      EXPECT_EQ(std::string(error.what()).substr(0, prefix.size()), prefix) << error.what();
    }
  }
}

TEST(SettingsFileLoad, ReadsTheFileAndReportsItsPath) {
  testing::MemoryFileReader files;
  // CR LF line ends are accepted, and no CR ends up in a value.
  files.Put("drillsmith.toml", "price = \"$5\"\r\nprinter_file = \"sheets.prn\"\r\n");
  const Settings settings = LoadSettings(files);
  EXPECT_EQ(settings.price_text, "   $5   ");
  EXPECT_EQ(settings.printer_file, "sheets.prn");

  files.Put("other.toml", "\nprice = 5\n");
  try {
    LoadSettings(files, "other.toml");
    ADD_FAILURE() << "no error";
  } catch (const SettingsError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Bad file data: other.toml, line 2: price must be a text in double quotes, not an "
              "integer");
  }
}

// A settings file the reader refuses (a named pipe, a directory) ends the
// run with the reader's fault, which names the file and its directory.
TEST(SettingsFileLoad, AFileTheReaderRefusesEndsTheRunWithItsFault) {
  // The directory given to the reader comes back in the message, after the file's name.
  testing::MemoryFileReader files("/srv/classroom");
  files.Refuse("drillsmith.toml", kBadFileData, "is a directory, not a regular file");
  try {
    LoadSettings(files);
    ADD_FAILURE() << "no error";
  } catch (const RunFault& fault) {
    EXPECT_EQ(std::string(fault.what()),
              "Bad file data: drillsmith.toml in directory /srv/classroom is a directory, not a "
              "regular file");
  }
}

// A dotted key of 40,000 parts (an 80 KB file) once overflowed the parser's
// stack. It is refused, naming the file; so is a smaller file with the same
// kind of key. A real file still loads.
TEST(SettingsFileLoad, AFileNoSettingsNeedIsRefusedBeforeParsing) {
  // One letter and 39,999 times ".a" make 79,999 characters. With the 7 of the rest of the line
  // that is the 80006 bytes in the message, over the limit of 65536.
  std::string huge_key = "a";
  for (int i = 1; i < 40000; ++i) huge_key += ".a";
  // 59,999 characters, short enough to pass the size limit even with the lines added around it, so
  // these cases reach the check on nesting. The arrays come to 60,009 bytes for the same reason.
  std::string deep_key = "a";
  for (int i = 1; i < 30000; ++i) deep_key += ".a";
  const struct {
    const char* name;
    std::string document;
    const char* message;
  } kCases[] = {
      {"a key of 40,000 parts", huge_key + " = \"x\"\n",
       "Bad file data: drillsmith.toml: file of 80006 bytes is too large for a settings file; at "
       "most 65536"},
      {"a key of 30,000 parts", "price = \"$5\"\n" + deep_key + " = \"x\"\n",
       "Bad file data: drillsmith.toml, line 2: a key or table name of more than 4 dotted parts; "
       "a setting's key is one name"},
      {"a table of 30,000 parts", "[" + deep_key + "]\n",
       "Bad file data: drillsmith.toml, line 1: a key or table name of more than 4 dotted parts; "
       "a setting's key is one name"},
      {"arrays nested 30,000 deep", "advert = " + std::string(30000, '[') + std::string(30000, ']'),
       "Bad file data: drillsmith.toml, line 1: arrays or inline tables nested more than 4 deep; "
       "a setting holds at most a list of texts"},
  };
  // The cases go through LoadSettings, as a real run does, each with a reader of its own. The size
  // error names no line, since the file is refused as a whole; the others name the line of the
  // key, table or array.
  for (const auto& c : kCases) {
    testing::MemoryFileReader files;
    files.Put("drillsmith.toml", c.document);
    try {
      LoadSettings(files);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const SettingsError& error) {
      EXPECT_EQ(std::string(error.what()), c.message) << c.name;
    }
  }

  // The counterpart to the refusals: the shipped example must stay within both the size and the
  // nesting limits and still give the defaults.
  testing::MemoryFileReader files;
  files.Put("drillsmith.toml", ReadWholeFile(std::filesystem::path(__FILE__).parent_path() /
                                             "../../drillsmith.toml.example"));
  EXPECT_EQ(AllTexts(LoadSettings(files)), AllTexts(Settings{}));
}

}  // namespace
}  // namespace drillsmith
