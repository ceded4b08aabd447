// SPDX-License-Identifier: MIT
// The program's version: one home, the project's version, which the build
// hands in as DRILLSMITH_VERSION ("2.3.1").
#ifndef DRILLSMITH_RUNTIME_VERSION_H_
#define DRILLSMITH_RUNTIME_VERSION_H_

#include <string>
#include <string_view>

namespace drillsmith {

// The whole version, as --version and the journal's records give it.
inline constexpr std::string_view kVersion = DRILLSMITH_VERSION;

// Where users report bugs: --help and the manual page say it.
inline constexpr std::string_view kBugReportAddress = "drillsmith@example.org";

// The version as the screens show it: its major and minor numbers ("2.3").
inline std::string ScreenVersion() {
  const size_t major_end = kVersion.find('.');
  const size_t minor_end =
      major_end == std::string_view::npos ? major_end : kVersion.find('.', major_end + 1);
  return std::string(kVersion.substr(0, minor_end));
}

}  // namespace drillsmith

#endif  // DRILLSMITH_RUNTIME_VERSION_H_
