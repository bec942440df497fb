#pragma once

#include <exception>
#include <string>

// How the errors of a merge run are worded and judged, so that whatever the window's
// error box or the command line shows names the workbook being read and the cause.
namespace tavlon::merge {

// `message` led by `path` and ": ", unless it names the file already (its name part, as
// the file list shows it, appears in it).
std::string NamingFile(const std::string& path, const std::string& message);

// REQUIRES: called inside a catch block. Throws the error being handled again with
// `path` named in its message (see NamingFile): an automation error keeps its class, code
// and source, an OutputSheetFull (or OutputTextTooLong) stays one. Any other error (memory
// running out, a fault of this program or of a library it uses) becomes an EOleException
// naming the workbook and saying what happened in the user's words, never the library's:
// the workbook could not be read or copied, for want of memory (code kOutOfMemory) or for
// an unexpected failure (kUnspecified); so it counts as that workbook's failure, which a
// run that leaves workbooks out goes on from.
[[noreturn]] void RethrowNamingWorkbook(const std::string& path);

// The source of the errors RethrowNamingWorkbook makes of errors of other kinds.
inline constexpr const char* kWorkbookFailureSource = "Tavlon";

// Whether `error` says that the spreadsheet application can serve nothing more in this
// run: it has ended or quit (RPC_E_DISCONNECTED, RPC_S_SERVER_UNAVAILABLE). Such an error
// is no fault of the workbook being read, and leaving that workbook out cannot work.
bool ApplicationIsGone(const std::exception& error);

// REQUIRES: called inside the catch block of a clean-up step that failed after the run
// had failed with `runFailure` (not null). Throws the clean-up's error, as the run passes
// it on, with the run's message put first: the clean-up mostly fails for the same
// reason, and its own words ("the application has quit") would hide the workbook and the
// cause. An automation error keeps its class, code and source; any other error passes on
// unchanged.
[[noreturn]] void RethrowCleanUpFailure(std::exception_ptr runFailure);

}  // namespace tavlon::merge
