#pragma once

#include <string>

namespace tavlon::merge {

// What the merge run shows while it works: the progress panel's captions and bars and
// two window services. The window implements it; tests and the command line replace it.
class RunView {
 public:
  virtual ~RunView() = default;

  virtual void SetLabel1Caption(const std::string& sheetName) = 0;
  virtual void SetLabel2Caption(const std::string& workbookName) = 0;
  virtual void SetButton1Caption(const std::string& caption) = 0;

  // Positions 0..100: rows of the current sheet, sheets of the current workbook,
  // workbooks of the list.
  virtual void SetProgressBar1Position(int position) = 0;
  virtual void SetProgressBar2Position(int position) = 0;
  virtual void SetProgressBar3Position(int position) = 0;

  // Handles all pending window events; this is where an Abort click arrives.
  virtual void ProcessMessages() = 0;
  // Repaints the window at once.
  virtual void Repaint() = 0;
};

}  // namespace tavlon::merge
