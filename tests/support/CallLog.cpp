/*
 * Wraps a server factory so that an intercepted invoke is entered in a shared log before it runs
 * and marked there if it throws. Describe words one entry, and Texts does so for the log in call
 * order. The wrappers hold the log by shared pointer, so it lives at least as long as they do.
 */
#include "tests/support/CallLog.h"

#include "tests/support/InterceptingServer.h"

namespace tavlon::testsupport {

std::string Describe(const LoggedCall& call) {
  std::string text = call.object + "." + call.member + " " + InvokeKindName(call.kind) + "(";
  for (std::size_t i = 0; i < call.args.size(); ++i) {
    if (i > 0) text += ", ";
    if (call.args[i].byRef) text += "&";
    text += automation::Describe(call.args[i].value);
  }
  text += ")";
  if (call.failed) text += " !";
  return text;
}

std::vector<std::string> CallLog::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(calls.size());
  for (const LoggedCall& call : calls) texts.push_back(Describe(call));
  return texts;
}

void CallLog::Clear() {
  calls.clear();
  resolves = 0;
}

automation::ServerFactory Record(automation::ServerFactory inner, std::shared_ptr<CallLog> log) {
  auto record = [log](const InterceptedCall& call,
                      const std::function<automation::Variant()>& proceed) {
    LoggedCall logged{call.target.Label(), std::string(call.member), call.kind, {}, false};
    for (const automation::Argument& arg : call.args) {
      logged.args.push_back({arg.Value(), arg.IsByRef()});
    }
    log->calls.push_back(std::move(logged));
    // The entry is found again by its place: calls made during this one come after it.
    const std::size_t at = log->calls.size() - 1;
    try {
      return proceed();
    } catch (...) {
      // The log may have been cleared during the call, hence the check. An index also outlives the
      // reallocation a nested push_back can cause, which a reference would not.
      if (at < log->calls.size()) log->calls[at].failed = true;
      throw;
    }
  };
  return Intercept(std::move(inner), std::move(record),
                   [log](std::string_view) { ++log->resolves; });
}

}  // namespace tavlon::testsupport
