/*
 * Lets one automation argument stand for either a value of its own or a caller's variable, by
 * visiting the alternative held in target_. The ByRef functions store the variable's address, so
 * reads see its current content and writes land in it.
 */
#include "merge/automation/Argument.h"

#include "merge/automation/OleErrors.h"

namespace tavlon::automation {

Variant Argument::Value() const {
  struct Reader {
    Variant operator()(const Variant& value) const { return value; }
    Variant operator()(Variant* variable) const { return *variable; }
    Variant operator()(std::int32_t* variable) const { return *variable; }
    Variant operator()(std::string* variable) const { return *variable; }
  };
  return std::visit(Reader{}, target_);
}

void Argument::Assign(const Variant& value) const {
  // An integer or text target converts the value before storing it, so a conversion that throws
  // leaves the caller's variable as it was.
  struct Writer {
    const Variant& value;
    void operator()(const Variant&) const {
      throw EOleException(hresult::kTypeMismatch, {},
                          "An argument passed by value cannot be assigned");
    }
    void operator()(Variant* variable) const { *variable = value; }
    void operator()(std::int32_t* variable) const { *variable = value.ToInteger(); }
    void operator()(std::string* variable) const { *variable = value.ToText(); }
  };
  std::visit(Writer{value}, target_);
}

// The FromTarget tag selects the private constructor, keeping the pointer clear of the converting
// template.
Argument ByRef(Variant& variable) { return Argument(Argument::FromTarget{}, &variable); }
Argument ByRef(std::int32_t& variable) { return Argument(Argument::FromTarget{}, &variable); }
Argument ByRef(std::string& variable) { return Argument(Argument::FromTarget{}, &variable); }

}  // namespace tavlon::automation
