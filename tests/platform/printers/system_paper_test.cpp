// The system's paper as libpaper reports it (the PAPERSIZE variable, then
// the file PAPERCONF names, /etc/papersize by default), and the two papers
// Drillsmith lays its pages out on.
#include "platform/printers/system_paper.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/printers/printer_checks.h"

namespace drillsmith {
namespace {

using printers_test::ScopedEnv;
using printers_test::TempDir;
using printers_test::WriteFile;

// Case does not matter, but the whole name has to match: "a4 " with its trailing space is not A4.
// Letter is the fallback, so an unknown or empty name yields it and not an error.
TEST(PaperOfName, A4IsA4AndEveryOtherNameLetter) {
  const struct {
    const char* name;
    PaperSize paper;
  } kCases[] = {
      {"a4", PaperSize::kA4},         {"A4", PaperSize::kA4},        {"letter", PaperSize::kLetter},
      {"Letter", PaperSize::kLetter}, {"legal", PaperSize::kLetter}, {"a5", PaperSize::kLetter},
      {"a4 ", PaperSize::kLetter},    {"", PaperSize::kLetter},
  };
  // The quotes in the message make the trailing space and the empty name visible.
  for (const auto& c : kCases) EXPECT_EQ(PaperOfName(c.name), c.paper) << "'" << c.name << "'";
}

// Each row that sets the variable points the file at the other paper, so a mix-up of the two
// sources changes the result. With "legal" in the variable and a4 in the file, Letter shows that
// an unrecognised name does not fall through to the file.
TEST(SystemPaper, ReadsTheVariableThenTheFile) {
  TempDir dir;
  const std::string a4_file = dir.PathOf("papersize-a4");
  const std::string letter_file = dir.PathOf("papersize-letter");
  const std::string legal_file = dir.PathOf("papersize-legal");
  WriteFile(a4_file, "a4\n");
  WriteFile(letter_file, "# the office's paper\nletter\n");
  WriteFile(legal_file, "legal\n");
  const struct {
    const char* name;
    const char* papersize;  // nullptr: not set
    std::string file;       // PAPERCONF
    PaperSize paper;
  } kCases[] = {
      {"the variable says a4", "a4", letter_file, PaperSize::kA4},
      {"the variable says letter", "letter", a4_file, PaperSize::kLetter},
      {"the variable in capitals", "A4", letter_file, PaperSize::kA4},
      {"the variable names another paper", "legal", a4_file, PaperSize::kLetter},
      {"no variable, the file says a4", nullptr, a4_file, PaperSize::kA4},
      {"no variable, the file says letter", nullptr, letter_file, PaperSize::kLetter},
      {"no variable, the file names another paper", nullptr, legal_file, PaperSize::kLetter},
      {"neither", nullptr, dir.PathOf("no-such-file"), PaperSize::kLetter},
  };
  for (const auto& c : kCases) {
    ScopedEnv papersize("PAPERSIZE", c.papersize);
    // Set in every row, even for "neither", which names a file that was not created, so that the
    // machine's own /etc/papersize does not decide the result.
    ScopedEnv paperconf("PAPERCONF", c.file.c_str());
    EXPECT_EQ(SystemPaper(), c.paper) << c.name;
  }
}

}  // namespace
}  // namespace drillsmith
