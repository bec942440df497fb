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
void RegisterLibreOfficeServer(
    tavlon::automation::ServerRegistry& registry = tavlon::automation::ServerRegistry::Global());

}  // namespace tavlon::libreoffice
