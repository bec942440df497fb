#include "spreadsheet/libreoffice/SylkFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XUniqueCellFormatRangesSupplier.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>

#include "spreadsheet/libreoffice/CellContent.h"
#include "spreadsheet/libreoffice/uno/UnoStrings.h"
#include "spreadsheet/model/ServerErrors.h"
#include "spreadsheet/sylk/SylkFormats.h"

namespace tavlon::libreoffice {
namespace {

using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;
using spreadsheet::Fail;
using spreadsheet::Quoted;
using sylk::AddSylkFormats;
using sylk::SylkCellFormats;
namespace fs = std::filesystem;

// SYLK readers take format codes in English-US syntax ("General", "yyyy/mm/dd"), whatever
// the locale the office writes its own codes in.
class EnglishCodes {
 public:
  explicit EnglishCodes(Reference<css::util::XNumberFormats> formats)
      : formats_(std::move(formats)) {}

  std::string Of(std::int32_t key) {
    auto found = byKey_.find(key);
    if (found != byKey_.end()) return found->second;
    Reference<css::beans::XPropertySet> format = formats_->getByKey(key);
    rtl::OUString code;
    css::lang::Locale locale;
    format->getPropertyValue("FormatString") >>= code;
    format->getPropertyValue("Locale") >>= locale;
    const css::lang::Locale english("en", "US", "");
    if (locale.Language != english.Language || locale.Country != english.Country) {
      std::int32_t englishKey = formats_->addNewConverted(code, locale, english);
      formats_->getByKey(englishKey)->getPropertyValue("FormatString") >>= code;
    }
    return byKey_.emplace(key, ToUtf8(code)).first->second;
  }

 private:
  Reference<css::util::XNumberFormats> formats_;
  std::map<std::int32_t, std::string> byKey_;
};

SylkCellFormats FirstSheetFormats(const Reference<css::lang::XComponent>& document) {
  SylkCellFormats formats;
  Reference<css::sheet::XSpreadsheetDocument> spreadsheet(document, UNO_QUERY_THROW);
  Reference<css::container::XIndexAccess> sheets(spreadsheet->getSheets(), UNO_QUERY_THROW);
  if (sheets->getCount() == 0) return formats;
  Reference<css::sheet::XSpreadsheet> sheet(sheets->getByIndex(0), UNO_QUERY_THROW);
  std::optional<CellArea> area =
      QueryContentArea(Reference<css::sheet::XCellRangesQuery>(sheet, UNO_QUERY_THROW));
  if (!area) return formats;

  EnglishCodes codes(
      Reference<css::util::XNumberFormatsSupplier>(document, UNO_QUERY_THROW)->getNumberFormats());
  // Each group holds the cells that share all their attributes, the format among them.
  Reference<css::sheet::XUniqueCellFormatRangesSupplier> supplier(
      sheet->getCellRangeByPosition(area->firstColumn, area->firstRow, area->lastColumn,
                                    area->lastRow),
      UNO_QUERY_THROW);
  Reference<css::container::XIndexAccess> groups = supplier->getUniqueCellFormatRanges();
  // Each question to the office is a remote call: the count is asked once.
  const std::int32_t groupCount = groups->getCount();
  for (std::int32_t g = 0; g < groupCount; ++g) {
    Reference<css::sheet::XSheetCellRanges> group(groups->getByIndex(g), UNO_QUERY_THROW);
    std::int32_t key = 0;
    Reference<css::beans::XPropertySet>(group, UNO_QUERY_THROW)
        ->getPropertyValue("NumberFormat") >>= key;
    std::string code = codes.Of(key);
    if (code == "General") continue;
    for (const css::table::CellRangeAddress& a : group->getRangeAddresses()) {
      formats.Add(a.StartRow + 1, a.StartColumn + 1, a.EndRow + 1, a.EndColumn + 1, code);
    }
  }
  return formats;
}

[[noreturn]] void FailFile(const fs::path& path, const std::string& doing) {
  Fail("cannot save " + Quoted(path.string()) + ": " + doing + " failed (" + std::strerror(errno) +
       ")");
}

}  // namespace

void AddFormatsToSylkFile(const Reference<css::lang::XComponent>& document, const fs::path& path) {
  SylkCellFormats formats = FirstSheetFormats(document);
  if (formats.Codes().empty()) return;

  std::ifstream in(path, std::ios::binary);
  if (!in) FailFile(path, "reading the written file back");
  std::string sylk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();

  // Written beside the file and renamed over it, so that the file is never half written.
  fs::path partial = path;
  partial += ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << AddSylkFormats(sylk, formats);
    out.close();
    if (!out) {
      std::error_code ignored;
      fs::remove(partial, ignored);
      FailFile(path, "writing its number formats");
    }
  }
  std::error_code error;
  fs::rename(partial, path, error);
  if (error) {
    fs::remove(partial, error);
    Fail("cannot save " + Quoted(path.string()) + ": replacing it failed (" + error.message() +
         ")");
  }
}

}  // namespace tavlon::libreoffice
