#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tavlon::automation {

// A result code as automation servers report them: negative values are failures.
using HResult = std::int32_t;

namespace hresult {
constexpr HResult Make(std::uint32_t bits) { return static_cast<HResult>(bits); }
constexpr HResult kUnspecified = Make(0x80004005);         // E_FAIL
constexpr HResult kInvalidArgument = Make(0x80070057);     // E_INVALIDARG
constexpr HResult kOutOfMemory = Make(0x8007000E);         // E_OUTOFMEMORY
constexpr HResult kMemberNotFound = Make(0x80020003);      // DISP_E_MEMBERNOTFOUND
constexpr HResult kUnknownName = Make(0x80020006);         // DISP_E_UNKNOWNNAME
constexpr HResult kException = Make(0x80020009);           // DISP_E_EXCEPTION
constexpr HResult kTypeMismatch = Make(0x80020005);        // DISP_E_TYPEMISMATCH
constexpr HResult kBadParamCount = Make(0x8002000E);       // DISP_E_BADPARAMCOUNT
constexpr HResult kBadIndex = Make(0x8002000B);            // DISP_E_BADINDEX
constexpr HResult kParamNotOptional = Make(0x8002000F);    // DISP_E_PARAMNOTOPTIONAL
constexpr HResult kOverflow = Make(0x8002000A);            // DISP_E_OVERFLOW
constexpr HResult kInvalidClassString = Make(0x800401F3);  // CO_E_CLASSSTRING
constexpr HResult kClassNotRegistered = Make(0x80040154);  // REGDB_E_CLASSNOTREG
constexpr HResult kServerExecFailure = Make(0x80080005);   // CO_E_SERVER_EXEC_FAILURE
constexpr HResult kDisconnected = Make(0x80010108);        // RPC_E_DISCONNECTED
constexpr HResult kServerUnavailable = Make(0x800706BA);   // RPC_S_SERVER_UNAVAILABLE
constexpr HResult kCallFailed = Make(0x800706BE);          // RPC_S_CALL_FAILED
}  // namespace hresult

// The system's own wording for a known result code ("Member not found"), or an empty
// text when the code is not one this layer knows.
std::string SystemErrorText(HResult code);

// The message of a failed automation call: the server's description less trailing blanks
// and full stops; else the system's text for the code; else the code in 8 hex digits.
std::string OleErrorMessage(HResult code, std::string_view description = {});

// Base of both automation failures; what() is the message the user sees.
class EOleError : public std::runtime_error {
 public:
  EOleError(HResult code, const std::string& message);
  HResult ErrorCode() const { return code_; }

 private:
  HResult code_;
};

// Raised only by the creation of a server by automation name: the name is not registered,
// or the server could not be started.
class EOleSysError : public EOleError {
 public:
  // An empty `description` words the message from the code alone.
  explicit EOleSysError(HResult code, std::string_view description = {});
};

// Raised by a failed call on an automation object: a missing member, a call on a variant
// that holds no object, or a server's refusal carrying its own description.
class EOleException : public EOleError {
 public:
  EOleException(HResult code, std::string source, std::string description);
  const std::string& Source() const { return source_; }
  const std::string& Description() const { return description_; }

 private:
  std::string source_;
  std::string description_;
};

}  // namespace tavlon::automation
