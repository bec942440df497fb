// Output saving: the output's path and format, and the save dialog when that file exists.
#include <cstdint>
#include <string>

#include "merge/MergeEngine.h"
#include "merge/OutputFormats.h"
#include "merge/OutputPath.h"
#include "merge/OutputSheet.h"
#include "merge/RunErrors.h"
#include "merge/automation/Argument.h"

namespace tavlon::merge {

using automation::ByRef;

void MergeEngine::FinishOutput() {
  std::string path;
  if (options_.OutputPath) {
    path = *options_.OutputPath;
  } else {
    const OutputFormat& chosen = OutputFormatAt(host_.OutputFormatIndex());
    path = JoinPath(host_.File(0).Folder, std::string(chosen.defaultFileName));
    if (FileExists(path)) {
      SaveDialogSettings dialog;
      dialog.Title = path + kExistsTitleSuffix;
      dialog.FileName = path;
      dialog.DefaultExt = chosen.extension.substr(1);  // the dialog's default has no dot
      dialog.Filter = SaveDialogFilter();
      dialog.FilterIndex = chosen.index + 1;
      // The name is judged by its extension alone: neither whether it exists nor the
      // filter chosen in the dialog is looked at again. A name no format takes is a slip
      // of the keyboard, not a wish to throw the merged rows away: the dialog comes back
      // with that name, and only Cancel discards them.
      for (;;) {
        if (!dialogs_.ExecuteSaveDialog(dialog)) {
          dialogs_.ShowMessage(kNotSavedMessage);
          return;
        }
        if (FindOutputFormatByExtension(PathExtension(dialog.FileName)) != nullptr) break;
        dialogs_.ShowMessage(UnsavableNameMessage(dialog.FileName));
      }
      path = dialog.FileName;
    }
  }

  const OutputFormat* saved = FindOutputFormatByExtension(PathExtension(path));
  if (saved == nullptr) {
    // Only OutputPath gets here (a name from the dialog has been judged above). Saying
    // so: a run that ends without its file must not look like a success.
    dialogs_.ShowMessage(kNotSavedMessage);
    return;
  }
  // A text that this format would cut, copied while another was chosen (the save dialog may
  // name another format than the one the run was started with).
  if (saved->textLimit > 0 && longText_ && longText_->length > saved->textLimit) {
    throw OutputTextTooLong(
        NamingFile(longText_->workbook,
                   TextTooLongMessage(longText_->sheet, longText_->row, longText_->column,
                                      longText_->length, saved->label, saved->textLimit)));
  }
  std::int32_t format = saved->saveAsCode;
  state_.OutBook.Call("SaveAs", {ByRef(path), ByRef(format)});
}

}  // namespace tavlon::merge
