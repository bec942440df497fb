#pragma once

#include <cstddef>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "merge/automation/OleErrors.h"
#include "merge/automation/ServerRegistry.h"

namespace tavlon::testsupport {

// What an injected failure raises: EOleException with this code and description; or, for a
// fault made by Raising, that exception instead.
struct Fault {
  Fault() = default;
  Fault(automation::HResult faultCode, std::string faultDescription)
      : code(faultCode), description(std::move(faultDescription)) {}
  // A fault that raises `raised` (std::bad_alloc, a library's own exception), as a failure
  // inside this process would raise it, rather than the application's error.
  static Fault Raising(std::exception_ptr raised) {
    Fault fault;
    fault.raise = std::move(raised);
    return fault;
  }

  automation::HResult code = automation::hresult::kException;
  std::string description;
  std::exception_ptr raise;  // when set, raised instead
};

// The failures to inject into the calls on a wrapped server. A failed call never reaches
// the server. Not thread-safe.
class FaultPlan {
 public:
  // Makes the n-th invoke from now on (1-based, counted over every object of the server)
  // fail.
  void FailCall(std::size_t n, Fault fault);
  // Makes calls of `member` (ignoring ASCII case) on the object labelled `object` (see
  // Dispatch::Label) fail: only the occurrence-th such call (1-based), or every one when
  // occurrence is 0.
  void FailMember(std::string object, std::string member, Fault fault, int occurrence = 0);

  // Counts the call and throws the planned failure when one applies to it.
  void Check(const std::string& object, std::string_view member);

 private:
  struct MemberFault {
    std::string object;
    std::string member;
    Fault fault;
    int occurrence = 0;  // 0: every matching call
    int seen = 0;
  };

  std::size_t invokes_ = 0;
  std::map<std::size_t, Fault> callFaults_;  // by the 1-based number of the invoke
  std::vector<MemberFault> memberFaults_;
};

// A factory whose applications are those of `inner`, with `plan`'s failures injected into
// the calls on them and on every object they hand out (see Intercept). Sits in front of
// either server, so that a clean-up test can fail a chosen call of the real office too.
automation::ServerFactory InjectFaults(automation::ServerFactory inner,
                                       std::shared_ptr<FaultPlan> plan);

}  // namespace tavlon::testsupport
