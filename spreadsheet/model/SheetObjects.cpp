// A worksheet and the ranges fetched from it: the cells, their values and their formats.

#include <array>
#include <cmath>
#include <limits>

#include "merge/automation/OleErrors.h"
#include "spreadsheet/model/CellErrors.h"
#include "spreadsheet/model/ColumnLetters.h"
#include "spreadsheet/model/ObjectFactories.h"
#include "spreadsheet/model/ServerErrors.h"
#include "spreadsheet/model/ServerObject.h"

namespace tavlon::spreadsheet {
namespace {

using automation::Argument;
using automation::EOleException;
using automation::InvokeKind;
using automation::Variant;
using automation::VariantKind;
namespace hresult = automation::hresult;

std::string WithThousands(std::int64_t number) {
  std::string digits = std::to_string(number);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return digits;
}

// A rectangle of a sheet, 1-based, both ends included.
struct Box {
  std::int32_t firstRow = 1;
  std::int32_t firstColumn = 1;
  std::int32_t lastRow = 1;
  std::int32_t lastColumn = 1;
};

// Whether a range stands for its cells, or for its rows or columns (what Rows and Columns
// return: their Count counts rows or columns).
enum class RangeView { Cells, Rows, Columns };

std::string CellName(std::int32_t row, std::int32_t column) {
  return ColumnLetters(column) + std::to_string(row);
}

std::string BoxName(const Box& box) {
  std::string first = CellName(box.firstRow, box.firstColumn);
  if (box.firstRow == box.lastRow && box.firstColumn == box.lastColumn) return first;
  return first + ":" + CellName(box.lastRow, box.lastColumn);
}

// "[a.xls]Sheet1", or "[a.xls]2" when the sheet's name cannot be had (a label never fails).
std::string SheetLabel(Workbook& book, std::int32_t sheet) {
  std::string name;
  try {
    name = book.SheetAt(sheet).Name();
  } catch (...) {
    name = std::to_string(sheet + 1);
  }
  return "[" + book.Name() + "]" + name;
}

// The number format kind that a value written into a cell of the standard format
// takes, so that it reads back with the same meaning; 0 when the standard format serves.
std::int16_t KindOfValue(const Variant& value) {
  switch (value.Kind()) {
    case VariantKind::Date: {
      double serial = value.DateValue().serial;
      double day = std::floor(serial);
      if (serial == day) return formatkind::kDate;
      return day == 0 ? formatkind::kTime : formatkind::kDateTime;
    }
    case VariantKind::Currency:
      return formatkind::kCurrency;
    default:
      return 0;
  }
}

class RangeObject : public ServerObject {
 public:
  RangeObject(std::shared_ptr<Backend> backend, std::shared_ptr<Workbook> book, std::int32_t sheet,
              Box box, RangeView view)
      : ServerObject(std::move(backend), "Range", kMembers),
        book_(std::move(book)),
        sheet_(sheet),
        box_(box),
        view_(view) {}

  std::string Label() const override {
    const char* kind = view_ == RangeView::Rows      ? "Rows"
                       : view_ == RangeView::Columns ? "Columns"
                                                     : "Range";
    return std::string(kind) + "(" + SheetLabel(*book_, sheet_) + "!" + BoxName(box_) + ")";
  }

 protected:
  Variant Serve(std::size_t member, InvokeKind kind, std::span<const Argument> args) override {
    book_->RequireOpen();
    switch (member) {
      case kRows:
      case kColumns:
        if (!IsRead(kind)) Unsupported(member, kind);
        if (args.empty()) return Part(member == kRows, std::nullopt);
        ExpectArguments(member, args, 1);
        return Part(member == kRows, IntegerArgument(args[0]));
      case kCount:
        if (!IsRead(kind)) Unsupported(member, kind);
        ExpectArguments(member, args, 0);
        return Count();
      case kRow:
      case kColumn:
        if (!IsRead(kind)) Unsupported(member, kind);
        ExpectArguments(member, args, 0);
        return member == kRow ? box_.firstRow : box_.firstColumn;
      case kNumberFormatLocal:
        if (kind != InvokeKind::Put && !IsRead(kind)) Unsupported(member, kind);
        ExpectArguments(member, args, kind == InvokeKind::Put ? 1 : 0);
        if (kind == InvokeKind::Put) {
          WriteFormat(args[0].Value().ToText());
          return {};
        }
        RequireSingleCell(member);
        return ReadFormat();
      case kValue:
        if (kind != InvokeKind::Put && !IsRead(kind)) Unsupported(member, kind);
        ExpectArguments(member, args, kind == InvokeKind::Put ? 1 : 0);
        RequireSingleCell(member);
        if (kind == InvokeKind::Put) {
          WriteValue(args[0].Value());
          return {};
        }
        return ReadValue();
      case kResize:
        if (!IsRead(kind)) Unsupported(member, kind);
        ExpectArguments(member, args, 2);
        return Resize(IntegerArgument(args[0]), IntegerArgument(args[1]));
    }
    Unsupported(member, kind);
  }

 private:
  enum Member : std::size_t {
    kRows,
    kColumns,
    kCount,
    kRow,
    kColumn,
    kNumberFormatLocal,
    kValue,
    kResize
  };
  static constexpr std::array<std::string_view, 8> kMembers = {
      "Rows", "Columns", "Count", "Row", "Column", "NumberFormatLocal", "Value", "Resize"};

  Worksheet& TheSheet() { return book_->SheetAt(sheet_); }

  // All rows or columns of the range, or the n-th one, counted from the range's first and
  // possibly lying past its end (as in Excel), but never past the sheet's.
  Variant Part(bool rows, std::optional<std::int32_t> n) {
    RangeView view = rows ? RangeView::Rows : RangeView::Columns;
    if (!n) return Make(box_, view);
    std::int64_t first = std::int64_t{rows ? box_.firstRow : box_.firstColumn} + *n - 1;
    std::int64_t limit = rows ? TheSheet().RowLimit() : TheSheet().ColumnLimit();
    if (*n < 1 || first > limit) {
      throw EOleException(hresult::kBadIndex, std::string(kErrorSource),
                          std::string(rows ? "row " : "column ") + std::to_string(*n) +
                              " of the range " + BoxName(box_) + " is outside the sheet");
    }
    Box part = box_;
    if (rows) {
      part.firstRow = part.lastRow = static_cast<std::int32_t>(first);
    } else {
      part.firstColumn = part.lastColumn = static_cast<std::int32_t>(first);
    }
    return Make(part, view);
  }

  // The range of `rows` rows and `columns` columns from the range's first cell, as in Excel;
  // it must lie inside the sheet.
  Variant Resize(std::int32_t rows, std::int32_t columns) {
    const std::int64_t lastRow = std::int64_t{box_.firstRow} + rows - 1;
    const std::int64_t lastColumn = std::int64_t{box_.firstColumn} + columns - 1;
    if (rows < 1 || columns < 1 || lastRow > TheSheet().RowLimit() ||
        lastColumn > TheSheet().ColumnLimit()) {
      throw EOleException(hresult::kBadIndex, std::string(kErrorSource),
                          "the range " + BoxName(box_) + " cannot be resized to " +
                              std::to_string(rows) + " rows and " + std::to_string(columns) +
                              " columns inside the sheet");
    }
    return Make(Box{box_.firstRow, box_.firstColumn, static_cast<std::int32_t>(lastRow),
                    static_cast<std::int32_t>(lastColumn)},
                RangeView::Cells);
  }

  Variant Make(Box box, RangeView view) {
    return Variant(std::make_shared<RangeObject>(sharedBackend(), book_, sheet_, box, view));
  }

  Variant Count() const {
    std::int64_t rows = std::int64_t{box_.lastRow} - box_.firstRow + 1;
    std::int64_t columns = std::int64_t{box_.lastColumn} - box_.firstColumn + 1;
    std::int64_t count = view_ == RangeView::Rows      ? rows
                         : view_ == RangeView::Columns ? columns
                                                       : rows * columns;
    if (count > std::numeric_limits<std::int32_t>::max()) {
      throw EOleException(hresult::kOverflow, std::string(kErrorSource),
                          "the range " + BoxName(box_) + " has " + WithThousands(count) +
                              " cells, more than a count can hold");
    }
    return static_cast<std::int32_t>(count);
  }

  void RequireSingleCell(std::size_t member) const {
    if (box_.firstRow != box_.lastRow || box_.firstColumn != box_.lastColumn) {
      Fail(std::string(kMembers[member]) + " is served for single cells only, not for the range " +
           BoxName(box_));
    }
  }

  std::int32_t Row0() const { return box_.firstRow - 1; }
  std::int32_t Column0() const { return box_.firstColumn - 1; }

  // A number reads as a truth value or a date when its format says so, as in Excel.
  Variant ReadValue() {
    SheetStore& cells = TheSheet().Cells();
    CellContent content = cells.Content(Row0(), Column0());
    if (content.Kind() != VariantKind::Double) return content;
    std::int16_t kind = book_->Formats().Kind(cells.FormatKey(Row0(), Column0()));
    if (kind & formatkind::kLogical) return content.Double() != 0;
    if (kind & (formatkind::kDate | formatkind::kTime)) {
      return automation::Date{content.Double()};
    }
    return content;
  }

  void WriteValue(const Variant& value) {
    SheetStore& cells = TheSheet().Cells();
    CellContent content;
    switch (value.Kind()) {
      case VariantKind::Empty:
      case VariantKind::Null:
        break;
      case VariantKind::Boolean:
        content = value.Boolean() ? 1.0 : 0.0;
        break;
      case VariantKind::Integer:
        content = static_cast<double>(value.Integer());
        break;
      case VariantKind::Double:
        content = value.Double();
        break;
      case VariantKind::Date:
        content = value.DateValue().serial;
        break;
      case VariantKind::Currency:
        content = static_cast<double>(value.CurrencyValue().scaled) / 10'000.0;
        break;
      case VariantKind::String:
        // An empty text makes an empty cell, as in Excel.
        if (!value.String().empty()) content = value.String();
        break;
      case VariantKind::Error:
        if (!IsCellError(value.Error())) TypeMismatch(value);
        content = value;
        break;
      case VariantKind::Object:
        TypeMismatch(value);
    }
    KeepMeaning(value);
    cells.SetContent(Row0(), Column0(), content);
  }

  // A truth value is a number in the office: it keeps its meaning only in a cell of a
  // logical format, which it is given unless it has one. A date or an amount written into
  // a cell of the standard format gives it the standard format of its kind, as Excel does.
  void KeepMeaning(const Variant& value) {
    SheetStore& cells = TheSheet().Cells();
    NumberFormatTable& formats = book_->Formats();
    if (value.Kind() == VariantKind::Boolean) {
      std::int32_t key = cells.FormatKey(Row0(), Column0());
      if (!(formats.Kind(key) & formatkind::kLogical)) {
        cells.SetFormatKey(Row0(), Column0(), formats.StandardKey(formatkind::kLogical));
      }
      return;
    }
    std::int16_t kind = KindOfValue(value);
    if (kind == 0) return;
    std::int32_t key = cells.FormatKey(Row0(), Column0());
    if (key == formats.StandardKey(formatkind::kNumber)) {
      cells.SetFormatKey(Row0(), Column0(), formats.StandardKey(kind));
    }
  }

  [[noreturn]] void TypeMismatch(const Variant& value) const {
    throw EOleException(hresult::kTypeMismatch, std::string(kErrorSource),
                        "a cell cannot hold the value " + automation::Describe(value));
  }

  std::string ReadFormat() {
    return book_->Formats().Code(TheSheet().Cells().FormatKey(Row0(), Column0()));
  }

  // Every cell of the range takes the format, a row at a time.
  void WriteFormat(const std::string& code) {
    const std::int32_t key = book_->Formats().Key(code);
    SheetStore& cells = TheSheet().Cells();
    if (box_.firstRow == box_.lastRow && box_.firstColumn == box_.lastColumn) {
      cells.SetFormatKey(Row0(), Column0(), key);
      return;
    }
    for (std::int32_t row = box_.firstRow; row <= box_.lastRow; ++row) {
      cells.SetFormatKeys(row - 1, box_.firstColumn - 1, box_.lastColumn - 1, key);
    }
  }

  std::shared_ptr<Workbook> book_;
  std::int32_t sheet_;
  Box box_;
  RangeView view_;
};

class WorksheetObject : public ServerObject {
 public:
  WorksheetObject(std::shared_ptr<Backend> backend, std::shared_ptr<Workbook> book,
                  std::int32_t sheet)
      : ServerObject(std::move(backend), "Worksheet", kMembers),
        book_(std::move(book)),
        sheet_(sheet) {}

  std::string Label() const override { return "Worksheet(" + SheetLabel(*book_, sheet_) + ")"; }

 protected:
  Variant Serve(std::size_t member, InvokeKind kind, std::span<const Argument> args) override {
    book_->RequireOpen();
    Worksheet& sheet = book_->SheetAt(sheet_);
    switch (member) {
      case kName:
        if (!IsRead(kind)) Unsupported(member, kind);
        ExpectArguments(member, args, 0);
        return sheet.Name();
      case kUsedRange:
        if (!IsRead(kind)) Unsupported(member, kind);
        ExpectArguments(member, args, 0);
        return Range(UsedBox(sheet));
      case kCells:
        if (!IsRead(kind)) Unsupported(member, kind);
        ExpectArguments(member, args, 2);
        return Cell(sheet, IntegerArgument(args[0]), IntegerArgument(args[1]));
      case kNextFilledCells:
        if (!IsRead(kind)) Unsupported(member, kind);
        ExpectArguments(member, args, 2);
        return NextFilledCells(sheet, IntegerArgument(args[0]), IntegerArgument(args[1]));
    }
    Unsupported(member, kind);
  }

 private:
  enum Member : std::size_t { kName, kUsedRange, kCells, kNextFilledCells };
  static constexpr std::array<std::string_view, 4> kMembers = {"Name", "UsedRange", "Cells",
                                                               "NextFilledCells"};

  // The first cell of row `row`, from column `column` on, that holds a value or a format other
  // than the general one, as a range: the cell alone when it holds a value, else it and the
  // empty cells of its format right of it. Empty when there is none. A copy that walks a row
  // from one such range to the next costs nothing for the empty cells of the general format.
  Variant NextFilledCells(Worksheet& sheet, std::int32_t row, std::int32_t column) {
    RequireInside(sheet, row, column);
    std::optional<CellRun> run =
        sheet.Cells().NextFilledRun(row - 1, column - 1, sheet.ColumnLimit() - 1,
                                    book_->Formats().StandardKey(formatkind::kNumber));
    if (!run) return {};
    return Range(Box{row, run->firstColumn + 1, row, run->lastColumn + 1});
  }

  // From the first to the last cell with content; A1 alone for an empty sheet.
  static Box UsedBox(Worksheet& sheet) {
    std::optional<CellArea> area = sheet.Cells().ContentArea();
    if (!area) return Box{};
    return Box{area->firstRow + 1, area->firstColumn + 1, area->lastRow + 1, area->lastColumn + 1};
  }

  Variant Cell(Worksheet& sheet, std::int32_t row, std::int32_t column) {
    RequireInside(sheet, row, column);
    return Range(Box{row, column, row, column});
  }

  void RequireInside(Worksheet& sheet, std::int32_t row, std::int32_t column) {
    if (row < 1 || row > sheet.RowLimit() || column < 1 || column > sheet.ColumnLimit()) {
      Fail("Cells(" + std::to_string(row) + ", " + std::to_string(column) +
           ") lies outside the sheet " + Quoted(sheet.Name()) + ", which has rows 1 to " +
           WithThousands(sheet.RowLimit()) + " and columns 1 to " +
           WithThousands(sheet.ColumnLimit()));
    }
  }

  Variant Range(Box box) {
    return Variant(
        std::make_shared<RangeObject>(sharedBackend(), book_, sheet_, box, RangeView::Cells));
  }

  std::shared_ptr<Workbook> book_;
  std::int32_t sheet_;
};

}  // namespace

automation::DispatchRef MakeWorksheet(std::shared_ptr<Backend> backend,
                                      std::shared_ptr<Workbook> book, std::int32_t index) {
  return std::make_shared<WorksheetObject>(std::move(backend), std::move(book), index);
}

}  // namespace tavlon::spreadsheet
