// Benchmark of the spreadsheet application: the merge run's member calls against the floor
// of the same merge done in bulk, in the same run. Prints both times, the peak memory of
// the tool's process and of the office in each, and last the ratio of the two times.
//
//   bench_server [workbooks]      (10 by default: 10 x 2 sheets x 2,500 rows x 10 columns)
//
// Each phase runs in a process of its own, so that the peak memory of one is not the other's.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "bench/server/InputWorkbooks.h"
#include "bench/server/Phases.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using tavlon::bench::PhaseResult;

std::vector<fs::path> InputsIn(const fs::path& folder) {
  std::vector<fs::path> inputs;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".xlsx") inputs.push_back(entry.path());
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

// In the phase's own process: runs it and reports "seconds ownKiB officeKiB".
int RunPhase(const std::string& phase, const fs::path& folder) {
  std::vector<fs::path> inputs = InputsIn(folder);
  PhaseResult result = phase == "server" ? tavlon::bench::RunServerPhase(inputs, folder)
                                         : tavlon::bench::RunFloorPhase(inputs, folder);
  std::cout << result.seconds << " " << result.ownPeakKiB << " " << result.officePeakKiB
            << std::endl;
  return 0;
}

PhaseResult SpawnPhase(const std::string& phase, const fs::path& folder) {
  int output[2];
  if (pipe(output) != 0) throw std::runtime_error("cannot make a pipe");
  pid_t child = fork();
  if (child == 0) {
    dup2(output[1], STDOUT_FILENO);
    close(output[0]);
    close(output[1]);
    execl("/proc/self/exe", "bench_server", "--phase", phase.c_str(), folder.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(output[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(output[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(output[0]);
  int status = 0;
  waitpid(child, &status, 0);
  PhaseResult result;
  std::istringstream in(text);
  if (!(in >> result.seconds >> result.ownPeakKiB >> result.officePeakKiB) || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    throw std::runtime_error("the " + phase + " phase failed");
  }
  return result;
}

void Print(const char* name, const PhaseResult& result) {
  std::printf("%-7s %8.2f s   peak memory: tool %7.1f MiB, office %7.1f MiB\n", name,
              result.seconds, static_cast<double>(result.ownPeakKiB) / 1024.0,
              static_cast<double>(result.officePeakKiB) / 1024.0);
}

std::size_t LineCount(const fs::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return 0;
  std::size_t lines = 0;
  for (int c; (c = std::fgetc(file)) != EOF;) lines += c == '\n';
  std::fclose(file);
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 4 && std::string(argv[1]) == "--phase") return RunPhase(argv[2], argv[3]);
    tavlon::bench::InputShape shape;
    if (argc == 2) shape.workbooks = std::atoi(argv[1]);
    if (shape.workbooks < 1) {
      std::cerr << "usage: bench_server [workbooks]\n";
      return 2;
    }
    tavlon::testsupport::TempFolder work("tavlon-bench");
    std::printf("input: %d workbooks x %d sheets x %d rows x %d columns (%d cells, %d rows)\n",
                shape.workbooks, shape.sheets, shape.rows, shape.columns,
                shape.workbooks * shape.sheets * shape.rows * shape.columns,
                shape.workbooks * shape.sheets * shape.rows);
    std::fflush(stdout);
    tavlon::bench::WriteInputWorkbooks(work.Path(), shape);
    PhaseResult server = SpawnPhase("server", work.Path());
    PhaseResult floor = SpawnPhase("floor", work.Path());
    std::printf("output rows: server %zu, floor %zu (CSV lines)\n",
                LineCount(work.Path() / "tavlon.csv"), LineCount(work.Path() / "floor.csv"));
    Print("server", server);
    Print("floor", floor);
    std::printf("server/floor ratio: %.2f\n", server.seconds / floor.seconds);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "bench_server: " << error.what() << "\n";
    return 1;
  }
}
