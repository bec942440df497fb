#include "spreadsheet/libreoffice/OfficeBackend.h"

#include <filesystem>

#include <com/sun/star/lang/DisposedException.hpp>

#include "merge/automation/AsciiCase.h"
#include "spreadsheet/csv/CsvWorkbook.h"
#include "spreadsheet/libreoffice/DocumentLoader.h"
#include "spreadsheet/libreoffice/OfficeBook.h"
#include "spreadsheet/xls/CellConstants.h"
#include "spreadsheet/xlsx/XlsxWorkbook.h"

namespace tavlon::libreoffice {
namespace {

// The office reads an .xls file's typed booleans as the numbers 1 and 0 and its error
// constants as #N/A: the values the file holds are read from it and put over them. A file
// that is no .xls, or one the reader cannot read whole, keeps what the office read.
void CorrectXlsConstants(OfficeBook& book, const std::filesystem::path& source) {
  std::optional<std::vector<xls::SheetConstants>> sheets = xls::ReadCellConstants(source);
  if (!sheets) return;
  for (xls::SheetConstants& sheet : *sheets) {
    if (sheet.cells.empty()) continue;
    std::vector<spreadsheet::CellCorrection> corrections;
    corrections.reserve(sheet.cells.size());
    for (xls::CellConstant& cell : sheet.cells) {
      corrections.push_back({cell.row, cell.column, std::move(cell.value)});
    }
    book.Correct(sheet.name, std::move(corrections));
  }
}

bool HasExtension(const std::filesystem::path& path, const char* extension) {
  return automation::EqualsIgnoringAsciiCase(path.extension().string(), extension);
}

}  // namespace

OfficeBackend::OfficeBackend(const ServerOptions& options)
    : options_(options), session_(options.session) {}

OfficeBackend::~OfficeBackend() { Quit(); }

void OfficeBackend::Require() { session_.Require(); }

std::shared_ptr<spreadsheet::Workbook> OfficeBackend::Open(const std::string& path) {
  std::filesystem::path source = std::filesystem::absolute(std::filesystem::path(path));
  // The office's CSV import reads texts as numbers and dates and evaluates formulas: a CSV
  // file is read here instead, by its extension as the office would choose its filter.
  if (HasExtension(source, ".csv")) {
    std::shared_ptr<spreadsheet::Workbook> book = csv::OpenCsvWorkbook(source);
    Track(book);
    return book;
  }
  // An .xlsx or .xlsm workbook is read here when the reader can serve it as the office
  // would; any other goes to the office, which also words the errors of a damaged one.
  if (options_.readXlsxInProcess &&
      (HasExtension(source, ".xlsx") || HasExtension(source, ".xlsm"))) {
    xlsx::XlsxOpening opening = xlsx::OpenXlsxWorkbook(source);
    if (opening.book) {
      Track(opening.book);
      return opening.book;
    }
  }
  auto book = std::make_shared<OfficeBook>(LoadSpreadsheet(session_, source),
                                           source.filename().string(), options_.sheetAccess);
  Track(book);
  CorrectXlsConstants(*book, source);
  return book;
}

std::shared_ptr<spreadsheet::Workbook> OfficeBackend::Add() {
  auto book = std::make_shared<OfficeBook>(
      NewSpreadsheet(session_), "Book" + std::to_string(++booksAdded_), options_.sheetAccess);
  Track(book);
  return book;
}

void OfficeBackend::Track(const std::shared_ptr<spreadsheet::Workbook>& book) {
  std::erase_if(books_, [](const std::weak_ptr<spreadsheet::Workbook>& entry) {
    auto held = entry.lock();
    return !held || held->IsClosed();
  });
  books_.push_back(book);
}

void OfficeBackend::Quit() {
  // Closing the documents first leaves the office nothing to object to.
  if (session_.Serving()) {
    for (const std::weak_ptr<spreadsheet::Workbook>& entry : books_) {
      if (auto book = entry.lock()) {
        try {
          book->Close();
        } catch (const css::uno::Exception&) {
        }
      }
    }
  }
  books_.clear();
  session_.Quit();
}

void OfficeBackend::FailForCurrentException(const std::string& action) {
  // UNO exceptions are not polymorphic: the one kind that matters is caught by its own name.
  try {
    throw;
  } catch (const css::lang::DisposedException& error) {
    session_.FailRemote(action, error, true);
  } catch (const css::uno::Exception& error) {
    session_.FailRemote(action, error, false);
  } catch (...) {
    // Not the office's: the caller passes it on unchanged.
  }
}

}  // namespace tavlon::libreoffice
