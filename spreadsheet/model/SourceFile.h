#pragma once

#include <filesystem>
#include <string>

// The checks a workbook's file passes before any reader is given it, so that every reader
// words a missing, unreadable or empty file alike, naming the file and the cause.
namespace tavlon::spreadsheet {

// Throws EOleException(DISP_E_EXCEPTION) from the spreadsheet application:
// "cannot open "<path>": <cause>".
[[noreturn]] void FailOpen(const std::filesystem::path& path, const std::string& cause);

// Returns when `path` is a regular file (or a link to one) that this process may read and
// that holds at least one byte; else fails (FailOpen) saying which: its folder or the file
// does not exist, it is a folder or no regular file, it cannot be reached (a loop of
// symbolic links, for one) or read, or it is empty.
void CheckSourceFile(const std::filesystem::path& path);

// The bytes of the file at `path`, read whole, for a reader that works in this process.
// Fails (FailOpen) naming the file and the system's cause when it cannot be read.
std::string ReadSourceBytes(const std::filesystem::path& path);

}  // namespace tavlon::spreadsheet
