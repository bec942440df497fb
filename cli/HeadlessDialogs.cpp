#include "cli/HeadlessDialogs.h"

#include <utility>

namespace tavlon::cli {

HeadlessDialogs::HeadlessDialogs(std::function<void(const std::string&)> say)
    : say_(std::move(say)) {}

bool HeadlessDialogs::ExecuteSaveDialog(merge::SaveDialogSettings&) { return false; }

void HeadlessDialogs::ShowMessage(const std::string& text) {
  messages_.push_back(text);
  say_(text);
}

}  // namespace tavlon::cli
