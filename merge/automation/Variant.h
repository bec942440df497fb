#pragma once

#include <compare>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace tavlon::automation {

class Argument;
class Dispatch;

// A counted reference to a server's object. Releasing the last reference releases the
// server's object (the Dispatch's destructor runs).
using DispatchRef = std::shared_ptr<Dispatch>;

struct Null {
  friend bool operator==(Null, Null) = default;
};
// An automation date: days since 1899-12-30, the fraction being the time of day.
struct Date {
  double serial = 0;
  friend bool operator==(Date, Date) = default;
};
// An automation currency amount: the value times 10,000.
struct Currency {
  std::int64_t scaled = 0;
  friend bool operator==(Currency, Currency) = default;
};
// An error value of a cell, as its status code (Excel's #DIV/0! is 0x800A07D7).
struct ErrorCode {
  std::int32_t scode = 0;
  friend bool operator==(ErrorCode, ErrorCode) = default;
};

enum class VariantKind {
  Empty,
  Null,
  Boolean,
  Integer,
  Double,
  Date,
  Currency,
  String,
  Error,
  Object
};

// An automation value. Values read from a server are held as handed over and written back
// unchanged. A variant holding an object is also the handle for late-bound calls on it:
// each of Get, Put and Call resolves the member's name and then invokes it, nothing cached.
class Variant {
 public:
  Variant() = default;  // Empty
  Variant(Null v) : value_(v) {}
  Variant(bool v) : value_(v) {}
  Variant(std::int32_t v) : value_(v) {}
  Variant(double v) : value_(v) {}
  Variant(Date v) : value_(v) {}
  Variant(Currency v) : value_(v) {}
  Variant(std::string v) : value_(std::move(v)) {}
  Variant(const char* v) : value_(std::string(v)) {}
  Variant(ErrorCode v) : value_(v) {}
  Variant(DispatchRef v) : value_(std::move(v)) {}

  VariantKind Kind() const { return static_cast<VariantKind>(value_.index()); }
  bool IsEmpty() const { return Kind() == VariantKind::Empty; }
  bool IsObject() const { return Kind() == VariantKind::Object && Object() != nullptr; }

  // Exact accessors. REQUIRES: Kind() is the matching kind.
  bool Boolean() const { return std::get<bool>(value_); }
  std::int32_t Integer() const { return std::get<std::int32_t>(value_); }
  double Double() const { return std::get<double>(value_); }
  Date DateValue() const { return std::get<Date>(value_); }
  Currency CurrencyValue() const { return std::get<Currency>(value_); }
  const std::string& String() const { return std::get<std::string>(value_); }
  ErrorCode Error() const { return std::get<ErrorCode>(value_); }
  const DispatchRef& Object() const { return std::get<DispatchRef>(value_); }

  // Conversions as automation makes them when a value is used as a number or a text.
  // Numbers round half to even; a text must read as a number. Throw EOleException
  // (type mismatch or overflow) when the value has no such meaning.
  std::int32_t ToInteger() const;
  std::string ToText() const;

  // Late-bound calls on the object held. Throw EOleException when this variant holds no
  // object, the object has no such member, or the server refuses the call.
  Variant Get(std::string_view member) const;
  Variant Get(std::string_view member, std::initializer_list<Argument> args) const;
  void Put(std::string_view member, const Variant& value) const;
  Variant Call(std::string_view member, std::initializer_list<Argument> args = {}) const;

  // Same kind and value; objects compare by identity.
  friend bool operator==(const Variant&, const Variant&) = default;

 private:
  std::variant<std::monostate, Null, bool, std::int32_t, double, Date, Currency, std::string,
               ErrorCode, DispatchRef>
      value_;
};

// Readable form for test failures and logs: "Integer(5)", "String(\"a\")", "Object".
std::string Describe(const Variant& value);

}  // namespace tavlon::automation
