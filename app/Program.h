#pragma once

#include "ui/TForm1.h"

namespace tavlon::app {

// The whole program after its spreadsheet application has been registered under
// "Excel.Application": every argument is a file to list; the window runs until the end is
// asked for; returns the exit status. `choicesChanged`, when given, hears of the files
// dropped on the window and the output formats chosen in it (see TForm1).
int RunProgram(int argc, char** argv, ui::TForm1::ChoicesChanged choicesChanged = {});

}  // namespace tavlon::app
