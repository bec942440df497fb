#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "merge/automation/Dispatch.h"
#include "merge/automation/ServerRegistry.h"

namespace tavlon::testsupport {

struct LoggedArgument {
  automation::Variant value;  // for a by-reference argument, its value when the call began
  bool byRef = false;
};

// One invoke that reached a recorded server, whether it succeeded or not.
struct LoggedCall {
  std::string object;  // the object's label (Dispatch::Label)
  std::string member;  // as the caller spelled it
  automation::InvokeKind kind = automation::InvokeKind::Get;
  std::vector<LoggedArgument> args;
  bool failed = false;
};

// "Worksheet([Book1]Sheet1).Cells prop(&Integer(1), Integer(3))": by-reference arguments
// carry "&"; a failed call ends in " !".
std::string Describe(const LoggedCall& call);

// The calls made on a recorded server, in order, and how many member names were resolved.
struct CallLog {
  std::vector<LoggedCall> calls;
  std::size_t resolves = 0;

  std::vector<std::string> Texts() const;  // Describe() of each call
  void Clear();
};

// A factory whose applications are those of `inner`, with every call on them and on every
// object they hand out recorded in `log` (see Intercept).
automation::ServerFactory Record(automation::ServerFactory inner, std::shared_ptr<CallLog> log);

}  // namespace tavlon::testsupport
