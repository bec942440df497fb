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

class InterceptingObject : public automation::Dispatch {
 public:
  InterceptingObject(DispatchRef inner, std::shared_ptr<const CallHook> hook)
      : inner_(std::move(inner)), hook_(std::move(hook)) {}

  DispId GetIDsOfNames(std::string_view name) override {
    const DispId id = inner_->GetIDsOfNames(name);
    // The hook is told the name the caller used, so it can match on it.
    names_.try_emplace(id, name);
    return id;
  }

  Variant Invoke(DispId id, InvokeKind kind, std::span<const Argument> args) override {
    auto name = names_.find(id);
    (*hook_)(
        InterceptedCall{name != names_.end() ? std::string_view(name->second) : "", kind, args});
    Variant result = inner_->Invoke(id, kind, args);
    if (result.IsObject())
      return DispatchRef(std::make_shared<InterceptingObject>(result.Object(), hook_));
    return result;
  }

 private:
  DispatchRef inner_;
  std::shared_ptr<const CallHook> hook_;
  std::map<DispId, std::string> names_;
};

}  // namespace

DispatchRef Intercept(DispatchRef inner, CallHook hook) {
  return std::make_shared<InterceptingObject>(std::move(inner),
                                              std::make_shared<const CallHook>(std::move(hook)));
}

automation::ServerFactory Intercept(automation::ServerFactory inner, CallHook hook) {
  auto shared = std::make_shared<const CallHook>(std::move(hook));
  return [inner = std::move(inner), shared]() -> DispatchRef {
    return std::make_shared<InterceptingObject>(inner(), shared);
  };
}

}  // namespace tavlon::testsupport
