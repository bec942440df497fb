// The objects of the in-memory spreadsheet application. Each is a Dispatch with a fixed
// table of members, the kinds each may be invoked as and the arguments each takes.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>
#include <span>

#include "merge/automation/AsciiCase.h"
#include "tests/support/ServerCore.h"

namespace tavlon::testsupport::detail {
namespace {

using automation::Argument;
using automation::DispatchRef;
using automation::DispId;
using automation::EOleException;
using automation::HResult;
using automation::InvokeKind;
using automation::Variant;
namespace hresult = automation::hresult;

// What a member is: a property that is read (by a get, with its arguments if it takes
// any), one that is also written (by a put of one value), or a method (called, or read as a
// get, as callers that leave out the parentheses do).
enum MemberKind : unsigned { kRead = 1, kWrite = 2, kCall = 4 };

// Get and PropertyGet share one test that passes for kRead or kCall, so Close, marked kCall, may
// be invoked as a Method or a Get but not as a Put. The reverse does not hold: Count, marked
// kRead, is refused as a Method.
bool Allows(unsigned kinds, InvokeKind kind) {
  switch (kind) {
    case InvokeKind::Put:
      return (kinds & kWrite) != 0;
    case InvokeKind::Method:
      return (kinds & kCall) != 0;
    case InvokeKind::Get:
    case InvokeKind::PropertyGet:
      return (kinds & (kRead | kCall)) != 0;
  }
  return false;
}

// One row of an object's member table. The row's position gives the dispatch ID, so the third row
// has ID 3.
struct MemberSpec {
  const char* name;
  unsigned kinds;
  // How many arguments a read or a call takes.
  std::size_t minArgs = 0;
  // With both limits left at 0, a read or a call must come without arguments.
  std::size_t maxArgs = 0;
};

[[noreturn]] void Fail(HResult code, const std::string& description) {
  throw EOleException(code, "FakeExcel", description);
}

void ExpectArgs(std::span<const Argument> args, std::size_t count) {
  if (args.size() != count) Fail(hresult::kBadParamCount, {});
}

// Does not check i against the argument count: Invoke has matched the count to the member's row
// before Serve runs.
std::int32_t IntegerArg(std::span<const Argument> args, std::size_t i) {
  return args[i].Value().ToInteger();
}

// A value that is not a Boolean goes through its integer form, where 0 is false and any other
// number, such as -1, is true.
bool BooleanArg(std::span<const Argument> args, std::size_t i) {
  Variant value = args[i].Value();
  return value.Kind() == automation::VariantKind::Boolean ? value.Boolean()
                                                          : value.ToInteger() != 0;
}

// Resolves names against Members(), checks each call in Invoke and leaves the answer to Serve.
// Derived classes supply the table and the behaviour, and share their state through one
// ServerCore.
class FakeObject : public automation::Dispatch {
 public:
  FakeObject(std::shared_ptr<ServerCore> core, std::string label)
      : core_(std::move(core)), label_(std::move(label)) {
    // Paired with the decrement in the destructor. If a derived constructor throws, this base is
    // still destroyed, so the count stays balanced.
    ++core_->liveObjects;
  }
  ~FakeObject() override { --core_->liveObjects; }

  // The ID is the table index plus 1. Neither quit nor a closed workbook is checked here: a name
  // still resolves then, and the failure comes from Invoke.
  DispId GetIDsOfNames(std::string_view name) override {
    std::span<const MemberSpec> members = Members();
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (automation::EqualsIgnoringAsciiCase(members[i].name, name))
        return static_cast<DispId>(i + 1);
    }
    Fail(hresult::kUnknownName, Label() + " has no member " + std::string(name));
  }

  // The checks run in a set order: ID, quit, closed workbook, kind, argument count. The first that
  // fails decides the error, so a wrong argument count on a closed workbook reports kDisconnected,
  // not kBadParamCount.
  Variant Invoke(DispId id, InvokeKind kind, std::span<const Argument> args) override {
    std::span<const MemberSpec> members = Members();
    if (id < 1 || static_cast<std::size_t>(id) > members.size()) {
      Fail(hresult::kMemberNotFound, {});
    }
    const MemberSpec& member = members[static_cast<std::size_t>(id - 1)];
    if (core_->quit) Fail(hresult::kServerUnavailable, "The application has quit");
    CheckAvailable();
    if (!Allows(member.kinds, kind)) {
      Fail(hresult::kMemberNotFound, Label() + "." + member.name + " cannot be invoked as " +
                                         automation::InvokeKindName(kind));
    }
    // A put is checked apart because minArgs and maxArgs describe reads and calls:
    // NumberFormatLocal has 0 and 0 there, yet a put of it brings one value.
    if (kind == InvokeKind::Put) {
      ExpectArgs(args, 1);
    } else if (args.size() < member.minArgs || args.size() > member.maxArgs) {
      Fail(hresult::kBadParamCount, {});
    }
    // Passes the table's spelling, not the caller's, so Serve can compare names exactly although
    // GetIDsOfNames ignored case.
    return Serve(member.name, kind, args);
  }

  std::string Label() const override { return label_; }

 protected:
  // The rows must keep their order while an object is in use, since IDs already handed out are
  // positions in this table.
  virtual std::span<const MemberSpec> Members() const = 0;
  // `member` is the table's own spelling; the kind is one the table allows.
  virtual Variant Serve(std::string_view member, InvokeKind kind,
                        std::span<const Argument> args) = 0;
  // Throws when the object is gone (its workbook was closed).
  virtual void CheckAvailable() const {}

  const std::shared_ptr<ServerCore>& Core() const { return core_; }

 private:
  std::shared_ptr<ServerCore> core_;
  std::string label_;
};

// Anything fetched from a workbook dies with that opening of it. Its label holds the
// workbook's name as it is now, which SaveAs changes: "<prefix><name><suffix>".
class BookPart : public FakeObject {
 public:
  // The base label stays empty because Label() is overridden to build the text on demand. opening_
  // is read from book_, not from the parameter, which has been moved from by then, so book_ must
  // stay declared before opening_.
  BookPart(std::shared_ptr<ServerCore> core, std::string labelPrefix, std::string labelSuffix,
           std::shared_ptr<FakeWorkbook> book)
      : FakeObject(std::move(core), {}),
        labelPrefix_(std::move(labelPrefix)),
        labelSuffix_(std::move(labelSuffix)),
        book_(std::move(book)),
        opening_(book_->openings) {}

  std::string Label() const override { return labelPrefix_ + book_->name + labelSuffix_; }

 protected:
  void CheckAvailable() const override {
    // The count catches a reopened workbook: an object fetched at opening 1 stays disconnected
    // after a close and a second opening, when open is true again but openings is 2.
    if (!book_->open || book_->openings != opening_) {
      Fail(hresult::kDisconnected, "The workbook " + book_->name + " is closed");
    }
  }
  const std::shared_ptr<FakeWorkbook>& Book() const { return book_; }

 private:
  std::string labelPrefix_;
  std::string labelSuffix_;
  // Shared ownership keeps the workbook, and with it the sheets that derived classes point to, in
  // memory even after Close.
  std::shared_ptr<FakeWorkbook> book_;
  int opening_;
};

// Decides what Count returns for one and the same box: for A1:B3 it is 6 as Cells, 3 as Rows and 2
// as Columns.
enum class RangeView { Cells, Rows, Columns };

// A box on a sheet that holds no cell contents of its own. Reads go to the sheet's map at the time
// of the call, so two ranges over one cell see each other's writes.
class RangeObject : public BookPart {
 public:
  // Builds labels such as "Range([Book1]Sheet1!A1:B3)". The sheet name and the box are fixed here,
  // while BookPart puts the workbook's current name between the two pieces.
  RangeObject(std::shared_ptr<ServerCore> core, std::shared_ptr<FakeWorkbook> book,
              FakeSheet* sheet, CellBox box, RangeView view)
      : BookPart(core, std::string(ViewName(view)) + "([",
                 "]" + sheet->name + "!" + BoxText(box) + ")", book),
        sheet_(sheet),
        box_(box),
        view_(view) {}

 private:
  static const char* ViewName(RangeView view) {
    return view == RangeView::Rows ? "Rows" : view == RangeView::Columns ? "Columns" : "Range";
  }

  std::span<const MemberSpec> Members() const override {
    static constexpr MemberSpec kMembers[] = {
        {"Rows", kRead, 0, 1},     {"Columns", kRead, 0, 1},
        {"Count", kRead},          {"Row", kRead},
        {"Column", kRead},         {"NumberFormatLocal", kRead | kWrite},
        {"Value", kRead | kWrite}, {"Resize", kRead, 2, 2}};
    return kMembers;
  }

  Variant Serve(std::string_view member, InvokeKind kind, std::span<const Argument> args) override {
    // Count needs 64 bits: a full sheet has 1048576 * 16384 = 17179869184 cells.
    const std::int64_t rows = std::int64_t{box_.lastRow} - box_.firstRow + 1;
    const std::int64_t columns = std::int64_t{box_.lastColumn} - box_.firstColumn + 1;
    if (member == "Rows" || member == "Columns") {
      const bool byRows = member == "Rows";
      const RangeView view = byRows ? RangeView::Rows : RangeView::Columns;
      if (args.empty()) return Make(box_, view);
      // The n-th row or column counts from the range's first one, and may lie past its end.
      const std::int64_t n = IntegerArg(args, 0);
      // For C5:E7, Rows(2) gives 5 + 2 - 1 = 6, that is C6:E6, and Rows(4) gives C8:E8, below the
      // range but accepted. Columns(2) gives D5:D7.
      const std::int64_t first = (byRows ? box_.firstRow : box_.firstColumn) + n - 1;
      if (n < 1 || first > (byRows ? kSheetRows : kSheetColumns)) {
        Fail(hresult::kBadIndex, std::string(member) + "(" + std::to_string(n) + ") of " +
                                     BoxText(box_) + " is outside the sheet");
      }
      CellBox part = box_;
      if (byRows) {
        part.firstRow = part.lastRow = static_cast<std::int32_t>(first);
      } else {
        part.firstColumn = part.lastColumn = static_cast<std::int32_t>(first);
      }
      return Make(part, view);
    }
    if (member == "Count") {
      const std::int64_t count = view_ == RangeView::Rows      ? rows
                                 : view_ == RangeView::Columns ? columns
                                                               : rows * columns;
      // A whole sheet seen as Cells fails here, while seen as Rows it returns 1048576.
      if (count > std::numeric_limits<std::int32_t>::max()) Fail(hresult::kOverflow, {});
      return static_cast<std::int32_t>(count);
    }
    if (member == "Row") return box_.firstRow;
    if (member == "Column") return box_.firstColumn;
    if (member == "Resize") {
      // The top left corner stays and the arguments are the new row and column counts: Resize(1,
      // 2) of C5:E7 ends at row 5 + 1 - 1 = 5 and column 3 + 2 - 1 = 4, giving C5:D5. A count
      // below 1 puts the end before the start and is refused.
      const std::int64_t lastRow = std::int64_t{box_.firstRow} + IntegerArg(args, 0) - 1;
      const std::int64_t lastColumn = std::int64_t{box_.firstColumn} + IntegerArg(args, 1) - 1;
      if (lastRow < box_.firstRow || lastColumn < box_.firstColumn || lastRow > kSheetRows ||
          lastColumn > kSheetColumns) {
        Fail(hresult::kBadIndex, "Resize of " + BoxText(box_) + " is outside the sheet");
      }
      // The result is a Cells view even when the call came through Rows or Columns, so its Count
      // is a number of cells.
      return Make(CellBox{box_.firstRow, box_.firstColumn, static_cast<std::int32_t>(lastRow),
                          static_cast<std::int32_t>(lastColumn)},
                  RangeView::Cells);
    }
    // Handled ahead of the single-cell check below, which a read of the format still has to pass.
    if (member == "NumberFormatLocal" && kind == InvokeKind::Put) {
      // Every cell of the range takes the format.
      const std::string format = args[0].Value().ToText();
      // Indexing the map creates an entry for each untouched cell, so the cost grows with the size
      // of the box. Existing values are kept.
      for (std::int32_t row = box_.firstRow; row <= box_.lastRow; ++row) {
        for (std::int32_t column = box_.firstColumn; column <= box_.lastColumn; ++column) {
          sheet_->cells[{row, column}].format = format;
        }
      }
      Book()->saved = false;
      return {};
    }

    if (rows != 1 || columns != 1) {
      Fail(hresult::kException, std::string(member) + " of the range " + BoxText(box_) +
                                    " of several cells is not served here");
    }
    const std::int32_t row = box_.firstRow;
    const std::int32_t column = box_.firstColumn;
    if (kind != InvokeKind::Put) {
      return member == "Value" ? sheet_->Value(row, column) : Variant(sheet_->Format(row, column));
    }
    Variant value = args[0].Value();
    // Refused before the sheet is touched, so the failed put changes neither the cell nor the
    // Saved flag.
    if (value.Kind() == automation::VariantKind::Object) Fail(hresult::kTypeMismatch, {});
    // An empty text makes an empty cell.
    const bool emptyText =
        value.Kind() == automation::VariantKind::String && value.String().empty();
    // Only the value is replaced. The format stays, so NextFilled still reports an emptied cell
    // whose format is not kGeneralFormat.
    sheet_->cells[{row, column}].value = emptyText ? Variant() : std::move(value);
    Book()->saved = false;
    return {};
  }

  // The new range takes the workbook's current opening count, which equals this object's own
  // because Invoke ran CheckAvailable before Serve.
  Variant Make(CellBox box, RangeView view) const {
    return DispatchRef(std::make_shared<RangeObject>(Core(), Book(), sheet_, box, view));
  }

  FakeSheet* sheet_;
  CellBox box_;
  RangeView view_;
};

class WorksheetObject : public BookPart {
 public:
  WorksheetObject(std::shared_ptr<ServerCore> core, std::shared_ptr<FakeWorkbook> book,
                  FakeSheet* sheet)
      : BookPart(core, "Worksheet([", "]" + sheet->name + ")", book), sheet_(sheet) {}

 private:
  std::span<const MemberSpec> Members() const override {
    // NextFilledCells must stay the last row: it is left out by cutting the table from 4 rows to
    // 3, which keeps the other IDs unchanged. Its name then fails to resolve with kUnknownName.
    static constexpr MemberSpec kMembers[] = {{"Name", kRead},
                                              {"UsedRange", kRead},
                                              {"Cells", kRead, 2, 2},
                                              {"NextFilledCells", kRead, 2, 2}};
    // Without NextFilledCells, as Excel is.
    return std::span(kMembers).first(Core()->servesFilledCells ? 4 : 3);
  }

  Variant Serve(std::string_view member, InvokeKind, std::span<const Argument> args) override {
    // Name and UsedRange must return before the arguments are read, as the table allows them none.
    // The other two members are sure to have two.
    if (member == "Name") return sheet_->name;
    if (member == "UsedRange") return Range(sheet_->UsedRange());
    const std::int32_t row = IntegerArg(args, 0);
    const std::int32_t column = IntegerArg(args, 1);
    if (row < 1 || row > kSheetRows || column < 1 || column > kSheetColumns) {
      Fail(hresult::kException, std::string(member) + "(" + std::to_string(row) + ", " +
                                    std::to_string(column) + ") is outside the sheet " +
                                    sheet_->name);
    }
    if (member == "NextFilledCells") {
      // With no filled cell left in the row the answer is an empty Variant, not an error. A caller
      // can walk a row by asking again from the column after the returned box, but must stop at
      // column 16384, since 16385 is refused above.
      std::optional<CellBox> filled = sheet_->NextFilled(row, column);
      return filled ? Range(*filled) : Variant();
    }
    return Range(CellBox{row, column, row, column});
  }

  Variant Range(CellBox box) const {
    return DispatchRef(
        std::make_shared<RangeObject>(Core(), Book(), sheet_, box, RangeView::Cells));
  }

  FakeSheet* sheet_;
};

class WorksheetsObject : public BookPart {
 public:
  WorksheetsObject(std::shared_ptr<ServerCore> core, std::shared_ptr<FakeWorkbook> book)
      : BookPart(core, "Worksheets(", ")", book) {}

 private:
  std::span<const MemberSpec> Members() const override {
    static constexpr MemberSpec kMembers[] = {{"Count", kRead}};
    return kMembers;
  }
  // The table has one row, so a call that gets here is a read of Count.
  Variant Serve(std::string_view, InvokeKind, std::span<const Argument>) override {
    return static_cast<std::int32_t>(Book()->sheets.size());
  }
};

class WorkbookObject : public BookPart {
 public:
  WorkbookObject(std::shared_ptr<ServerCore> core, std::shared_ptr<FakeWorkbook> book)
      : BookPart(core, "Workbook(", ")", book) {}

 private:
  std::span<const MemberSpec> Members() const override {
    static constexpr MemberSpec kMembers[] = {{"Worksheets", kRead, 0, 1},
                                              {"Name", kRead},
                                              {"Close", kCall},
                                              {"Saved", kRead | kWrite},
                                              {"SaveAs", kCall, 2, 2}};
    return kMembers;
  }

  Variant Serve(std::string_view member, InvokeKind kind, std::span<const Argument> args) override {
    FakeWorkbook& book = *Book();
    if (member == "Worksheets") {
      if (args.empty()) return DispatchRef(std::make_shared<WorksheetsObject>(Core(), Book()));
      const std::int32_t index = IntegerArg(args, 0);
      // The index is 1-based: with two sheets, 1 and 2 are served, while 0 and 3 fail with
      // kBadIndex.
      if (index < 1 || static_cast<std::size_t>(index) > book.sheets.size()) {
        Fail(hresult::kBadIndex, "Worksheets(" + std::to_string(index) + ") of " + book.name);
      }
      FakeSheet* sheet = &book.sheets[static_cast<std::size_t>(index - 1)];
      return DispatchRef(std::make_shared<WorksheetObject>(Core(), Book(), sheet));
    }
    if (member == "Name") return book.name;
    if (member == "Close") {
      // Closing just clears the flag: the cells stay in memory and Saved is not consulted. Objects
      // of this opening, this one included, fail from their next call on.
      book.open = false;
      return {};
    }
    if (member == "Saved") {
      if (kind != InvokeKind::Put) return book.saved;
      book.saved = BooleanArg(args, 0);
      return {};
    }
    // SaveAs(path, format)
    const std::string path = args[0].Value().ToText();
    const std::int32_t format = IntegerArg(args, 1);
    // Checked before anything is recorded, so a refused format leaves the saves, the Saved flag
    // and the name as they were.
    if (format != 2 && format != 6 && format != -4143 && format != 51 && format != 60) {
      Fail(hresult::kException, "File format " + std::to_string(format) + " is not served here");
    }
    // Recorded before the two changes below, so the entry is built while the workbook still has
    // its earlier name and Saved flag.
    Core()->saves.push_back({path, format, book});
    book.saved = true;
    // The workbook bears the file's name from now on.
    book.name = std::filesystem::path(path).filename().string();
    return {};
  }
};

// Not a BookPart, so closing a workbook leaves it usable; it stops serving when the application
// quits.
class WorkbooksObject : public FakeObject {
 public:
  explicit WorkbooksObject(std::shared_ptr<ServerCore> core)
      : FakeObject(std::move(core), "Workbooks") {}

 private:
  std::span<const MemberSpec> Members() const override {
    static constexpr MemberSpec kMembers[] = {{"Add", kCall}, {"Open", kCall, 1, 1}};
    return kMembers;
  }

  Variant Serve(std::string_view member, InvokeKind, std::span<const Argument> args) override {
    ServerCore& core = *Core();
    std::shared_ptr<FakeWorkbook> book;
    if (member == "Add") {
      // Numbered by how many workbooks were added so far: the first is Book1, and after two adds
      // the next is Book3. Close does not shorten the list, so closing frees no number.
      book = std::make_shared<FakeWorkbook>("Book" + std::to_string(core.added.size() + 1));
      book->AddSheet("Sheet1");
      book->saved = true;  // nothing in it to save yet
      core.added.push_back(book);
    } else {
      const std::string path = args[0].Value().ToText();
      auto found = core.files.find(path);
      if (found == core.files.end()) Fail(hresult::kException, path + " could not be found.");
      // The stored workbook itself is opened, not a fresh copy, so edits from an earlier opening
      // are still there. Opening it again also disconnects the objects of the earlier opening,
      // even without a Close.
      book = found->second;
      core.opened.push_back(path);
      book->saved = true;
    }
    book->open = true;
    // Must come before the WorkbookObject is made, because BookPart copies the count. Raised
    // afterwards, it would leave the new object disconnected from the start.
    ++book->openings;
    return DispatchRef(std::make_shared<WorkbookObject>(Core(), book));
  }
};

// The root of the object tree: workbooks, sheets and ranges are reached from its WorkBooks member.
class ApplicationObject : public FakeObject {
 public:
  explicit ApplicationObject(std::shared_ptr<ServerCore> core)
      : FakeObject(std::move(core), "Application") {}

 private:
  std::span<const MemberSpec> Members() const override {
    static constexpr MemberSpec kMembers[] = {
        {"WorkBooks", kRead}, {"EnableEvents", kRead | kWrite}, {"Quit", kCall}};
    return kMembers;
  }

  Variant Serve(std::string_view member, InvokeKind kind, std::span<const Argument> args) override {
    ServerCore& core = *Core();
    if (member == "WorkBooks") return DispatchRef(std::make_shared<WorkbooksObject>(Core()));
    if (member == "EnableEvents") {
      if (kind != InvokeKind::Put) return core.eventsEnabled;
      core.eventsEnabled = BooleanArg(args, 0);
      return {};
    }
    // Quit
    core.quit = true;
    // From now on Invoke fails with kServerUnavailable on each object that shares this core, while
    // names still resolve and objects can still be released.
    return {};
  }
};

}  // namespace

// Applications made from the same core share its files, its events flag and its quit state.
DispatchRef MakeApplication(const std::shared_ptr<ServerCore>& core) {
  return std::make_shared<ApplicationObject>(core);
}

}  // namespace tavlon::testsupport::detail
