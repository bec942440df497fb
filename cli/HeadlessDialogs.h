#pragma once

#include <functional>
#include <string>
#include <vector>

#include "merge/Dialogs.h"

namespace tavlon::cli {

// The dialogs of the command line, answered without asking anybody. The run is always
// given its output path, so the save dialog is not expected; should it be asked for, it
// is cancelled, and the run then saves nothing and says so. Messages go to `say` and are
// kept, so that the caller can tell that the run had something to report.
class HeadlessDialogs : public merge::Dialogs {
 public:
  explicit HeadlessDialogs(std::function<void(const std::string&)> say);

  bool ExecuteSaveDialog(merge::SaveDialogSettings& settings) override;
  void ShowMessage(const std::string& text) override;

  const std::vector<std::string>& Messages() const { return messages_; }

 private:
  std::function<void(const std::string&)> say_;
  std::vector<std::string> messages_;
};

}  // namespace tavlon::cli
