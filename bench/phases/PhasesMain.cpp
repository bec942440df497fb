// tavlon-merge with a clock on each call it makes to its spreadsheet application: the same
// command, arguments and outputs, and after the run a breakdown on standard error of where
// the time went, by member and call kind (opening a workbook, reading formats and values,
// writing into the output, saving, closing), next to the run's whole time. The first call
// waits for the office to start and is shown on its own line.
//
//   bench_phases [tavlon-merge's arguments]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "cli/MergeCommand.h"
#include "merge/automation/ServerRegistry.h"
#include "spreadsheet/libreoffice/LibreOfficeServer.h"
#include "tests/support/InterceptingServer.h"

namespace {

using namespace tavlon;
using Clock = std::chrono::steady_clock;

struct Spent {
  std::string description;
  double seconds = 0;
  long calls = 0;
};

// What the calls are summed by: the object's class, the call kind, the member, and whether
// it was the first call.
using Key = std::tuple<std::type_index, automation::InvokeKind, std::string, bool>;

// "get Value on Range": the call's kind, its member and the kind of object it is made on.
std::string Describe(const testsupport::InterceptedCall& call) {
  const std::string label = call.target.Label();
  return std::string(automation::InvokeKindName(call.kind)) + " " + std::string(call.member) +
         " on " + label.substr(0, label.find('('));
}

class CallClock {
 public:
  automation::Variant Time(const testsupport::InterceptedCall& call,
                           const std::function<automation::Variant()>& proceed) {
    const Clock::time_point start = Clock::now();
    automation::Variant result = proceed();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Keyed without building the object's label, which would cost more than many calls.
    Key key{std::type_index(typeid(call.target)), call.kind, std::string(call.member), first_};
    auto [it, added] = byKey_.try_emplace(std::move(key));
    if (added) {
      it->second.description =
          first_ ? "the first call: " + Describe(call) + " (the office starts)" : Describe(call);
    }
    first_ = false;
    it->second.seconds += seconds;
    ++it->second.calls;
    return result;
  }

  void Print(double runSeconds) const {
    std::vector<Spent> rows;
    for (const auto& [key, spent] : byKey_) rows.push_back(spent);
    std::sort(rows.begin(), rows.end(),
              [](const Spent& a, const Spent& b) { return a.seconds > b.seconds; });
    double inCalls = 0;
    std::fprintf(stderr, "\n%9s %6s %10s  %s\n", "seconds", "share", "calls", "call");
    for (const Spent& spent : rows) {
      inCalls += spent.seconds;
      std::fprintf(stderr, "%9.3f %5.1f%% %10ld  %s\n", spent.seconds,
                   100 * spent.seconds / runSeconds, spent.calls, spent.description.c_str());
    }
    const double outside = runSeconds - inCalls;
    std::fprintf(stderr, "%9.3f %5.1f%% %10s  outside the calls (the command itself, and this clock)\n", outside,
                 100 * outside / runSeconds, "");
    std::fprintf(stderr, "%9.3f 100.0%% %10s  the whole run\n", runSeconds, "");
  }

 private:
  bool first_ = true;
  std::map<Key, Spent> byKey_;
};

}  // namespace

int main(int argc, char** argv) {
  libreoffice::RegisterLibreOfficeServer();
  automation::ServerRegistry& registry = automation::ServerRegistry::Global();
  CallClock clock;
  automation::ServerFactory office = registry.Register("Excel.Application", nullptr);
  registry.Register(
      "Excel.Application",
      testsupport::Intercept(std::move(office), [&clock](const auto& call, const auto& proceed) {
        return clock.Time(call, proceed);
      }));
  const Clock::time_point start = Clock::now();
  const int status = cli::RunMergeCommand(argc, argv);
  clock.Print(std::chrono::duration<double>(Clock::now() - start).count());
  return status;
}
