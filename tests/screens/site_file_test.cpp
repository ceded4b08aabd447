// The site-file reader: the field rules, the kept pair, the character set
// and the faults, on bytes and on real files in a scratch directory.
#include "screens/site_file.h"

#include <gtest/gtest.h>

#include <string>

#include "screens/screen_checks.h"
#include "shell/fault.h"

namespace drillsmith {
namespace {

using screens_test::ScratchDirectory;

// Feeds bytes to ParseSiteFile and real files to ReadSiteFile, and checks the two fields returned
// or the RunFault thrown. Fields are split at commas and line ends and taken in pairs, and a later
// pair replaces an earlier one, so the last pair is the result. An odd count is a fault, while an
// empty file simply gives two empty fields. The length limit applies to the pair that is kept, not
// to those it replaced.
TEST(SiteFileFields, KeepTheLastPairByTheFieldRules) {
  const struct {
    const char* name;
    std::string bytes;
    SiteFields expected;
  } kCases[] = {
      {"two lines", "SCHOOL01Maplewood\nRoom 4\n", {"SCHOOL01Maplewood", "Room 4"}},
      {"CR LF line ends", "SCHOOL01Maplewood\r\nRoom 4\r\n", {"SCHOOL01Maplewood", "Room 4"}},
      {"CR LF, no final line end", "SCHOOL01Maplewood\r\nRoom 4", {"SCHOOL01Maplewood", "Room 4"}},
      {"LF, no final line end", "SCHOOL01Maplewood\nRoom 4", {"SCHOOL01Maplewood", "Room 4"}},
      {"CR alone ends a line", "A\rB\r", {"A", "B"}},
      {"comma on one line", "A,B", {"A", "B"}},
      {"four lines keep the third and fourth", "A\nB\nC\nD\n", {"C", "D"}},
      {"four fields on one line", "A,B,C,D", {"C", "D"}},
      {"six fields over lines and commas", "A,B\nC\nD,E\nF", {"E", "F"}},
      {"leading spaces are skipped", "   A,   B", {"A", "B"}},
      {"trailing spaces of an unquoted field go", "A   ,B  \r\n", {"A", "B"}},
      {"inner spaces stay", "SCHOOL01Oak  Hill,Room 4", {"SCHOOL01Oak  Hill", "Room 4"}},
      {"a quoted field holds commas",
       "\"SCHOOL01Oak, Elm and Ash\",\"Room 4, east\"",
       {"SCHOOL01Oak, Elm and Ash", "Room 4, east"}},
      {"a quoted field keeps its spaces", "\"  A  \",B", {"  A  ", "B"}},
      {"text after a closing quote is dropped", "\"A\" extra,B", {"A", "B"}},
      {"an unclosed quote ends at its line end", "\"A, B\nC", {"A, B", "C"}},
      {"a comma is followed by a field", "A,", {"A", ""}},
      {"a comma before a line end", "A,\n", {"A", ""}},
      {"an empty quoted field", "A,\"\"", {"A", ""}},
      {"blank lines hold no field", "\n  \nA\n\n\nB\n\n \r\n", {"A", "B"}},
      {"an empty file", "", {"", ""}},
      {"only blank lines", "\r\n\r\n  \n", {"", ""}},
      {"Ctrl+Z ends the file", "A\r\nB\r\n\x1A", {"A", "B"}},
      {"nothing after Ctrl+Z counts",
       "A\nB\n\x1A"
       "C",
       {"A", "B"}},
      {"79 characters fit", std::string(79, 'x') + "\nB", {std::string(79, 'x'), "B"}},
      {"a long field in an earlier pair is never shown",
       std::string(120, 'x') + ",B,C,D",
       {"C", "D"}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ParseSiteFile(c.bytes, "CDE.DAT"), c.expected) << c.name;
  }
}

// The choice of character set covers the whole text. If it is all valid UTF-8 it is converted to
// CP437, with ? for letters that set lacks; a single byte that does not fit UTF-8 leaves all bytes
// unchanged, even those that would form a valid pair such as C3 A9.
TEST(SiteFileFields, TextIsTakenInTheScreenCharacterSet) {
  const struct {
    const char* name;
    // Some literals are split after a hex escape because the escape would otherwise swallow
    // following letters such as c or d as further hex digits.
    std::string bytes;
    SiteFields expected;  // CP437
  } kCases[] = {
      {"UTF-8 accented letters",
       "SCHOOL02\xC3\x89"
       "cole Sainte-Th\xC3\xA9r\xC3\xA8se\nSalle 3",
       {"SCHOOL02\x90"
        "cole Sainte-Th\x82r\x8Ase",
        "Salle 3"}},
      {"UTF-8 letters the set lacks show as ?",
       "SCHOOL03\xC5\x81\xC3\xB3"
       "d\xC5\xBA\nKlasa 2",
       {"SCHOOL03?\xA2"
        "d?",
        "Klasa 2"}},
      {"a byte-order mark is skipped",
       "\xEF\xBB\xBF"
       "A\nB",
       {"A", "B"}},
      {"a byte-order mark before UTF-8",
       "\xEF\xBB\xBF"
       "Caf\xC3\xA9\nB",
       {"Caf\x82", "B"}},
      {"PC character set bytes stay as they are", "Caf\x82\nB\x94", {"Caf\x82", "B\x94"}},
      {"a PC byte among UTF-8 means the PC set",
       "\xC3\xA9 and \x82\nB",
       {"\xC3\xA9 and \x82", "B"}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ParseSiteFile(c.bytes, "CDE.DAT"), c.expected) << c.name;
  }
}

// Two faults are told apart: an odd field count is kInputPastEnd, and a kept field of more than 79
// characters is kBadFileData. A length of 79 passes in the field tests above, so 80 is the first
// to fail.
TEST(SiteFileFaults, OddFieldsAndUnshowableFieldsEndTheRun) {
  const struct {
    const char* name;
    std::string bytes;
    const char* fault;
    // The full message is compared, including "1 field" against "3 fields", so a change of wording
    // in the reader must be repeated here.
    std::string concerns;
  } kCases[] = {
      {"one line", "SCHOOL01Maplewood\n", kInputPastEnd,
       "CDE.DAT holds 1 field; they are read in pairs, so the last one has no partner"},
      {"three lines", "A\nB\nC\n", kInputPastEnd,
       "CDE.DAT holds 3 fields; they are read in pairs, so the last one has no partner"},
      {"a quoted comma does not split", "\"A,B\"", kInputPastEnd,
       "CDE.DAT holds 1 field; they are read in pairs, so the last one has no partner"},
      {"a first field of 85 characters", std::string(85, 'x') + "\nB\n", kBadFileData,
       "CDE.DAT: field of 85 characters is too long to show; at most 79"},
      {"a second field of 80 characters", "A," + std::string(80, 'x'), kBadFileData,
       "CDE.DAT: field of 80 characters is too long to show; at most 79"},
  };
  for (const auto& c : kCases) {
    try {
      ParseSiteFile(c.bytes, "CDE.DAT");
      // Reached only when the parser returns normally. ADD_FAILURE records the miss without
      // leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << c.name << ": no fault";
    } catch (const RunFault& fault) {
      EXPECT_EQ(fault.name(), c.fault) << c.name;
      EXPECT_EQ(fault.concerns(), c.concerns) << c.name;
    }
  }
}

TEST(SiteFileRead, ReadsTheFileByItsBareName) {
  ScratchDirectory dir;
  // The file is written with CR LF line ends, which must not show up in the fields read back.
  dir.Write("CDE.DAT", "SCHOOL01Maplewood Elementary School\r\nRoom 12\r\n");
  EXPECT_EQ(ReadSiteFile("CDE.DAT"),
            (SiteFields{"SCHOOL01Maplewood Elementary School", "Room 12"}));
}

TEST(SiteFileRead, MissingFileNamesTheFileAndDirectory) {
  ScratchDirectory dir;
  try {
    // The bare name is looked up in the working directory, so the scratch directory has to be the
    // current one while this runs.
    ReadSiteFile("CDE.DAT");
    ADD_FAILURE() << "no fault";
  } catch (const RunFault& fault) {
    EXPECT_EQ(fault.name(), kFileNotFound);
    // The message gives the directory as well as the name, since a bare name does not tell the
    // user where the file was looked for.
    EXPECT_EQ(fault.concerns(), "CDE.DAT in directory " + dir.path().string());
  }
}

TEST(SiteFileRead, DirectoryInPlaceOfTheFileIsAnAccessError) {
  ScratchDirectory dir;
  // The name exists but cannot be read as a file, so the expected fault is kFileAccessError and
  // not kFileNotFound.
  std::filesystem::create_directory(dir.path() / "CDE.DAT");
  try {
    ReadSiteFile("CDE.DAT");
    ADD_FAILURE() << "no fault";
  } catch (const RunFault& fault) {
    EXPECT_EQ(fault.name(), kFileAccessError);
    EXPECT_EQ(fault.concerns(), "CDE.DAT in directory " + dir.path().string() + " is a directory");
  }
}

}  // namespace
}  // namespace drillsmith
