#pragma once

#include <string>

namespace tavlon::testsupport {

// What the shell command `command` prints on its standard output; when it cannot be run or
// ends with a failure, the text ends with a line that says so, so that a test comparing the
// output fails naming the command.
std::string CommandOutput(const std::string& command);

}  // namespace tavlon::testsupport
