#include "tests/support/RunGate.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "merge/automation/AsciiCase.h"
#include "spreadsheet/output/TemporaryOutput.h"
#include "tests/support/InterceptingServer.h"

namespace tavlon::testsupport {
namespace {

// Longer than any test may run: a held run that no test releases is ended, not left behind.
constexpr auto kLongestHold = std::chrono::minutes(15);

// Says the run is held (the file "held" in `gate`) and keeps it there, pumping its events,
// until the test makes the file "release": a bounded poll for the test's word, never a
// verdict. Past kLongestHold the test has gone, and the held program aborts saying so.
void HoldUntilReleased(const std::filesystem::path& gate, const std::function<void()>& pump) {
  std::ofstream(gate / "held").close();
  const auto deadline = std::chrono::steady_clock::now() + kLongestHold;
  while (!std::filesystem::exists(gate / "release")) {
    if (std::chrono::steady_clock::now() >= deadline) {
      std::fprintf(stderr, "run gate: no release in %s after 15 minutes\n", gate.c_str());
      std::abort();
    }
    pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

void InstallRunGateFromEnvironment(automation::ServerRegistry& registry, std::string_view name,
                                   std::function<void()> pump) {
  const char* folder = std::getenv("TAVLON_TEST_GATE");
  if (folder == nullptr) return;
  const std::filesystem::path gate(folder);
  const char* save = std::getenv("TAVLON_TEST_GATE_SAVE");
  if (save != nullptr && std::string_view(save) == "1") {
    output::SetBeforeReplaceHook(
        [gate, pump](const std::filesystem::path&) { HoldUntilReleased(gate, pump); });
    return;
  }
  const char* which = std::getenv("TAVLON_TEST_GATE_OPEN");
  const int heldOpen = which != nullptr ? std::stoi(which) : 1;

  auto opens = std::make_shared<int>(0);
  auto hook = [gate, heldOpen, opens, pump = std::move(pump)](
                  const InterceptedCall& call,
                  const std::function<automation::Variant()>& proceed) {
    if (call.kind == automation::InvokeKind::Method &&
        automation::EqualsIgnoringAsciiCase(call.member, "Open") && ++*opens == heldOpen) {
      HoldUntilReleased(gate, pump);
    }
    return proceed();
  };
  automation::ServerFactory inner = registry.Register(name, nullptr);
  if (!inner) throw std::logic_error("no server to gate is registered under " + std::string(name));
  registry.Register(name, Intercept(std::move(inner), std::move(hook)));
}

}  // namespace tavlon::testsupport
