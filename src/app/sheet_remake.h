// Makes a printed sheet again from what it was made from, and keeps the
// printer jobs it gives.
//
// A sheet's draws depend on its kind, operation, parameters, count and the
// seed of its draws alone, so the same values give the same printer stream
// byte for byte, on the screens or from make. The sheet journal uses this
// to keep the checksums of a sheet and of its key, and a reprint to make
// both again. The remade sheet is made as make makes one copy with its
// answer key: the sheet job, then a job of that one key.
#ifndef DRILLSMITH_APP_SHEET_REMAKE_H_
#define DRILLSMITH_APP_SHEET_REMAKE_H_

#include <string>
#include <vector>

#include "runtime/services.h"
#include "runtime/settings.h"
#include "worksheet/kind_registry.h"

namespace drillsmith {

// One printer job as it was sent: the job, its bytes, and how many of them
// had been sent when its sheet was complete.
struct CapturedJob {
  PrintJob job;
  std::string bytes;
  size_t sheet_complete_at = 0;
};

// A printer that keeps every job sent to it.
class JobCapture : public PrinterDevice {
 public:
  void BeginJob(const PrintJob& job) override;
  void Write(std::string_view bytes) override;
  void SheetComplete() override;

  std::vector<CapturedJob>& Jobs() { return jobs_; }

 private:
  std::vector<CapturedJob> jobs_;
};

// Sends `job` to `printer` as it was first sent: line by line, the sheet
// complete where it was.
void Replay(const CapturedJob& job, PrinterDevice& printer);

// What a sheet is: its kind's slug, its operation's word ("add"), its
// problem count and what it was made from.
struct SheetIdentity {
  std::string kind;
  std::string operation;
  int problem_count = 0;
  SheetMaking making;
};

// The identity of the sheet a job prints.
SheetIdentity IdentityOf(const PrintJob& job);

struct RemadeSheet {
  CapturedJob sheet;
  CapturedJob key;
};

// Makes the sheet of `identity` again with the site banner read through
// `files`. Throws a RunFault as make does (the site file), and
// std::invalid_argument when `identity` names no kind or operation of
// `kinds`, or parameters the kind refuses.
RemadeSheet RemakeSheet(const SheetIdentity& identity, const KindRegistry& kinds,
                        const Settings& settings, FileReader& files);

// The parameters as the journal lists them: "digits 3 2", "places 2 digits
// 3 2", "max 20/15".
std::string ParametersText(const SheetIdentity& identity, const KindRegistry& kinds);

}  // namespace drillsmith

#endif  // DRILLSMITH_APP_SHEET_REMAKE_H_
