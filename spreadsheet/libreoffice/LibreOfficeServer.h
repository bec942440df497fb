#pragma once

#include <functional>

#include "merge/automation/ServerRegistry.h"
#include "spreadsheet/libreoffice/ServerOptions.h"

namespace tavlon::libreoffice {

// Registers the spreadsheet application served by this process and a private LibreOffice
// Calc under "Excel.Application" in `registry`, replacing what was there. `options`, when
// given, is asked at each creation for the options of the new application: the creator
// sets ServerOptions::officeNeeded there when it knows that the office will be needed.
//
// Each application has its own office, started on the first need of it (see
// OfficeBackend.h), or at creation when the office is known to be needed: a fresh profile
// in a new temporary folder and a randomly named pipe, so a LibreOffice the user has open
// is never touched. Creation throws EOleSysError when `soffice` is not installed (or,
// started at once, cannot be started); the first call that needs the office waits
// (bounded) for it to accept the connection. The office ends with Quit, with the release
// of the last reference to the application, or with the death of the calling process.
//
// It serves the members of spreadsheet/model/ObjectFactories.h. A sheet's UsedRange is the
// rectangle of its cells with a value or a formula: formatted empty cells never count, so
// that formats set down a sheet never become rows of nothing in a merge. An .xls file's
// typed booleans and error constants read as the file holds them.
void RegisterLibreOfficeServer(
    tavlon::automation::ServerRegistry& registry = tavlon::automation::ServerRegistry::Global(),
    std::function<ServerOptions()> options = {});

}  // namespace tavlon::libreoffice
