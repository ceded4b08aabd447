// SPDX-License-Identifier: MIT
#include "platform/printers/queue_printer.h"

#include <errno.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/posix.h"
#include "platform/printers/print_command.h"
#include "runtime/class_name.h"
#include "runtime/fault.h"
#include "runtime/outside_text.h"

namespace drillsmith {
namespace {

constexpr size_t kNumbersInTitle = 3;

constexpr const char* kSpoolName = "PDF for the print queue";

// «# 405, # 417», or «# 405, # 417, # 9 and 27 more».
std::string NumbersText(const std::vector<int>& numbers) {
  std::string text;
  for (size_t i = 0; i < numbers.size() && i < kNumbersInTitle; ++i) {
    text += (i == 0 ? "# " : ", # ") + std::to_string(numbers[i]);
  }
  if (numbers.size() > kNumbersInTitle) {
    text += " and " + std::to_string(numbers.size() - kNumbersInTitle) + " more";
  }
  return text;
}

}  // namespace

// The temporary file a document's PDF is made in before the command gets
// it; it has no name, and goes when it is closed.
class QueuePrinter::Spool : public DocumentPrinter::Output {
 public:
  Spool() : file_(posix::OpenAnonymousFile()) {
    if (!file_.valid()) {
      throw posix::SystemFault(errno, posix::Step::kOpen, std::string(kSpoolName) + ": ");
    }
  }
  void Write(std::string_view bytes) override {
    const posix::WriteResult result = posix::WriteAll(file_.get(), bytes);
    if (result.Complete(bytes.size())) return;
    throw posix::SystemFault(result.error != 0 ? result.error : EIO, posix::Step::kWrite,
                             std::string(kSpoolName) + ": ");
  }
  std::string Name() const override { return kSpoolName; }
  int fd() const { return file_.get(); }

 private:
  posix::OwnedFd file_;
};

bool IsLpCommand(const std::vector<std::string>& command) {
  if (command.empty()) return false;
  const std::string& program = command.front();
  const size_t slash = program.rfind('/');
  return program.substr(slash == std::string::npos ? 0 : slash + 1) == "lp";
}

std::string QueueJobTitle(const std::vector<DocumentJob>& jobs) {
  if (jobs.empty()) return "";
  const PrintJob& first = jobs.front().job;
  std::string what;
  if (first.answer_keys) {
    const std::vector<int>& numbers = first.key_sheet_numbers;
    what = numbers.size() == 1 ? "answer key of sheet " + NumbersText(numbers)
                               : "answer keys of sheets " + NumbersText(numbers);
  } else {
    std::vector<int> numbers;
    for (const DocumentJob& job : jobs) numbers.push_back(job.job.sheet_number);
    what = (numbers.size() == 1 ? "sheet " : "sheets ") + NumbersText(numbers);
  }
  return (first.description.empty() ? what : what + " " + first.description) +
         ClassSuffix(first.class_name);
}

namespace {

// Whether one of the options an -o of lp holds ("name=value name=value",
// separated by spaces, a value perhaps in quotes or braces) is named
// sides or Duplex.
bool OptionsNameSides(std::string_view options) {
  size_t at = 0;
  const auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
  while (at < options.size()) {
    while (at < options.size() && is_space(options[at])) ++at;
    const size_t start = at;
    while (at < options.size() && options[at] != '=' && !is_space(options[at])) ++at;
    std::string name(options.substr(start, at - start));
    for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (name == "sides" || name == "duplex") return true;
    if (at < options.size() && options[at] == '=') {
      ++at;
      // The value: quoted, in braces, or up to the next space.
      char closing = 0;
      if (at < options.size() && (options[at] == '\'' || options[at] == '"')) closing = options[at];
      if (at < options.size() && options[at] == '{') closing = '}';
      if (closing != 0) {
        const size_t end = options.find(closing, at + 1);
        at = end == std::string_view::npos ? options.size() : end + 1;
      }
      while (at < options.size() && !is_space(options[at])) ++at;
    }
  }
  return false;
}

}  // namespace

bool LpChoosesSides(const std::vector<std::string>& command) {
  // lp's options that take a value (the rest of the word, or the next
  // word); -E, -c, -m and -s take none and may share a word with others.
  static constexpr std::string_view kWithValue = "UdhinoqtHP";
  for (size_t i = 1; i < command.size(); ++i) {
    const std::string& word = command[i];
    if (word == "--") break;  // the rest are files
    if (word.size() < 2 || word[0] != '-') continue;
    for (size_t letter = 1; letter < word.size(); ++letter) {
      if (kWithValue.find(word[letter]) == std::string_view::npos) continue;
      const bool rest = letter + 1 < word.size();
      const bool next = !rest && i + 1 < command.size();
      if (word[letter] == 'o' && (rest || next)) {
        if (OptionsNameSides(rest ? std::string_view(word).substr(letter + 1)
                                  : std::string_view(command[i + 1]))) {
          return true;
        }
      }
      if (next) ++i;  // the value is the next word
      break;
    }
  }
  return false;
}

std::vector<std::string> QueueCommand(const std::vector<std::string>& command,
                                      const std::string& title, PaperSize paper, bool duplex) {
  if (!IsLpCommand(command)) return command;
  std::vector<std::string> run = {command.front()};
  if (!title.empty()) run.insert(run.end(), {"-t", title});
  run.insert(run.end(), {"-o", paper == PaperSize::kA4 ? "media=A4" : "media=Letter"});
  // Long-edge binding: the back of a portrait page reads the right way up
  // when the sheet is turned like a book's page.
  if (duplex && !LpChoosesSides(command)) {
    run.insert(run.end(), {"-o", "sides=two-sided-long-edge"});
  }
  run.insert(run.end(), command.begin() + 1, command.end());
  return run;
}

LpRequest ReadLpRequest(std::string_view kept_output, bool output_cut) {
  constexpr std::string_view kSays = "request id is ";
  const size_t at = kept_output.find(kSays);
  if (at == std::string_view::npos) return {};
  std::string id;
  for (size_t i = at + kSays.size(); i < kept_output.size(); ++i) {
    const char c = kept_output[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      return ShownText(id, id.size()) == id ? LpRequest{id, false} : LpRequest{};
    }
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return {};
    id += c;
  }
  // The id runs to the end of what was kept: its end may be in what was not.
  if (output_cut) return {"", true};
  // An id is shown on the terminal after the run: one holding a C1 control
  // or a byte that is not UTF-8 is no id a queue gives.
  if (ShownText(id, id.size()) != id) return {};
  return {id, false};
}

QueuePrinter::QueuePrinter(std::vector<std::string> command, PaperSize paper,
                           PrintedSheets& printed, PdfMaker make_pdf, WaitOptions waits)
    : DocumentPrinter(paper, printed, std::move(make_pdf)),
      command_(std::move(command)),
      waits_(std::move(waits)) {}

QueuePrinter::~QueuePrinter() {
  // The keyboard may be gone by now: no break key while this waits.
  end_waits_ = waits_;
  end_waits_.while_waiting = nullptr;
  // Destroyed while the break key, a stop signal or a fault unwinds the
  // run: the pages printed so far are still offered, but a command that
  // does not take them is stopped at once instead of holding up the end.
  if (std::uncaught_exceptions() > 0) {
    end_waits_.timeout = std::min(end_waits_.timeout, kCutShortWait);
  }
  // The run was broken before the command had taken the whole of a
  // document: it is offered once more, before what the run printed after
  // it.
  if (interrupted_) {
    Interrupted document = std::move(*interrupted_);
    interrupted_.reset();
    AtEnd(document.jobs,
          [&] { Send(static_cast<Spool&>(*document.output), document.jobs, end_waits_); });
  }
  FinishAtEnd();
}

std::unique_ptr<DocumentPrinter::Output> QueuePrinter::Open(const PrintJob&) {
  return std::make_unique<Spool>();
}

void QueuePrinter::HandOn(std::unique_ptr<Output> output, const std::vector<DocumentJob>& jobs,
                          bool at_end) {
  Spool& spool = static_cast<Spool&>(*output);
  if (at_end) {
    // What stopped the command can end no run now: the sheets' lines say
    // what is not known.
    Send(spool, jobs, end_waits_);
    return;
  }
  std::exception_ptr stopped;
  try {
    stopped = Send(spool, jobs, waits_);
  } catch (const BreakRequested&) {
    interrupted_ = Interrupted{std::move(output), jobs};
    throw;
  }
  // The command took the document and was stopped: its sheets have their
  // lines, and the break or the timeout goes on as it came.
  if (stopped) std::rethrow_exception(stopped);
}

std::exception_ptr QueuePrinter::Send(Spool& spool, const std::vector<DocumentJob>& jobs,
                                      const WaitOptions& waits) {
  const PrintCommandOutcome outcome = HandToPrintCommand(
      QueueCommand(command_, QueueJobTitle(jobs), paper(), duplex_), spool.fd(), waits);
  const bool lp = IsLpCommand(command_);
  const LpRequest said = lp ? ReadLpRequest(outcome.output, outcome.output_cut) : LpRequest{};
  const std::string& request = said.id;
  std::string unknown;
  if (said.cut) {
    unknown = "request unknown (its id runs past the " + std::to_string(kKeptOutputBytes) +
              " bytes of lp's output kept)";
  } else if (request.empty() && outcome.stopped) {
    unknown = lp ? "request unknown (the command was stopped before it said)"
                 : "outcome unknown (the command was stopped before it finished)";
  }
  const bool named_by_program = !request.empty() || (lp && !unknown.empty());
  const std::string where = named_by_program ? "print queue " + CommandText({command_.front()})
                                             : "print queue (" + CommandText(command_) + ")";
  for (const DocumentJob& job : jobs) {
    printed().push_back({job.job, where, job.unfinished, "", request, unknown});
  }
  return outcome.stopped;
}

}  // namespace drillsmith
