#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "merge/automation/Argument.h"
#include "merge/automation/Variant.h"

namespace tavlon::automation {

using DispId = std::int32_t;

// How a member is invoked: get (no arguments, result wanted), property get with
// arguments, property put, or method call.
enum class InvokeKind { Get, PropertyGet, Put, Method };

const char* InvokeKindName(InvokeKind kind);  // "get", "prop", "set", "call"

// An object of an automation server, called late-bound by member name.
// Implementations are the servers' objects; their destructor releases the object.
class Dispatch {
 public:
  virtual ~Dispatch() = default;

  // Resolves a member name (compared ignoring ASCII case) to an id.
  // Throws EOleException(hresult::kUnknownName) when the object has no such member.
  virtual DispId GetIDsOfNames(std::string_view name) = 0;

  // Invokes member `id` as `kind` with `args` in call order. For InvokeKind::Put the last
  // argument is the value to store and the result is Empty. Throws EOleException on any
  // failure, with the server's description where it has one.
  virtual Variant Invoke(DispId id, InvokeKind kind, std::span<const Argument> args) = 0;

  // A readable name of the object for logs and test failures, such as "Workbook(a.xls)" or
  // "Range([a.xls]Sheet1!C5)"; empty when the server gives none. Never fails.
  virtual std::string Label() const { return {}; }
};

}  // namespace tavlon::automation
