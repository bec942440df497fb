#include "tests/numfmt/OfficeRendering.h"

#include <stdexcept>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>

#include "merge/automation/OleErrors.h"
#include "spreadsheet/csv/CsvRecords.h"
#include "spreadsheet/libreoffice/DocumentLoader.h"
#include "spreadsheet/libreoffice/DocumentSaver.h"
#include "spreadsheet/libreoffice/OfficeNumberFormats.h"
#include "spreadsheet/libreoffice/session/Session.h"
#include "spreadsheet/libreoffice/uno/UnoStrings.h"
#include "tests/libreoffice/OfficeTestSupport.h"
#include "tests/support/TempFolder.h"

namespace tavlon::numfmt::testing {

using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY_THROW;
using libreoffice::ToOUString;

struct OfficeRendering::Office {
  libreoffice::Session session{libreoffice::SessionOptions{}};
  testsupport::TempFolder folder{"tavlon-numfmt"};
};

OfficeRendering::OfficeRendering() : office_(std::make_unique<Office>()) {
  office_->session.Require();
}

OfficeRendering::~OfficeRendering() { office_->session.Quit(); }

std::vector<std::optional<std::string>> OfficeRendering::Render(
    const std::vector<RenderingPair>& pairs) {
  Reference<css::lang::XComponent> document = libreoffice::NewSpreadsheet(office_->session);
  Reference<css::sheet::XSpreadsheetDocument> spreadsheet(document, UNO_QUERY_THROW);
  Reference<css::container::XIndexAccess> sheets(spreadsheet->getSheets(), UNO_QUERY_THROW);
  Reference<css::table::XCellRange> sheet(sheets->getByIndex(0), UNO_QUERY_THROW);
  const auto rows = static_cast<sal_Int32>(pairs.size());

  Sequence<Sequence<Any>> data(rows);
  for (sal_Int32 row = 0; row < rows; ++row) {
    const spreadsheet::CellContent& content = pairs[static_cast<std::size_t>(row)].content;
    Any value = content.Kind() == automation::VariantKind::String
                    ? Any(ToOUString(content.String()))
                    : Any(content.Double());
    data.getArray()[row] = Sequence<Any>(&value, 1);
  }
  Reference<css::sheet::XCellRangeData>(sheet->getCellRangeByPosition(0, 0, 0, rows - 1),
                                        UNO_QUERY_THROW)
      ->setDataArray(data);

  // The production table of formats turns each code into a key, as the merge does.
  libreoffice::OfficeNumberFormats formats(
      Reference<css::util::XNumberFormatsSupplier>(document, UNO_QUERY_THROW)->getNumberFormats(),
      true);
  std::vector<bool> refused(pairs.size(), false);
  for (sal_Int32 first = 0; first < rows;) {
    sal_Int32 last = first;
    const std::string& code = pairs[static_cast<std::size_t>(first)].code;
    while (last + 1 < rows && pairs[static_cast<std::size_t>(last + 1)].code == code) ++last;
    try {
      const std::int32_t key = formats.Key(code);
      Reference<css::beans::XPropertySet>(sheet->getCellRangeByPosition(0, first, 0, last),
                                          UNO_QUERY_THROW)
          ->setPropertyValue("NumberFormat", Any(key));
    } catch (const automation::EOleException&) {
      for (sal_Int32 row = first; row <= last; ++row) refused[static_cast<std::size_t>(row)] = true;
    }
    first = last + 1;
  }

  const std::filesystem::path csv = office_->folder.Path() / "shown.csv";
  libreoffice::SaveDocument(office_->session, document, csv.string(), libreoffice::kFormatCsv);
  Reference<css::util::XCloseable>(document, UNO_QUERY_THROW)->close(true);

  std::vector<std::optional<std::string>> shown(pairs.size(), std::string());
  csv::ReadCsvRecords(libreoffice::testing::ReadFile(csv),
                      [&](std::size_t record, std::size_t field, std::string_view value) {
                        if (field == 0 && record < shown.size()) shown[record] = std::string(value);
                      });
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (refused[i]) shown[i].reset();
  }
  return shown;
}

}  // namespace tavlon::numfmt::testing
