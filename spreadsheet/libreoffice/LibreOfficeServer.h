#pragma once

#include "merge/automation/ServerRegistry.h"

namespace tavlon::libreoffice {

// Registers the spreadsheet application served by a private LibreOffice Calc under
// "Excel.Application" in `registry`, replacing what was there.
//
// Each creation starts its own office: a fresh profile in a new temporary folder and a
// randomly named pipe, so a LibreOffice the user has open is never touched. Creation
// throws EOleSysError when `soffice` is not installed or cannot be started; the first
// call on the application waits (bounded) for the office to accept the connection.
// The office ends with Quit, with the release of the last reference to the application,
// or with the death of the calling process.
//
// It serves the members of spreadsheet/model/ObjectFactories.h. A sheet's UsedRange is the
// rectangle of its cells with a value or a formula: formatted empty cells never count, so
// that formats set down a sheet never become rows of nothing in a merge. An .xls file's
// typed booleans and error constants read as the file holds them.
void RegisterLibreOfficeServer(
    tavlon::automation::ServerRegistry& registry = tavlon::automation::ServerRegistry::Global());

}  // namespace tavlon::libreoffice
