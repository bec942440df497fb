// The window's pure rules, as tables of cases.
#include <gtest/gtest.h>

#include <QStringList>
#include <QUrl>
#include <cstdint>
#include <optional>
#include <string>

#include "ui/DroppedFiles.h"
#include "ui/HelpText.h"
#include "ui/SaveDialog.h"

namespace tavlon::ui {
namespace {

// Seven entries go in and six come out: only the https address is dropped, and the second
// "/d/b.xls" stays, so repeats are kept. The percent-encoded name comes back decoded as "表.xls".
// "/d/folder/" loses its closing slash, but the root stays "/", since nothing would be left of it
// otherwise.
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

// A description that already shows its pattern is kept as it is, while "Books|*.xls;*.xlsx" gets
// its patterns appended in parentheses with the semicolon turned into a blank. A last description
// without a pattern, such as "Orphan", yields no filter, and an empty text yields an empty list.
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
  // The break goes in front of each line from the second on, so the expected text has eighteen
  // breaks and none at its end.
  for (std::size_t i = 1; i < std::size(kLines); ++i) expected += std::string("\r\n") + kLines[i];
  EXPECT_EQ(HelpText(), expected);
}

}  // namespace
}  // namespace tavlon::ui
