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

std::vector<std::string> QueueCommand(const std::vector<std::string>& command,
                                      const std::string& title, PaperSize paper) {
  if (!IsLpCommand(command)) return command;
  std::vector<std::string> run = {command.front()};
  if (!title.empty()) run.insert(run.end(), {"-t", title});
  run.insert(run.end(), {"-o", paper == PaperSize::kA4 ? "media=A4" : "media=Letter"});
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
  const PrintCommandOutcome outcome =
      HandToPrintCommand(QueueCommand(command_, QueueJobTitle(jobs), paper()), spool.fd(), waits);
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
