/*
 * Checks how progress text is measured and cut in terminal cells, then how a view writes it to a
 * stream. The view tests set captions and bar positions, move a fake clock by hand and compare the
 * bytes written, so nothing sleeps. Repaint and ProcessMessages can both draw, and ClearLine makes
 * the next due draw happen even with unchanged text.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/ProgressLine.h"
#include "cli/TerminalRunView.h"

namespace tavlon::cli {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(ProgressLine, CountsWideCharactersAsTwoCells) {
  static const std::pair<const char*, int> kCases[] = {
      {"", 0},         {"abc", 3},     {"名簿.xlsx", 9}, {"ｱｲ", 2},  // half-width kana
      {"ＡＢ", 4},     {"シート1", 7}, {"\xFF\xFE", 2},  {"é", 1},
      {"\xE5\x90", 2},  // a cut-off character: each byte counts one
  };
  for (const auto& [text, width] : kCases) {
    EXPECT_EQ(DisplayWidth(text), width) << text;
  }
}

TEST(ProgressLine, CutsBetweenCharactersToFitTheWidth) {
  // A wide character is kept whole or dropped: "a名" in 2 columns gives "a", since 名 would end at
  // cell 3.
  static const struct {
    const char* text;
    int columns;
    const char* expected;
  } kCases[] = {
      {"abcdef", 4, "abcd"}, {"名簿.xlsx", 3, "名"}, {"名簿.xlsx", 4, "名簿"},
      {"名簿", 100, "名簿"}, {"名簿", 0, ""},        {"a名", 2, "a"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(FitToWidth(c.text, c.columns), c.expected) << c.text << " in " << c.columns;
  }
}

TEST(ProgressLine, ShowsThePercentagesFirstAndTheNamesAfter) {
  const ProgressSnapshot snapshot{"名簿.xlsx", "社員", 40, 50, 33};
  EXPECT_EQ(FormatProgressLine(snapshot, 200),
            "workbooks  33%  sheets  50%  rows  40%  名簿.xlsx / 社員");
  // One column stays free: the result fills 45 cells of 46, though the "x" that follows would have
  // fitted exactly.
  EXPECT_EQ(FormatProgressLine(snapshot, 46), "workbooks  33%  sheets  50%  rows  40%  名簿.");
  EXPECT_EQ(FormatProgressLine(ProgressSnapshot{}, 80), "workbooks   0%  sheets   0%  rows   0%");
}

class TerminalRunViewTest : public ::testing::Test {
 protected:
  // The callbacks give the width, count the events passed on and read the clock. Two of them hold
  // this fixture's address, so the view must not outlive it.
  TerminalRunView MakeView(std::ostream* terminal) {
    return TerminalRunView(
        terminal, [] { return 80; }, [this] { ++processed_; }, [this] { return now_; });
  }
  Clock::time_point now_{};
  int processed_ = 0;
};

TEST_F(TerminalRunViewTest, RedrawsAtMostFiveTimesASecondAndOnlyWhenTheTextChanged) {
  std::ostringstream out;
  TerminalRunView view = MakeView(&out);
  view.SetLabel2Caption("a.xls");
  view.SetProgressBar3Position(50);
  view.Repaint();
  const std::string first = "\rworkbooks  50%  sheets   0%  rows   0%  a.xls / \x1b[K";
  EXPECT_EQ(out.str(), first);

  view.SetProgressBar1Position(10);
  now_ += 199ms;
  view.ProcessMessages();  // too soon
  EXPECT_EQ(out.str(), first);
  // The 200th millisecond is already due, so the limit is inclusive.
  now_ += 1ms;
  view.ProcessMessages();
  EXPECT_EQ(out.str(), first + "\rworkbooks  50%  sheets   0%  rows  10%  a.xls / \x1b[K");

  const std::string twice = out.str();
  now_ += 1s;
  view.ProcessMessages();  // nothing changed
  EXPECT_EQ(out.str(), twice);
  // ProcessMessages ran three times but drew once: passing events on does not depend on drawing,
  // and Repaint adds nothing to the count.
  EXPECT_EQ(processed_, 3);
}

TEST_F(TerminalRunViewTest, ClearsItsLineForMessagesAndDrawsItAgainWhenDue) {
  std::ostringstream out;
  TerminalRunView view = MakeView(&out);
  view.ClearLine();  // nothing drawn yet: nothing to erase
  EXPECT_EQ(out.str(), "");
  view.Repaint();
  view.ClearLine();
  EXPECT_TRUE(out.str().ends_with("\x1b[K\r\x1b[K")) << out.str();
  const std::size_t cleared = out.str().size();
  now_ += 200ms;
  view.Repaint();  // same text, but the screen no longer shows it
  EXPECT_GT(out.str().size(), cleared);
}

TEST_F(TerminalRunViewTest, WithoutATerminalDrawsNothingButStillPassesEventsOn) {
  TerminalRunView view = MakeView(nullptr);
  view.SetLabel1Caption("Sheet1");
  view.Repaint();
  view.ProcessMessages();
  view.ClearLine();
  EXPECT_EQ(processed_, 1);
}

}  // namespace
}  // namespace tavlon::cli
