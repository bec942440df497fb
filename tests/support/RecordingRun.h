#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "merge/Dialogs.h"
#include "merge/RunHost.h"
#include "merge/RunView.h"
#include "tests/support/FakeExcel.h"

// Stand-ins for the window in merge-run tests: they record what the run shows and asks,
// and answer as the test scripts them. Given a FakeExcel, each record is stamped with the
// number of server calls logged before it, so tests can place it among those calls.
namespace tavlon::testsupport {

struct ViewEvent {
  // "Label1=Sheet1", "Label2=a.xls", "Button1=中止", "Bar1=20", "Bar2=50", "Bar3=100",
  // "ProcessMessages", "Repaint".
  std::string text;
  std::size_t callsBefore = 0;
};

class RecordingRunView : public merge::RunView {
 public:
  explicit RecordingRunView(const FakeExcel* excel = nullptr) : excel_(excel) {}

  void SetLabel1Caption(const std::string& sheetName) override;
  void SetLabel2Caption(const std::string& workbookName) override;
  void SetButton1Caption(const std::string& caption) override;
  void SetProgressBar1Position(int position) override;
  void SetProgressBar2Position(int position) override;
  void SetProgressBar3Position(int position) override;
  void ProcessMessages() override;
  void Repaint() override;

  const std::vector<ViewEvent>& Events() const { return events_; }
  std::vector<std::string> EventTexts() const;
  // Every position set on bar 1, 2 or 3, in order.
  std::vector<int> BarPositions(int bar) const;
  int ProcessMessagesCount() const { return processMessagesCount_; }

  // Runs after each event is recorded, with its text. This is where a test clicks Abort:
  // on "ProcessMessages" as the window would, or anywhere else to hit an exact moment.
  std::function<void(const std::string& event)> OnEvent;

 private:
  void Add(std::string text);

  const FakeExcel* excel_;
  std::vector<ViewEvent> events_;
  int processMessagesCount_ = 0;
};

class ScriptedDialogs : public merge::Dialogs {
 public:
  // The save dialog's answers, one for each time it is shown, in order; by default it
  // confirms the name it offers. Each of these makes its answer the only one; the Then
  // forms add one for the next showing. A dialog shown after the last answer was used is
  // cancelled, so that a run that keeps asking ends.
  void ConfirmAsOffered() { answers_ = {Answer{true, std::nullopt}}; }
  void ConfirmWith(std::string path) { answers_ = {Answer{true, std::move(path)}}; }
  void Cancel() { answers_ = {Answer{false, std::nullopt}}; }
  void ThenConfirmWith(std::string path) { answers_.push_back(Answer{true, std::move(path)}); }
  void ThenCancel() { answers_.push_back(Answer{false, std::nullopt}); }

  bool ExecuteSaveDialog(merge::SaveDialogSettings& settings) override;
  void ShowMessage(const std::string& text) override { messages_.push_back(text); }

  // The settings as they stood when each dialog was shown.
  const std::vector<merge::SaveDialogSettings>& SaveDialogsShown() const { return shown_; }
  const std::vector<std::string>& Messages() const { return messages_; }

 private:
  struct Answer {
    bool confirm = true;
    std::optional<std::string> path;
  };
  std::deque<Answer> answers_{Answer{}};
  std::vector<merge::SaveDialogSettings> shown_;
  std::vector<std::string> messages_;
};

class ListRunHost : public merge::RunHost {
 public:
  explicit ListRunHost(std::vector<merge::FileRow> files = {}, int formatIndex = 0,
                       const FakeExcel* excel = nullptr)
      : files_(std::move(files)), formatIndex_(formatIndex), excel_(excel) {}

  int FileCount() const override { return static_cast<int>(files_.size()); }
  merge::FileRow File(int index) const override;
  int OutputFormatIndex() const override { return formatIndex_; }
  void SetOutputFormatIndex(int index) { formatIndex_ = index; }
  void Add(merge::FileRow row) { files_.push_back(std::move(row)); }
  void RequestEnd() override;

  int EndRequests() const { return static_cast<int>(endStamps_.size()); }
  // Server calls logged before each end request.
  const std::vector<std::size_t>& EndRequestStamps() const { return endStamps_; }

 private:
  std::vector<merge::FileRow> files_;
  int formatIndex_;
  const FakeExcel* excel_;
  std::vector<std::size_t> endStamps_;
};

}  // namespace tavlon::testsupport
