#pragma once

#include <memory>
#include <string>
#include <vector>

#include "spreadsheet/libreoffice/ServerOptions.h"
#include "spreadsheet/libreoffice/session/Session.h"
#include "spreadsheet/model/Workbook.h"

namespace tavlon::libreoffice {

// The application served by a private office: workbooks are documents opened or made in
// it, but for CSV files, which are read in this process (see csv/CsvWorkbook.h), and the
// .xlsx and .xlsm workbooks that the in-process reader can serve (xlsx/XlsxWorkbook.h); every
// failure of a remote call becomes an error that says what was being done.
// Ending it (Quit, or the release of the last object) closes the open documents first and
// then ends the office.
//
// Used from one thread, the one that created it (see Session).
class OfficeBackend : public spreadsheet::Backend {
 public:
  // Starts the office. Throws EOleSysError when it cannot be started.
  explicit OfficeBackend(const ServerOptions& options);
  ~OfficeBackend() override;

  void Require() override;
  std::shared_ptr<spreadsheet::Workbook> Open(const std::string& path) override;
  std::shared_ptr<spreadsheet::Workbook> Add() override;
  void Quit() override;
  void FailForCurrentException(const std::string& action) override;

 private:
  void Track(const std::shared_ptr<spreadsheet::Workbook>& book);

  ServerOptions options_;
  Session session_;
  std::vector<std::weak_ptr<spreadsheet::Workbook>> books_;  // every one opened or added
  int booksAdded_ = 0;
};

}  // namespace tavlon::libreoffice
