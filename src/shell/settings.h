// Site settings: the texts a site may change and where printed pages go.
//
// Every text has a fixed width that the screens rely on; the values held
// here are already at that width (a site's shorter text is centred or padded
// when the settings file is read). The defaults are neutral texts that name
// no real person or company.
#ifndef DRILLSMITH_SHELL_SETTINGS_H_
#define DRILLSMITH_SHELL_SETTINGS_H_

#include <array>
#include <string>

namespace drillsmith {

struct Settings {
  // Title screen: the credit line (at most 67 characters, shown centred) and
  // the vendor box lines (31, 34 and 35 characters).
  std::string credit_line = "Classroom drills made by the Drillsmith workshop";
  std::array<std::string, 3> vendor_lines = {
      " Drillsmith Classroom Software ",
      "   1200 Example Avenue, Suite 4   ",
      "  Springfield, XX 00000  555-0100  ",
  };

  // Ordering screen: vendor lines (41, 35 and 39 characters), price (8),
  // payee (33), tax notice (30), tax rate (14) and advertisement (58).
  std::array<std::string, 3> order_vendor_lines = {
      "      Drillsmith Classroom Software      ",
      "   1200 Example Avenue, Suite 4    ",
      " Springfield, XX 00000  (555) 555-0100 ",
  };
  std::string price_text = " $24.95 ";
  std::string payee_text = "  Drillsmith Classroom Software  ";
  std::string tax_notice_text = " State residents please add   ";
  std::string tax_rate_text = " 6% sales tax ";
  std::string advert_text = " Ask about our spelling drills for the primary grades too ";

  // Whether a worksheet job prints its answer key too, on a page of its own
  // after the worksheet (the screen still shows it).
  bool answer_key_on_printer = false;

  // The file that receives the printer's byte stream, appended to.
  std::string printer_file = "DRILLSMITH.PRN";
};

}  // namespace drillsmith

#endif  // DRILLSMITH_SHELL_SETTINGS_H_
