#pragma once

#include "merge/automation/Variant.h"
#include "spreadsheet/libreoffice/session/Session.h"

namespace tavlon::libreoffice {

// How member accesses on cells reach the office.
enum class SheetAccess {
  // Each sheet is read in bulk on first use and member accesses are answered from that
  // copy; writes are collected and sent in bulk before a save. The normal mode.
  Cached,
  // One remote call per member access, nothing kept. The reference the cached mode is
  // held against in tests; far too slow for real runs.
  Direct,
};

struct ServerOptions {
  SheetAccess sheetAccess = SheetAccess::Cached;
  // Whether .xlsx and .xlsm workbooks are read in this process when the reader can serve
  // them (see xlsx/XlsxWorkbook.h); off, the office opens them all. Tests turn it off to
  // hold the two paths against each other.
  bool readXlsxInProcess = true;
  SessionOptions session;
};

// Starts a private office (see RegisterLibreOfficeServer) and returns its application
// object. Throws EOleSysError when soffice cannot be found or started.
automation::DispatchRef CreateLibreOfficeApplication(const ServerOptions& options = {});

}  // namespace tavlon::libreoffice
