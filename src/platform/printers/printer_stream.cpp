#include "platform/printers/printer_stream.h"

#include <cstdint>

namespace drillsmith {
namespace {

constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kFormFeed = 12;
constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kDc2 = 18;
constexpr uint8_t kEscape = 27;
constexpr uint8_t kFirstText = 32;

// The paper as it comes out: the pages finished so far and the one under
// the print head.
class Paper {
 public:
  Paper() { StartPage(); }

  void CarriageReturn() { column_ = 0; }

  void LineFeed() {
    if (++line_ == kPageLines) {
      FinishPage();  // the paper runs over onto the next page
    }
  }

  void FormFeed() {
    column_ = 0;
    if (line_ == 0 && !sent_) return;  // already at the top of an unused page
    FinishPage();
  }

  void Print(char code) {
    std::string& text = page_.lines[line_];
    if (text.size() <= column_) text.resize(column_, ' ');
    if (text.size() == column_) {
      text += code;
    } else {
      text[column_] = code;
    }
    ++column_;
    sent_ = true;
  }

  void Command() { sent_ = true; }

  // The pages, with the page under the head when something was sent to it.
  std::vector<PrintedPage> Take() && {
    if (sent_) pages_.push_back(std::move(page_));
    return std::move(pages_);
  }

 private:
  void StartPage() {
    page_.lines.assign(kPageLines, std::string());
    line_ = 0;
    sent_ = false;
  }
  void FinishPage() {
    pages_.push_back(std::move(page_));
    StartPage();
  }

  std::vector<PrintedPage> pages_;
  PrintedPage page_;
  int line_ = 0;
  size_t column_ = 0;
  bool sent_ = false;  // a character or a printer command reached this page
};

}  // namespace

std::vector<PrintedPage> DecodePrinterStream(std::string_view bytes) {
  Paper paper;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto code = static_cast<uint8_t>(bytes[i]);
    switch (code) {
      case kCarriageReturn:
        paper.CarriageReturn();
        break;
      case kLineFeed:
        paper.LineFeed();
        break;
      case kFormFeed:
        paper.FormFeed();
        break;
      case kDc2:
        paper.Command();
        break;
      case kEscape:
        ++i;  // the command's byte, whatever it is
        paper.Command();
        break;
      default:
        if (code >= kFirstText) paper.Print(bytes[i]);
        break;
    }
  }
  return std::move(paper).Take();
}

bool HasInk(const PrintedPage& page) {
  for (const std::string& line : page.lines) {
    for (char c : line) {
      if (c != ' ' && static_cast<uint8_t>(c) != 0xFF) return true;
    }
  }
  return false;
}

}  // namespace drillsmith
