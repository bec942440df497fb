// Late-bound calls on the object a variant holds: every call resolves the member's name and
// then invokes it, so that a dotted chain is separate calls made afresh each time.
#include <vector>

#include "merge/automation/Dispatch.h"
#include "merge/automation/OleErrors.h"
#include "merge/automation/Variant.h"

namespace tavlon::automation {
namespace {

Variant Invoke(const Variant& target, std::string_view member, InvokeKind kind,
               std::span<const Argument> args) {
  if (!target.IsObject()) {
    throw EOleException(
        hresult::kTypeMismatch, {},
        "Variant does not reference an automation object (member " + std::string(member) + ")");
  }
  // Hold a reference of our own: the call may replace the variable the target lives in.
  DispatchRef object = target.Object();
  DispId id = object->GetIDsOfNames(member);
  return object->Invoke(id, kind, args);
}

}  // namespace

const char* InvokeKindName(InvokeKind kind) {
  switch (kind) {
    case InvokeKind::Get:
      return "get";
    case InvokeKind::PropertyGet:
      return "prop";
    case InvokeKind::Put:
      return "set";
    case InvokeKind::Method:
      return "call";
  }
  return "?";
}

Variant Variant::Get(std::string_view member) const {
  return Invoke(*this, member, InvokeKind::Get, {});
}

Variant Variant::Get(std::string_view member, std::initializer_list<Argument> args) const {
  return Invoke(*this, member, InvokeKind::PropertyGet, std::span(args.begin(), args.size()));
}

void Variant::Put(std::string_view member, const Variant& value) const {
  const Argument args[] = {value};
  Invoke(*this, member, InvokeKind::Put, args);
}

Variant Variant::Call(std::string_view member, std::initializer_list<Argument> args) const {
  return Invoke(*this, member, InvokeKind::Method, std::span(args.begin(), args.size()));
}

}  // namespace tavlon::automation
