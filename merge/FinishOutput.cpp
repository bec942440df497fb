// Output saving: the output's path and format, and the save dialog when that file exists.
#include <cstdint>
#include <optional>
#include <string>

#include "merge/MergeEngine.h"
#include "merge/OutputPath.h"
#include "merge/automation/Argument.h"

namespace tavlon::merge {

using automation::ByRef;

void MergeEngine::FinishOutput() {
  std::string path;
  if (options_.OutputPath) {
    path = *options_.OutputPath;
  } else {
    const int itemIndex = host_.OutputFormatIndex();
    const std::string extension = DefaultExtension(itemIndex);
    path = JoinPath(host_.File(0).Folder, kOutputBaseName + extension);
    if (FileExists(path)) {
      SaveDialogSettings dialog;
      dialog.Title = path + kExistsTitleSuffix;
      dialog.FileName = path;
      dialog.DefaultExt = extension;
      dialog.Filter = kSaveDialogFilter;
      dialog.FilterIndex = itemIndex + 1;
      if (!dialogs_.ExecuteSaveDialog(dialog)) {
        dialogs_.ShowMessage(kNotSavedMessage);
        return;
      }
      // The name is judged by its extension alone: neither whether it exists nor the
      // filter chosen in the dialog is looked at again.
      path = dialog.FileName;
    }
  }

  const std::optional<std::int32_t> code = FormatCodeForExtension(PathExtension(path));
  if (!code) {
    // Saying so: a run that ends without its file must not look like a success.
    dialogs_.ShowMessage(kNotSavedMessage);
    return;
  }
  std::int32_t format = *code;
  state_.OutBook.Call("SaveAs", {ByRef(path), ByRef(format)});
}

}  // namespace tavlon::merge
