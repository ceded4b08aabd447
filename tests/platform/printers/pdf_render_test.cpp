// The PDF read back with poppler's own tools (pdfinfo, pdffonts, pdftotext),
// as a reader of the file would: page count and size, embedded fonts, and
// every character at the line and column of the printed page.
#include "platform/printers/pdf_render.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "kinds/decimal/decimal_job.h"
#include "kinds/fraction/fraction_job.h"
#include "kinds/integer/integer_job.h"
#include "kinds/whole/whole_job.h"
#include "runtime/cp437.h"
#include "runtime/printer.h"
#include "runtime/printer_lines.h"
#include "runtime/screen_routines.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

bool HaveTool(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

#define REQUIRE_TOOL(name)                                                                 \
  if (!HaveTool(name)) {                                                                   \
    GTEST_SKIP() << name << " is not installed (scripts/setup.sh installs poppler-utils)"; \
  }

// Standard output of a command; the test fails when it does not exit 0.
std::string RunTool(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return out;
  }
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << " failed";
  return out;
}

// Where the line printer's grid stands on the sheet: 7.2 pt columns and
// 12 pt lines, scaled down evenly to fit inside 0.25 in margins, centred.
struct Grid {
  double scale, left, top;
};

Grid GridOn(double width, double height) {
  const double scale = std::min({1.0, (width - 36) / 576, (height - 36) / 792});
  return {scale, (width - 576 * scale) / 2, (height - 792 * scale) / 2};
}

struct PageRead {
  double width = 0, height = 0;
  std::vector<std::u32string> lines = std::vector<std::u32string>(kPageLines);
  std::vector<std::string> faults;  // words off the grid or outside the printable area
};

std::u32string Utf32(const std::string& utf8) {
  std::u32string text;
  char32_t ch;
  for (size_t pos = 0; pos < utf8.size();) {
    if (!NextUtf8(utf8, &pos, &ch)) ch = U'\uFFFD', ++pos;
    text += ch;
  }
  return text;
}

std::string Utf8(const std::u32string& text) {
  std::string utf8;
  for (char32_t ch : text) AppendUtf8(utf8, ch);
  return utf8;
}

std::string Unescape(std::string text) {
  const std::pair<const char*, const char*> kEntities[] = {{"&lt;", "<"},    {"&gt;", ">"},
                                                           {"&quot;", "\""}, {"&apos;", "'"},
                                                           {"&#39;", "'"},   {"&amp;", "&"}};
  for (const auto& [entity, ch] : kEntities) {
    for (size_t at; (at = text.find(entity)) != std::string::npos;)
      text.replace(at, strlen(entity), ch);
  }
  return text;
}

// Every page of the file as `pdftotext -bbox` sees it, each word put back
// on the line and column its position gives. A word counts only when it
// starts exactly on a column, its characters take exactly one column each,
// and it sits in the middle of a line.
std::vector<PageRead> ReadPages(const std::string& pdf_path) {
  const std::string html = RunTool("pdftotext -bbox '" + pdf_path + "' -");
  const std::regex page_re(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
  const std::regex word_re(
      R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">(.*?)</word>)re");
  std::vector<PageRead> pages;
  std::istringstream in(html);
  std::smatch m;
  for (std::string row; std::getline(in, row);) {
    if (std::regex_search(row, m, page_re)) {
      pages.emplace_back();
      pages.back().width = std::stod(m[1]);
      pages.back().height = std::stod(m[2]);
      continue;
    }
    if (!std::regex_search(row, m, word_re) || pages.empty()) continue;
    PageRead& page = pages.back();
    const double x_min = std::stod(m[1]), y_min = std::stod(m[2]);
    const double x_max = std::stod(m[3]), y_max = std::stod(m[4]);
    const std::u32string word = Utf32(Unescape(m[5]));
    const Grid grid = GridOn(page.width, page.height);
    const double column_at = (x_min - grid.left) / (7.2 * grid.scale);
    const double end_at = (x_max - grid.left) / (7.2 * grid.scale);
    const double line_at = ((y_min + y_max) / 2 - grid.top) / (12 * grid.scale);
    const long column = std::lround(column_at);
    const long line = static_cast<long>(std::floor(line_at));
    const double within_line = line_at - line;
    const std::string where =
        "\"" + Utf8(word) + "\" at x " + std::to_string(x_min) + ", y " + std::to_string(y_min);
    if (std::abs(column_at - column) > 0.1 || std::abs(end_at - (column + word.size())) > 0.15 ||
        within_line < 0.2 || within_line > 0.8 || column < 0 || line < 0 || line >= kPageLines) {
      page.faults.push_back("off the grid: " + where);
      continue;
    }
    // Descenders and the characters' right edges stay on the paper's
    // printable part. A character's box is the font's advance, 7.2246 pt at
    // full size, a hair wider than its 7.2 pt column, hence the 0.05 pt; the
    // font's ascent reaches above a line's top, so the top of the first
    // line's box may stand in the margin and is not checked.
    if (x_min < 18 - 0.05 || x_max > page.width - 18 + 0.05 || y_max > page.height - 18 + 0.05) {
      page.faults.push_back("outside the printable area: " + where);
    }
    std::u32string& text = page.lines[line];
    if (text.size() < column + word.size()) text.resize(column + word.size(), U' ');
    for (size_t k = 0; k < word.size(); ++k) {
      if (text[column + k] != U' ') page.faults.push_back("overlaps another word: " + where);
      text[column + k] = word[k];
    }
  }
  return pages;
}

// A printed line as a reader sees it: the CP437 characters' letters, spaces
// at the end not seen.
std::u32string Seen(const std::string& cp437) {
  std::u32string text;
  for (char c : cp437) text += Cp437ToUnicode(static_cast<uint8_t>(c));
  while (!text.empty() && text.back() == U' ') text.pop_back();
  return text;
}

// The pdfinfo fields by name.
std::map<std::string, std::string> PdfInfo(const std::string& pdf_path) {
  std::map<std::string, std::string> fields;
  std::istringstream in(RunTool("pdfinfo '" + pdf_path + "'"));
  for (std::string row; std::getline(in, row);) {
    const size_t colon = row.find(':');
    if (colon == std::string::npos) continue;
    const size_t value = row.find_first_not_of(' ', colon + 1);
    fields[row.substr(0, colon)] = value == std::string::npos ? "" : row.substr(value);
  }
  return fields;
}

class PdfRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "pdf_render_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { EXPECT_EQ(std::system(("rm -rf '" + dir_ + "'").c_str()), 0); }

  std::string Write(const std::string& bytes, const std::string& name = "sheet.pdf") {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // Renders the pages and checks the file page by page against them.
  void ExpectReadsBackAs(const std::vector<PrintedPage>& pages, Paper paper,
                         const std::string& name) {
    const std::string path = Write(RenderPdf(pages, PdfDocument{"TEST", paper}));
    EXPECT_EQ(PdfInfo(path)["Pages"], std::to_string(pages.size())) << name;
    const std::vector<PageRead> read = ReadPages(path);
    ASSERT_EQ(read.size(), pages.size()) << name;
    for (size_t p = 0; p < read.size(); ++p) {
      EXPECT_EQ(read[p].faults, std::vector<std::string>{}) << name << ", page " << p + 1;
      for (int l = 0; l < kPageLines; ++l) {
        EXPECT_EQ(Utf8(read[p].lines[l]), Utf8(Seen(pages[p].lines[l])))
            << name << ", page " << p + 1 << ", line " << l + 1;
      }
    }
  }

  std::string dir_;
};

// The printer stream of a real job of a kind.
std::string JobStream(std::unique_ptr<WorksheetKind> (*make_kind)(),
                      const std::vector<std::string>& keys, const std::string& banner) {
  testing::TestRig rig;
  rig.ctx.state.site_banner = banner;
  for (const std::string& k : keys) rig.keys.Type(k);
  RunWorksheetJob(rig.ctx, *make_kind());
  return rig.printer_device.bytes();
}

std::string WholeJobStream(const std::vector<std::string>& keys, const std::string& banner) {
  return JobStream(MakeWholeNumberKind, keys, banner);
}

// An unpaged sheet that runs past 66 lines: a header, a DC2 line, then rows
// of three division problems at fixed columns with no page breaks, and one
// form feed at the end.
std::string UnpagedDivisionStream(int rows) {
  testing::MemoryPrinter device;
  Printer printer(device);
  PrinterBlankLines(printer, 1);
  PrinterTab(printer, 25);
  PrinterPrint(printer, {"ARITHMETIC - DECIMAL DIVISION"}, kEndLine);
  PrinterBlankLines(printer, 5);
  PrinterDC2Line(printer);
  const std::string sign(1, static_cast<char>(kDivisionSign));
  for (int r = 0; r < rows; ++r) {
    const int n = 3 * r + 1;
    PrinterPrint(printer,
                 {std::to_string(n) + ".", Tab{28}, std::to_string(n + 1) + ".", Tab{56},
                  std::to_string(n + 2) + "."},
                 kEndLine);
    PrinterPrint(printer,
                 {Tab{4}, "4.5 " + sign + " 1.5", Tab{31}, "0.36 " + sign + " 1.2", Tab{59},
                  "12.25 " + sign + " 3.5 ="},
                 kEndLine);
    PrinterBlankLines(printer, 2);
  }
  PageEject(printer);
  return device.bytes();
}

TEST_F(PdfRenderTest, EveryPageReadsBackAsPrinted) {
  REQUIRE_TOOL("pdftotext");
  REQUIRE_TOOL("pdfinfo");
  const struct {
    const char* name;
    std::string stream;
    size_t pages;
  } kCases[] = {
      {"99 whole-number additions under an accented banner",
       WholeJobStream({"1", "3", "3", "99\r", " "},
                      "\x90"
                      "cole Saint-R\x82mi"),
       9},
      {"whole-number division with its ESC : page",
       WholeJobStream({"4", "2", "1", "12\r", " "}, "Oak"), 2},
      {"an unpaged sheet past 66 lines", UnpagedDivisionStream(33), 3},
      {"99 integer divisions", JobStream(MakeIntegerKind, {"4", "2", "2", "99\r", " "}, "Oak"), 9},
      {"99 decimal divisions, no page breaks, past 66 lines",
       JobStream(MakeDecimalKind, {"4", "1\r", "3", "2", "99\r", " "}, "Oak"), 2},
      {"decimal additions with the empty page after the key",
       JobStream(MakeDecimalKind, {"1", "2\r", "3", "2", "12\r", " "}, "Oak"), 2},
      {"30 fraction additions, two full pages",
       JobStream(MakeFractionKind, {"1", "20\r", "15\r", "30\r", " "}, "Oak"), 2},
  };
  for (const auto& c : kCases) {
    const std::vector<PrintedPage> pages = DecodePrinterStream(c.stream);
    ASSERT_EQ(pages.size(), c.pages) << c.name;
    for (Paper paper : {Paper::kLetter, Paper::kA4}) {
      ExpectReadsBackAs(pages, paper, std::string(c.name) + (paper == Paper::kA4 ? " (A4)" : ""));
    }
  }
}

// The grid's corners: column 80 and line 66 are on the paper, not clipped.
TEST_F(PdfRenderTest, TheWholeGridIsOnThePaper) {
  REQUIRE_TOOL("pdftotext");
  REQUIRE_TOOL("pdfinfo");
  PrintedPage page;
  page.lines.assign(kPageLines, "");
  for (int l = 0; l < kPageLines; ++l) {
    page.lines[l] =
        std::to_string(l + 1) + std::string(80 - std::to_string(l + 1).size() - 1, ' ') + "|";
  }
  page.lines[0] = std::string(80, 'M');
  page.lines[kPageLines - 1] = std::string(80, 'g');
  for (Paper paper : {Paper::kLetter, Paper::kA4}) {
    ExpectReadsBackAs({page}, paper, paper == Paper::kA4 ? "A4" : "letter");
  }
}

TEST_F(PdfRenderTest, EveryCharacterOfTheSetShowsAsItsLetter) {
  REQUIRE_TOOL("pdftotext");
  REQUIRE_TOOL("pdfinfo");
  // Codes 33 to 254 in rows of 32, a space between them; 255 is a space too.
  PrintedPage page;
  page.lines.assign(kPageLines, "");
  for (int code = 33; code < 255; ++code) {
    std::string& line = page.lines[(code / 32) * 2];
    line += static_cast<char>(code);
    line += ' ';
  }
  ExpectReadsBackAs({page}, Paper::kLetter, "CP437");
}

TEST_F(PdfRenderTest, PaperSizes) {
  REQUIRE_TOOL("pdfinfo");
  const struct {
    Paper paper;
    double width, height;
    const char* name;
  } kCases[] = {
      {Paper::kLetter, 612, 792, "letter"},
      {Paper::kA4, 595.276, 841.89, "A4"},
  };
  for (const auto& c : kCases) {
    const auto info = PdfInfo(Write(RenderPdf(DecodePrinterStream("A\r\n"), {"T", c.paper})));
    double width = 0, height = 0;
    char name[16] = "";
    ASSERT_EQ(
        std::sscanf(info.at("Page size").c_str(), "%lf x %lf pts (%15[^)])", &width, &height, name),
        3)
        << info.at("Page size");
    EXPECT_NEAR(width, c.width, 0.01) << c.name;
    EXPECT_NEAR(height, c.height, 0.01) << c.name;
    EXPECT_STREQ(name, c.name);
  }
}

TEST_F(PdfRenderTest, TheFontIsEmbedded) {
  REQUIRE_TOOL("pdffonts");
  const std::string path =
      Write(RenderPdf(DecodePrinterStream("SHEET #  417 - 1 \r\n\x82\r\n"), {"T"}));
  std::istringstream in(RunTool("pdffonts '" + path + "'"));
  // name, type, encoding, then the emb, sub and uni columns and the object.
  const std::regex font_re(R"(^(\S+)\s.*\s(yes|no)\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+\s*$)");
  int fonts = 0;
  std::smatch m;
  for (std::string row; std::getline(in, row);) {
    if (!std::regex_match(row, m, font_re)) continue;
    ++fonts;
    EXPECT_NE(m[1].str().find("DejaVuSansMono"), std::string::npos) << row;
    EXPECT_EQ(m[2], "yes") << "not embedded: " << row;
  }
  EXPECT_GT(fonts, 0) << "no font listed";
}

TEST_F(PdfRenderTest, TitleWithoutADate) {
  REQUIRE_TOOL("pdfinfo");
  const struct {
    std::string title, shown;
  } kCases[] = {
      {"ARITHMETIC - WHOLE NUMBER ADDITION, SHEET # 417",
       "ARITHMETIC - WHOLE NUMBER ADDITION, SHEET # 417"},
      {"\xc3\x89"
       "cole, sheet 5",
       "\xc3\x89"
       "cole, sheet 5"},  // UTF-8
      {"\x90"
       "cole, sheet 5",
       "\xc3\x89"
       "cole, sheet 5"},  // CP437
  };
  for (const auto& c : kCases) {
    const auto info = PdfInfo(Write(RenderPdf(DecodePrinterStream("A\r\n"), {c.title})));
    EXPECT_EQ(info.count("Title") ? info.at("Title") : "(none)", c.shown);
    EXPECT_EQ(info.count("CreationDate"), 0u) << info.at("CreationDate");
  }
}

TEST_F(PdfRenderTest, EmptyPagesAreBlankPages) {
  REQUIRE_TOOL("pdftotext");
  REQUIRE_TOOL("pdfinfo");
  PrintedPage blank;
  blank.lines.assign(kPageLines, "");
  const PrintedPage text = DecodePrinterStream("TEXT\r\n")[0];
  ExpectReadsBackAs({text, blank, text}, Paper::kLetter, "a blank page between two");
  // No pages at all still make a valid file: one blank page.
  const std::string path = Write(RenderPdf({}, {"T"}));
  EXPECT_EQ(PdfInfo(path)["Pages"], "1");
  const std::vector<PageRead> read = ReadPages(path);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].lines, std::vector<std::u32string>(kPageLines));
}

// A page rasterised by poppler (pdftoppm, RGB): width, height and three
// bytes a pixel.
struct Raster {
  int width = 0, height = 0;
  std::string rgb;
};

Raster Rasterise(const std::string& pdf_path, const std::string& prefix) {
  RunTool("pdftoppm -r 100 -singlefile -f 1 -l 1 '" + pdf_path + "' '" + prefix + "'");
  std::ifstream in(prefix + ".ppm", std::ios::binary);
  std::string magic;
  int depth = 0;
  Raster raster;
  in >> magic >> raster.width >> raster.height >> depth;
  in.get();  // the one whitespace byte before the pixels
  raster.rgb.assign(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(magic, "P6");
  EXPECT_EQ(depth, 255);
  EXPECT_EQ(raster.rgb.size(), static_cast<size_t>(raster.width) * raster.height * 3);
  return raster;
}

// The ink is black on white paper, as from a line printer's ribbon: the
// darkest pixels are black, and every pixel (edges of letters included)
// is a grey between black and white, never a colour.
TEST_F(PdfRenderTest, TheInkIsBlack) {
  REQUIRE_TOOL("pdftoppm");
  const std::string solid(40, static_cast<char>(219));  // full blocks: solid ink
  const PrintedPage page =
      DecodePrinterStream("\r\n   ARITHMETIC - WHOLE NUMBER ADDITION\r\n\r\n" + solid + "\r\n")[0];
  const Raster raster = Rasterise(Write(RenderPdf({page}, {"INK"})), dir_ + "/page");
  ASSERT_GT(raster.width, 0);
  int darkest = 255;
  size_t coloured = 0, white = 0;
  for (size_t i = 0; i + 2 < raster.rgb.size(); i += 3) {
    const int r = static_cast<uint8_t>(raster.rgb[i]);
    const int g = static_cast<uint8_t>(raster.rgb[i + 1]);
    const int b = static_cast<uint8_t>(raster.rgb[i + 2]);
    darkest = std::min(darkest, std::max({r, g, b}));
    if (std::max({r, g, b}) - std::min({r, g, b}) > 2) ++coloured;
    if (r == 255 && g == 255 && b == 255) ++white;
  }
  EXPECT_LE(darkest, 8) << "the darkest ink is grey, not black";
  EXPECT_EQ(coloured, 0u) << "pixels of colour";
  EXPECT_GT(white, raster.rgb.size() / 3 / 2) << "the paper is not white";
}

TEST(PdfRender, TheSameInputGivesTheSameBytes) {
  const auto pages = DecodePrinterStream(UnpagedDivisionStream(20));
  for (Paper paper : {Paper::kLetter, Paper::kA4}) {
    const std::string first = RenderPdf(pages, {"SHEET # 12", paper});
    EXPECT_EQ(first.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(RenderPdf(pages, {"SHEET # 12", paper}), first);
  }
}

// A writer hands its file on in blocks as the pages are made, not all at
// the end, and the blocks joined are the file RenderPdf makes.
TEST(PdfWriter, HandsTheFileOnAsThePagesAreMade) {
  const auto pages = DecodePrinterStream(UnpagedDivisionStream(3000));  // a long sheet
  ASSERT_GT(pages.size(), 10u);
  std::vector<size_t> blocks;
  std::string bytes;
  size_t before_finish = 0;
  {
    PdfWriter writer({"SHEET # 12", Paper::kLetter}, [&](std::string_view block) {
      blocks.push_back(block.size());
      bytes.append(block);
    });
    for (const PrintedPage& page : pages) writer.AddPage(page);
    EXPECT_EQ(writer.pages(), static_cast<int>(pages.size()));
    before_finish = bytes.size();
    writer.Finish();
  }
  EXPECT_GT(before_finish, bytes.size() / 2) << "the pages were held back until the end";
  for (size_t k = 0; k + 1 < blocks.size(); ++k) EXPECT_GE(blocks[k], 64u * 1024) << k;
  EXPECT_TRUE(bytes == RenderPdf(pages, {"SHEET # 12", Paper::kLetter}));
}

// What the sink throws (a full disk) comes out of the call that wrote, and
// nothing more reaches the sink after that or after a writer that was
// never finished.
TEST(PdfWriter, ASinkThatFailsStopsTheWriting) {
  const auto pages = DecodePrinterStream(UnpagedDivisionStream(3000));
  int calls = 0;
  {
    PdfWriter writer({"T"}, [&](std::string_view) {
      ++calls;
      throw std::runtime_error("disk full");
    });
    EXPECT_THROW(
        {
          for (const PrintedPage& page : pages) writer.AddPage(page);
          writer.Finish();
        },
        std::runtime_error);
  }
  EXPECT_EQ(calls, 1);

  calls = 0;
  {
    PdfWriter writer({"T"}, [&](std::string_view) { ++calls; });
    writer.AddPage(pages[0]);
  }
  EXPECT_EQ(calls, 0) << "an unfinished writer wrote its end";
}

// The font file is read directly: one that is missing or is no font is a
// clear failure naming it.
TEST(PdfWriter, AFontFileThatIsMissingOrNoFontIsNamed) {
  const std::string text_file = ::testing::TempDir() + "not-a-font.ttf";
  std::ofstream(text_file) << "not a font\n";
  const struct {
    std::string path;
    std::string says;
  } kCases[] = {
      {"/nonexistent/DejaVuSansMono.ttf",
       "cannot make the PDF: the font DejaVu Sans Mono is not installed (Debian package "
       "fonts-dejavu-core, /nonexistent/DejaVuSansMono.ttf)"},
      {text_file, "cannot make the PDF: cannot load the font file " + text_file + " (FreeType"},
  };
  for (const auto& c : kCases) {
    PdfDocument doc{"T"};
    doc.font_file = c.path;
    try {
      PdfWriter writer(doc, [](std::string_view) {});
      ADD_FAILURE() << c.path << " was taken for a font";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()).substr(0, c.says.size()), c.says);
    }
  }
  std::remove(text_file.c_str());
}

}  // namespace
}  // namespace drillsmith
