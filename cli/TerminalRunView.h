#pragma once

#include <chrono>
#include <functional>
#include <ostream>
#include <string>

#include "cli/ProgressLine.h"
#include "merge/RunView.h"

namespace tavlon::cli {

// The run view of the command line: one progress line on a terminal, redrawn in place at
// most five times a second and only when its text changed. Without a terminal it draws
// nothing. The run's "process pending events" becomes a call of `onProcessMessages`,
// where the caller looks for Ctrl-C.
class TerminalRunView : public merge::RunView {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::chrono::milliseconds kRedrawInterval{200};

  // `terminal` is null when standard error is no terminal; `columns` gives its width.
  // All must outlive the view.
  TerminalRunView(std::ostream* terminal, std::function<int()> columns,
                  std::function<void()> onProcessMessages,
                  Clock clock = &std::chrono::steady_clock::now);

  void SetLabel1Caption(const std::string& sheetName) override;
  void SetLabel2Caption(const std::string& workbookName) override;
  void SetButton1Caption(const std::string& caption) override;
  void SetProgressBar1Position(int position) override;
  void SetProgressBar2Position(int position) override;
  void SetProgressBar3Position(int position) override;
  void ProcessMessages() override;
  void Repaint() override;

  // Erases the line drawn, if any, so that a message can start at the line's beginning.
  // The next due redraw draws it again.
  void ClearLine();

 private:
  void DrawIfDue();

  std::ostream* terminal_;
  std::function<int()> columns_;
  std::function<void()> onProcessMessages_;
  Clock clock_;
  ProgressSnapshot snapshot_;
  std::string shown_;  // the text on the screen; empty when nothing is
  std::chrono::steady_clock::time_point lastDraw_{};
  bool drawnOnce_ = false;
};

}  // namespace tavlon::cli
