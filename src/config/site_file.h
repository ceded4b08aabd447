// SPDX-License-Identifier: MIT
// The site file: the small text file in the current directory whose fields
// name the site (a school, a classroom) on the title screen, the main menu
// and every printed worksheet.
//
// The file is a list of text fields, read two at a time; only the last pair
// is kept. The rules of a field:
//  - a field ends at a comma or at the end of a line (CR, LF or CR LF);
//  - leading spaces are skipped; an unquoted field also loses its trailing
//    spaces;
//  - a field that starts with a double quote runs to the next double quote
//    (the quotes are not part of it) and may hold commas; it ends at the end
//    of its line when no closing quote follows, and anything between the
//    closing quote and the next comma or line end is dropped;
//  - a comma is always followed by a field, so "A," holds "A" and an empty
//    field; blank lines (nothing but spaces) hold no field, wherever they
//    stand, so a final line end or trailing blank lines change nothing;
//  - a Ctrl+Z byte ends the file, as in files saved by old PC editors;
//  - a field holds no control character (codes 0 to 31 and 127 of the
//    screen's character set, a tab included): the fields go to the printer
//    as text, and a form feed or an escape there would act on the printer.
// Text that is valid UTF-8 and holds characters beyond ASCII is converted to
// the screen's character set (a character the set lacks shows as '?'); a
// UTF-8 byte-order mark is skipped; any other text is taken as the PC
// character set as it stands.
#ifndef DRILLSMITH_CONFIG_SITE_FILE_H_
#define DRILLSMITH_CONFIG_SITE_FILE_H_

#include <string>
#include <string_view>
#include <vector>

#include "runtime/services.h"

namespace drillsmith {

// The kept pair; both empty when the file holds no field. CP437 text.
struct SiteFields {
  std::string first;
  std::string second;

  bool operator==(const SiteFields&) const = default;
};

// The longest field the title screen can centre: a field of 80 characters
// would start left of column 1.
inline constexpr int kMaxSiteFieldLength = 79;

// The file's bytes as CP437 text: byte-order mark skipped, UTF-8 converted.
std::string SiteTextToCp437(std::string_view bytes);

// Splits CP437 text into its fields by the rules above.
std::vector<std::string> SplitSiteFields(std::string_view text);

// Parses the bytes of a site file named `file_name` (used in fault reports)
// and keeps the last pair. A field holding a control character ends the run
// with "Bad file data" naming the line and the character («CDE.DAT, line 2:
// control character 12 (form feed)»); an odd number of fields ends it with
// "Input past end of file"; a kept field longer than kMaxSiteFieldLength
// with "Bad file data".
SiteFields ParseSiteFile(std::string_view bytes, std::string_view file_name);

// The site banner: the kept first field from its 9th character on (the
// first 8 are the site's code); empty for a shorter field.
std::string SiteBanner(const SiteFields& site);

// The site file, opened by this bare name in the current directory.
inline constexpr char kSiteFileName[] = "CDE.DAT";

// Reads `file_name` through `files` and parses it. A missing file ends the
// run with "File not found", naming the file and directory; a file that
// cannot be read ends it with the reader's fault.
SiteFields ReadSiteFile(FileReader& files, const std::string& file_name);

}  // namespace drillsmith

#endif  // DRILLSMITH_CONFIG_SITE_FILE_H_
