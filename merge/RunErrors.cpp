/*
 * Rebuilds the error being handled with a fuller message while keeping its class where it can, so
 * that callers can still tell failures apart by type. The rethrowing functions reach the current
 * exception through a bare throw, so they must run inside a catch block; outside one, that throw
 * would end the program.
 */
#include "merge/RunErrors.h"

#include <new>

#include "merge/FileRowRule.h"
#include "merge/OutputSheet.h"
#include "merge/automation/OleErrors.h"

namespace tavlon::merge {
namespace {

using automation::EOleException;
using automation::EOleSysError;

// The error being handled, in the same class, with `message` as its message.
[[noreturn]] void RethrowWithMessage(const std::string& message) {
  // The bare throw lets the handlers pick by the error's real class. OutputTextTooLong must come
  // before its base OutputSheetFull, or it would be rebuilt as the base. An error that matches no
  // handler here leaves unchanged.
  try {
    throw;
  } catch (const EOleException& e) {
    throw EOleException(e.ErrorCode(), e.Source(), message);
  } catch (const EOleSysError& e) {
    throw EOleSysError(e.ErrorCode(), message);
  } catch (const OutputTextTooLong&) {
    throw OutputTextTooLong(message);
  } catch (const OutputSheetFull&) {
    throw OutputSheetFull(message);
  }
}

// REQUIRES: called inside the catch block of `e`. Throws `e` again with `path` named in its
// message.
[[noreturn]] void RethrowNamed(const std::string& path, const std::exception& e) {
  const std::string named = NamingFile(path, e.what());
  if (named == e.what()) throw;
  RethrowWithMessage(named);
}

std::string MessageOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return {};
  }
}

}  // namespace

std::string NamingFile(const std::string& path, const std::string& message) {
  const std::string name = SplitFilePath(path).Name;
  // An empty name is found in every message, so without the first test the path would be left out.
  if (!name.empty() && message.find(name) != std::string::npos) return message;
  return path + ": " + message;
}

void RethrowNamingWorkbook(const std::string& path) {
  try {
    throw;
  } catch (const automation::EOleError& e) {
    RethrowNamed(path, e);
  } catch (const OutputSheetFull& e) {
    RethrowNamed(path, e);
  } catch (const std::bad_alloc&) {
    throw EOleException(automation::hresult::kOutOfMemory, kWorkbookFailureSource,
                        NamingFile(path, "there was not enough memory to read or copy it"));
  } catch (...) {
    throw EOleException(
        automation::hresult::kUnspecified, kWorkbookFailureSource,
        NamingFile(path, "it could not be read or copied: Tavlon failed unexpectedly on it"));
  }
}

bool ApplicationIsGone(const std::exception& error) {
  const auto* ole = dynamic_cast<const automation::EOleError*>(&error);
  if (ole == nullptr) return false;
  return ole->ErrorCode() == automation::hresult::kDisconnected ||
         ole->ErrorCode() == automation::hresult::kServerUnavailable;
}

void RethrowCleanUpFailure(std::exception_ptr runFailure) {
  // MessageOf's own handler has ended before the bare throw below, so that throw means the
  // clean-up's error again. An empty run message leaves nothing to put first.
  const std::string run = MessageOf(runFailure);
  try {
    throw;
  } catch (const std::exception& e) {
    if (run.empty()) throw;
    RethrowWithMessage(run + " (the clean-up then failed too: " + e.what() + ")");
  }
}

}  // namespace tavlon::merge
