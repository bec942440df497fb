#pragma once

namespace tavlon::cli {

// The whole of tavlon-merge after its spreadsheet application has been registered under
// "Excel.Application": reads the arguments, answers --help, refuses bad usage, runs the
// merge with the progress line on a terminal and Ctrl-C as Abort; returns the exit status
// (see ExitStatus).
int RunMergeCommand(int argc, char** argv);

}  // namespace tavlon::cli
