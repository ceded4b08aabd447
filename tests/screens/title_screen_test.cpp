// SPDX-License-Identifier: MIT
// The title screen: the site file's texts, the credit bars, the vendor box
// with its shadow and the RETURN wait, read from the screen model.
#include "screens/title_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/screen_checks.h"
#include "runtime/cp437.h"
#include "runtime/fault.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

using screens_test::ColourRow;
using screens_test::Paint;
using screens_test::Repeat;
using screens_test::ScreenRow;
using testing::ScriptExhausted;
using testing::TestRig;

// Runs ShowTitleScreen on a rig whose site file, settings and keys are prepared first, then checks
// the screen model, the banner left in the state, or the fault thrown. Site fields are read in
// pairs and the last pair counts: its first field goes to row 9, its second to row 3, and the
// first field without its first eight characters becomes the banner. The screen returns once
// RETURN is pressed on an empty entry. A script that doesn't get there ends in ScriptExhausted,
// which the wait tests use to inspect a screen still waiting.
const std::string kSchoolFile = "SCHOOL01Maplewood Elementary School\r\nRoom 12\r\n";

TEST(TitleScreen, TwoLineSiteFileWithTheShippedTexts) {
  TestRig rig;
  rig.files.Put(kSiteFileName, kSchoolFile);
  rig.keys.Type("\r");
  ShowTitleScreen(rig.ctx);
  const ScreenModel& s = rig.screen;

  // "SCHOOL01" is cut from the front of the first field, while row 9 still shows the field whole.
  EXPECT_EQ(rig.ctx.state.site_banner, "Maplewood Elementary School");

  const std::string blank = ScreenRow();
  // Twelve columns longer than the 48-character credit line, so 60 in all, from column 10 to 69.
  const std::string bar = ScreenRow({{10, Repeat("▀", 60)}});
  const std::vector<std::string> expected = {
      blank,                                                                  // 1
      blank,                                                                  // 2
      ScreenRow({{37, "Room 12"}}),                                           // 3
      blank,                                                                  // 4
      bar,                                                                    // 5
      blank,                                                                  // 6
      ScreenRow({{33, "DRILLSMITH 2.3"}}),                                    // 7
      blank,                                                                  // 8
      ScreenRow({{23, "SCHOOL01Maplewood Elementary School"}}),               // 9
      blank,                                                                  // 10
      bar,                                                                    // 11
      ScreenRow({{16, "Classroom drills made by the Drillsmith workshop"}}),  // 12
      blank,                                                                  // 13
      blank,                                                                  // 14
      blank,                                                                  // 15
      blank,                                                                  // 16
      ScreenRow({{25, "Drillsmith Classroom Software"}}),                     // 17
      ScreenRow({{26, "1200 Example Avenue, Suite 4"}}),                      // 18
      ScreenRow({{24, "Springfield, XX 00000  555-0100"}}),                   // 19
      blank,                                                                  // 20
      blank,                                                                  // 21
      blank,                                                                  // 22
      ScreenRow({{28, "Press RETURN to continue"}}),                          // 23
      blank,                                                                  // 24
      blank,                                                                  // 25
  };
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(s.RowText(row), expected[row - 1]) << "row " << row;

  // Yellow on blue everywhere but the vendor box (columns 14 to 65, rows 16
  // to 20), its shadow column 66 (rows 17 to 21) and its bottom shadow on
  // row 21 (columns 15 to 66).
  for (int row = 1; row <= 25; ++row) {
    std::string colours = Paint('y');
    if (row == 16) colours = Paint('y', {{14, 65, 'b'}});
    // The shadow column starts on row 17, one below the top of the box, and the bottom shadow
    // starts one column in from the left edge.
    if (row >= 17 && row <= 20) colours = Paint('y', {{14, 65, 'b'}, {66, 66, 's'}});
    if (row == 21) colours = Paint('y', {{15, 66, 's'}});
    EXPECT_EQ(ColourRow(s, row), colours) << "row " << row;
  }
  EXPECT_EQ(s.Border(), 1);
  EXPECT_FALSE(s.CursorVisible());
  EXPECT_EQ(s.CursorRow(), 24);  // RETURN ended the entry line
  EXPECT_EQ(s.CursorColumn(), 1);
}

TEST(TitleScreen, SiteFieldsSetTheRowsAndTheBanner) {
  const struct {
    const char* name;
    // These cases end a field with LF, CR LF or a comma. A line end after the last field adds no
    // further field, and an empty file has no pairs and is accepted.
    std::string file;
    std::string row3;  // UTF-8, as the screen shows it
    // A field starts at 40 minus half its length, rounded down: "SCHOOL02Elm" has 11 characters,
    // half of that is 5, so it starts in column 35.
    std::string row9;
    // A first field of eight characters leaves nothing for the banner, and one of 79 leaves 71.
    std::string banner;  // UTF-8
  } kCases[] = {
      {"a first field of 8 characters", "SCHOOL01\nRoom 12\n", ScreenRow({{37, "Room 12"}}),
       ScreenRow({{36, "SCHOOL01"}}), ""},
      {"a first field of 9 characters", "SCHOOL01X,Room 12", ScreenRow({{37, "Room 12"}}),
       ScreenRow({{36, "SCHOOL01X"}}), "X"},
      {"four fields keep the third and fourth", "SCHOOL01Oak\nRoom 1\nSCHOOL02Elm\nRoom 22\n",
       ScreenRow({{37, "Room 22"}}), ScreenRow({{35, "SCHOOL02Elm"}}), "Elm"},
      {"an empty file leaves rows 3 and 9 blank", "", ScreenRow(), ScreenRow(), ""},
      {"CR LF without a final line end", "SCHOOL01Oak Hill\r\nRoom 5", ScreenRow({{37, "Room 5"}}),
       ScreenRow({{32, "SCHOOL01Oak Hill"}}), "Oak Hill"},
      // 28 characters in 31 bytes: centred by its characters, from column 26.
      {"a UTF-8 accented name",
       "SCHOOL02\xC3\x89"
       "cole Sainte-Th\xC3\xA9r\xC3\xA8se\nSalle 3\n",
       ScreenRow({{37, "Salle 3"}}), ScreenRow({{26, "SCHOOL02École Sainte-Thérèse"}}),
       "École Sainte-Thérèse"},
      {"a field of 79 characters starts in column 1", std::string(79, 'x') + "\nB\n",
       ScreenRow({{40, "B"}}), ScreenRow({{1, std::string(79, 'x')}}), std::string(71, 'x')},
  };
  for (const auto& c : kCases) {
    TestRig rig;
    rig.files.Put(kSiteFileName, c.file);
    rig.keys.Type("\r");
    ShowTitleScreen(rig.ctx);
    EXPECT_EQ(rig.screen.RowText(3), c.row3) << c.name;
    EXPECT_EQ(rig.screen.RowText(9), c.row9) << c.name;
    // The state keeps the banner in CP437, so it is converted before the comparison; the accented
    // name would not match otherwise.
    EXPECT_EQ(Cp437ToUtf8(rig.ctx.state.site_banner), c.banner) << c.name;
  }
}

// The screens' run reads the site file before it takes the terminal and
// hands its fields in: the title screen then reads no file and shows them
// as it shows the file's.
TEST(TitleScreen, FieldsHandedInAreShownWithoutReadingAFile) {
  // This run reads the file and serves as the reference for the second rig, which is given the
  // parsed fields instead.
  TestRig read;
  read.files.Put(kSiteFileName, kSchoolFile);
  read.keys.Type("\r");
  ShowTitleScreen(read.ctx);

  TestRig handed;
  handed.keys.Type("\r");
  ShowTitleScreen(handed.ctx, ParseSiteFile(kSchoolFile, kSiteFileName));
  // An empty list of reads: the fields that were handed in replace the file altogether.
  EXPECT_EQ(handed.files.reads(), std::vector<std::string>{});
  EXPECT_EQ(handed.ctx.state.site_banner, "Maplewood Elementary School");
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(handed.screen.RowText(row), read.screen.RowText(row)) << "row " << row;
    EXPECT_EQ(ColourRow(handed.screen, row), ColourRow(read.screen, row)) << "row " << row;
  }
  EXPECT_EQ(handed.screen.CursorRow(), read.screen.CursorRow());
  EXPECT_EQ(handed.screen.CursorColumn(), read.screen.CursorColumn());
  EXPECT_EQ(handed.screen.CursorVisible(), read.screen.CursorVisible());
}

TEST(TitleScreen, CreditLineSetsTheBars) {
  const struct {
    int length;
    int credit_column;
    // The bars start six columns left of the credit line and are twelve longer. A credit of 5
    // characters in column 38 gives bars 17 wide, from column 32 to 48.
    int bar_column;
  } kCases[] = {
      {48, 16, 10},
      {67, 7, 1},  // the longest: the bars span columns 1 to 79
      {5, 38, 32},
  };
  for (const auto& c : kCases) {
    TestRig rig;
    rig.files.Put(kSiteFileName, kSchoolFile);
    rig.settings.credit_line = std::string(c.length, 'c');
    rig.keys.Type("\r");
    ShowTitleScreen(rig.ctx);
    const std::string bar = ScreenRow({{c.bar_column, Repeat("▀", c.length + 12)}});
    EXPECT_EQ(rig.screen.RowText(5), bar) << c.length;
    EXPECT_EQ(rig.screen.RowText(11), bar) << c.length;
    EXPECT_EQ(rig.screen.RowText(12), ScreenRow({{c.credit_column, rig.settings.credit_line}}))
        << c.length;
  }
}

TEST(TitleScreen, VendorLinesComeFromTheSettings) {
  TestRig rig;
  rig.files.Put(kSiteFileName, kSchoolFile);
  // Lengths other than the shipped ones, so the starting columns must be worked out from the text.
  rig.settings.vendor_lines = {std::string(31, 'N'), std::string(34, 'S'), std::string(35, 'T')};
  rig.keys.Type("\r");
  ShowTitleScreen(rig.ctx);
  // Centred in the 52-column box, with an odd spare column on the right: 31 characters leave 21
  // columns, ten before and eleven after, so the line starts at 14 + 10 = 24.
  EXPECT_EQ(rig.screen.RowText(17), ScreenRow({{24, std::string(31, 'N')}}));
  EXPECT_EQ(rig.screen.RowText(18), ScreenRow({{23, std::string(34, 'S')}}));
  EXPECT_EQ(rig.screen.RowText(19), ScreenRow({{22, std::string(35, 'T')}}));
}

TEST(TitleScreenWait, TypedTextIsDroppedAndReadAgainOnTheNextLine) {
  const struct {
    const char* name;
    std::string second_entry;  // typed after "hello" and RETURN, without RETURN
    std::string row24;
  } kCases[] = {
      {"nothing typed yet", "", ""},
      {"the next entry starts on row 24", "again", "again"},
  };
  for (const auto& c : kCases) {
    TestRig rig;
    rig.files.Put(kSiteFileName, kSchoolFile);
    // RETURN after some text doesn't end the wait; it only moves the entry to row 24.
    rig.keys.Type("hello\r");
    if (!c.second_entry.empty()) rig.keys.Type(c.second_entry);
    EXPECT_THROW(ShowTitleScreen(rig.ctx), ScriptExhausted) << c.name;  // still waiting
    const ScreenModel& s = rig.screen;
    // The prompt ends in column 51 and the echo follows directly. The dropped text stays visible
    // on its row.
    EXPECT_EQ(s.RowText(23), ScreenRow({{28, "Press RETURN to continuehello"}})) << c.name;
    EXPECT_EQ(s.RowText(24), ScreenRow({{1, c.row24}})) << c.name;
    EXPECT_EQ(ColourRow(s, 23), Paint('y')) << c.name;  // echoed in yellow on blue
    EXPECT_EQ(s.CursorRow(), 24) << c.name;
    // The cursor stands just after the echo: column 6 for "again", column 1 when nothing was
    // typed.
    EXPECT_EQ(s.CursorColumn(), 1 + static_cast<int>(c.row24.size())) << c.name;
  }
}

TEST(TitleScreenWait, ReturnOnAnEmptyEntryGoesOn) {
  TestRig rig;
  rig.files.Put(kSiteFileName, kSchoolFile);
  // The first entry has text and is dropped; the second is empty and lets the screen return.
  rig.keys.Type("hello\r").Type("\r");
  ShowTitleScreen(rig.ctx);
  // RETURN on row 24 scrolls rows 1 to 24 up by one.
  EXPECT_EQ(rig.screen.RowText(22), ScreenRow({{28, "Press RETURN to continuehello"}}));
  // This blank row was row 24, where the second entry was made; the scroll moved it up.
  EXPECT_EQ(rig.screen.RowText(23), ScreenRow());
  EXPECT_EQ(rig.screen.RowText(8), ScreenRow({{23, "SCHOOL01Maplewood Elementary School"}}));
  // The scroll makes room for the new line, so the cursor stays on row 24 and never reaches row
  // 25.
  EXPECT_EQ(rig.screen.CursorRow(), 24);
  // Both entries were read in full, with no event left for the next screen.
  EXPECT_EQ(rig.keys.PendingEvents(), 0u);
  EXPECT_FALSE(rig.screen.CursorVisible());
}

TEST(TitleScreenFaults, SiteFileProblemsEndTheRun) {
  const struct {
    const char* name;
    // Tells a missing file, which is a fault, from an empty one, which the screen accepts.
    bool write_file;
    // The limit of 79 fits the centring: 40 - 79 / 2 rounds to column 1, while 80 characters would
    // need column 0.
    std::string file;
    const char* fault;
    // Compared as the exact text, including the field count, line number or length that the
    // message works out.
    std::string concerns;
  } kCases[] = {
      {"no site file", false, "", kFileNotFound, "CDE.DAT in directory /home/teacher"},
      {"an odd number of fields", true, "SCHOOL01Oak\nRoom 1\nSCHOOL02\n", kInputPastEnd,
       "CDE.DAT holds 3 fields; they are read in pairs, so the last one has no partner"},
      {"a field too long to centre", true, std::string(80, 'x') + "\nB\n", kBadFileData,
       "CDE.DAT: field of 80 characters is too long to show; at most 79"},
      {"a form feed in the banner", true, "SCHOOL01Oak\fHill\nRoom 1\n", kBadFileData,
       "CDE.DAT, line 1: control character 12 (form feed)"},
  };
  for (const auto& c : kCases) {
    TestRig rig;
    if (c.write_file) rig.files.Put(kSiteFileName, c.file);
    // With RETURN ready, a run that wrongly finds no fault returns and reaches ADD_FAILURE instead
    // of ending in ScriptExhausted.
    rig.keys.Type("\r");
    // A try block rather than EXPECT_THROW, because the fault's name and text are both checked.
    try {
      ShowTitleScreen(rig.ctx);
      ADD_FAILURE() << c.name << ": no fault";
    } catch (const RunFault& fault) {
      EXPECT_EQ(fault.name(), c.fault) << c.name;
      EXPECT_EQ(fault.concerns(), c.concerns) << c.name;
    }
    // Exactly one read in each case, even when the file is missing, so a failed read is not tried
    // again.
    EXPECT_EQ(rig.files.reads(), std::vector<std::string>{"CDE.DAT"}) << c.name;
  }
}

// A site file the reader refuses (a named pipe, a file without permission)
// ends the run with the reader's fault, before anything is drawn.
TEST(TitleScreenFaults, AFileTheReaderRefusesEndsTheRunWithItsFault) {
  TestRig rig;
  // The reason given here must come back in the fault's text, after the file name and directory.
  rig.files.Refuse(kSiteFileName, kBadFileData, "is a named pipe, not a regular file");
  rig.keys.Type("\r");
  try {
    ShowTitleScreen(rig.ctx);
    ADD_FAILURE() << "no fault";
  } catch (const RunFault& fault) {
    EXPECT_EQ(fault.name(), kBadFileData);
    EXPECT_EQ(fault.concerns(),
              "CDE.DAT in directory /home/teacher is a named pipe, not a regular file");
  }
  // Row 7 would hold the program's name, so a blank row shows that the fault came before the
  // drawing.
  EXPECT_EQ(rig.screen.RowText(7), ScreenRow());
  // The scripted RETURN is still queued, so the run ended without reading a key.
  EXPECT_EQ(rig.keys.PendingEvents(), 1u);
}

}  // namespace
}  // namespace drillsmith
