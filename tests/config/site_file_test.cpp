// SPDX-License-Identifier: MIT
// The site-file reader: the field rules, the kept pair, the character set
// and the faults, on bytes and through an in-memory file reader.
#include "config/site_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/fault.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

using namespace std::string_literals;

// The pair kept is the last complete one. "A,B\nC\nD,E\nF" reads as the pairs A,B then C,D then
// E,F, and E,F is expected. A line end and a comma both end a field, so how the fields are spread
// over lines does not matter. A blank line holds no field, while a comma promises one: "A," gives
// A and an empty text. The 79-character limit applies to the kept pair alone, so a field of 120
// characters passes in an earlier pair.
TEST(SiteFileFields, KeepTheLastPairByTheFieldRules) {
  const struct {
    const char* name;
    // A std::string, so that rows can build long fields by count, such as 79 or 120 characters.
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
    // No row here expects a fault. A RunFault would leave the loop and fail the whole test, so the
    // rows after it would not run.
    EXPECT_EQ(ParseSiteFile(c.bytes, "CDE.DAT"), c.expected) << c.name;
  }
}

// The choice between UTF-8 and the PC set is made for the file as a whole. The bytes C3 A9 become
// the single byte 82 in a valid UTF-8 file, but stay two bytes when a lone 82, which is not valid
// UTF-8, stands elsewhere in the file. A character the set lacks becomes one ? however many bytes
// it took: C5 81 gives a single ?.
TEST(SiteFileFields, TextIsTakenInTheScreenCharacterSet) {
  const struct {
    const char* name;
    // Some literals are split after a hex escape because the escape takes in every hex digit that
    // follows. Written unsplit, "\x89cole" would read the c as part of the escape.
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

// Two kinds of fault are told apart here: an odd number of fields gives kInputPastEnd, and a kept
// field over 79 characters gives kBadFileData. Either field of the pair can be too long, and the
// message carries its actual length. The row of 80 characters is the first length refused, next to
// the 79 accepted in the field-rule table.
TEST(SiteFileFaults, OddFieldsAndUnshowableFieldsEndTheRun) {
  const struct {
    const char* name;
    std::string bytes;
    const char* fault;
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
      // Reached only when parsing returns normally. The failure is not fatal, so the remaining
      // rows still run.
      ADD_FAILURE() << c.name << ": no fault";
    } catch (const RunFault& fault) {
      EXPECT_EQ(fault.name(), c.fault) << c.name;
      EXPECT_EQ(fault.concerns(), c.concerns) << c.name;
    }
  }
}

// Every field reaches the printer as text: a control code in any field,
// kept or not, is refused with the line it stands on. Line ends and commas
// separate fields and are no part of them; Ctrl+Z ends the file.
TEST(SiteFileFaults, ControlCharactersInAFieldEndTheRun) {
  const struct {
    const char* name;
    // The NUL row needs the s suffix: without it the string would be built up to the first zero
    // byte, leaving "A\nB", which parses with no fault.
    std::string bytes;
    const char* concerns;  // empty: the file is accepted
  } kCases[] = {
      {"a form feed in the banner", "SCHOOL01Oak\fHill\nRoom 2\n",
       "CDE.DAT, line 1: control character 12 (form feed)"},
      {"an escape sequence in the site line",
       "SCHOOL01Oak Hill\nRoom \x1B"
       "E2\n",
       "CDE.DAT, line 2: control character 27 (escape)"},
      {"a NUL byte",
       "A\nB\x00"
       "C\n"s,
       "CDE.DAT, line 2: control character 0 (null)"},
      {"a tab", "A\tB,C", "CDE.DAT, line 1: control character 9 (tab)"},
      {"delete", "A,B\x7F", "CDE.DAT, line 1: control character 127 (delete)"},
      {"DC2 in a quoted field", "A\n\n\"B, \x12\"\n",
       "CDE.DAT, line 3: control character 18 (device control 2)"},
      {"in a pair that is not kept", "A\x07,B\nC\nD\n",
       "CDE.DAT, line 1: control character 7 (bell)"},
      {"lines counted over CR LF and CR", "A\r\nB\rC\r\n\r\nD\x01\r\n",
       "CDE.DAT, line 5: control character 1 (start of heading)"},
      {"a UTF-8 file with a form feed", "Caf\xC3\xA9\f\nB\n",
       "CDE.DAT, line 1: control character 12 (form feed)"},
      // The screen shows code 1 as a smiley; written so in UTF-8 it is still
      // code 1 to the printer.
      {"a UTF-8 smiley is code 1", "A\n\xE2\x98\xBA\n",
       "CDE.DAT, line 2: control character 1 (start of heading)"},
      {"line ends, commas and spaces are no field content", "A , B\r\n\r\nC,D\n", ""},
      {"after Ctrl+Z nothing counts", "A\nB\n\x1A\f\x1B", ""},
      {"text dropped after a closing quote", "\"A\"\x0C,B", ""},
      {"PC characters from 128 up print", "Caf\x82\nB\xDB\xFF", ""},
  };
  for (const auto& c : kCases) {
    try {
      ParseSiteFile(c.bytes, "CDE.DAT");
      // A normal return is right only for rows with empty concerns; for the others this comparison
      // fails and shows the message that was expected.
      EXPECT_STREQ(c.concerns, "") << c.name << ": no fault";
    } catch (const RunFault& fault) {
      EXPECT_EQ(fault.name(), kBadFileData) << c.name;
      // A row that should be accepted but faults fails here, since its expected text is empty.
      EXPECT_EQ(fault.concerns(), c.concerns) << c.name;
    }
  }
}

TEST(SiteFileRead, ReadsTheFileThroughTheReader) {
  testing::MemoryFileReader files;
  files.Put("CDE.DAT", "SCHOOL01Maplewood Elementary School\r\nRoom 12\r\n");
  // The parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(ReadSiteFile(files, "CDE.DAT"),
            (SiteFields{"SCHOOL01Maplewood Elementary School", "Room 12"}));
  // The file must be read exactly once, under the name passed in, and no other file may be asked
  // for.
  EXPECT_EQ(files.reads(), std::vector<std::string>{"CDE.DAT"});
}

// Nothing is put into the reader, so the lookup itself fails. The directory given to the reader's
// constructor must appear in the fault, because the bare file name does not tell where it was
// looked for.
TEST(SiteFileRead, MissingFileNamesTheFileAndDirectory) {
  testing::MemoryFileReader files("/srv/classroom");
  try {
    ReadSiteFile(files, "CDE.DAT");
    ADD_FAILURE() << "no fault";
  } catch (const RunFault& fault) {
    EXPECT_EQ(fault.name(), kFileNotFound);
    EXPECT_EQ(fault.concerns(), "CDE.DAT in directory /srv/classroom");
  }
}

// A refused file must keep its own fault name and reason: kFileAccessError must not turn into
// kFileNotFound or kBadFileData on its way through ReadSiteFile.
TEST(SiteFileRead, TheReadersFaultEndsTheRunAsItIs) {
  testing::MemoryFileReader files("/srv/classroom");
  files.Refuse("CDE.DAT", kFileAccessError, "cannot be opened for reading (Permission denied)");
  try {
    ReadSiteFile(files, "CDE.DAT");
    ADD_FAILURE() << "no fault";
  } catch (const RunFault& fault) {
    EXPECT_EQ(fault.name(), kFileAccessError);
    EXPECT_EQ(fault.concerns(),
              "CDE.DAT in directory /srv/classroom cannot be opened for reading (Permission "
              "denied)");
  }
}

}  // namespace
}  // namespace drillsmith
