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
  const automation::Dispatch& target;  // the wrapped object; its Label() names it
  std::string_view member;             // the name the caller resolved
  automation::InvokeKind kind = automation::InvokeKind::Get;
  std::span<const automation::Argument> args;
};

// Makes every call on a wrapped server: `proceed` passes the call on to the server and
// returns its result; the hook returns that, or throws to fail the call (the server then
// never sees it), or does something before or after.
using CallHook = std::function<automation::Variant(
    const InterceptedCall& call, const std::function<automation::Variant()>& proceed)>;

// Sees every resolution of a member name, before it reaches the server.
using ResolveHook = std::function<void(std::string_view name)>;

// Wraps `inner` and, transitively, every object that a call on it returns, so that `hook`
// makes every call made through the wrapper (and `resolved`, when given, sees every name
// resolution). An object result comes back wrapped; labels are the inner objects'. The
// wrapper holds `inner` and releases it with its own last reference. Works in front of any
// server: the in-memory one and the office alike.
automation::DispatchRef Intercept(automation::DispatchRef inner, CallHook hook,
                                  ResolveHook resolved = {});

// A factory whose applications are those of `inner`, wrapped as above.
automation::ServerFactory Intercept(automation::ServerFactory inner, CallHook hook,
                                    ResolveHook resolved = {});

}  // namespace tavlon::testsupport
