// The window's pure rules, as tables of cases.
#include <gtest/gtest.h>

#include <QStringList>
#include <QUrl>
#include <cstdint>
#include <optional>
#include <string>

#include "ui/DroppedFiles.h"
#include "ui/FileRowRule.h"
#include "ui/HelpText.h"
#include "ui/IntegerText.h"
#include "ui/SaveDialog.h"

namespace tavlon::ui {
namespace {

struct IntegerCase {
  const char* text;
  std::optional<std::int32_t> expected;  // nothing: invalid
};

TEST(ParseIntegerText, TakesDecimalAndHexadecimalFormsAndRefusesEveryOther) {
  static const IntegerCase kCases[] = {
      {"12", 12},
      {"+5", 5},
      {"-3", -3},
      {"007", 7},
      {"0", 0},
      {"-0", 0},
      {" 7", 7},
      {"   -7", -7},
      {"7 ", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"\t7", std::nullopt},
      {"\xE3\x80\x80"
       "7",
       std::nullopt},  // a full-width blank before it
      {"1e3", std::nullopt},
      {"1.0", std::nullopt},
      {"1,000", std::nullopt},
      {"$10", 16},
      {"0x10", 16},
      {"0X10", 16},
      {"x10", 16},
      {"X10", 16},
      {"$0010", 16},
      {"$ff", 255},
      {"$aBcD", 0xABCD},
      {" $10", 16},
      {"-$10", std::nullopt},
      {"+0x10", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"x", std::nullopt},
      {"$ 10", std::nullopt},
      {"$10 ", std::nullopt},
      {"$1G", std::nullopt},
      {"0x0x1", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"- 3", std::nullopt},
      {"+-3", std::nullopt},
      {"2147483647", 2147483647},
      {"2147483648", std::nullopt},
      {"-2147483648", INT32_MIN},
      {"-2147483649", std::nullopt},
      {"0000000000002147483647", 2147483647},
      {"99999999999999999999", std::nullopt},
      {"$FFFFFFFF", -1},
      {"$80000000", INT32_MIN},
      {"$7FFFFFFF", 2147483647},
      {"$000000000FFFFFFFF", -1},
      {"$100000000", std::nullopt},
      {"\xEF\xBC\x95", std::nullopt},  // a full-width 5
      {"abc", std::nullopt},
      {"12abc", std::nullopt},
  };
  for (const IntegerCase& c : kCases) {
    EXPECT_EQ(ParseIntegerText(c.text), c.expected) << "text: \"" << c.text << "\"";
  }
}

TEST(StrToInt, RaisesForAnInvalidTextAndConvertsAValidOne) {
  EXPECT_EQ(StrToInt(" $10"), 16);
  EXPECT_THROW(StrToInt("7 "), std::invalid_argument);
}

struct RowCase {
  const char* path;
  const char* name;
  const char* folder;
};

TEST(SplitFilePath, SplitsAtTheLastSlashKeepingTheRootAndDoubledSlashes) {
  static const RowCase kCases[] = {
      {"/home/u/a.xls", "a.xls", "/home/u"},
      {"/a.xls", "a.xls", "/"},
      {"sub/a.xls", "a.xls", "sub"},
      {"a.xls", "a.xls", ""},
      {"/home/u/", "", "/home/u"},
      {"/", "", "/"},
      {"", "", ""},
      {"//a.xls", "a.xls", "//"},
      {"/home//a.xls", "a.xls", "/home//"},
      {"/home/u/データ/表.xls", "表.xls", "/home/u/データ"},
      {"/home/u/データ1/a.xls", "a.xls", "/home/u/データ1"},
      {"/ソフト/表.xls", "表.xls", "/ソフト"},
      {"/My Files/a b.xls", "a b.xls", "/My Files"},
      {"C:\\Data\\a.xls", "C:\\Data\\a.xls", ""},  // a backslash is no separator here
  };
  for (const RowCase& c : kCases) {
    const merge::FileRow row = SplitFilePath(c.path);
    EXPECT_EQ(row.Name, c.name) << "path: \"" << c.path << "\"";
    EXPECT_EQ(row.Folder, c.folder) << "path: \"" << c.path << "\"";
  }
}

TEST(DroppedFilePaths, KeepsLocalFilesInOrderAndNamesFoldersWithoutAClosingSlash) {
  const QList<QUrl> urls = {
      QUrl::fromLocalFile(QStringLiteral("/d/b.xls")),
      QUrl(QStringLiteral("https://example.org/a.xls")),
      QUrl::fromLocalFile(QStringLiteral("/d/a.xls")),
      QUrl(QStringLiteral("file:///d/%E8%A1%A8.xls")),
      QUrl(QStringLiteral("file:///d/folder/")),
      QUrl(QStringLiteral("file:///")),
      QUrl::fromLocalFile(QStringLiteral("/d/b.xls")),
  };
  const std::vector<std::string> expected = {"/d/b.xls",  "/d/a.xls", "/d/表.xls",
                                             "/d/folder", "/",        "/d/b.xls"};
  EXPECT_EQ(DroppedFilePaths(urls), expected);
  EXPECT_TRUE(DroppedFilePaths({}).empty());
}

TEST(NameFilters, TurnsDescriptionPatternPairsIntoTheToolkitsFilters) {
  struct Case {
    const char* filter;
    QStringList expected;
  };
  static const Case kCases[] = {
      {"SYLK (*.slk)|*.slk|CSV (*.csv)|*.csv|XLS (*.xls)|*.xls",
       {"SYLK (*.slk)", "CSV (*.csv)", "XLS (*.xls)"}},
      {"Books|*.xls;*.xlsx", {"Books (*.xls *.xlsx)"}},
      {"All|*|Orphan", {"All (*)"}},
      {"", {}},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(NameFilters(c.filter), c.expected) << "filter: \"" << c.filter << "\"";
  }
}

TEST(HelpText, IsTheNineteenLinesJoinedByCrLf) {
  static const char* const kLines[] = {
      "Tavlon   ver0.22  by Vessik",
      "",
      "【使い道】",
      "複数のEXCELファイル(XLSなど)およびシートを一枚に結合します。",
      "",
      "【使い方】",
      "結合したいファイルを起動中の本ソフトウィンドウ上に",
      "ドラッグドロップして、「開始」ボタンを押してください。",
      "元のファイルと同じ場所に結果(tavlon.***)を出力します。",
      "\xEF\xBC\x88出力形式はSYLK\xEF\xBC\x88デフォルト\xEF\xBC\x89,XLS,CSV)",
      "",
      "元ファイルが複数フォルダにまたがる場合はリストの一番上を見ます。",
      "保存場所に同名ファイルがあれば上書きするか確認します。",
      "",
      "各シートの先頭や末尾の何行かを無視させたい時は、無視する行数を",
      "「先頭\xE2\x96\xA1行と末尾\xE2\x96\xA1行を無視」の\xE2\x96\xA1部分に入れてください。"
      "(特に無視しない時は 0 )",
      "",
      "【注意】",
      "EXCELのインストールされていない環境では動作しません。",
  };
  std::string expected = kLines[0];
  for (std::size_t i = 1; i < std::size(kLines); ++i) expected += std::string("\r\n") + kLines[i];
  EXPECT_EQ(HelpText(), expected);
}

}  // namespace
}  // namespace tavlon::ui
