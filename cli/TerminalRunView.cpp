#include "cli/TerminalRunView.h"

#include <utility>

#include "merge/automation/Utf8Text.h"

namespace tavlon::cli {

TerminalRunView::TerminalRunView(std::ostream* terminal, std::function<int()> columns,
                                 std::function<void()> onProcessMessages, Clock clock)
    : terminal_(terminal),
      columns_(std::move(columns)),
      onProcessMessages_(std::move(onProcessMessages)),
      clock_(std::move(clock)) {}

void TerminalRunView::SetLabel1Caption(const std::string& sheetName) {
  snapshot_.sheet = sheetName;
}

// The workbook's name is its file's, which need not be valid UTF-8.
void TerminalRunView::SetLabel2Caption(const std::string& workbookName) {
  snapshot_.workbook = automation::ReadableUtf8(workbookName);
}

// The Abort button's caption has no place on a terminal: Ctrl-C is the abort.
void TerminalRunView::SetButton1Caption(const std::string&) {}

void TerminalRunView::SetProgressBar1Position(int position) { snapshot_.rows = position; }
void TerminalRunView::SetProgressBar2Position(int position) { snapshot_.sheets = position; }
void TerminalRunView::SetProgressBar3Position(int position) { snapshot_.workbooks = position; }

void TerminalRunView::ProcessMessages() {
  onProcessMessages_();
  DrawIfDue();
}

void TerminalRunView::Repaint() { DrawIfDue(); }

void TerminalRunView::ClearLine() {
  if (terminal_ == nullptr || shown_.empty()) return;
  *terminal_ << "\r\x1b[K" << std::flush;
  shown_.clear();
}

// The run calls this before every cell; the clock is read there, but the line is only
// formatted and written when a redraw is due.
void TerminalRunView::DrawIfDue() {
  if (terminal_ == nullptr) return;
  const std::chrono::steady_clock::time_point now = clock_();
  if (drawnOnce_ && now - lastDraw_ < kRedrawInterval) return;
  std::string line = FormatProgressLine(snapshot_, columns_());
  if (line == shown_) return;
  *terminal_ << "\r" << line << "\x1b[K" << std::flush;
  shown_ = std::move(line);
  lastDraw_ = now;
  drawnOnce_ = true;
}

}  // namespace tavlon::cli
