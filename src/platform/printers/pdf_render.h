// SPDX-License-Identifier: MIT
// Printed pages as a PDF file: what the line printer would have put on paper,
// for a teacher to print on an office printer or keep.
//
// Each printed page becomes one PDF page holding the line printer's grid of
// kPageLines lines by kPageColumns columns at 10 characters and 6 lines per
// inch (7.2 pt per column, 12 pt per line), centred on the paper and scaled
// down evenly only as far as the printable area (the paper less 0.25 in on
// every side) needs: letter paper is too short for 66 lines, A4 too narrow
// for 80 columns. The text is set in black (as from a printer's ribbon) in
// DejaVu Sans Mono, embedded in the file, every character placed on its own
// column of the grid so columns align as they did on the line printer;
// CP437 characters show as the same letters. The font is narrowed by its
// advance's excess over a column (7.2246 pt at 12 pt against 7.2), so that
// one glyph advances exactly one column and a line's characters are set
// as plain strings, with no adjustment between them.
//
// The output depends only on the pages and the document: no date or other
// changing value goes into the file, so the same input gives the same bytes.
//
// PdfWriter makes a file page by page and hands its bytes on as they are
// made, so that a class set of any length needs no more memory than a few
// pages; RenderPdf makes a whole file in memory from a list of pages.
#ifndef DRILLSMITH_PLATFORM_PRINTERS_PDF_RENDER_H_
#define DRILLSMITH_PLATFORM_PRINTERS_PDF_RENDER_H_

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printers/printer_stream.h"

namespace drillsmith {

enum class Paper { kLetter, kA4 };

// The family of the font the pages are set in.
inline constexpr const char* kFontFamily = "DejaVu Sans Mono";
// Where Debian installs its regular face (fonts-dejavu-core on Debian 12,
// fonts-dejavu-mono on 13): tried first, because opening the file costs
// nothing, where asking fontconfig reads its configuration and caches.
inline constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

struct PdfDocument {
  std::string title;  // the document's title, UTF-8 (bytes that are not UTF-8 read as CP437)
  Paper paper = Paper::kLetter;
  // The font file tried first (see FindFontFile); the font is read with
  // FreeType and loaded once per run.
  std::string font_file = kFontFile;
};

// The DejaVu Sans Mono file to set pages in: `first_try` when it is a
// readable file, else the one fontconfig finds for kFontFamily. Throws
// std::runtime_error, naming the font and the Debian packages that hold it,
// when neither has it. The PDF is the same whichever way the file was found.
std::string FindFontFile(const std::string& first_try);

// The file of the regular upright face of `family` among the fonts
// fontconfig knows, or "" when none of that family is installed (a font of
// another family that fontconfig would put in its place is not taken). The
// configuration (FONTCONFIG_FILE, else the system's) is read on each call.
std::string FontconfigFontFile(const std::string& family);

// A PDF file being made, one page at a time. Its bytes go to `sink` in
// blocks as they are made; the last ones when Finish returns.
class PdfWriter {
 public:
  // Takes the bytes; may throw (a write that failed), and what it throws
  // comes out of the PdfWriter call that made those bytes.
  using Sink = std::function<void(std::string_view bytes)>;

  // Throws std::runtime_error when the font is not found (FindFontFile), the
  // file found is no font, or cairo fails, with the reason.
  PdfWriter(const PdfDocument& doc, Sink sink);
  // A writer destroyed before Finish hands nothing more to the sink.
  ~PdfWriter();
  PdfWriter(const PdfWriter&) = delete;
  PdfWriter& operator=(const PdfWriter&) = delete;

  // One PDF page for the printed page (a page with nothing on it is a
  // blank PDF page).
  void AddPage(const PrintedPage& page);
  int pages() const { return pages_; }
  // Ends the file, with one blank page when none was added (a PDF needs at
  // least one), and hands the rest of it to the sink. Nothing may be added
  // after it.
  void Finish();
  // Gives the document the title `title` (UTF-8) instead of its own; any
  // time before Finish.
  void SetTitle(const std::string& title);

 private:
  struct Surface;
  std::unique_ptr<Surface> surface_;
  int pages_ = 0;
};

// The PDF file's bytes: one PDF page per printed page, each in the order
// given; a page with nothing on it is a blank PDF page. Lines past
// kPageLines and characters past column kPageColumns stand outside the grid
// and may fall off the paper (decoded pages have no more lines, and the
// program prints no more columns). A PDF needs at least
// one page, so no pages at all give one blank page (a destination that has
// nothing to print should make no file rather than call this).
// Throws std::runtime_error when the font is not installed or cairo fails,
// with the reason (cairo's status text). The same as a PdfWriter given the
// pages into a string.
std::string RenderPdf(const std::vector<PrintedPage>& pages, const PdfDocument& doc);

}  // namespace drillsmith

#endif  // DRILLSMITH_PLATFORM_PRINTERS_PDF_RENDER_H_
