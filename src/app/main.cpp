// SPDX-License-Identifier: MIT
// The entry point: the command table does the rest.
//
// Exit status: 0 after Quit, 1 when a fault ends the run, 2 for a wrong
// argument, 130 after the break key (Ctrl+C) or a request to stop.
#include "cli/commands.h"

int main(int argc, char** argv) { return drillsmith::cli::Dispatch(argc, argv); }
