#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "merge/automation/Argument.h"
#include "merge/automation/Dispatch.h"
#include "merge/automation/ServerRegistry.h"

namespace tavlon::testsupport {

// One call on a wrapped object, as the caller made it.
struct InterceptedCall {
  std::string_view member;  // the name the caller resolved
  automation::InvokeKind kind = automation::InvokeKind::Get;
  std::span<const automation::Argument> args;
};

// Sees every call on a wrapped server before the server does. It returns to let the call
// through, or throws to fail it (the server then never sees the call).
using CallHook = std::function<void(const InterceptedCall&)>;

// Wraps `inner` and, transitively, every object that a call on it returns, so that `hook`
// sees every call made through the wrapper. Name resolution and results pass through
// unchanged; an object result comes back wrapped. The wrapper holds `inner` and releases it
// with its own last reference. Works in front of any server: the in-memory one and the
// office alike.
automation::DispatchRef Intercept(automation::DispatchRef inner, CallHook hook);

// A factory whose applications are those of `inner`, wrapped as above.
automation::ServerFactory Intercept(automation::ServerFactory inner, CallHook hook);

}  // namespace tavlon::testsupport
