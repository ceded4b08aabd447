// SPDX-License-Identifier: MIT
// Ctrl+C in the middle of a screen job that prints to the print queue,
// with a print command that never reads the PDF: the run ends at once
// (not after the printer's 30-second timeout), with "Break", and the
// command is stopped together with what it started. The real binary runs
// in a terminal of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <string>

#include "platform/printers/printer_checks.h"
#include "platform/process_checks.h"

namespace drillsmith {
namespace {

using printers_test::Contents;
using printers_test::TempDir;
using printers_test::WriteFile;
using process_test::Alive;
using process_test::EndsWithin;
using process_test::PtyProgram;
using process_test::StatusText;

TEST(QueueBreak, CtrlCWithACommandThatNeverReadsEndsTheRunAtOnce) {
  REQUIRE_DRILLSMITH_BINARY(binary);
  TempDir dir;
  WriteFile(dir.PathOf("CDE.DAT"), "TESTSITEThe Test School\r\nThe Test District\r\n");
  // Keeps its own and its child's process ids, and never reads.
  const std::string command = dir.PathOf("deaf-lp");
  WriteFile(command, "#!/bin/sh\necho $$ >\"" + dir.PathOf("pid") + "\"\nsleep 60 &\necho $! >\"" +
                         dir.PathOf("child") + "\"\nwait\n");
  chmod(command.c_str(), 0755);
  WriteFile(dir.PathOf("drillsmith.toml"),
            "printer = \"queue\"\nprint_command = [\"" + command + "\"]\n");

  // The texts waited for are single words: the terminal is sent only the
  // cells that change, so the spaces between words may never be sent.
  PtyProgram program(binary, {}, dir.path());
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(program.WaitForText("RETURN")) << program.shown();
  program.Type("\r");
  ASSERT_TRUE(program.WaitForText("numbers:")) << program.shown();
  program.Type("1");
  ASSERT_TRUE(program.WaitForText("DIVISION")) << program.shown();
  program.Type("1");
  ASSERT_TRUE(program.WaitForText("Digits")) << program.shown();
  program.Type("32");
  ASSERT_TRUE(program.WaitForText("Problems")) << program.shown();
  program.Type("3\r");
  ASSERT_TRUE(program.WaitForText("SPACE")) << program.shown();
  program.Type(" ");
  ASSERT_TRUE(program.WaitForText("worksheet...")) << program.shown();

  // While the command is given the finished worksheet (it is handed on as
  // soon as its last page is printed): the break stops it, and the pages
  // are offered once more, briefly, when the run ends.
  const auto broken = std::chrono::steady_clock::now();
  program.Type("\x03");
  const int status = program.WaitForExit(std::chrono::seconds(25));
  const auto took = std::chrono::steady_clock::now() - broken;
  ASSERT_NE(status, -1) << "still running 25 seconds after Ctrl+C";
  EXPECT_LT(took, std::chrono::seconds(10)) << "the run waited on the command";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << StatusText(status);
  const std::string errors = program.Errors();
  EXPECT_NE(errors.find("not saved: Device timeout: print command " + command +
                        ": did not take the data within "),
            std::string::npos)
      << errors;
  EXPECT_EQ(errors.substr(errors.rfind('\n', errors.size() - 2) + 1), "drillsmith: Break\n")
      << errors;

  const std::string script_pid = Contents(dir.PathOf("pid"));
  const std::string child_pid = Contents(dir.PathOf("child"));
  ASSERT_FALSE(child_pid.empty()) << "the print command never ran";
  EXPECT_FALSE(Alive(std::stoi(script_pid))) << "the print command outlived the run";
  EXPECT_TRUE(EndsWithin(std::stoi(child_pid), std::chrono::seconds(1)))
      << "what the print command started outlived the run";
  kill(std::stoi(child_pid), SIGKILL);
}

}  // namespace
}  // namespace drillsmith
