// What Open and SaveAs say when they cannot do their work: the file and the cause, at once,
// with no dialog waiting and the office still usable afterwards.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "merge/automation/Argument.h"
#include "merge/automation/OleErrors.h"
#include "tests/libreoffice/OfficeTestSupport.h"
#include "tests/support/TempFolder.h"

namespace tavlon::libreoffice::testing {
namespace {

using automation::ByRef;
using automation::EOleException;
using automation::Variant;
using testsupport::TempFolder;
namespace fs = std::filesystem;

// The message of the EOleException that `call` raises; fails the test when none comes.
template <typename Call>
std::string ErrorOf(Call call) {
  try {
    call();
  } catch (const EOleException& error) {
    return error.what();
  }
  ADD_FAILURE() << "no EOleException";
  return {};
}

std::string Damaged(const fs::path& sample, const fs::path& copy, bool truncate) {
  std::string bytes = ReadFile(sample);
  if (truncate) {
    bytes.resize(bytes.size() / 2);
  } else {
    for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 200; ++i) bytes[i] ^= 0x5A;
  }
  WriteFile(copy, bytes);
  return copy.string();
}

TEST(LibreOfficeErrors, OpenNamesTheFileAndTheCause) {
  TempFolder folder;
  fs::create_directory(folder.Path() / "a folder.xls");
  WriteFile(folder.Path() / "notes.txt", "just some words\nand a second line\n");
  WriteFile(folder.Path() / "empty.xlsx", "");
  fs::create_symlink(folder.Path() / "loop2.xlsx", folder.Path() / "loop1.xlsx");
  fs::create_symlink(folder.Path() / "loop1.xlsx", folder.Path() / "loop2.xlsx");
  struct Case {
    const char* name;
    std::string path;
    const char* cause;
  };
  const Case kCases[] = {
      {"missing file", (folder.Path() / "missing.xls").string(), "does not exist"},
      {"missing folder", (folder.Path() / "gone/missing.xls").string(), "does not exist"},
      {"folder", (folder.Path() / "a folder.xls").string(), "is a folder"},
      {"text file", (folder.Path() / "notes.txt").string(), "not a"},
      {"empty file", (folder.Path() / "empty.xlsx").string(), "the file is empty"},
      {"loop of symbolic links", (folder.Path() / "loop1.xlsx").string(),
       "Too many levels of symbolic links"},
      {"password", fs::path(TAVLON_FIXTURES_DIR "/protected.ods").string(), "password"},
      {"truncated", Damaged(ExamplePath("名簿.xlsx"), folder.Path() / "cut.xlsx", true), "damaged"},
      {"corrupted", Damaged(ExamplePath("在庫.ods"), folder.Path() / "bad.ods", false), "damaged"},
  };
  const Variant& app = SharedOffice();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string message = ErrorOf([&] { OpenBook(app, c.path); });
    EXPECT_NE(message.find(c.path), std::string::npos) << message;
    EXPECT_NE(message.find(c.cause), std::string::npos) << message;
  }
  // The office is still there for the next workbook.
  Variant book = OpenBook(app, ExamplePath("名簿.xlsx"));
  EXPECT_EQ(book.Get("Name"), Variant("名簿.xlsx"));
  book.Call("Close");
}

Variant BookWithCell(std::int32_t row, std::int32_t column) {
  Variant book = SharedOffice().Get("WorkBooks").Get("Add");
  book.Get("Worksheets", {1}).Get("Cells", {row, column}).Put("Value", "x");
  return book;
}

std::string SaveError(const Variant& book, const std::string& path, std::int32_t format) {
  return ErrorOf([&] {
    Variant pathArgument(path);
    book.Call("SaveAs", {ByRef(pathArgument), ByRef(format)});
  });
}

TEST(LibreOfficeErrors, SaveAsRefusesWhatItCannotWriteWhole) {
  TempFolder folder;
  struct Case {
    const char* name;
    std::int32_t row, column;
    std::string path;
    std::int32_t format;
    const char* cause;
  };
  const Case kCases[] = {
      {"too many rows for xls", 65'537, 1, (folder.Path() / "rows.xls").string(), -4143,
       "65,536 rows (an .xlsx workbook has no such limit)"},
      {"too many columns for xls", 1, 257, (folder.Path() / "columns.xls").string(), -4143,
       "256 columns (an .xlsx workbook has no such limit)"},
      {"missing folder", 1, 1, (folder.Path() / "gone/out.csv").string(), 6, "does not exist"},
      {"target is a folder", 1, 1, folder.Path().string(), 6, "is a folder"},
      {"folder that cannot be written", 1, 1, "/proc/tavlon.slk", 2, "/proc/tavlon.slk"},
      {"unknown format", 1, 1, (folder.Path() / "out.xlsb").string(), 50, "50"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Variant book = BookWithCell(c.row, c.column);
    std::string message = SaveError(book, c.path, c.format);
    EXPECT_NE(message.find(c.path), std::string::npos) << message;
    EXPECT_NE(message.find(c.cause), std::string::npos) << message;
    if (!fs::is_directory(c.path)) {
      EXPECT_FALSE(fs::exists(c.path)) << "a cut or partial file was written";
    }
    book.Put("Saved", true);
    book.Call("Close");
  }
  // What the Excel 97 format cannot hold, the newer workbook formats keep.
  for (auto [name, code] : {std::pair{"big.xlsx", 51}, {"big.ods", 60}}) {
    SCOPED_TRACE(name);
    Variant big = BookWithCell(65'537, 257);
    Variant path((folder.Path() / name).string());
    std::int32_t format = code;
    EXPECT_NO_THROW(big.Call("SaveAs", {ByRef(path), ByRef(format)}));
    EXPECT_TRUE(fs::is_regular_file(folder.Path() / name));
    big.Put("Saved", true);
    big.Call("Close");
  }
  // The limits themselves still fit.
  Variant book = BookWithCell(65'536, 256);
  Variant path((folder.Path() / "fits.xls").string());
  std::int32_t format = -4143;
  EXPECT_NO_THROW(book.Call("SaveAs", {ByRef(path), ByRef(format)}));
  EXPECT_TRUE(fs::is_regular_file(folder.Path() / "fits.xls"));
  book.Put("Saved", true);
  book.Call("Close");
}

}  // namespace
}  // namespace tavlon::libreoffice::testing
