/*
 * Builds the messages carried by automation exceptions. Both exception classes pass their code and
 * description through OleErrorMessage before the base class stores the result, so what() is fixed
 * at construction. The wording falls back in steps from the description to the table of known
 * codes and then to the bare number.
 */
#include "merge/automation/OleErrors.h"

#include <array>
#include <cstdio>
#include <utility>

namespace tavlon::automation {
namespace {

struct KnownCode {
  HResult code;
  const char* text;
};

// The codes this layer and its servers raise, worded as the system words them.
constexpr std::array kKnownCodes = {
    KnownCode{hresult::kUnspecified, "Unspecified error"},
    KnownCode{hresult::kInvalidArgument, "The parameter is incorrect"},
    KnownCode{hresult::kOutOfMemory, "Not enough memory resources are available"},
    KnownCode{hresult::kMemberNotFound, "Member not found"},
    KnownCode{hresult::kUnknownName, "Unknown name"},
    KnownCode{hresult::kException, "Exception occurred"},
    KnownCode{hresult::kTypeMismatch, "Type mismatch"},
    KnownCode{hresult::kBadParamCount, "Invalid number of parameters"},
    KnownCode{hresult::kBadIndex, "Invalid index"},
    KnownCode{hresult::kParamNotOptional, "Parameter not optional"},
    KnownCode{hresult::kOverflow, "Out of present range"},
    KnownCode{hresult::kInvalidClassString, "Invalid class string"},
    KnownCode{hresult::kClassNotRegistered, "Class not registered"},
    KnownCode{hresult::kServerExecFailure, "Server execution failed"},
    KnownCode{hresult::kDisconnected, "The object invoked has disconnected from its clients"},
    KnownCode{hresult::kServerUnavailable, "The RPC server is unavailable"},
    KnownCode{hresult::kCallFailed, "The remote procedure call failed"},
};

// Returns a view into the caller's text, so that text must outlive the result. "File not found. ."
// becomes "File not found", and "..." becomes empty, which makes OleErrorMessage fall back to the
// code.
std::string_view TrimTrailingBlanksAndStops(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '.')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string SystemErrorText(HResult code) {
  for (const KnownCode& known : kKnownCodes) {
    if (known.code == code) return known.text;
  }
  return {};
}

std::string OleErrorMessage(HResult code, std::string_view description) {
  std::string_view trimmed = TrimTrailingBlanksAndStops(description);
  if (!trimmed.empty()) return std::string(trimmed);
  std::string system = SystemErrorText(code);
  if (!system.empty()) return system;
  char hex[32];
  // The cast gives %X the unsigned type it expects, so a negative code prints as its bit pattern:
  // -1 yields "Automation error FFFFFFFF".
  std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(code));
  return std::string("Automation error ") + hex;
}

EOleError::EOleError(HResult code, const std::string& message)
    : std::runtime_error(message), code_(code) {}

EOleSysError::EOleSysError(HResult code, std::string_view description)
    : EOleError(code, OleErrorMessage(code, description)) {}

// The base class is initialised before the members, so the message is built from the description
// before it is moved away. description_ keeps the untrimmed text.
EOleException::EOleException(HResult code, std::string source, std::string description)
    : EOleError(code, OleErrorMessage(code, description)),
      source_(std::move(source)),
      description_(std::move(description)) {}

}  // namespace tavlon::automation
