// SPDX-License-Identifier: MIT
#include "platform/printers/printer_stream.h"

#include <cstdint>
#include <utility>

namespace drillsmith {
namespace {

constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kFormFeed = 12;
constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kDc2 = 18;
constexpr uint8_t kEscape = 27;
constexpr uint8_t kFirstText = 32;

}  // namespace

// The paper as it comes out: each page is handed on as it is finished;
// the one under the print head is kept.
class PrinterStreamDecoder::Paper {
 public:
  explicit Paper(Take take) : take_(std::move(take)) { StartPage(); }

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

  // The stream has ended: the page under the head comes out when
  // something was sent to it.
  void End() {
    if (sent_) take_(page_);
  }

 private:
  void StartPage() {
    page_.lines.assign(kPageLines, std::string());
    line_ = 0;
    sent_ = false;
  }
  void FinishPage() {
    take_(page_);
    StartPage();
  }

  Take take_;
  PrintedPage page_;
  int line_ = 0;
  size_t column_ = 0;
  bool sent_ = false;  // a character or a printer command reached this page
};

PrinterStreamDecoder::PrinterStreamDecoder(Take take)
    : paper_(std::make_unique<Paper>(std::move(take))) {}

PrinterStreamDecoder::~PrinterStreamDecoder() = default;

void PrinterStreamDecoder::Feed(std::string_view bytes) {
  Paper& paper = *paper_;
  size_t i = 0;
  if (escape_pending_ && !bytes.empty()) {
    escape_pending_ = false;
    i = 1;  // the command's byte, whatever it is
  }
  for (; i < bytes.size(); ++i) {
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
        paper.Command();
        if (++i == bytes.size()) escape_pending_ = true;  // its byte comes in the next part
        break;
      default:
        if (code >= kFirstText) paper.Print(bytes[i]);
        break;
    }
  }
}

void PrinterStreamDecoder::End() { paper_->End(); }

std::vector<PrintedPage> DecodePrinterStream(std::string_view bytes) {
  std::vector<PrintedPage> pages;
  PrinterStreamDecoder decoder([&pages](const PrintedPage& page) { pages.push_back(page); });
  decoder.Feed(bytes);
  decoder.End();
  return pages;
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
