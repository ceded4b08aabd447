// SPDX-License-Identifier: MIT
#include "platform/printers/pdf_render.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <malloc.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include <unistd.h>

#include <algorithm>
#include <array>
#include <exception>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string_view>

#include "runtime/cp437.h"

namespace drillsmith {
namespace {

// The line printer's grid, in points at full size.
constexpr double kColumnPitch = 7.2;  // 10 characters per inch
constexpr double kLinePitch = 12.0;   // 6 lines per inch
constexpr double kFontSize = 12.0;    // the font whose characters are 10 to the inch
// Baseline below the top of a line: capitals and descenders both stay
// inside the line's 12 points.
constexpr double kBaseline = 9.15;
constexpr double kGridWidth = kColumnPitch * kPageColumns;  // 576 pt, 8 in
constexpr double kGridHeight = kLinePitch * kPageLines;     // 792 pt, 11 in
constexpr double kMargin = 18.0;  // 0.25 in that office printers cannot print

// The PDF's bytes go to the sink in blocks of about this size: few, large
// writes, and never much held in memory.
constexpr size_t kSinkBlock = 64 * 1024;

struct Deleter {
  void operator()(cairo_surface_t* p) const { cairo_surface_destroy(p); }
  void operator()(cairo_t* p) const { cairo_destroy(p); }
  void operator()(cairo_font_face_t* p) const { cairo_font_face_destroy(p); }
  void operator()(cairo_scaled_font_t* p) const { cairo_scaled_font_destroy(p); }
  void operator()(cairo_font_options_t* p) const { cairo_font_options_destroy(p); }
};
template <typename T>
using Owned = std::unique_ptr<T, Deleter>;

void Check(cairo_status_t status, const char* what) {
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("cannot make the PDF (") + what +
                             "): " + cairo_status_to_string(status));
  }
}

// The font, loaded once, and the glyph of every CP437 code in it.
struct Font {
  Owned<cairo_font_face_t> face;
  std::array<unsigned long, 256> glyphs{};
  // How far a glyph advances at kFontSize, in points, as the font's own
  // metrics say (DejaVu Sans Mono: 1233/2048 em, 7.2246 pt at 12 pt).
  double advance = kColumnPitch;
};

// The font's matrix: kFontSize high, and narrowed (by 7.2 / 7.2246 for
// DejaVu Sans Mono, a third of a percent) so that a glyph advances exactly
// one column of the grid. Each glyph still stands where ShowPage places it,
// but now its advance takes the text to where the next column's glyph
// stands, so the content sets a run of characters as one plain string;
// at the font's own width cairo had to pull every second glyph back with
// an adjustment in the TJ array.
cairo_matrix_t FontMatrix(const Font& font) {
  cairo_matrix_t matrix;
  cairo_matrix_init_scale(&matrix, kFontSize * (kColumnPitch / font.advance), kFontSize);
  return matrix;
}

Owned<cairo_font_options_t> FontOptions() {
  Owned<cairo_font_options_t> options(cairo_font_options_create());
  // Outlines as drawn, advances unrounded: the PDF is scaled, not a screen.
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  return options;
}

// FreeType, started once for the run and never ended: the faces made from
// it live as long as the program.
FT_Library FreeType() {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    if (const FT_Error error = FT_Init_FreeType(&made); error != 0) {
      throw std::runtime_error("cannot make the PDF: FreeType cannot start (error " +
                               std::to_string(error) + ")");
    }
    return made;
  }();
  return library;
}

void DoneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

// The font file opened directly with FreeType.
Font LoadFont(const std::string& path) {
  FT_Face ft_face = nullptr;
  if (const FT_Error error = FT_New_Face(FreeType(), path.c_str(), 0, &ft_face); error != 0) {
    throw std::runtime_error("cannot make the PDF: cannot load the font file " + path +
                             " (FreeType error " + std::to_string(error) + ")");
  }
  Font font;
  // The widest advance of the glyphs the pages use, from the font's
  // unscaled metrics (a monospaced font's glyphs all advance alike).
  FT_Pos widest = 0;
  for (int code = 0; code < 256; ++code) {
    const FT_UInt glyph = FT_Get_Char_Index(ft_face, Cp437ToUnicode(static_cast<uint8_t>(code)));
    FT_Fixed advance = 0;
    if (glyph != 0 && FT_Get_Advance(ft_face, glyph, FT_LOAD_NO_SCALE, &advance) == 0) {
      widest = std::max<FT_Pos>(widest, advance);
    }
  }
  if (widest > 0 && ft_face->units_per_EM > 0) {
    font.advance = kFontSize * static_cast<double>(widest) / ft_face->units_per_EM;
  }
  font.face.reset(cairo_ft_font_face_create_for_ft_face(ft_face, 0));
  static const cairo_user_data_key_t kFaceKey{};
  if (cairo_font_face_status(font.face.get()) != CAIRO_STATUS_SUCCESS ||
      cairo_font_face_set_user_data(font.face.get(), &kFaceKey, ft_face, DoneFace) !=
          CAIRO_STATUS_SUCCESS) {
    FT_Done_Face(ft_face);
    Check(CAIRO_STATUS_NO_MEMORY, "font");
  }

  cairo_matrix_t size, identity;
  cairo_matrix_init_scale(&size, kFontSize, kFontSize);
  cairo_matrix_init_identity(&identity);
  Owned<cairo_scaled_font_t> scaled(
      cairo_scaled_font_create(font.face.get(), &size, &identity, FontOptions().get()));
  if (cairo_scaled_font_status(scaled.get()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot make the PDF: cannot load the font file " + path + ": " +
                             cairo_status_to_string(cairo_scaled_font_status(scaled.get())));
  }
  for (int code = 0; code < 256; ++code) {
    std::string utf8;
    AppendUtf8(utf8, Cp437ToUnicode(static_cast<uint8_t>(code)));
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    Check(cairo_scaled_font_text_to_glyphs(scaled.get(), 0, 0, utf8.data(),
                                           static_cast<int>(utf8.size()), &glyphs, &count, nullptr,
                                           nullptr, nullptr),
          "glyphs");
    if (count > 0) font.glyphs[code] = glyphs[0].index;
    cairo_glyph_free(glyphs);
  }
  return font;
}

// The font a document's first try leads to. Each is found and loaded on
// first use; one that fails is looked for again next time.
const Font& FontOf(const std::string& first_try) {
  static std::map<std::string, Font> fonts;
  auto found = fonts.find(first_try);
  if (found == fonts.end()) {
    found = fonts.emplace(first_try, LoadFont(FindFontFile(first_try))).first;
  }
  return found->second;
}

// Valid UTF-8 as it is; any other byte read as a CP437 code.
std::string TitleUtf8(std::string_view title) {
  std::string utf8;
  for (size_t pos = 0; pos < title.size();) {
    char32_t ch;
    if (!NextUtf8(title, &pos, &ch)) ch = Cp437ToUnicode(static_cast<uint8_t>(title[pos++]));
    AppendUtf8(utf8, ch);
  }
  return utf8;
}

struct Sheet {
  double width, height;  // the paper, in points
};

Sheet SheetOf(Paper paper) {
  switch (paper) {
    case Paper::kA4:
      return {210 / 25.4 * 72, 297 / 25.4 * 72};
    case Paper::kLetter:
      break;
  }
  return {8.5 * 72, 11 * 72};
}

// One page's characters, each on its own column and line of the grid, with
// the text they stand for so the PDF's text reads back as printed.
void ShowPage(cairo_t* cr, const Font& font, const PrintedPage& page) {
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
  std::string utf8;
  for (size_t line = 0; line < page.lines.size(); ++line) {
    const std::string& text = page.lines[line];
    for (size_t column = 0; column < text.size(); ++column) {
      const auto code = static_cast<uint8_t>(text[column]);
      if (code == ' ') continue;
      glyphs.push_back({font.glyphs[code], column * kColumnPitch, line * kLinePitch + kBaseline});
      const size_t before = utf8.size();
      AppendUtf8(utf8, Cp437ToUnicode(code));
      clusters.push_back({static_cast<int>(utf8.size() - before), 1});
    }
  }
  if (!glyphs.empty()) {
    cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(),
                           static_cast<int>(glyphs.size()), clusters.data(),
                           static_cast<int>(clusters.size()), cairo_text_cluster_flags_t{});
  }
  cairo_show_page(cr);
}

template <typename T, void (*kDestroy)(T*)>
struct FcDeleter {
  void operator()(T* p) const { kDestroy(p); }
};
using FcConfigOwned = std::unique_ptr<FcConfig, FcDeleter<FcConfig, FcConfigDestroy>>;
using FcPatternOwned = std::unique_ptr<FcPattern, FcDeleter<FcPattern, FcPatternDestroy>>;

// Whether one of the pattern's family names is `family`, case aside.
bool HasFamily(const FcPattern* pattern, const std::string& family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string FontconfigFontFile(const std::string& family) {
  // A configuration of its own, dropped after the question: nothing of
  // fontconfig stays in memory for a run that prints many PDFs.
  const FcConfigOwned config(FcInitLoadConfigAndFonts());
  if (config == nullptr) return "";
  const FcPatternOwned wanted(FcPatternBuild(
      nullptr, FC_FAMILY, FcTypeString, reinterpret_cast<const FcChar8*>(family.c_str()),
      FC_WEIGHT, FcTypeInteger, FC_WEIGHT_REGULAR, FC_SLANT, FcTypeInteger, FC_SLANT_ROMAN,
      FC_SCALABLE, FcTypeBool, FcTrue, nullptr));
  if (wanted == nullptr || !FcConfigSubstitute(config.get(), wanted.get(), FcMatchPattern)) {
    return "";
  }
  FcDefaultSubstitute(wanted.get());
  FcResult result = FcResultNoMatch;
  const FcPatternOwned match(FcFontMatch(config.get(), wanted.get(), &result));
  if (match == nullptr || result != FcResultMatch || !HasFamily(match.get(), family)) return "";
  // Only the regular upright face: a bold or oblique one alone is not it.
  int slant = -1;
  double weight = -1;
  if (FcPatternGetInteger(match.get(), FC_SLANT, 0, &slant) != FcResultMatch ||
      slant != FC_SLANT_ROMAN ||
      FcPatternGetDouble(match.get(), FC_WEIGHT, 0, &weight) != FcResultMatch ||
      weight < FC_WEIGHT_BOOK || weight > FC_WEIGHT_MEDIUM) {
    return "";
  }
  FcChar8* file = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) return "";
  return reinterpret_cast<const char*>(file);
}

std::string FindFontFile(const std::string& first_try) {
  if (access(first_try.c_str(), R_OK) == 0) return first_try;
  std::string found = FontconfigFontFile(kFontFamily);
  if (found.empty()) {
    throw std::runtime_error(std::string("cannot make the PDF: the font ") + kFontFamily +
                             " is not installed (Debian package fonts-dejavu-core or "
                             "fonts-dejavu-mono; neither " +
                             first_try + " nor fontconfig has it)");
  }
  return found;
}

// The cairo surface of a PdfWriter, with the sink it writes to.
struct PdfWriter::Surface {
  Sink sink;
  std::string block;           // bytes not handed to the sink yet
  std::exception_ptr failure;  // what the sink threw
  bool closed = false;         // nothing more goes to the sink
  const Font* font = nullptr;
  Owned<cairo_surface_t> surface;
  Owned<cairo_t> cr;

  // Hands the block to the sink; a sink that throws stops the writing.
  bool Flush() {
    if (block.empty() || closed) return !closed;
    try {
      sink(block);
      block.clear();
      return true;
    } catch (...) {
      failure = std::current_exception();
      closed = true;
      return false;
    }
  }

  static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<Surface*>(closure);
    if (self->closed) return self->failure ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
    try {
      self->block.append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
      return CAIRO_STATUS_NO_MEMORY;
    }
    if (self->block.size() >= kSinkBlock && !self->Flush()) return CAIRO_STATUS_WRITE_ERROR;
    return CAIRO_STATUS_SUCCESS;
  }

  // What the sink threw, else a cairo failure, comes out of the call.
  void CheckNow(const char* what) {
    if (failure) std::rethrow_exception(failure);
    Check(cairo_status(cr.get()), what);
  }
};

PdfWriter::PdfWriter(const PdfDocument& doc, Sink sink) : surface_(std::make_unique<Surface>()) {
  // cairo takes and frees a few hundred kilobytes for every page it
  // compresses. With the document no longer held in memory, the C library
  // would hand that back to the system after each page and fault it in
  // again for the next (a third of a large set's time); a few megabytes
  // kept at the top of the heap spare those calls.
  static const bool kPadded = mallopt(M_TOP_PAD, 4 << 20) != 0;
  (void)kPadded;
  Surface& s = *surface_;
  s.sink = std::move(sink);
  s.font = &FontOf(doc.font_file);
  const Sheet sheet = SheetOf(doc.paper);
  const double scale = std::min(
      {1.0, (sheet.width - 2 * kMargin) / kGridWidth, (sheet.height - 2 * kMargin) / kGridHeight});

  s.surface.reset(
      cairo_pdf_surface_create_for_stream(Surface::Write, &s, sheet.width, sheet.height));
  Check(cairo_surface_status(s.surface.get()), "surface");
  cairo_pdf_surface_set_metadata(s.surface.get(), CAIRO_PDF_METADATA_TITLE,
                                 TitleUtf8(doc.title).c_str());
  cairo_pdf_surface_set_metadata(s.surface.get(), CAIRO_PDF_METADATA_CREATOR, "Drillsmith");
  // cairo stamps the file with the time it was made unless given a date;
  // an empty one leaves the date out, so the same pages give the same file.
  cairo_pdf_surface_set_metadata(s.surface.get(), CAIRO_PDF_METADATA_CREATE_DATE, "");

  s.cr.reset(cairo_create(s.surface.get()));
  cairo_translate(s.cr.get(), (sheet.width - kGridWidth * scale) / 2,
                  (sheet.height - kGridHeight * scale) / 2);
  cairo_scale(s.cr.get(), scale, scale);
  cairo_set_font_face(s.cr.get(), s.font->face.get());
  const cairo_matrix_t font_matrix = FontMatrix(*s.font);
  cairo_set_font_matrix(s.cr.get(), &font_matrix);
  cairo_set_font_options(s.cr.get(), FontOptions().get());
  cairo_set_source_rgb(s.cr.get(), 0, 0, 0);
  s.CheckNow("drawing");
}

PdfWriter::~PdfWriter() {
  // What cairo still writes while it is torn down goes nowhere.
  surface_->closed = true;
}

void PdfWriter::AddPage(const PrintedPage& page) {
  ShowPage(surface_->cr.get(), *surface_->font, page);
  ++pages_;
  surface_->CheckNow("page");
}

void PdfWriter::SetTitle(const std::string& title) {
  cairo_pdf_surface_set_metadata(surface_->surface.get(), CAIRO_PDF_METADATA_TITLE,
                                 TitleUtf8(title).c_str());
}

void PdfWriter::Finish() {
  Surface& s = *surface_;
  if (pages_ == 0) AddPage(PrintedPage{});
  s.cr.reset();
  cairo_surface_finish(s.surface.get());
  if (s.failure) std::rethrow_exception(s.failure);
  Check(cairo_surface_status(s.surface.get()), "file");
  s.Flush();
  if (s.failure) std::rethrow_exception(s.failure);
  s.closed = true;
}

std::string RenderPdf(const std::vector<PrintedPage>& pages, const PdfDocument& doc) {
  std::string out;
  PdfWriter writer(doc, [&out](std::string_view bytes) { out.append(bytes); });
  for (const PrintedPage& page : pages) writer.AddPage(page);
  writer.Finish();
  return out;
}

}  // namespace drillsmith
