#pragma once

#include <chrono>

#include "merge/automation/Variant.h"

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
  // How long the first call waits for the office to accept the connection.
  std::chrono::milliseconds connectTimeout{90'000};
  // How long an ending office may take to close by itself before it is killed.
  std::chrono::milliseconds quitGrace{10'000};
};

// Starts a private office (see RegisterLibreOfficeServer) and returns its application
// object. Throws EOleSysError when soffice cannot be found or started.
automation::DispatchRef CreateLibreOfficeApplication(const ServerOptions& options = {});

}  // namespace tavlon::libreoffice
