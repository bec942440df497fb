/*
 * Counts the calls that pass through an intercepted server and throws where a planned fault
 * matches, before the call is passed on.
 */
#include "tests/support/FaultInjection.h"

#include "merge/automation/AsciiCase.h"
#include "tests/support/InterceptingServer.h"

namespace tavlon::testsupport {

void FaultPlan::FailCall(std::size_t n, Fault fault) {
  // After 5 invokes, n = 1 plans the 6th. A second fault for the same number replaces the first.
  callFaults_[invokes_ + n] = std::move(fault);
}

void FaultPlan::FailMember(std::string object, std::string member, Fault fault, int occurrence) {
  memberFaults_.push_back({std::move(object), std::move(member), std::move(fault), occurrence, 0});
}

void FaultPlan::Check(const std::string& object, std::string_view member) {
  ++invokes_;
  const Fault* fault = nullptr;
  if (auto planned = callFaults_.find(invokes_); planned != callFaults_.end()) {
    fault = &planned->second;
  }
  // The loop runs on after a fault is found, so each matching rule counts this call and later
  // occurrences keep their numbers. A fault planned by call number wins over member rules, and
  // among those the earliest added wins.
  for (MemberFault& rule : memberFaults_) {
    if (rule.object != object || !automation::EqualsIgnoringAsciiCase(rule.member, member)) {
      continue;
    }
    ++rule.seen;
    if (fault == nullptr && (rule.occurrence == 0 || rule.occurrence == rule.seen)) {
      fault = &rule.fault;
    }
  }
  if (fault != nullptr) {
    if (fault->raise) std::rethrow_exception(fault->raise);
    throw automation::EOleException(fault->code, "FaultInjection", fault->description);
  }
}

automation::ServerFactory InjectFaults(automation::ServerFactory inner,
                                       std::shared_ptr<FaultPlan> plan) {
  return Intercept(std::move(inner), [plan](const InterceptedCall& call,
                                            const std::function<automation::Variant()>& proceed) {
    plan->Check(call.target.Label(), call.member);
    return proceed();
  });
}

}  // namespace tavlon::testsupport
