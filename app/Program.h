#pragma once

namespace tavlon::app {

// The whole program after its spreadsheet application has been registered under
// "Excel.Application": every argument is a file to list; the window runs until the end is
// asked for; returns the exit status.
int RunProgram(int argc, char** argv);

}  // namespace tavlon::app
