/*
 * Runs a shell command through popen and reads its standard output to the end, 4096 bytes at most
 * at a time, before pclose yields the exit status.
 */
#include "tests/support/CommandOutput.h"

#include <cstdio>

namespace tavlon::testsupport {

std::string CommandOutput(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "cannot run " + command;
  std::string printed;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    printed.append(buffer, n);
  }
  if (pclose(pipe) != 0) printed += "(" + command + " failed)";
  return printed;
}

}  // namespace tavlon::testsupport
