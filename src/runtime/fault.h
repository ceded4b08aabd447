// SPDX-License-Identifier: MIT
// Faults that end a run.
//
// Nothing in the program catches a run-time failure: a missing site file, a
// printer that stops taking lines or a screen position off the screen ends the
// run. Such a failure is thrown as a RunFault carrying the fault's name (the
// words the user sees first, for example "File not found") and what it
// concerns (which file, which printer destination). main() restores the
// terminal, reports both on standard error and exits non-zero.
#ifndef DRILLSMITH_RUNTIME_FAULT_H_
#define DRILLSMITH_RUNTIME_FAULT_H_

#include <stdexcept>
#include <string>

namespace drillsmith {

// How a fault shows to the user: its name, ": " and what it concerns.
inline std::string FaultText(const std::string& name, const std::string& concerns) {
  return name + ": " + concerns;
}

class RunFault : public std::runtime_error {
 public:
  RunFault(std::string name, std::string concerns)
      : std::runtime_error(FaultText(name, concerns)),
        name_(std::move(name)),
        concerns_(std::move(concerns)) {}

  const std::string& name() const { return name_; }
  const std::string& concerns() const { return concerns_; }

 private:
  std::string name_;
  std::string concerns_;
};

// The break key (Ctrl+C, or SIGINT/SIGTERM) ends the run at once, whatever
// the program is doing. It unwinds like a fault but is reported differently.
class BreakRequested : public std::exception {
 public:
  const char* what() const noexcept override { return "Break"; }
};

// Fault names used by the program.
inline constexpr char kFileNotFound[] = "File not found";
inline constexpr char kInputPastEnd[] = "Input past end of file";
inline constexpr char kDeviceTimeout[] = "Device timeout";
inline constexpr char kDeviceFault[] = "Device fault";
inline constexpr char kOutOfPaper[] = "Out of paper";
inline constexpr char kIllegalFunctionCall[] = "Illegal function call";
inline constexpr char kBadFileData[] = "Bad file data";
inline constexpr char kFileAccessError[] = "Path/File access error";
inline constexpr char kDivisionByZero[] = "Division by zero";

}  // namespace drillsmith

#endif  // DRILLSMITH_RUNTIME_FAULT_H_
