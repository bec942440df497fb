// Output saving against the in-memory application: the default path per format item, the
// save dialog when that file exists, the final name's extension choosing the format, and
// the dialog coming back for a name of no format.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "merge/OutputPath.h"
#include "tests/merge/MergeHarness.h"

namespace tavlon::merge::testing {
namespace {

// A harness whose output workbook exists and whose file list holds `a.xls`.
struct SaveHarness : MergeHarness {
  SaveHarness() {
    AddListedBook("a.xls");
    state.OutBook = state.ExcelApp.Get("WorkBooks").Get("Add");
    excel.ClearLog();
  }
  void Finish() { Engine().FinishOutput(); }
};

TEST(FinishOutput, SavesBesideTheFirstFileInTheChosenFormatWithoutAsking) {
  struct Case {
    int itemIndex;
    const char* file;
    std::int32_t format;
  };
  for (const Case& c :
       {Case{0, "tavlon.slk", 2}, Case{1, "tavlon.csv", 6}, Case{2, "tavlon.xls", -4143}}) {
    SCOPED_TRACE(c.file);
    SaveHarness h;
    h.host.SetOutputFormatIndex(c.itemIndex);
    h.folder.MakeFile("tavlon.other");  // a file of another format is no reason to ask
    h.Finish();
    EXPECT_TRUE(h.dialogs.SaveDialogsShown().empty());
    EXPECT_TRUE(h.dialogs.Messages().empty());
    ASSERT_EQ(h.excel.Saves().size(), 1u);
    EXPECT_EQ(h.excel.Saves()[0].path, h.ListedPath(c.file));
    EXPECT_EQ(h.excel.Saves()[0].format, c.format);
    // Both arguments go by reference.
    EXPECT_EQ(
        h.excel.CallTexts(),
        std::vector<std::string>{"Workbook(Book1).SaveAs call(&String(\"" + h.ListedPath(c.file) +
                                 "\"), &Integer(" + std::to_string(c.format) + "))"});
  }
}

TEST(FinishOutput, AFolderOfTheDefaultNameIsNoFileAndGetsTheSaveWithoutADialog) {
  SaveHarness h;
  h.folder.MakeFolder("tavlon.slk");
  h.Finish();
  EXPECT_TRUE(h.dialogs.SaveDialogsShown().empty());
  ASSERT_EQ(h.excel.Saves().size(), 1u);
  EXPECT_EQ(h.excel.Saves()[0].path, h.ListedPath("tavlon.slk"));
}

TEST(FinishOutput, OnlyTheFirstRowsFolderCounts) {
  SaveHarness h;
  TempFolder other;
  h.host.Add({"b.xls", other.Path().string()});
  other.MakeFile("tavlon.slk");
  h.Finish();
  EXPECT_TRUE(h.dialogs.SaveDialogsShown().empty());
  ASSERT_EQ(h.excel.Saves().size(), 1u);
  EXPECT_EQ(h.excel.Saves()[0].path, h.ListedPath("tavlon.slk"));
}

TEST(FinishOutput, AnExistingFileBringsUpTheDialogSetForTheChosenFormat) {
  for (const auto& [itemIndex, extension] :
       {std::pair<int, std::string>{0, "slk"}, {1, "csv"}, {2, "xls"}, {3, "xlsx"}}) {
    SCOPED_TRACE(extension);
    SaveHarness h;
    h.host.SetOutputFormatIndex(itemIndex);
    h.folder.MakeFile("tavlon." + extension);
    h.Finish();
    const std::string path = h.ListedPath("tavlon." + extension);
    ASSERT_EQ(h.dialogs.SaveDialogsShown().size(), 1u);
    const SaveDialogSettings& shown = h.dialogs.SaveDialogsShown()[0];
    EXPECT_EQ(shown.Title, path + "が既に存在します");
    EXPECT_EQ(shown.FileName, path);
    EXPECT_EQ(shown.DefaultExt, extension);
    EXPECT_EQ(shown.Filter,
              "SYLK (*.slk)|*.slk|CSV (*.csv)|*.csv|XLS (*.xls)|*.xls|XLSX (*.xlsx)|*.xlsx");
    EXPECT_EQ(shown.FilterIndex, itemIndex + 1);
    // Confirmed as offered: the file is replaced with no further question.
    ASSERT_EQ(h.excel.Saves().size(), 1u);
    EXPECT_EQ(h.excel.Saves()[0].path, path);
    EXPECT_TRUE(h.dialogs.Messages().empty());
  }
}

TEST(FinishOutput, ACancelledDialogSavesNothingAndSaysSo) {
  SaveHarness h;
  h.folder.MakeFile("tavlon.slk");
  h.dialogs.Cancel();
  h.Finish();
  EXPECT_EQ(h.dialogs.SaveDialogsShown().size(), 1u);
  EXPECT_EQ(h.dialogs.Messages(), std::vector<std::string>{"結果は保存されませんでした"});
  EXPECT_TRUE(h.excel.Calls().empty());
}

// The default output of each format item: the file that brings up the dialog.
const char* const kDefaultNames[] = {"tavlon.slk", "tavlon.csv", "tavlon.xls"};

// The name confirmed in the dialog, judged by its extension alone.
struct ChosenNameCase {
  const char* name;
  int itemIndex;
  // None: the name is refused and the dialog comes back offering it; cancelled then,
  // nothing is saved and the user is told so.
  std::optional<std::int32_t> format;
};

const ChosenNameCase kChosenNames[] = {
    {"out.txt", 0, std::nullopt},
    {"OUT.XLS", 0, -4143},
    {"out.Csv", 2, 6},
    {"out.slk", 1, 2},
    {"out", 0, std::nullopt},
    {"out.", 0, std::nullopt},
    {"dir.xls/out", 2, std::nullopt},
    {"out.xlsx", 2, 51},
    {"out.ODS", 0, 60},
    {"out.xlsm", 1, std::nullopt},
    {"a.xls", 0, -4143},  // an existing file: replaced without a further test
};

TEST(FinishOutput, TheNameChosenInTheDialogSelectsTheFormatByItsExtension) {
  for (const ChosenNameCase& c : kChosenNames) {
    SCOPED_TRACE(c.name);
    SaveHarness h;
    h.host.SetOutputFormatIndex(c.itemIndex);
    h.folder.MakeFile(kDefaultNames[c.itemIndex]);
    h.folder.MakeFile("a.xls");
    const std::string chosen = h.ListedPath(c.name);
    h.dialogs.ConfirmWith(chosen);
    h.dialogs.ThenCancel();
    h.Finish();
    if (c.format) {
      ASSERT_EQ(h.excel.Saves().size(), 1u);
      EXPECT_EQ(h.excel.Saves()[0].path, chosen);
      EXPECT_EQ(h.excel.Saves()[0].format, *c.format);
      EXPECT_TRUE(h.dialogs.Messages().empty());
      EXPECT_EQ(h.dialogs.SaveDialogsShown().size(), 1u);
    } else {
      EXPECT_TRUE(h.excel.Calls().empty());
      EXPECT_EQ(h.dialogs.Messages(), (std::vector<std::string>{UnsavableNameMessage(chosen),
                                                                "結果は保存されませんでした"}));
      ASSERT_EQ(h.dialogs.SaveDialogsShown().size(), 2u);
      EXPECT_EQ(h.dialogs.SaveDialogsShown()[1].FileName, chosen);
    }
  }
}

TEST(FinishOutput, ANameOfNoFormatSaysWhichExtensionsAreTaken) {
  struct Case {
    const char* path;
    const char* message;
  };
  static const Case kCases[] = {
      {"/d/結果.txt",
       "「結果.txt」には保存できません。拡張子を .slk、.csv、.xls、.xlsx、.ods "
       "のいずれかにしてください"},
      {"/d/out",
       "「out」には保存できません。拡張子を .slk、.csv、.xls、.xlsx、.ods "
       "のいずれかにしてください"},
      {"/d/out.xlsm",
       "「out.xlsm」には保存できません。拡張子を .slk、.csv、.xls、.xlsx、.ods "
       "のいずれかにしてください"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(UnsavableNameMessage(c.path), c.message) << c.path;
  }
}

// A slip of the keyboard in the dialog: the dialog comes back with the name typed, the
// other settings as they were, until a name of a format is confirmed or the user cancels.
TEST(FinishOutput, ANameOfNoFormatBringsTheDialogBackUntilSavedOrCancelled) {
  SaveHarness h;
  h.host.SetOutputFormatIndex(1);
  h.folder.MakeFile("tavlon.csv");
  const std::string typo = h.ListedPath("merged.cvs");
  const std::string second = h.ListedPath("merged");
  const std::string fixed = h.ListedPath("merged.csv");
  h.dialogs.ConfirmWith(typo);
  h.dialogs.ThenConfirmWith(second);
  h.dialogs.ThenConfirmWith(fixed);
  h.Finish();

  EXPECT_EQ(h.dialogs.Messages(),
            (std::vector<std::string>{UnsavableNameMessage(typo), UnsavableNameMessage(second)}));
  const std::vector<SaveDialogSettings>& shown = h.dialogs.SaveDialogsShown();
  ASSERT_EQ(shown.size(), 3u);
  const std::vector<std::string> offered = {shown[0].FileName, shown[1].FileName,
                                            shown[2].FileName};
  EXPECT_EQ(offered, (std::vector<std::string>{h.ListedPath("tavlon.csv"), typo, second}));
  for (const SaveDialogSettings& again : {shown[1], shown[2]}) {
    EXPECT_EQ(again.Title, shown[0].Title);
    EXPECT_EQ(again.DefaultExt, "csv");
    EXPECT_EQ(again.Filter, shown[0].Filter);
    EXPECT_EQ(again.FilterIndex, 2);
  }
  ASSERT_EQ(h.excel.Saves().size(), 1u);
  EXPECT_EQ(h.excel.Saves()[0].path, fixed);
  EXPECT_EQ(h.excel.Saves()[0].format, 6);
}

// Through the whole run: the merged rows survive the slip and are saved under the name
// confirmed next.
TEST(FinishOutput, TheRowsOfARunSurviveANameOfNoFormat) {
  MergeHarness h;
  FillSheet(h.AddListedBook("a.xls").AddSheet("S"), 2, 1);
  h.folder.MakeFile("tavlon.slk");
  h.dialogs.ConfirmWith(h.ListedPath("out.txt"));
  h.dialogs.ThenConfirmWith(h.ListedPath("out.slk"));
  h.Engine().CallExcel();
  ASSERT_EQ(h.excel.Saves().size(), 1u);
  EXPECT_EQ(h.excel.Saves()[0].path, h.ListedPath("out.slk"));
  EXPECT_EQ(OutputRows(h.excel.Saves()[0].contents),
            (std::vector<std::string>{"a.xls|S|11", "a.xls|S|21"}));
  EXPECT_EQ(h.host.EndRequests(), 1);
}

TEST(FinishOutput, AFolderEndingInASeparatorGivesTheDoubledSeparatorEverywhere) {
  SaveHarness h;
  h.host = testsupport::ListRunHost({{"a.xls", h.folder.Path().string() + "/"}}, 0, &h.excel);
  h.folder.MakeFile("tavlon.slk");
  h.Finish();
  const std::string path = h.folder.Path().string() + "//tavlon.slk";
  ASSERT_EQ(h.dialogs.SaveDialogsShown().size(), 1u);
  EXPECT_EQ(h.dialogs.SaveDialogsShown()[0].Title, path + "が既に存在します");
  EXPECT_EQ(h.dialogs.SaveDialogsShown()[0].FileName, path);
  ASSERT_EQ(h.excel.Saves().size(), 1u);
  EXPECT_EQ(h.excel.Saves()[0].path, path);
}

TEST(FinishOutput, ARefusedSaveAsPassesStraightThrough) {
  SaveHarness h;
  h.excel.FailMember("Workbook(Book1)", "SaveAs",
                     {automation::hresult::kException, "ディスクがいっぱいです."});
  automation::EOleException error = CatchOleError([&] { h.Finish(); });
  EXPECT_STREQ(error.what(), "ディスクがいっぱいです");
  EXPECT_TRUE(h.dialogs.Messages().empty());
  EXPECT_TRUE(h.excel.Saves().empty());
}

}  // namespace
}  // namespace tavlon::merge::testing
