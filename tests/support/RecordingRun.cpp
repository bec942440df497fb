/*
 * Records what a merge run shows and asks for, and plays back scripted answers. The view's setters
 * turn each update into a "name=value" text for Add, which stamps it, stores it and then calls the
 * test's hook; BarPositions later parses those same texts. The dialogs use up a queue of answers,
 * and the host serves rows from a list.
 */
#include "tests/support/RecordingRun.h"

#include <stdexcept>

namespace tavlon::testsupport {
namespace {

// Without a FakeExcel the stamp is 0, which then tells nothing about order.
std::size_t CallsSoFar(const FakeExcel* excel) {
  return excel == nullptr ? 0 : excel->Calls().size();
}

}  // namespace

void RecordingRunView::SetLabel1Caption(const std::string& sheetName) {
  Add("Label1=" + sheetName);
}
void RecordingRunView::SetLabel2Caption(const std::string& workbookName) {
  Add("Label2=" + workbookName);
}
void RecordingRunView::SetButton1Caption(const std::string& caption) { Add("Button1=" + caption); }
void RecordingRunView::SetProgressBar1Position(int position) {
  Add("Bar1=" + std::to_string(position));
}
void RecordingRunView::SetProgressBar2Position(int position) {
  Add("Bar2=" + std::to_string(position));
}
void RecordingRunView::SetProgressBar3Position(int position) {
  Add("Bar3=" + std::to_string(position));
}

void RecordingRunView::ProcessMessages() {
  // Counted before Add, so a hook running on this event already sees the new count.
  ++processMessagesCount_;
  Add("ProcessMessages");
}

void RecordingRunView::Repaint() { Add("Repaint"); }

std::vector<std::string> RecordingRunView::EventTexts() const {
  std::vector<std::string> texts;
  for (const ViewEvent& event : events_) texts.push_back(event.text);
  return texts;
}

std::vector<int> RecordingRunView::BarPositions(int bar) const {
  // The "=" ends the bar number: for bar 1, "Bar1=20" yields 20.
  const std::string prefix = "Bar" + std::to_string(bar) + "=";
  std::vector<int> positions;
  for (const ViewEvent& event : events_) {
    if (event.text.starts_with(prefix)) {
      positions.push_back(std::stoi(event.text.substr(prefix.size())));
    }
  }
  return positions;
}

void RecordingRunView::Add(std::string text) {
  events_.push_back({text, CallsSoFar(excel_)});
  // The event is stored first, so the hook finds it in Events().
  if (OnEvent) OnEvent(text);
}

bool ScriptedDialogs::ExecuteSaveDialog(merge::SaveDialogSettings& settings) {
  // Copied before an answer can change FileName, so the record keeps the offered name.
  shown_.push_back(settings);
  if (answers_.empty()) return false;
  const Answer answer = answers_.front();
  answers_.pop_front();
  if (answer.confirm && answer.path) settings.FileName = *answer.path;
  return answer.confirm;
}

merge::FileRow ListRunHost::File(int index) const {
  if (index < 0 || index >= FileCount()) {
    throw std::out_of_range("ListRunHost::File(" + std::to_string(index) + ")");
  }
  return files_[static_cast<std::size_t>(index)];
}

void ListRunHost::RequestEnd() { endStamps_.push_back(CallsSoFar(excel_)); }

}  // namespace tavlon::testsupport
