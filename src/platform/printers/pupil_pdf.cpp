// SPDX-License-Identifier: MIT
#include "platform/printers/pupil_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/printers/pdf_render.h"
#include "pupil/notation.h"
#include "pupil/page_plan.h"
#include "runtime/class_name.h"
#include "runtime/cp437.h"

namespace drillsmith {
namespace {

// The heading's type, in points.
constexpr double kBannerSize = 9.5;
constexpr double kTitleSize = 13.0;
constexpr double kSheetLineSize = 11.5;
constexpr double kNameLineSize = 11.0;
constexpr double kFooterSize = 7.5;
// A problem's number, against the problems' type.
constexpr double kLabelScale = 0.62;
constexpr double kRuleWidth = 0.9;

void Check(cairo_status_t status, const char* what) {
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("cannot make the pupil PDF (") + what +
                             "): " + cairo_status_to_string(status));
  }
}

std::string FontMissing() {
  return std::string("the pupil layout's font ") + kPupilFontFamily +
         " is not installed (install the Debian package " + kPupilFontPackage + ")";
}

std::string Trimmed(const std::string& text) {
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return "";
  return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

// The site banner and titles are screen text (CP437); the pages are UTF-8.
std::string Utf8OfScreenText(const std::string& text) { return Cp437ToUtf8(text); }

enum class Align { kLeft, kRight, kCentre };

// A cairo context on a PDF being made, with Pango set up on it.
class PageSetter {
 public:
  PageSetter(double width, double height, const std::string& title, PdfWriter::Sink sink)
      : sink_(std::move(sink)) {
    surface_ = cairo_pdf_surface_create_for_stream(Write, this, width, height);
    Check(cairo_surface_status(surface_), "surface");
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Drillsmith");
    // No date: the same sheets give the same bytes.
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATE_DATE, "");
    cr_ = cairo_create(surface_);
    Check(cairo_status(cr_), "context");
    font_map_ = pango_cairo_font_map_new();
    context_ = pango_font_map_create_context(font_map_);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context_, FALSE);
    pango_cairo_update_context(cr_, context_);
    layout_ = pango_layout_new(context_);
    cairo_set_line_width(cr_, kRuleWidth);
    cairo_set_source_rgb(cr_, 0, 0, 0);
  }
  ~PageSetter() {
    g_object_unref(layout_);
    g_object_unref(context_);
    g_object_unref(font_map_);
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  PageSetter(const PageSetter&) = delete;
  PageSetter& operator=(const PageSetter&) = delete;

  // Where the ink of `text` at `size` stands, from the top of its line:
  // its top and its bottom.
  std::pair<double, double> Ink(std::string_view text, double size) {
    Measure(text, size);
    PangoRectangle ink;
    pango_layout_get_extents(layout_, &ink, nullptr);
    return {static_cast<double>(ink.y) / PANGO_SCALE,
            static_cast<double>(ink.y + ink.height) / PANGO_SCALE};
  }

  // The distance from the top of a line of `size` to its baseline.
  double Baseline(double size) {
    Measure("0", size);
    return static_cast<double>(pango_layout_get_baseline(layout_)) / PANGO_SCALE;
  }

  // Sets `text` at `size` points with its top at `y`: starting at, ending
  // at or centred on `x`. Returns its width.
  double Text(std::string_view text, double size, double x, double y, Align align = Align::kLeft,
              bool bold = false) {
    const double width = Measure(text, size, bold);
    if (align == Align::kRight) x -= width;
    if (align == Align::kCentre) x -= width / 2;
    cairo_move_to(cr_, x, y);
    pango_cairo_show_layout(cr_, layout_);
    return width;
  }

  // The width of `text` at `size`, leaving it in the layout.
  double Measure(std::string_view text, double size, bool bold = false) {
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, kPupilFontFamily);
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout_, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout_, text.data(), static_cast<int>(text.size()));
    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    return static_cast<double>(logical.width) / PANGO_SCALE;
  }

  void Line(double x0, double y0, double x1, double y1, double width = kRuleWidth) {
    cairo_set_line_width(cr_, width);
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    cairo_stroke(cr_);
  }

  // The long-division bracket: a curve down the left of the dividend from
  // (x, top) to (x, bottom), and the bar over it from x to `right`.
  void Bracket(double x, double top, double bottom, double right) {
    cairo_set_line_width(cr_, kRuleWidth * 1.2);
    cairo_move_to(cr_, right, top);
    cairo_line_to(cr_, x, top);
    const double bulge = (bottom - top) * 0.28;
    cairo_curve_to(cr_, x + bulge, top + (bottom - top) * 0.3, x + bulge,
                   top + (bottom - top) * 0.7, x - bulge * 0.15, bottom);
    cairo_stroke(cr_);
  }

  void SetTitle(const std::string& title) {
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
  }

  void EndPage() {
    cairo_show_page(cr_);
    RethrowFailure();
    Check(cairo_status(cr_), "page");
  }

  void Finish() {
    cairo_surface_finish(surface_);
    RethrowFailure();
    Check(cairo_surface_status(surface_), "file");
  }

 private:
  // What the sink throws is kept and thrown again once cairo has returned:
  // it must not pass through cairo's C frames.
  static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<PageSetter*>(closure);
    if (self->failure_) return CAIRO_STATUS_WRITE_ERROR;
    try {
      self->sink_(std::string_view(reinterpret_cast<const char*>(data), length));
    } catch (...) {
      self->failure_ = std::current_exception();
      return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
  }

  void RethrowFailure() {
    if (failure_) std::rethrow_exception(failure_);
  }

  PdfWriter::Sink sink_;
  std::exception_ptr failure_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  PangoFontMap* font_map_ = nullptr;
  PangoContext* context_ = nullptr;
  PangoLayout* layout_ = nullptr;
};

// As the classic PDF's title, and the queue's, name a sheet and its class.
std::string DocumentTitle(const PupilSheet& sheet, bool keys) {
  return Utf8OfScreenText(keys ? sheet.key_title : sheet.title) + ", SHEET # " +
         std::to_string(sheet.sheet_number) + ClassSuffix(sheet.class_name);
}

// The top of a page: the banner centred, the title and the sheet line,
// then the name and date line on a pupil's page, a rule on a key's.
void SetHeader(PageSetter& page, const PageBox& header, const std::string& banner,
               const std::string& title, const std::string& sheet_line, bool name_line) {
  const double centre = header.x + header.width / 2;
  const std::string shown_banner = Trimmed(Utf8OfScreenText(banner));
  if (!shown_banner.empty()) page.Text(shown_banner, kBannerSize, centre, header.y, Align::kCentre);
  const double title_y = header.y + 14;
  page.Text(Utf8OfScreenText(title), kTitleSize, header.x, title_y, Align::kLeft, true);
  page.Text(sheet_line, kSheetLineSize, header.x + header.width, title_y + 1, Align::kRight);
  if (name_line) {
    const double y = title_y + 21;
    const double baseline = y + kNameLineSize * 1.15;
    const double name_end = header.x + header.width * 0.62;
    const double name = page.Text("Name", kNameLineSize, header.x, y);
    page.Line(header.x + name + 4, baseline, name_end, baseline, 0.6);
    const double date_x = name_end + 14;
    const double date = page.Text("Date", kNameLineSize, date_x, y);
    page.Line(date_x + date + 4, baseline, header.x + header.width, baseline, 0.6);
  }
  // A key's page, without the name line, ends its header with a rule.
  if (!name_line) {
    const double rule = header.y + header.height - 8;
    page.Line(header.x, rule, header.x + header.width, rule, 0.5);
  }
}

// The recipe, in the footer, narrowed to the page's width if need be.
void SetFooter(PageSetter& page, const PageBox& footer, const std::string& recipe) {
  if (recipe.empty()) return;
  const std::string text = "Make this sheet again: " + recipe;
  double size = kFooterSize;
  const double width = page.Measure(text, size);
  if (width > footer.width) size *= footer.width / width;
  page.Text(text, size, footer.x, footer.y + 6);
}

std::string SheetLine(int number, int page, int pages) {
  return "Sheet " + std::to_string(number) + " " + std::string(kMiddleDot) + " page " +
         std::to_string(page) + " of " + std::to_string(pages);
}

// What a cell's problem is drawn from.
struct CellFrame {
  double x = 0;  // the left of the problem, right of the cell's margin
  double y = 0;  // the top of the problem, below its number
  double size = 0;
  double line = 0;
};

// The top of a line of digits whose ink ends `gap` above `y`, or (with
// `below`) starts `gap` below it: the digits of a fraction hug its bar.
double DigitsTop(PageSetter& page, double size, double y, double gap, bool below) {
  const auto [ink_top, ink_bottom] = page.Ink("0123456789", size);
  return below ? y + gap - ink_top : y - gap - ink_bottom;
}

// The top of a line whose sign (a minus, a plus, an equals sign) has its
// ink centred on `y`, as a sign between fractions stands on their bars.
double SignTop(PageSetter& page, std::string_view sign, double size, double y) {
  const auto [ink_top, ink_bottom] = page.Ink(sign, size);
  return y - (ink_top + ink_bottom) / 2;
}

// A number whose point stands at `point` (a number without one ends
// there), with its top at `y`.
void PointAligned(PageSetter& page, const NumberParts& parts, double size, double point, double y) {
  page.Text(parts.whole, size, point, y, Align::kRight);
  if (!parts.fraction.empty()) page.Text(parts.fraction, size, point, y);
}

void SetStacked(PageSetter& page, const PagePlan& plan, const ProblemData& problem,
                Operation operation, const CellFrame& f) {
  const double right = f.x + (kSignEm + plan.needs.number_ems) * f.size;
  // The point stands left of the widest part after it, so the point of
  // every number of the column is in one place.
  NumberParts first = PartsOf(problem.first);
  NumberParts second = PartsOf(problem.second);
  if (problem.second.units < 0) {
    second.whole = "(" + second.whole;
    second.fraction.empty() ? second.whole += ")" : second.fraction += ")";
  }
  const NumberParts answer = PartsOf(problem.answer);
  double after_point = 0;
  for (const NumberParts* parts :
       std::initializer_list<const NumberParts*>{&first, &second, &answer}) {
    if (!parts->fraction.empty()) {
      after_point = std::max(after_point, page.Measure(parts->fraction, f.size));
    }
  }
  const double point = right - after_point;
  const double top = f.y + 0.6 * f.line;
  PointAligned(page, first, f.size, point, top);
  PointAligned(page, second, f.size, point, top + f.line);
  page.Text(OperationSign(operation), f.size, f.x, top + f.line);
  const double rule = top + 2 * f.line + 0.15 * f.line;
  page.Line(f.x, rule, right, rule);
}

void SetLongDivision(PageSetter& page, const PagePlan& plan, const ProblemData& problem,
                     const CellFrame& f) {
  const double bracket = f.x + plan.needs.divisor_ems * f.size + 0.25 * f.size;
  const double bar = f.y + 1.05 * f.line;
  const double dividend_top = DigitsTop(page, f.size, bar, 0.3 * f.size, true);
  page.Text(NumberText(problem.second), f.size, bracket - 0.15 * f.size, dividend_top,
            Align::kRight);
  const double dividend =
      page.Text(NumberText(problem.first), f.size, bracket + 0.45 * f.size, dividend_top);
  // The bar reaches over the dividend and the zeros a decimal quotient's
  // places add to it, and a digit more; a remainder is written past it.
  const int places = problem.second.places;
  const double right =
      std::min(bracket + 0.45 * f.size + dividend + (places + 0.6) * kDigitEm * f.size,
               bracket + (kBracketEm + plan.needs.number_ems) * f.size);
  page.Bracket(bracket, bar, dividend_top + 1.02 * f.line, right);
}

// A stacked fraction centred on `centre`, its bar at `bar`.
void StackedFraction(PageSetter& page, const std::string& numerator, const std::string& denominator,
                     double size, double centre, double bar, double bar_width) {
  const double gap = 0.2 * size;
  page.Text(numerator, size, centre, DigitsTop(page, size, bar, gap, false), Align::kCentre);
  page.Line(centre - bar_width / 2, bar, centre + bar_width / 2, bar);
  page.Text(denominator, size, centre, DigitsTop(page, size, bar, gap, true), Align::kCentre);
}

void SetFractions(PageSetter& page, const PagePlan& plan, const ProblemData& problem,
                  Operation operation, const CellFrame& f) {
  const double width = plan.needs.number_ems * f.size;
  const double bar = f.y + 1.1 * f.line;
  const std::string_view sign = OperationSign(operation);
  double x = f.x;
  for (const ExactNumber* fraction : {&problem.first, &problem.second}) {
    StackedFraction(page, GroupedDigits(static_cast<uint64_t>(fraction->units)),
                    GroupedDigits(static_cast<uint64_t>(fraction->denominator)), f.size,
                    x + width / 2, bar, width - 0.2 * f.size);
    x += width;
    if (fraction == &problem.first) {
      page.Text(sign, f.size, x + kSignEm * f.size / 2, SignTop(page, sign, f.size, bar),
                Align::kCentre);
      x += kSignEm * f.size;
    }
  }
  page.Text("=", f.size, x + kSignEm * f.size / 2, SignTop(page, "=", f.size, bar),
            Align::kCentre);
  x += kSignEm * f.size;
  // The answer blank: room for a whole part, then the bar of a fraction
  // with room above and below it.
  const double blank = 2.8 * f.size;
  const double blank_left = x + 1.4 * f.size;
  page.Line(blank_left, bar, blank_left + blank, bar);
}

void SetSheetPages(PageSetter& page, const PupilSheet& sheet, bool pad) {
  const PagePlan plan = PlanPupilPages(sheet.spec, sheet.options, sheet.paper);
  const ProblemShape shape = ShapeOf(sheet.spec);
  const int count = static_cast<int>(sheet.problems.size());
  for (int p = 0; p < plan.pages; ++p) {
    SetHeader(page, plan.header, sheet.banner, sheet.title,
              SheetLine(sheet.sheet_number, p + 1, plan.pages), true);
    for (int i = p * plan.per_page; i < std::min(count, (p + 1) * plan.per_page); ++i) {
      const PageBox cell = plan.CellOf(i);
      const double inset = kCellInsetEms * plan.type_size;
      const double label_y = cell.y + 0.2 * plan.line;
      page.Text(std::to_string(i + 1) + ".", plan.type_size * kLabelScale, cell.x + inset, label_y);
      const CellFrame frame{cell.x + inset, label_y + 0.7 * plan.line, plan.type_size, plan.line};
      const ProblemData& problem = sheet.problems[static_cast<size_t>(i)];
      switch (shape) {
        case ProblemShape::kStacked:
          SetStacked(page, plan, problem, sheet.spec.operation, frame);
          break;
        case ProblemShape::kLongDivision:
          SetLongDivision(page, plan, problem, frame);
          break;
        case ProblemShape::kFractions:
          SetFractions(page, plan, problem, sheet.spec.operation, frame);
          break;
      }
    }
    SetFooter(page, plan.footer, sheet.recipe);
    page.EndPage();
  }
  if (pad && plan.pages % 2 == 1) page.EndPage();
}

void SetKeyPages(PageSetter& page, const std::vector<std::shared_ptr<const PupilSheet>>& sheets,
                 bool pad) {
  std::vector<PagePlan> plans;
  std::vector<int> counts;
  for (const auto& sheet : sheets) {
    plans.push_back(PlanPupilPages(sheet->spec, sheet->options, sheet->paper));
    counts.push_back(static_cast<int>(sheet->problems.size()));
  }
  const PupilSheet& first = *sheets.front();
  const KeyPagesPlan keys = PlanKeyPages(plans, counts, first.options.large, first.paper);
  const int pages = static_cast<int>(keys.pages.size());
  for (int p = 0; p < pages; ++p) {
    SetHeader(page, keys.header, first.banner, first.key_title,
              "page " + std::to_string(p + 1) + " of " + std::to_string(pages), false);
    for (const KeyBlock& block : keys.pages[static_cast<size_t>(p)]) {
      const PupilSheet& sheet = *sheets[static_cast<size_t>(block.key)];
      const PagePlan& plan = plans[static_cast<size_t>(block.key)];
      page.Text(
          "Sheet " + std::to_string(sheet.sheet_number) + (block.continued ? " (continued)" : ""),
          keys.type_size * 1.1, keys.body.x, block.y + 0.3 * keys.type_size, Align::kLeft, true);
      const double rows_top = block.y + keys.heading_height;
      for (int row = 0; row < block.row_count; ++row) {
        for (int column = 0; column < plan.columns; ++column) {
          const int i = (block.first_row + row) * plan.columns + column;
          if (i >= static_cast<int>(sheet.problems.size())) break;
          const double x = keys.body.x + column * plan.cell_width;
          const double y = rows_top + row * keys.row_height;
          // The number smaller, on the answer's baseline.
          const double label_size = keys.type_size * 0.8;
          const double label =
              page.Text(std::to_string(i + 1) + ".", label_size, x,
                        y + page.Baseline(keys.type_size) - page.Baseline(label_size));
          // An answer too wide for its column (a long product in a narrow
          // grid) is set smaller, on the same baseline, rather than run into
          // the next one.
          const std::string answer =
              AnswerText(sheet.problems[static_cast<size_t>(i)], sheet.options.mixed_numbers);
          const double answer_x = x + label + 0.35 * keys.type_size;
          const double room = plan.cell_width - (answer_x - x) - 0.4 * keys.type_size;
          double size = keys.type_size;
          const double width = page.Measure(answer, size);
          if (width > room) size *= room / width;
          page.Text(answer, size, answer_x,
                    y + page.Baseline(keys.type_size) - page.Baseline(size));
        }
      }
    }
    page.EndPage();
  }
  if (pad && pages % 2 == 1) page.EndPage();
}

double PageWidth(PaperSize paper) { return paper == PaperSize::kA4 ? 595.276 : 612.0; }
double PageHeight(PaperSize paper) { return paper == PaperSize::kA4 ? 841.89 : 792.0; }

// The pages go into one PDF as they are set: a set of any size holds a
// sheet at a time (a job of keys holds its sheets' problems).
class PupilPdfWriter {
 public:
  PupilPdfWriter(const PupilSheet& first, bool keys, PdfWriter::Sink sink)
      : setter_(PageWidth(first.paper), PageHeight(first.paper), DocumentTitle(first, keys),
                std::move(sink)) {}

  void AddSheet(const PupilSheet& sheet, bool pad) { SetSheetPages(setter_, sheet, pad); }
  void SetTitle(const std::string& title) { setter_.SetTitle(title); }
  void AddKeys(const std::vector<std::shared_ptr<const PupilSheet>>& sheets, bool pad) {
    if (!sheets.empty()) SetKeyPages(setter_, sheets, pad);
  }
  void Finish() { setter_.Finish(); }

 private:
  PageSetter setter_;
};

class PangoTypesetter : public PupilTypesetter {
 public:
  explicit PangoTypesetter(PaperSize paper) : paper_(paper) {}
  PaperSize Paper() const override { return paper_; }

  std::string SheetPdf(const PupilSheet& sheet, bool blank_pad) override {
    return SheetsPdf({std::make_shared<const PupilSheet>(sheet)}, blank_pad);
  }

  std::string SheetsPdf(const std::vector<std::shared_ptr<const PupilSheet>>& sheets,
                        bool blank_pad) override {
    if (sheets.empty()) throw std::logic_error("a pupil PDF of no sheets");
    RequirePupilFont();
    std::string out;
    PupilPdfWriter writer(*sheets.front(), false, [&out](std::string_view b) { out.append(b); });
    for (const auto& sheet : sheets) writer.AddSheet(*sheet, blank_pad);
    writer.Finish();
    return out;
  }

  std::string KeysPdf(const std::vector<std::shared_ptr<const PupilSheet>>& sheets,
                      bool blank_pad) override {
    if (sheets.empty()) throw std::logic_error("a pupil PDF of no keys");
    RequirePupilFont();
    std::string out;
    PupilPdfWriter writer(*sheets.front(), true, [&out](std::string_view b) { out.append(b); });
    writer.AddKeys(sheets, blank_pad);
    writer.Finish();
    return out;
  }

 private:
  PaperSize paper_;
};

// The document of a pupil destination: each job's pages set from the
// sheets it carries. The bytes a job sends are its own PDF, made from the
// same sheets by the same typesetter, so a document of one job is those
// very bytes; they are not needed here.
class PupilDocumentPdf : public DocumentPdf {
 public:
  PupilDocumentPdf(const PrintJob& first, bool duplex, PdfWriter::Sink sink)
      : first_(first), duplex_(duplex) {
    RequirePupilFont();
    const PupilSheet& sheet = first.pupil ? *first.pupil : *first.pupil_keys.front();
    writer_ = std::make_unique<PupilPdfWriter>(sheet, first.answer_keys, std::move(sink));
  }

  void BeginJob(const PrintJob& job) override {
    if (!job.IsPupil()) {
      throw std::runtime_error("a classic sheet cannot go into a document of pupil pages");
    }
    if (job.pupil) {
      numbers_.push_back(job.sheet_number);
      writer_->AddSheet(*job.pupil, duplex_);
    }
    writer_->AddKeys(job.pupil_keys, duplex_);
  }
  void AddBytes(std::string_view) override {}
  void EndJob() override {}
  void Finish() override {
    // A set's title names its sheets, as the classic set's does.
    if (numbers_.size() > 1) writer_->SetTitle(SetPdfTitle(first_, numbers_));
    writer_->Finish();
  }

 private:
  PrintJob first_;
  std::vector<int> numbers_;  // of the sheets, in the order they came
  bool duplex_;
  std::unique_ptr<PupilPdfWriter> writer_;
};

}  // namespace

std::unique_ptr<PupilTypesetter> MakePupilTypesetter(PaperSize paper) {
  return std::make_unique<PangoTypesetter>(paper);
}

void RequirePupilFont() {
  // Looked for once: fontconfig reads its configuration on every call.
  static const bool found = !FontconfigFontFile(kPupilFontFamily).empty();
  if (!found) throw std::runtime_error(FontMissing());
}

std::unique_ptr<DocumentPdf> MakePupilDocumentPdf(const PrintJob& first, bool duplex,
                                                  PdfWriter::Sink sink) {
  return std::make_unique<PupilDocumentPdf>(first, duplex, std::move(sink));
}

}  // namespace drillsmith
