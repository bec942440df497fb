// The run controls and the progress panel: Start runs the whole merge inside its click
// handler; Abort, reached while the run lets the window handle its events, asks it to stop.
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <iostream>
#include <string>
#include <utility>

#include "merge/MergeEngine.h"
#include "ui/MessageBoxes.h"
#include "ui/SaveDialog.h"
#include "ui/TForm1.h"

namespace tavlon::ui {

void TForm1::Button3Click(QObject* /*Sender*/) {
  Panel2->hide();
  Panel1->show();
  AlignPanels();
  setAcceptDrops(false);
  const QScopedValueRollback<bool> running(runInProgress_, true);
  CallExcel();
}

void TForm1::Button1Click(QObject* /*Sender*/) { State.StopRequested = 1; }

void TForm1::CallExcel() {
  merge::MergeOptions options;
  // Doubts about what was copied go where a command's warnings go; the window shows none.
  options.OnWarning = [](const std::string& message) {
    std::cerr << "tavlon: warning: " << message << std::endl;
  };
  options.MatchHeaders = CheckBox1->isChecked();
  merge::MergeEngine engine(State, *this, *this, *this, std::move(options));
  engine.CallExcel();
}

void TForm1::SetLabel1Caption(const std::string& sheetName) {
  Label1->setText(QString::fromStdString(sheetName));
  Label1->resize(Label1->sizeHint());
}

void TForm1::SetLabel2Caption(const std::string& workbookName) {
  Label2->setText(QString::fromStdString(workbookName));
  Label2->resize(Label2->sizeHint());
}

void TForm1::SetButton1Caption(const std::string& caption) {
  Button1->setText(QString::fromStdString(caption));
}

void TForm1::SetProgressBar1Position(int position) { ProgressBar1->setValue(position); }
void TForm1::SetProgressBar2Position(int position) { ProgressBar2->setValue(position); }
void TForm1::SetProgressBar3Position(int position) { ProgressBar3->setValue(position); }

void TForm1::ProcessMessages() { QCoreApplication::processEvents(); }

void TForm1::Repaint() { repaint(); }

bool TForm1::ExecuteSaveDialog(merge::SaveDialogSettings& settings) {
  return ShowSaveDialog(settings);
}

void TForm1::ShowMessage(const std::string& text) { ShowMessageBox(QString::fromStdString(text)); }

}  // namespace tavlon::ui
