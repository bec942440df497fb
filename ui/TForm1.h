#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "merge/Dialogs.h"
#include "merge/MergeState.h"
#include "merge/RunHost.h"
#include "merge/RunView.h"

class QCheckBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace tavlon::ui {

class FieldEdit;
class LinkLabel;
class RadioGroup;

// The main window: the file panel (file list, drop target, skip-row fields, output format,
// header matching, Start) over the progress panel (names, three bars, Abort). It is the merge run's
// host, run view and dialogs, and owns the state that the run reads.
//
// Every control carries its layout name as its objectName ("Button3", "ListView1").
// Handlers that a control or event triggers run through RunHandler: an error escaping one
// is shown in the default error box and the event loop goes on.
class TForm1 : public QWidget, public merge::RunHost, public merge::RunView, public merge::Dialogs {
 public:
  // Asks the application to end; returns at once.
  using EndRequest = std::function<void()>;
  // Hears the listed files (whole paths) and the chosen output format (an index of
  // kOutputFormats) whenever a drop adds files or another format is chosen: what the next
  // run will read and write, known before Start is pressed.
  using ChoicesChanged =
      std::function<void(const std::vector<std::string>& files, int outputFormatIndex)>;

  // Builds the layout, then runs FormCreate: the command-line files become rows, the
  // spreadsheet application "Excel.Application" is started and the window is shown. When
  // that application cannot be started the user is told, the window stays hidden (minimized)
  // and `requestEnd` is called. An error escaping FormCreate goes to the default error box.
  // `choicesChanged`, when given, hears of later drops and format choices.
  TForm1(std::vector<std::string> commandLineFiles, EndRequest requestEnd,
         ChoicesChanged choicesChanged = {});
  ~TForm1() override;

  // Window state shared with the run: the stop flag, the automation references, the skip
  // counts. Released with the window.
  merge::MergeState State;
  // The skip counts as they were when their fields were entered.
  std::int32_t SkipFirstPrev = 0;
  std::int32_t SkipLastPrev = 0;
  // Pixel gaps between the file panel and the file list, measured in FormCreate.
  std::int32_t ListHeightGap = 0;
  std::int32_t ListWidthGap = 0;

  // Handlers; Sender is not used.
  void FormCreate(QObject* Sender);
  void FormResize(QObject* Sender);
  void Label7Click(QObject* Sender);
  // A drop of files or folders on the window or any of its controls, in the order given.
  void WMDropFiles(const std::vector<std::string>& paths);
  void Button2Click(QObject* Sender);
  void Edit1Enter(QObject* Sender);
  void Edit1Exit(QObject* Sender);
  void Edit2Enter(QObject* Sender);
  void Edit2Exit(QObject* Sender);
  void Button3Click(QObject* Sender);
  void Button1Click(QObject* Sender);

  // The merge run over the listed files (see MergeEngine::CallExcel).
  void CallExcel();

  // merge::RunHost
  int FileCount() const override;
  merge::FileRow File(int index) const override;
  int OutputFormatIndex() const override;
  void RequestEnd() override;

  // merge::RunView
  void SetLabel1Caption(const std::string& sheetName) override;
  void SetLabel2Caption(const std::string& workbookName) override;
  void SetButton1Caption(const std::string& caption) override;
  void SetProgressBar1Position(int position) override;
  void SetProgressBar2Position(int position) override;
  void SetProgressBar3Position(int position) override;
  void ProcessMessages() override;
  void Repaint() override;

  // merge::Dialogs
  bool ExecuteSaveDialog(merge::SaveDialogSettings& settings) override;
  void ShowMessage(const std::string& text) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateProgressPanel();
  void CreateFilePanel();
  void SetTabOrder();
  void ConnectHandlers();
  // Gives the shown panels the whole client area.
  void AlignPanels();

  void AddFileRow(const std::string& path);
  // Tells choicesChanged_ the listed files and the chosen format.
  void AnnounceChoices() const;
  // Keeps the chosen format and header matching for the next start (WindowChoices.h).
  void SaveChoices() const;
  void CommitSkipField(FieldEdit* field, std::int32_t& value, std::int32_t previous);

  EndRequest requestEnd_;
  ChoicesChanged choicesChanged_;
  std::vector<std::string> commandLineFiles_;
  bool runInProgress_ = false;

  QFrame* Panel1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* Button1 = nullptr;
  QProgressBar* ProgressBar2 = nullptr;
  QProgressBar* ProgressBar3 = nullptr;

  QFrame* Panel2 = nullptr;
  LinkLabel* Label7 = nullptr;
  QLabel* Label8 = nullptr;
  QTreeWidget* ListView1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;
  RadioGroup* RadioGroup1 = nullptr;
  QLabel* StaticText1 = nullptr;
  FieldEdit* Edit1 = nullptr;
  FieldEdit* Edit2 = nullptr;
  QCheckBox* CheckBox1 = nullptr;  // columns matched by header
};

}  // namespace tavlon::ui
