#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/FakeExcel.h"

// The state every object of the in-memory server shares: the data, the log, the planned
// failures. Internal to tests/support.
namespace tavlon::testsupport::detail {

struct MemberFault {
  std::string object;
  std::string member;
  Fault fault;
  int occurrence = 0;  // 0: every matching call
  int seen = 0;
};

struct ServerCore {
  std::map<std::string, std::shared_ptr<FakeWorkbook>> files;
  std::vector<std::shared_ptr<FakeWorkbook>> added;
  std::vector<std::string> opened;
  std::vector<SaveRecord> saves;

  std::vector<LoggedCall> calls;
  std::size_t resolves = 0;
  std::size_t invokes = 0;                  // never reset, unlike `calls`
  std::map<std::size_t, Fault> callFaults;  // by the 1-based number of the invoke
  std::vector<MemberFault> memberFaults;

  bool eventsEnabled = true;
  bool quit = false;
  int liveObjects = 0;

  // Logs the call; throws the planned failure when one applies to it.
  void Record(LoggedCall call);
};

// The application object the factory hands out.
automation::DispatchRef MakeApplication(const std::shared_ptr<ServerCore>& core);

}  // namespace tavlon::testsupport::detail
