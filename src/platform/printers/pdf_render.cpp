#include "platform/printers/pdf_render.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <stdexcept>
#include <string_view>

#include "shell/cp437.h"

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

constexpr const char* kFontFamily = "DejaVu Sans Mono";
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

struct Deleter {
  void operator()(cairo_surface_t* p) const { cairo_surface_destroy(p); }
  void operator()(cairo_t* p) const { cairo_destroy(p); }
  void operator()(cairo_font_face_t* p) const { cairo_font_face_destroy(p); }
  void operator()(cairo_scaled_font_t* p) const { cairo_scaled_font_destroy(p); }
  void operator()(cairo_font_options_t* p) const { cairo_font_options_destroy(p); }
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
template <typename T>
using Owned = std::unique_ptr<T, Deleter>;

void Check(cairo_status_t status, const char* what) {
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("cannot make the PDF (") + what +
                             "): " + cairo_status_to_string(status));
  }
}

// The font file: fontconfig's answer when it really is the family asked
// for (fontconfig answers every request with some font), else the place
// Debian's fonts-dejavu-core installs it.
std::string FindFontFile() {
  Owned<FcPattern> request(
      FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans Mono:style=Book")));
  if (request && FcConfigSubstitute(nullptr, request.get(), FcMatchPattern)) {
    FcDefaultSubstitute(request.get());
    FcResult result;
    Owned<FcPattern> match(FcFontMatch(nullptr, request.get(), &result));
    FcChar8* family = nullptr;
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match.get(), FC_FAMILY, 0, &family) == FcResultMatch &&
        std::string_view(reinterpret_cast<const char*>(family)) == kFontFamily &&
        FcPatternGetString(match.get(), FC_FILE, 0, &file) == FcResultMatch) {
      return reinterpret_cast<const char*>(file);
    }
  }
  if (access(kFontPath, R_OK) == 0) return kFontPath;
  throw std::runtime_error(std::string("cannot make the PDF: the font ") + kFontFamily +
                           " is not installed (Debian package fonts-dejavu-core, " + kFontPath +
                           ")");
}

// The font, loaded once, and the glyph of every CP437 code in it.
struct Font {
  Owned<cairo_font_face_t> face;
  std::array<unsigned long, 256> glyphs{};
};

Owned<cairo_font_options_t> FontOptions() {
  Owned<cairo_font_options_t> options(cairo_font_options_create());
  // Outlines as drawn, advances unrounded: the PDF is scaled, not a screen.
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  return options;
}

Font LoadFont() {
  const std::string path = FindFontFile();
  Owned<FcPattern> pattern(FcPatternCreate());
  if (!pattern ||
      !FcPatternAddString(pattern.get(), FC_FILE, reinterpret_cast<const FcChar8*>(path.c_str())) ||
      !FcPatternAddInteger(pattern.get(), FC_INDEX, 0)) {
    throw std::bad_alloc();
  }
  Font font;
  font.face.reset(cairo_ft_font_face_create_for_pattern(pattern.get()));
  Check(cairo_font_face_status(font.face.get()), "font");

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

const Font& TheFont() {
  // Loaded on first use; a missing font throws and is looked for again next time.
  static const Font font = LoadFont();
  return font;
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

cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  try {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    return CAIRO_STATUS_NO_MEMORY;
  }
  return CAIRO_STATUS_SUCCESS;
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
  Check(cairo_status(cr), "page");
}

}  // namespace

std::string RenderPdf(const std::vector<PrintedPage>& pages, const PdfDocument& doc) {
  const Font& font = TheFont();
  const Sheet sheet = SheetOf(doc.paper);
  const double scale = std::min(
      {1.0, (sheet.width - 2 * kMargin) / kGridWidth, (sheet.height - 2 * kMargin) / kGridHeight});

  std::string out;
  Owned<cairo_surface_t> surface(
      cairo_pdf_surface_create_for_stream(AppendToString, &out, sheet.width, sheet.height));
  Check(cairo_surface_status(surface.get()), "surface");
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE,
                                 TitleUtf8(doc.title).c_str());
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Drillsmith");
  // cairo stamps the file with the time it was made unless given a date;
  // an empty one leaves the date out, so the same pages give the same file.
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE, "");

  Owned<cairo_t> cr(cairo_create(surface.get()));
  cairo_translate(cr.get(), (sheet.width - kGridWidth * scale) / 2,
                  (sheet.height - kGridHeight * scale) / 2);
  cairo_scale(cr.get(), scale, scale);
  cairo_set_font_face(cr.get(), font.face.get());
  cairo_set_font_size(cr.get(), kFontSize);
  cairo_set_font_options(cr.get(), FontOptions().get());
  cairo_set_source_rgb(cr.get(), 0, 0, 0);
  Check(cairo_status(cr.get()), "drawing");

  if (pages.empty()) {
    ShowPage(cr.get(), font, PrintedPage{});
  }
  for (const PrintedPage& page : pages) ShowPage(cr.get(), font, page);

  cr.reset();
  cairo_surface_finish(surface.get());
  Check(cairo_surface_status(surface.get()), "file");
  return out;
}

}  // namespace drillsmith
