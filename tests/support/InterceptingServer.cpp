/*
 * Puts a wrapper in front of a server's objects that routes each invoke through a hook. Names are
 * resolved by the inner object and remembered by ID, so that Invoke can tell the hook which member
 * is meant. Object results are wrapped with the same hooks, which carries the interception on to
 * whatever a call returns.
 */
#include "tests/support/InterceptingServer.h"

#include <map>
#include <memory>
#include <string>

namespace tavlon::testsupport {
namespace {

using automation::Argument;
using automation::DispatchRef;
using automation::DispId;
using automation::InvokeKind;
using automation::Variant;

struct Hooks {
  CallHook call;
  ResolveHook resolved;
};

class InterceptingObject : public automation::Dispatch {
 public:
  InterceptingObject(DispatchRef inner, std::shared_ptr<const Hooks> hooks)
      : inner_(std::move(inner)), hooks_(std::move(hooks)) {}

  DispId GetIDsOfNames(std::string_view name) override {
    if (hooks_->resolved) hooks_->resolved(name);
    const DispId id = inner_->GetIDsOfNames(name);
    // The hook is told the name the caller used, so that it can match on it.
    names_.try_emplace(id, name);
    return id;
  }

  Variant Invoke(DispId id, InvokeKind kind, std::span<const Argument> args) override {
    // An ID that was not resolved through this wrapper reaches the hook with an empty member name.
    auto name = names_.find(id);
    const InterceptedCall call{*inner_, name != names_.end() ? std::string_view(name->second) : "",
                               kind, args};
    // The lambda refers to this call's own parameters, so a hook must not keep it for use after it
    // returns.
    Variant result = hooks_->call(call, [&] { return inner_->Invoke(id, kind, args); });
    if (result.IsObject()) {
      return DispatchRef(std::make_shared<InterceptingObject>(result.Object(), hooks_));
    }
    return result;
  }

  std::string Label() const override { return inner_->Label(); }

 private:
  DispatchRef inner_;
  std::shared_ptr<const Hooks> hooks_;
  // Kept per wrapper, since an ID has meaning only for the object that gave it. The first spelling
  // used for an ID stays.
  std::map<DispId, std::string> names_;
};

}  // namespace

DispatchRef Intercept(DispatchRef inner, CallHook hook, ResolveHook resolved) {
  return std::make_shared<InterceptingObject>(
      std::move(inner), std::make_shared<const Hooks>(Hooks{std::move(hook), std::move(resolved)}));
}

automation::ServerFactory Intercept(automation::ServerFactory inner, CallHook hook,
                                    ResolveHook resolved) {
  // Made once, so all applications from this factory share one hook and the state it captured.
  auto hooks = std::make_shared<const Hooks>(Hooks{std::move(hook), std::move(resolved)});
  return [inner = std::move(inner), hooks]() -> DispatchRef {
    return std::make_shared<InterceptingObject>(inner(), hooks);
  };
}

}  // namespace tavlon::testsupport
