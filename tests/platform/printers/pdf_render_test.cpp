// SPDX-License-Identifier: MIT
// The PDF read back with poppler's own tools (pdfinfo, pdffonts, pdftotext),
// as a reader of the file would: page count and size, embedded fonts, and
// every character at the line and column of the printed page; and the
// pages' own content streams, inflated and followed operator by operator,
// for where each glyph stands and what moves it there.
#include "platform/printers/pdf_render.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <zlib.h>  // cairo-pdf's own compression library, linked with it

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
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
    // printable part. A character's box is its advance, which the font's
    // matrix makes one 7.2 pt column (poppler takes the advance from the
    // file's widths, which cairo writes in whole thousandths of an em:
    // 0.602, a hair short of the font's 1233/2048); the font's ascent
    // reaches above a line's top, so the top of the first line's box may
    // stand in the margin and is not checked.
    if (x_min < 18 - 0.001 || x_max > page.width - 18 + 0.001 || y_max > page.height - 18 + 0.05) {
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

// ---- The pages' content streams, as a PDF reader follows them ----

// The objects of a PDF file as its cross-reference table finds them: each
// object's text from "N 0 obj" on, and the bytes of its stream (inflated
// when it is compressed).
class PdfObjects {
 public:
  explicit PdfObjects(std::string pdf) : pdf_(std::move(pdf)) {
    const size_t startxref = pdf_.rfind("startxref");
    if (startxref == std::string::npos) throw std::runtime_error("no startxref");
    size_t at = std::stoul(pdf_.substr(startxref + 9, 24));
    if (pdf_.compare(at, 4, "xref") != 0) throw std::runtime_error("no xref table");
    std::istringstream table(pdf_.substr(at + 4, pdf_.find("trailer", at) - at - 4));
    for (int first, count; table >> first >> count;) {
      for (int k = 0; k < count; ++k) {
        size_t offset;
        int generation;
        std::string used;
        table >> offset >> generation >> used;
        if (used == "n") offsets_[first + k] = offset;
      }
    }
  }

  std::vector<int> Numbers() const {
    std::vector<int> numbers;
    for (const auto& [n, offset] : offsets_) numbers.push_back(n);
    return numbers;
  }

  // The object's dictionary (or value): its text up to "stream" or "endobj".
  std::string Text(int n) const {
    const size_t begin = offsets_.at(n);
    const size_t end = std::min(pdf_.find("endobj", begin), pdf_.find("stream", begin));
    return pdf_.substr(begin, end - begin);
  }

  // The number a key of an object gives, following "M 0 R" to object M.
  int Number(int n, const std::string& key) const {
    std::smatch m;
    const std::string text = Text(n);
    if (!std::regex_search(text, m, std::regex(key + R"(\s+(\d+)(\s+0\s+R)?)"))) {
      throw std::runtime_error("object " + std::to_string(n) + " has no " + key);
    }
    const int value = std::stoi(m[1]);
    if (!m[2].matched) return value;
    const std::string target = Text(value);
    return std::stoi(target.substr(target.find("obj") + 3));
  }

  int Reference(int n, const std::string& key) const {
    std::smatch m;
    const std::string text = Text(n);
    if (!std::regex_search(text, m, std::regex(key + R"(\s+(\d+)\s+0\s+R)"))) {
      throw std::runtime_error("object " + std::to_string(n) + " refers to no " + key);
    }
    return std::stoi(m[1]);
  }

  // The stream's bytes, inflated when its filter is FlateDecode.
  std::string Stream(int n) const {
    const size_t begin = offsets_.at(n);
    size_t data = pdf_.find("stream", begin) + 6;
    if (pdf_[data] == '\r') ++data;
    if (pdf_[data] == '\n') ++data;
    const std::string raw = pdf_.substr(data, Number(n, "/Length"));
    if (Text(n).find("/FlateDecode") == std::string::npos) return raw;
    std::string out;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) throw std::runtime_error("inflateInit failed");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
    z.avail_in = static_cast<uInt>(raw.size());
    char buffer[16384];
    int status;
    do {
      z.next_out = reinterpret_cast<Bytef*>(buffer);
      z.avail_out = sizeof buffer;
      status = inflate(&z, Z_NO_FLUSH);
      out.append(buffer, sizeof buffer - z.avail_out);
    } while (status == Z_OK);
    inflateEnd(&z);
    if (status != Z_STREAM_END)
      throw std::runtime_error("stream " + std::to_string(n) + " does not inflate");
    return out;
  }

 private:
  std::string pdf_;
  std::map<int, size_t> offsets_;
};

// An affine matrix [a b c d e f] as PDF writes them: a point (x, y) goes to
// (a x + c y + e, b x + d y + f).
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

// m applied first, then n.
Matrix Then(const Matrix& m, const Matrix& n) {
  return {m.a * n.a + m.b * n.c, m.a * n.b + m.b * n.d,       m.c * n.a + m.d * n.c,
          m.c * n.b + m.d * n.d, m.e * n.a + m.f * n.c + n.e, m.e * n.b + m.f * n.d + n.f};
}

// One glyph shown on a page: where its origin stands on the page (PDF user
// space, y up) and how far the font's own advance takes the text there.
struct ShownGlyph {
  double x, y;
  double advance;  // how far the font's own advance moves on the page
};

// A number in a TJ array: it moves the glyph after it from where the glyph
// before it ended.
struct Adjustment {
  size_t before, after;  // indices of the glyphs around it
  double amount;
};

struct ContentRead {
  std::vector<ShownGlyph> glyphs;
  std::vector<Adjustment> adjustments;
  std::vector<std::string> faults;
};

// The glyphs a page's content shows, each advancing by the font's own
// advance (`advance_em`, in ems) as a reader that takes its widths from
// the font program sets them. `composite` gives, for each font resource,
// whether its codes are two bytes.
ContentRead FollowContent(const std::string& content, double advance_em,
                          const std::map<std::string, bool>& composite) {
  struct Operand {
    enum Kind { kNumber, kName, kString, kArray } kind;
    double number = 0;
    std::string text;               // a name, or a string's bytes
    std::vector<Operand> elements;  // an array's
  };
  ContentRead read;
  std::vector<Matrix> saved;
  Matrix ctm, tm, tlm;
  bool two_byte = false;
  double font_size = 1;
  std::vector<Operand> operands;
  std::vector<std::vector<Operand>> arrays;  // arrays being read
  const auto push = [&](Operand operand) {
    (arrays.empty() ? operands : arrays.back()).push_back(std::move(operand));
  };
  const auto number = [&](size_t from_end) {
    return operands.size() >= from_end ? operands[operands.size() - from_end].number : 0.0;
  };
  const auto show = [&](const std::string& codes) {
    const size_t step = two_byte ? 2 : 1;
    for (size_t k = 0; k + step <= codes.size(); k += step) {
      const Matrix at = Then(Then(Matrix{font_size, 0, 0, font_size, 0, 0}, tm), ctm);
      read.glyphs.push_back({at.e, at.f, advance_em * at.a});
      tm = Then(Matrix{1, 0, 0, 1, advance_em * font_size, 0}, tm);
    }
  };
  size_t i = 0;
  const auto is_delimiter = [](char c) { return std::strchr("()<>[]{}/% \t\r\n\f", c) != nullptr; };
  while (i < content.size()) {
    const char c = content[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '%') {
      i = content.find('\n', i);
    } else if (c == '(') {
      std::string bytes;
      int depth = 1;
      for (++i; i < content.size() && depth > 0; ++i) {
        char ch = content[i];
        if (ch == '\\') {
          const char next = content[++i];
          if (next >= '0' && next <= '7') {
            int value = 0;
            for (int digits = 0; digits < 3 && content[i] >= '0' && content[i] <= '7'; ++digits)
              value = value * 8 + (content[i++] - '0');
            --i;
            ch = static_cast<char>(value);
          } else {
            const char* kEscapes = "n\nr\rt\tb\bf\f";
            const char* found = std::strchr(kEscapes, next);
            ch = found != nullptr && (found - kEscapes) % 2 == 0 ? found[1] : next;
          }
        } else if (ch == '(') {
          ++depth;
        } else if (ch == ')' && --depth == 0) {
          continue;
        }
        bytes += ch;
      }
      push({Operand::kString, 0, bytes, {}});
    } else if (c == '<' && content.compare(i, 2, "<<") != 0) {
      const size_t end = content.find('>', i);
      std::string hex;
      for (size_t k = i + 1; k < end; ++k)
        if (std::isxdigit(static_cast<unsigned char>(content[k]))) hex += content[k];
      std::string bytes;
      for (size_t k = 0; k + 1 < hex.size(); k += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(k, 2), nullptr, 16));
      push({Operand::kString, 0, bytes, {}});
      i = end + 1;
    } else if (c == '<' || c == '>') {
      read.faults.push_back("a dictionary in the content, which this reader does not follow");
      i += 2;
    } else if (c == '[') {
      arrays.emplace_back();
      ++i;
    } else if (c == ']') {
      Operand array{Operand::kArray, 0, "", std::move(arrays.back())};
      arrays.pop_back();
      push(std::move(array));
      ++i;
    } else if (c == '/') {
      size_t end = i + 1;
      while (end < content.size() && !is_delimiter(content[end])) ++end;
      push({Operand::kName, 0, content.substr(i, end - i), {}});
      i = end;
    } else {
      size_t end = i;
      while (end < content.size() && !is_delimiter(content[end])) ++end;
      const std::string word = content.substr(i, end - i);
      i = end;
      if (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-' || word[0] == '+' ||
          word[0] == '.') {
        push({Operand::kNumber, std::stod(word), "", {}});
        continue;
      }
      if (word == "q") {
        saved.push_back(ctm);
      } else if (word == "Q") {
        if (!saved.empty()) ctm = saved.back(), saved.pop_back();
      } else if (word == "cm") {
        ctm = Then(Matrix{number(6), number(5), number(4), number(3), number(2), number(1)}, ctm);
      } else if (word == "BT") {
        tm = tlm = Matrix{};
      } else if (word == "Tm") {
        tm = tlm = Matrix{number(6), number(5), number(4), number(3), number(2), number(1)};
      } else if (word == "Td") {
        tm = tlm = Then(Matrix{1, 0, 0, 1, number(2), number(1)}, tlm);
      } else if (word == "Tf") {
        font_size = number(1);
        const std::string name = operands.size() >= 2 ? operands[operands.size() - 2].text : "";
        two_byte = composite.count(name) != 0 && composite.at(name);
        if (composite.count(name) == 0) read.faults.push_back("an unknown font " + name);
      } else if (word == "Tj") {
        if (!operands.empty()) show(operands.back().text);
      } else if (word == "TJ") {
        if (operands.empty()) continue;
        for (const Operand& element : operands.back().elements) {
          if (element.kind == Operand::kString) {
            const size_t first = read.glyphs.size();
            show(element.text);
            for (Adjustment& waiting : read.adjustments) {
              if (waiting.after == SIZE_MAX && read.glyphs.size() > first) waiting.after = first;
            }
          } else {
            tm = Then(Matrix{1, 0, 0, 1, -element.number / 1000 * font_size, 0}, tm);
            read.adjustments.push_back({read.glyphs.empty() ? SIZE_MAX : read.glyphs.size() - 1,
                                        SIZE_MAX, element.number});
          }
        }
      } else if (word == "TD" || word == "T*" || word == "'" || word == "\"" || word == "Tc" ||
                 word == "Tw" || word == "Tz" || word == "TL" || word == "Ts") {
        read.faults.push_back("the text operator " + word + ", which this reader does not follow");
      }
      operands.clear();
    }
  }
  return read;
}

// The font file's own advance, in ems, from its tables: hhea's widest
// advance over head's units per em (a monospaced font's glyphs all advance
// alike).
double FontAdvanceEm(const std::string& font_file) {
  std::ifstream in(font_file, std::ios::binary);
  const std::string ttf((std::istreambuf_iterator<char>(in)), {});
  const auto u16 = [&](size_t at) {
    return (static_cast<uint8_t>(ttf.at(at)) << 8) | static_cast<uint8_t>(ttf.at(at + 1));
  };
  const auto u32 = [&](size_t at) { return (static_cast<uint32_t>(u16(at)) << 16) | u16(at + 2); };
  std::map<std::string, size_t> tables;
  for (int k = 0; k < u16(4); ++k) tables[ttf.substr(12 + 16 * k, 4)] = u32(12 + 16 * k + 8);
  return static_cast<double>(u16(tables.at("hhea") + 10)) / u16(tables.at("head") + 18);
}

struct PageContent {
  double width = 0, height = 0;
  ContentRead read;
};

// Every page of the file, in order, with the glyphs its content shows.
std::vector<PageContent> ReadContents(const std::string& pdf, double advance_em) {
  const PdfObjects objects(pdf);
  int pages_object = -1;
  for (int n : objects.Numbers()) {
    if (std::regex_search(objects.Text(n), std::regex(R"(/Type\s*/Pages\b)"))) pages_object = n;
  }
  if (pages_object < 0) throw std::runtime_error("no page tree");
  const std::string tree = objects.Text(pages_object);
  const std::string kids =
      tree.substr(tree.find("/Kids"), tree.find(']', tree.find("/Kids")) - tree.find("/Kids"));
  std::vector<PageContent> pages;
  const std::regex reference(R"((\d+)\s+0\s+R)");
  for (std::sregex_iterator it(kids.begin(), kids.end(), reference), end; it != end; ++it) {
    const int page = std::stoi((*it)[1]);
    const std::string text = objects.Text(page);
    PageContent content;
    std::smatch m;
    if (std::regex_search(text, m,
                          std::regex(R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+))"))) {
      content.width = std::stod(m[1]);
      content.height = std::stod(m[2]);
    }
    std::map<std::string, bool> composite;
    const std::string resources = objects.Text(objects.Reference(page, "/Resources"));
    const size_t fonts = resources.find("/Font");
    if (fonts != std::string::npos) {
      const std::string list = resources.substr(fonts + 5, resources.find(">>", fonts) - fonts - 5);
      const std::regex font_re(R"((/[^\s/]+)\s+(\d+)\s+0\s+R)");
      for (std::sregex_iterator f(list.begin(), list.end(), font_re), none; f != none; ++f) {
        composite[(*f)[1]] = objects.Text(std::stoi((*f)[2])).find("/Type0") != std::string::npos;
      }
    }
    content.read =
        FollowContent(objects.Stream(objects.Reference(page, "/Contents")), advance_em, composite);
    pages.push_back(std::move(content));
  }
  return pages;
}

// The font's advance is the grid's column: every glyph stands exactly on
// its column and baseline, as the pages have always placed them (the
// baseline 9.15 pt below a line's top), with nothing in the content to
// move glyphs between neighbouring columns. A number in a TJ array only
// ever stands for a gap of spaces (cairo writes it in whole thousandths of
// the text size, so the glyph after a gap may be off by half of one:
// 0.006 pt). With the font at its natural width (7.2246 pt) glyphs were
// pulled back by an adjustment every two glyphs and stood up to 0.03 pt
// off their columns.
TEST(PdfRender, GlyphsAdvanceExactlyOneColumnWithNoAdjustments) {
  const double advance_em = FontAdvanceEm(kFontFile);
  ASSERT_GT(advance_em, 0.5);
  ASSERT_LT(advance_em, 0.7);
  PrintedPage grid;
  grid.lines.assign(kPageLines, "");
  for (int l = 0; l < kPageLines; ++l) {
    grid.lines[l] =
        std::to_string(l + 1) + std::string(80 - std::to_string(l + 1).size() - 1, ' ') + "|";
  }
  grid.lines[0] = std::string(80, 'M');
  grid.lines[1] = "Maplewood Elementary School";
  grid.lines[2] = std::string(40, static_cast<char>(219)) + std::string(40, static_cast<char>(196));
  grid.lines[kPageLines - 1] = std::string(80, 'g');
  PrintedPage cp437;
  cp437.lines.assign(kPageLines, "");
  for (int code = 33; code < 255; ++code) {
    cp437.lines[(code / 32) * 2] += static_cast<char>(code);  // no spaces between them
  }
  std::vector<PrintedPage> pages = {grid, cp437};
  for (const PrintedPage& page : DecodePrinterStream(
           WholeJobStream({"1", "3", "3", "99\r", " "}, "Maplewood Elementary School"))) {
    pages.push_back(page);
  }

  for (Paper paper : {Paper::kLetter, Paper::kA4}) {
    const std::string paper_name = paper == Paper::kA4 ? "A4" : "letter";
    const std::vector<PageContent> read =
        ReadContents(RenderPdf(pages, PdfDocument{"GRID", paper}), advance_em);
    ASSERT_EQ(read.size(), pages.size()) << paper_name;
    for (size_t p = 0; p < pages.size(); ++p) {
      const std::string where = paper_name + ", page " + std::to_string(p + 1);
      const ContentRead& content = read[p].read;
      EXPECT_EQ(content.faults, std::vector<std::string>{}) << where;
      const Grid on = GridOn(read[p].width, read[p].height);
      // Where each character of the printed page should stand, in order.
      struct Cell {
        size_t line, column;
      };
      std::vector<Cell> cells;
      for (size_t l = 0; l < pages[p].lines.size(); ++l) {
        for (size_t c = 0; c < pages[p].lines[l].size(); ++c) {
          if (pages[p].lines[l][c] != ' ') cells.push_back({l, c});
        }
      }
      ASSERT_EQ(content.glyphs.size(), cells.size()) << where;
      // The worst of each measure on the page, with the cell it is at.
      struct Worst {
        double off = 0;
        std::string at = "nowhere";
        void Take(double value, const std::string& cell) {
          if (std::abs(value) > off) off = std::abs(value), at = cell;
        }
      } advance, column, baseline, step;
      const auto cell_name = [&](size_t g) {
        return "line " + std::to_string(cells[g].line + 1) + ", column " +
               std::to_string(cells[g].column + 1);
      };
      for (size_t g = 0; g < cells.size(); ++g) {
        const ShownGlyph& glyph = content.glyphs[g];
        advance.Take(glyph.advance - 7.2 * on.scale, cell_name(g));
        column.Take(glyph.x - (on.left + cells[g].column * 7.2 * on.scale), cell_name(g));
        baseline.Take(
            glyph.y - (read[p].height - (on.top + (cells[g].line * 12 + 9.15) * on.scale)),
            cell_name(g));
        if (g > 0 && cells[g - 1].line == cells[g].line &&
            cells[g - 1].column + 1 == cells[g].column) {
          step.Take(glyph.x - content.glyphs[g - 1].x - 7.2 * on.scale, cell_name(g));
        }
      }
      // The font's advance on the page is one column.
      EXPECT_LE(advance.off, 1e-5) << where << ": a glyph advances " << advance.off
                                   << " pt more or less than its column, at " << advance.at;
      // Each glyph stands on its baseline and on its column: after its
      // neighbour exactly, after a gap within half a thousandth.
      EXPECT_LE(baseline.off, 1e-4)
          << where << ": " << baseline.off << " pt off the baseline at " << baseline.at;
      EXPECT_LE(step.off, 1e-4) << where << ": a glyph " << step.off
                                << " pt from a column after its neighbour, at " << step.at;
      EXPECT_LE(column.off, 0.0005 * 12 * on.scale)
          << where << ": a glyph " << column.off << " pt off its column, at " << column.at;
      // No number in a TJ array stands between neighbouring glyphs.
      size_t between_neighbours = 0;
      std::string first;
      for (const Adjustment& adjustment : content.adjustments) {
        if (adjustment.before >= cells.size() || adjustment.after >= cells.size()) continue;
        const Cell& before = cells[adjustment.before];
        const Cell& after = cells[adjustment.after];
        if (before.line == after.line && before.column + 1 == after.column) {
          if (between_neighbours++ == 0) {
            first = std::to_string(adjustment.amount) + " before " + cell_name(adjustment.after);
          }
        }
      }
      EXPECT_EQ(between_neighbours, 0u)
          << where << ": adjustments between neighbouring glyphs, the first " << first << " (of "
          << content.adjustments.size() << " numbers in the TJ arrays)";
    }
  }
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

// A fontconfig configuration of the test's own, read through
// FONTCONFIG_FILE while the object lives: its one font directory holds
// copies of the given font files under names of their own, so that a file
// found there can only have been found through fontconfig.
class PrivateFontconfig {
 public:
  struct Copy {
    std::string from;  // a font file
    std::string name;  // its name in the private directory
  };

  explicit PrivateFontconfig(const std::vector<Copy>& copies) {
    std::string tmpl = ::testing::TempDir() + "fontconfig-XXXXXX";
    if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = tmpl;
    fonts_ = dir_ + "/fonts";
    std::filesystem::create_directory(fonts_);
    for (const Copy& copy : copies) {
      std::filesystem::copy_file(copy.from, fonts_ + "/" + copy.name);
    }
    std::ofstream(dir_ + "/fonts.conf")
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
        << "<fontconfig>\n  <dir>" << fonts_ << "</dir>\n  <cachedir>" << dir_
        << "/cache</cachedir>\n</fontconfig>\n";
    if (const char* was = getenv("FONTCONFIG_FILE")) saved_ = was;
    setenv("FONTCONFIG_FILE", (dir_ + "/fonts.conf").c_str(), 1);
  }
  ~PrivateFontconfig() {
    if (saved_) {
      setenv("FONTCONFIG_FILE", saved_->c_str(), 1);
    } else {
      unsetenv("FONTCONFIG_FILE");
    }
    std::filesystem::remove_all(dir_);
  }
  PrivateFontconfig(const PrivateFontconfig&) = delete;
  PrivateFontconfig& operator=(const PrivateFontconfig&) = delete;

  // The copy's path.
  std::string Font(const std::string& name) const { return fonts_ + "/" + name; }
  // A first try that names no file, of this configuration alone (the font
  // a first try leads to is kept for the run).
  std::string Missing() const { return dir_ + "/no-such/DejaVuSansMono.ttf"; }

 private:
  std::string dir_, fonts_;
  std::optional<std::string> saved_;
};

constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

// The system's fontconfig knows the font by its name, at the file tried
// first: the fast path is where fontconfig would look anyway.
TEST(FontLookup, FontconfigFindsDejaVuSansMonoWhereItIsTriedFirst) {
  EXPECT_EQ(FontconfigFontFile(kFontFamily), kFontFile);
  EXPECT_EQ(FindFontFile(kFontFile), kFontFile);
}

// fontconfig's answer is the regular upright face of the family asked for,
// or none: never a substitute of another family, nor a bold or oblique face.
TEST(FontLookup, FontconfigGivesOnlyTheRegularFaceOfTheFamily) {
  const std::string mono = std::string(kFontDir) + "DejaVuSansMono.ttf";
  const std::string bold = std::string(kFontDir) + "DejaVuSansMono-Bold.ttf";
  const std::string oblique = std::string(kFontDir) + "DejaVuSansMono-Oblique.ttf";
  const std::string sans = std::string(kFontDir) + "DejaVuSans.ttf";
  const struct {
    const char* what;
    std::vector<PrivateFontconfig::Copy> copies;
    std::string family;
    const char* found;  // the copy found, or "" for none
  } kCases[] = {
      {"the regular face", {{mono, "a.ttf"}, {bold, "b.ttf"}}, kFontFamily, "a.ttf"},
      {"any case of the name", {{mono, "a.ttf"}}, "dejavu sans mono", "a.ttf"},
      {"no fonts at all", {}, kFontFamily, ""},
      {"another family only", {{sans, "a.ttf"}}, kFontFamily, ""},
      {"a family not installed", {{mono, "a.ttf"}}, "No Such Family Mono", ""},
      {"its bold and oblique faces only", {{bold, "b.ttf"}, {oblique, "o.ttf"}}, kFontFamily, ""},
  };
  for (const auto& c : kCases) {
    const PrivateFontconfig fontconfig(c.copies);
    const std::string expected = *c.found == '\0' ? "" : fontconfig.Font(c.found);
    EXPECT_EQ(FontconfigFontFile(c.family), expected) << c.what;
  }
}

// The file tried first is taken when it is there; else fontconfig is asked;
// else the failure names the font and its packages.
TEST(FontLookup, TheFirstTryThenFontconfig) {
  const std::string mono = std::string(kFontDir) + "DejaVuSansMono.ttf";
  {
    const PrivateFontconfig fontconfig({{mono, "copy.ttf"}});
    EXPECT_EQ(FindFontFile(kFontFile), kFontFile) << "fontconfig was asked first";
    EXPECT_EQ(FindFontFile(fontconfig.Missing()), fontconfig.Font("copy.ttf"));
  }
  const PrivateFontconfig fontconfig({});
  try {
    FindFontFile(fontconfig.Missing());
    ADD_FAILURE() << "a font was found with none installed";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(error.what(),
              "cannot make the PDF: the font DejaVu Sans Mono is not installed (Debian package "
              "fonts-dejavu-core or fonts-dejavu-mono; neither " +
                  fontconfig.Missing() + " nor fontconfig has it)");
  }
}

// The font found through fontconfig (a copy under another name, in another
// directory) makes the very bytes the file tried first makes.
TEST(FontLookup, TheFontFoundEitherWayMakesTheSamePdf) {
  const std::string mono = std::string(kFontDir) + "DejaVuSansMono.ttf";
  const PrivateFontconfig fontconfig({{mono, "found-by-name.ttf"}});
  const auto pages = DecodePrinterStream(WholeJobStream({"1", "3", "2", "24\r", " "},
                                                        "\x90"
                                                        "cole Saint-R\x82mi"));
  ASSERT_FALSE(pages.empty());
  ASSERT_EQ(FindFontFile(fontconfig.Missing()), fontconfig.Font("found-by-name.ttf"));
  for (Paper paper : {Paper::kLetter, Paper::kA4}) {
    PdfDocument first_try{"SHEET # 417", paper};
    PdfDocument by_name = first_try;
    by_name.font_file = fontconfig.Missing();
    const std::string expected = RenderPdf(pages, first_try);
    EXPECT_TRUE(RenderPdf(pages, by_name) == expected)
        << "the PDF depends on how its font was found";
  }
}

// A font file that is missing (and that fontconfig does not find) or is no
// font is a clear failure naming it.
TEST(PdfWriter, AFontFileThatIsMissingOrNoFontIsNamed) {
  const std::string text_file = ::testing::TempDir() + "not-a-font.ttf";
  std::ofstream(text_file) << "not a font\n";
  const PrivateFontconfig no_fonts({});
  const struct {
    std::string path;
    std::string says;
  } kCases[] = {
      {no_fonts.Missing(),
       "cannot make the PDF: the font DejaVu Sans Mono is not installed (Debian package "
       "fonts-dejavu-core or fonts-dejavu-mono; neither " +
           no_fonts.Missing() + " nor fontconfig has it)"},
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
