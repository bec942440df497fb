#pragma once

#include <string>

namespace tavlon::merge {

// The save dialog's settings, made afresh before it is shown.
struct SaveDialogSettings {
  std::string Title;
  std::string FileName;    // the name shown on opening; after confirmation the full path chosen
  std::string DefaultExt;  // without a full stop; added to a name typed without extension
  std::string Filter;      // "description|pattern|description|pattern..."
  int FilterIndex = 1;     // 1-based
};

// The modal questions the merge run may ask. The window answers with real dialogs;
// tests and the command line answer without any.
class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // Shows the save dialog; true when the user confirms a name (then settings.FileName
  // holds the chosen path), false when the user cancels.
  virtual bool ExecuteSaveDialog(SaveDialogSettings& settings) = 0;

  // Shows `text` in a modal message box with one OK button; returns when it is closed.
  virtual void ShowMessage(const std::string& text) = 0;
};

}  // namespace tavlon::merge
