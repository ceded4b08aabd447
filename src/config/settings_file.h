// SPDX-License-Identifier: MIT
// The optional settings file: a site's own credit, vendor, ordering and
// printer texts, read at start from drillsmith.toml in the current
// directory (beside the site file).
//
// Every key is optional; a missing file gives the shipped defaults. Each
// text has a width that the screens rely on, and the file's (shorter) text
// is laid out to that width here, once, so the screens can print it as it
// stands. The rules, by key:
//
//   key                  width  layout of the text
//   credit_line          <= 67  as written (the title screen centres it)
//   title_vendor_name     31    centred
//   title_vendor_street   34    centred
//   title_vendor_town     35    centred
//   order_vendor_name     41    centred
//   order_vendor_street   35    centred
//   order_vendor_town     39    centred
//   price                  8    centred, at least one space each side
//   payee                 33    centred, at least one space each side
//   tax_notice            30    a space, the text, spaces: ends in two or more
//   tax_rate              14    centred, at least one space each side
//   advert                58    centred, at least one space each side
//
// and where printed worksheets go:
//
//   printer          "pdf" (the default), "text", "queue" or "device"
//   pdf_directory    a path: the directory of the PDF files
//   paper            "letter" or "a4"; not set: the system's paper
//   duplex           true or false (the default): PDF and queue output
//                    padded to an even number of pages per sheet, and lp
//                    asked for both sides of the paper
//   printer_file     a path: the file the text printer appends to
//   printer_device   a path: the device file the device printer writes to
//   print_command    a list of texts: the queue's command and its arguments
//   layout           "classic" (the default): the line printer's page;
//                    "pupil": a page for today's classroom (pdf and queue)
//   large_type       true or false (the default): pupil pages in large type
//   per_page         1 to 99: at most this many problems to a pupil page
//   mixed_numbers    true or false (the default): pupil keys give fraction
//                    answers above 1 as mixed numbers
//   answer_key_on_printer  true or false (the default): the screens' jobs
//                    print the answer key too, on a page after the worksheet
//   journal          a path: the sheet journal (default
//                    drillsmith-sheets.sqlite); false: keep none
//
// Centring puts the odd space on the right. Spaces around a text or a path
// in the file are dropped before it is used; the words of print_command are
// kept exactly as written. Texts are UTF-8 in the file and are kept in the
// screen's character set; paths stay UTF-8. A character the set lacks, a
// control character (in a text, a path or a command word), a text too long
// for its width, an empty path or command, an unknown key or word, a value
// of the wrong type and a file that is not valid TOML each end the run with
// a SettingsError naming the file, the line and the problem.
#ifndef DRILLSMITH_CONFIG_SETTINGS_FILE_H_
#define DRILLSMITH_CONFIG_SETTINGS_FILE_H_

#include <string>
#include <string_view>

#include "config/settings_error.h"
#include "runtime/services.h"
#include "runtime/settings.h"

namespace drillsmith {

inline constexpr char kSettingsFileName[] = "drillsmith.toml";

// Settings from the TOML text `document`; `file` names it in errors. A
// document no settings file needs (too large, nested too deep) is refused
// before it is parsed (CheckSettingsShape, config/settings_shape.h).
Settings ParseSettings(std::string_view document, std::string_view file);

// Settings from the file `path`, read through `files`; the defaults when
// there is no such file. A file the reader cannot read (a named pipe, a
// directory) ends the run with the reader's fault.
Settings LoadSettings(FileReader& files, const std::string& path = kSettingsFileName);

}  // namespace drillsmith

#endif  // DRILLSMITH_CONFIG_SETTINGS_FILE_H_
