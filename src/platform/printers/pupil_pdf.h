// SPDX-License-Identifier: MIT
// The pupil layout set as PDF with Pango on cairo.
//
// The pages follow the pupil page plan (pupil/page_plan.h): on every page
// the school's banner, the sheet's title, "Sheet 417 · page 2 of 3", a line
// for the pupil's name and the date, the problems in their cells with the
// signs and brackets drawn, and a footer with the command that makes the
// sheet again. Keys go on pages of their own, several to a page.
//
// The type is Andika, a face made for beginning readers, whose 1, 4, 7
// and 9 are plain, distinct shapes (a 1 with its flag, a 9 with a straight
// tail) and whose digits all have one width, so that columns line up; it
// is found through fontconfig; without it (the Debian package fonts-sil-andika) no
// page is set. Nothing that changes from run to run goes into the file, so
// the same sheets give the same bytes.
#ifndef DRILLSMITH_PLATFORM_PRINTERS_PUPIL_PDF_H_
#define DRILLSMITH_PLATFORM_PRINTERS_PUPIL_PDF_H_

#include <memory>
#include <string>

#include "platform/printers/sheets_pdf.h"
#include "runtime/pupil_sheet.h"
#include "runtime/services.h"

namespace drillsmith {

// The family of the pupil pages' type, and the package that installs it.
inline constexpr const char* kPupilFontFamily = "Andika";
inline constexpr const char* kPupilFontPackage = "fonts-sil-andika";

// A typesetter of pupil pages on `paper`. It looks for its font when it first sets a
// page, and throws std::runtime_error naming the font and its package when
// fontconfig has none of its family.
std::unique_ptr<PupilTypesetter> MakePupilTypesetter(PaperSize paper);

// Throws that same error unless the font is installed: called before a
// run prints anything in the pupil layout.
void RequirePupilFont();

// The PDF of a document of pupil jobs (sheets, or a job of keys), the
// first of them `first`, its bytes going to `sink` as its pages are set;
// with `duplex`, each job padded to an even number of pages. A classic job
// put into it throws std::runtime_error.
std::unique_ptr<DocumentPdf> MakePupilDocumentPdf(const PrintJob& first, bool duplex,
                                                  PdfWriter::Sink sink);

}  // namespace drillsmith

#endif  // DRILLSMITH_PLATFORM_PRINTERS_PUPIL_PDF_H_
