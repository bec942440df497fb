/*
 * Resolves member names to ids and routes calls by id to the derived object. GetIDsOfNames returns
 * a position plus one; Invoke checks that id, turns it back into an index, has the backend confirm
 * it can serve, and passes the index to Serve. Serve implementations use Unsupported and
 * ExpectArguments to refuse a call.
 */
#include "spreadsheet/model/ServerObject.h"

#include "merge/automation/AsciiCase.h"
#include "merge/automation/OleErrors.h"
#include "spreadsheet/model/ServerErrors.h"

namespace tavlon::spreadsheet {

using automation::EOleException;
namespace hresult = automation::hresult;

automation::DispId ServerObject::GetIDsOfNames(std::string_view name) {
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (automation::EqualsIgnoringAsciiCase(members_[i], name))
      return static_cast<automation::DispId>(i + 1);
  }
  throw EOleException(hresult::kUnknownName, std::string(kErrorSource),
                      std::string(typeName_) + " has no member " + Quoted(name));
}

automation::Variant ServerObject::Invoke(automation::DispId id, automation::InvokeKind kind,
                                         std::span<const automation::Argument> args) {
  // An id of 0 would pass the size test alone and then index before the first member.
  if (id < 1 || static_cast<std::size_t>(id) > members_.size()) {
    throw EOleException(hresult::kMemberNotFound, std::string(kErrorSource), {});
  }
  std::size_t member = static_cast<std::size_t>(id - 1);
  // Stands outside the try, so a failure here is not reported as a failure to serve the member.
  backend_->Require();
  try {
    return Serve(member, kind, args);
  } catch (const automation::EOleError&) {
    throw;
  } catch (...) {
    // The exception is still current here, so the backend can examine it; should the call return,
    // the original goes on to the caller.
    backend_->FailForCurrentException(Action(member));
    throw;
  }
}

std::string ServerObject::Action(std::size_t member) const {
  return "serve " + std::string(typeName_) + "." + std::string(members_[member]);
}

void ServerObject::Unsupported(std::size_t member, automation::InvokeKind kind) const {
  throw EOleException(hresult::kMemberNotFound, std::string(kErrorSource),
                      std::string(typeName_) + "." + std::string(members_[member]) +
                          " cannot be used as a " + automation::InvokeKindName(kind));
}

// Worksheet.Cells with one argument fails with "Worksheet.Cells takes 2 arguments, not 1".
void ServerObject::ExpectArguments(std::size_t member, std::span<const automation::Argument> args,
                                   std::size_t count) const {
  if (args.size() != count) {
    throw EOleException(hresult::kBadParamCount, std::string(kErrorSource),
                        std::string(typeName_) + "." + std::string(members_[member]) + " takes " +
                            std::to_string(count) + " argument" + (count == 1 ? "" : "s") +
                            ", not " + std::to_string(args.size()));
  }
}

std::int32_t IntegerArgument(const automation::Argument& argument) {
  return argument.Value().ToInteger();
}

bool BooleanArgument(const automation::Argument& argument) {
  automation::Variant value = argument.Value();
  // A Boolean is taken as it is; other kinds go through ToInteger, so 1 and -1 both count as true.
  if (value.Kind() == automation::VariantKind::Boolean) return value.Boolean();
  return value.ToInteger() != 0;
}

}  // namespace tavlon::spreadsheet
