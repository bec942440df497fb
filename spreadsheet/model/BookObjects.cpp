// The application, the workbooks collection, a workbook and its worksheets collection.

#include <array>

#include "merge/automation/OleErrors.h"
#include "spreadsheet/model/ObjectFactories.h"
#include "spreadsheet/model/ServerErrors.h"
#include "spreadsheet/model/ServerObject.h"

namespace tavlon::spreadsheet {
namespace {

using automation::Argument;
using automation::InvokeKind;
using automation::Variant;

// The collection a script gets by reading Worksheets without an argument. It answers only Count; a
// single sheet is picked in WorkbookObject, when Worksheets is read with an argument.
class WorksheetsObject : public ServerObject {
 public:
  WorksheetsObject(std::shared_ptr<Backend> backend, std::shared_ptr<Workbook> book)
      : ServerObject(std::move(backend), "Worksheets", kMembers), book_(std::move(book)) {}

  std::string Label() const override { return "Worksheets(" + book_->Name() + ")"; }

 protected:
  // The table holds one name, so member is used only for the error calls and never to choose a
  // branch.
  Variant Serve(std::size_t member, InvokeKind kind, std::span<const Argument> args) override {
    if (!IsRead(kind)) Unsupported(member, kind);
    ExpectArguments(member, args, 0);
    return book_->SheetCount();
  }

 private:
  static constexpr std::array<std::string_view, 1> kMembers = {"Count"};
  std::shared_ptr<Workbook> book_;
};

// One workbook as a script sees it. It shares ownership of book_ with the worksheets collections
// and sheets made from it, so these stay usable after the script drops this object.
class WorkbookObject : public ServerObject {
 public:
  WorkbookObject(std::shared_ptr<Backend> backend, std::shared_ptr<Workbook> book)
      : ServerObject(std::move(backend), "Workbook", kMembers), book_(std::move(book)) {}

  std::string Label() const override { return "Workbook(" + book_->Name() + ")"; }

 protected:
  Variant Serve(std::size_t member, InvokeKind kind, std::span<const Argument> args) override {
    switch (member) {
      case kWorksheets:
        if (!IsRead(kind)) Unsupported(member, kind);
        // Making the collection asks nothing of the book, so without this check a closed workbook
        // would still hand one out.
        book_->RequireOpen();
        if (args.empty())
          return Variant(std::make_shared<WorksheetsObject>(sharedBackend(), book_));
        ExpectArguments(member, args, 1);
        return Worksheet(args[0]);
      case kName:
        if (!IsRead(kind)) Unsupported(member, kind);
        ExpectArguments(member, args, 0);
        book_->RequireOpen();
        return book_->Name();
      case kClose:
        if (!IsCall(kind)) Unsupported(member, kind);
        ExpectArguments(member, args, 0);
        book_->RequireOpen();
        book_->Close();
        return {};
      case kSaved:
        // A put carries the new value as its one argument while a read takes none, so the put is
        // handled before the argument count for reads is checked.
        if (kind == InvokeKind::Put) {
          ExpectArguments(member, args, 1);
          book_->SetSaved(BooleanArgument(args[0]));
          return {};
        }
        if (!IsRead(kind)) Unsupported(member, kind);
        ExpectArguments(member, args, 0);
        book_->RequireOpen();
        return book_->Saved();
      case kSaveAs:
        if (!IsCall(kind)) Unsupported(member, kind);
        ExpectArguments(member, args, 2);
        book_->SaveAs(args[0].Value().ToText(), IntegerArgument(args[1]));
        return {};
    }
    // Each case returns or raises, so only a member without a case gets here. Unsupported must not
    // return: no result follows it, and the kind checks above rely on it to stop the call.
    Unsupported(member, kind);
  }

 private:
  // Each enumerator is the position of its name in kMembers: kSaved is 3, and kMembers[3] is
  // "Saved". A new member goes into both lists at the same place.
  enum Member : std::size_t { kWorksheets, kName, kClose, kSaved, kSaveAs };
  static constexpr std::array<std::string_view, 5> kMembers = {"Worksheets", "Name", "Close",
                                                               "Saved", "SaveAs"};

  // Finds a sheet by name when the argument is a string, otherwise by its number counted from 1.
  // The string "2" is therefore looked up as a name, not as the second sheet.
  Variant Worksheet(const Argument& which) {
    std::int32_t count = book_->SheetCount();
    Variant value = which.Value();
    if (value.Kind() == automation::VariantKind::String) {
      for (std::int32_t i = 0; i < count; ++i) {
        if (book_->SheetAt(i).Name() == value.String()) {
          return MakeWorksheet(sharedBackend(), book_, i);
        }
      }
      Fail("the workbook " + Quoted(book_->Name()) + " has no sheet named " +
           Quoted(value.String()));
    }
    std::int32_t index = value.ToInteger();
    // With three sheets, 1 to 3 pass, while 0 and 4 raise kBadIndex.
    if (index < 1 || index > count) {
      throw automation::EOleException(automation::hresult::kBadIndex, std::string(kErrorSource),
                                      "the workbook " + Quoted(book_->Name()) + " has no sheet " +
                                          std::to_string(index) + " (it has " +
                                          std::to_string(count) + ")");
    }
    // Scripts count sheets from 1, the model from 0: sheet 1 is SheetAt(0).
    return MakeWorksheet(sharedBackend(), book_, index - 1);
  }

  std::shared_ptr<Workbook> book_;
};

// Both members are methods, so one kind check serves them. Each wraps the workbook the backend
// returns in a new WorkbookObject.
class WorkbooksObject : public ServerObject {
 public:
  explicit WorkbooksObject(std::shared_ptr<Backend> backend)
      : ServerObject(std::move(backend), "Workbooks", kMembers) {}

 protected:
  Variant Serve(std::size_t member, InvokeKind kind, std::span<const Argument> args) override {
    if (!IsCall(kind)) Unsupported(member, kind);
    if (member == kAdd) {
      ExpectArguments(member, args, 0);
      return Variant(std::make_shared<WorkbookObject>(sharedBackend(), backend().Add()));
    }
    // Whatever is not kAdd is taken as kOpen; a third member would need a branch of its own before
    // this.
    ExpectArguments(member, args, 1);
    return Variant(std::make_shared<WorkbookObject>(sharedBackend(),
                                                    backend().Open(args[0].Value().ToText())));
  }

 private:
  enum Member : std::size_t { kAdd, kOpen };
  static constexpr std::array<std::string_view, 2> kMembers = {"Add", "Open"};
};

// The root of the object tree. It passes its backend on to the collection it makes, so all objects
// reached from it work on the same one.
class ApplicationObject : public ServerObject {
 public:
  explicit ApplicationObject(std::shared_ptr<Backend> backend)
      : ServerObject(std::move(backend), "Application", kMembers) {}

 protected:
  Variant Serve(std::size_t member, InvokeKind kind, std::span<const Argument> args) override {
    switch (member) {
      case kWorkbooks:
        if (!IsRead(kind)) Unsupported(member, kind);
        ExpectArguments(member, args, 0);
        return Variant(std::make_shared<WorkbooksObject>(sharedBackend()));
      case kEnableEvents:
        // Nothing of a workbook ever runs here (macros are off at every open), so the
        // setting is only kept.
        if (kind == InvokeKind::Put) {
          ExpectArguments(member, args, 1);
          enableEvents_ = BooleanArgument(args[0]);
          return {};
        }
        if (!IsRead(kind)) Unsupported(member, kind);
        ExpectArguments(member, args, 0);
        return enableEvents_;
      case kQuit:
        if (!IsCall(kind)) Unsupported(member, kind);
        ExpectArguments(member, args, 0);
        backend().Quit();
        return {};
    }
    Unsupported(member, kind);
  }

 private:
  enum Member : std::size_t { kWorkbooks, kEnableEvents, kQuit };
  static constexpr std::array<std::string_view, 3> kMembers = {"WorkBooks", "EnableEvents", "Quit"};
  // True until a script puts another value; it belongs to this application object and is not
  // passed to the backend.
  bool enableEvents_ = true;
};

}  // namespace

// The only way in from outside: the classes above are local to this file, and scripts reach them
// through the application returned here.
automation::DispatchRef MakeApplication(std::shared_ptr<Backend> backend) {
  return std::make_shared<ApplicationObject>(std::move(backend));
}

}  // namespace tavlon::spreadsheet
