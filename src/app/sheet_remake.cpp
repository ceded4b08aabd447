/*
 * Remaking goes through make itself: an identity becomes a list of make arguments, those are
 * parsed, and the run prints into a JobCapture that keeps the sheet's job and then the key's. An
 * identity can be taken from a PrintJob, and a captured job can be replayed to another printer
 * with its calls in the order BeginJob, sheet bytes, SheetComplete, remaining bytes, EndJob. The
 * arguments and the journal's parameter text both look up the kind's form first, so they pick the
 * same fields of the making values.
 */
#include "app/sheet_remake.h"

#include <optional>
#include <stdexcept>
#include <variant>

#include "app/make_command.h"
#include "runtime/operation.h"

namespace drillsmith {

// The mark starts at 0, so a job whose sheet is never reported complete replays with all its bytes
// after the mark.
void JobCapture::BeginJob(const PrintJob& job) { jobs_.push_back({job, "", 0}); }

void JobCapture::Write(std::string_view bytes) {
  // Bytes sent before any BeginJob get a blank job, since back() on an empty vector is undefined.
  if (jobs_.empty()) jobs_.push_back({});
  jobs_.back().bytes.append(bytes);
}

void JobCapture::SheetComplete() {
  // The mark is the count of bytes so far; a repeated call moves it forward.
  if (!jobs_.empty()) jobs_.back().sheet_complete_at = jobs_.back().bytes.size();
}

void Replay(const CapturedJob& job, PrinterDevice& printer) {
  printer.BeginJob(job.job);
  const std::string_view bytes = job.bytes;
  // Line by line, as the printer first took them, so that a destination
  // that cuts a faulty stream back to whole lines finds them.
  auto send = [&printer](std::string_view part) {
    // For example "ab\ncd" goes out as "ab\n" and then "cd"; an empty part makes no Write at all.
    while (!part.empty()) {
      const size_t end = part.find('\n');
      const size_t length = end == std::string_view::npos ? part.size() : end + 1;
      printer.Write(part.substr(0, length));
      part.remove_prefix(length);
    }
  };
  // A mark beyond the bytes is brought back to their end, as substr throws when its start lies
  // past it.
  const size_t complete_at = std::min(job.sheet_complete_at, bytes.size());
  send(bytes.substr(0, complete_at));
  printer.SheetComplete();
  send(bytes.substr(complete_at));
  printer.EndJob();
}

SheetIdentity IdentityOf(const PrintJob& job) {
  SheetIdentity identity;
  identity.kind = job.kind;
  // The job holds the operation's name and the identity its word; when no name matches, the word
  // stays empty.
  for (const Operation operation : kOperations) {
    if (OperationName(operation) == job.operation) {
      identity.operation = std::string(OperationWord(operation));
    }
  }
  identity.problem_count = job.problem_count;
  identity.making = job.making;
  return identity;
}

namespace {

// The parameter form of the sheet's kind and operation, if `kinds` makes it.
std::optional<ParameterForm> FormOf(const SheetIdentity& identity, const KindRegistry& kinds) {
  const KindEntry* entry = kinds.Find(identity.kind);
  const std::optional<Operation> operation = OperationOfWord(identity.operation);
  if (entry == nullptr || !operation) return std::nullopt;
  return entry->make()->Form(*operation);
}

// The make arguments that ask for the sheet of `identity` (the seed aside).
std::vector<std::string> MakeArguments(const SheetIdentity& identity, const KindRegistry& kinds) {
  const std::optional<ParameterForm> form = FormOf(identity, kinds);
  if (!form) {
    throw std::invalid_argument("no sheets of kind \"" + identity.kind + "\" and operation \"" +
                                identity.operation + "\" are made");
  }
  const SheetMaking& m = identity.making;
  std::vector<std::string> args = {identity.kind, identity.operation};
  if (const auto* digits = std::get_if<DigitsForm>(&*form)) {
    // Places are asked for only by some digit forms, so the option is left out for the others.
    if (digits->asks_places) args.insert(args.end(), {"--places", std::to_string(m.places)});
    args.insert(args.end(),
                {"--digits", std::to_string(m.first_digits), std::to_string(m.second_digits)});
  } else {
    args.insert(args.end(), {"--max-denominator", std::to_string(m.max_denominator),
                             "--max-numerator", std::to_string(m.max_numerator)});
  }
  // With --key the run sends the second job that RemakeSheet insists on.
  args.insert(args.end(), {"--count", std::to_string(identity.problem_count), "--key"});
  return args;
}

}  // namespace

RemadeSheet RemakeSheet(const SheetIdentity& identity, const KindRegistry& kinds,
                        const Settings& settings, FileReader& files) {
  // Parsing the arguments puts the values through make's own checks; the seed has no argument here
  // and is handed to RunMake directly.
  const MakeParse parse = ParseMakeArguments(MakeArguments(identity, kinds), kinds);
  if (!parse.request) throw std::invalid_argument(parse.error);
  JobCapture capture;
  RunMake(*parse.request, kinds, settings, files, capture, identity.making.seed);
  if (capture.Jobs().size() != 2) throw std::logic_error("a remade sheet gave no key job");
  return {std::move(capture.Jobs()[0]), std::move(capture.Jobs()[1])};
}

std::string ParametersText(const SheetIdentity& identity, const KindRegistry& kinds) {
  const std::optional<ParameterForm> form = FormOf(identity, kinds);
  // An unknown kind or operation gives an empty text here, where MakeArguments throws.
  if (!form) return "";
  const SheetMaking& m = identity.making;
  if (const auto* digits = std::get_if<DigitsForm>(&*form)) {
    return (digits->asks_places ? "places " + std::to_string(m.places) + " " : std::string()) +
           "digits " + std::to_string(m.first_digits) + " " + std::to_string(m.second_digits);
  }
  return "max " + std::to_string(m.max_denominator) + "/" + std::to_string(m.max_numerator);
}

}  // namespace drillsmith
