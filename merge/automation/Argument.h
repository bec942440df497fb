#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <variant>

#include "merge/automation/Variant.h"

namespace tavlon::automation {

// One argument of an automation call, by value or by reference. A by-reference argument
// refers to the caller's variable, which must outlive the call; the server reads it
// through Value() and may write it through Assign().
class Argument {
 public:
  template <typename T>
  requires std::constructible_from<Variant, T> Argument(T&& value)
      : target_(Variant(std::forward<T>(value))) {}

  bool IsByRef() const { return !std::holds_alternative<Variant>(target_); }

  // The value now held, read through the reference for a by-reference argument.
  Variant Value() const;

  // Writes through a by-reference argument. Throws EOleException (type mismatch) when the
  // argument is by value or the referenced variable cannot hold the value.
  void Assign(const Variant& value) const;

  friend Argument ByRef(Variant& variable);
  friend Argument ByRef(std::int32_t& variable);
  friend Argument ByRef(std::string& variable);

 private:
  using Target = std::variant<Variant, Variant*, std::int32_t*, std::string*>;
  struct FromTarget {};
  Argument(FromTarget, Target target) : target_(target) {}

  Target target_;
};

Argument ByRef(Variant& variable);
Argument ByRef(std::int32_t& variable);
Argument ByRef(std::string& variable);

}  // namespace tavlon::automation
