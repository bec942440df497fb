#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "merge/automation/Dispatch.h"
#include "spreadsheet/model/Workbook.h"

namespace tavlon::spreadsheet {

// Base of the server's objects. Members are looked up by name ignoring ASCII case (their
// ids are 1-based positions in the member list). Every call first makes sure the
// application can serve (Backend::Require), and a failure of the workbooks' source becomes
// an EOleException that says what was being done.
class ServerObject : public automation::Dispatch {
 public:
  automation::DispId GetIDsOfNames(std::string_view name) final;
  automation::Variant Invoke(automation::DispId id, automation::InvokeKind kind,
                             std::span<const automation::Argument> args) final;
  // The type's name; objects of a workbook add where they are ("Workbook(a.xls)").
  std::string Label() const override { return std::string(typeName_); }

 protected:
  ServerObject(std::shared_ptr<Backend> backend, std::string_view typeName,
               std::span<const std::string_view> members)
      : backend_(std::move(backend)), typeName_(typeName), members_(members) {}

  // Serves member `member` (an index into the member list).
  virtual automation::Variant Serve(std::size_t member, automation::InvokeKind kind,
                                    std::span<const automation::Argument> args) = 0;

  Backend& backend() { return *backend_; }
  const std::shared_ptr<Backend>& sharedBackend() const { return backend_; }

  // Throws the error an automation server gives for a kind of call a member does not take.
  [[noreturn]] void Unsupported(std::size_t member, automation::InvokeKind kind) const;
  // Throws unless there are exactly `count` arguments.
  void ExpectArguments(std::size_t member, std::span<const automation::Argument> args,
                       std::size_t count) const;

 private:
  // What a failed remote call was doing, for its message.
  std::string Action(std::size_t member) const;

  std::shared_ptr<Backend> backend_;
  std::string_view typeName_;
  std::span<const std::string_view> members_;
};

// A property is read by a get, with its arguments if it takes any; a method is called, or
// read as a get, as callers that leave out the parentheses do.
inline bool IsRead(automation::InvokeKind kind) {
  return kind == automation::InvokeKind::Get || kind == automation::InvokeKind::PropertyGet;
}
inline bool IsCall(automation::InvokeKind kind) {
  return kind == automation::InvokeKind::Method || IsRead(kind);
}

// An argument's value as a whole number, the way automation converts it. Throws
// EOleException when it has no such meaning.
std::int32_t IntegerArgument(const automation::Argument& argument);
// An argument's value as a truth value (Boolean, or a number: 0 is false).
bool BooleanArgument(const automation::Argument& argument);

}  // namespace tavlon::spreadsheet
