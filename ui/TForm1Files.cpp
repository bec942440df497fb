// The file list: rows from the command line and from drops, removal of selected rows, and
// the list as the run reads it.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTreeWidget>

#include "merge/FileRowRule.h"
#include "merge/OutputPath.h"
#include "ui/DroppedFiles.h"
#include "ui/MessageBoxes.h"
#include "ui/RadioGroup.h"
#include "ui/TForm1.h"

namespace tavlon::ui {

void TForm1::AddFileRow(const std::string& path) {
  const merge::FileRow row = merge::SplitFilePath(path);
  // Constructing the item with ListView1 as its parent appends it as the last row and gives the
  // list ownership.
  auto* item = new QTreeWidgetItem(
      ListView1, {QString::fromStdString(row.Name), QString::fromStdString(row.Folder)});
  // File reads these cells back, so a name or folder edited in the list is what the run and
  // AnnounceChoices get.
  item->setFlags(item->flags() | Qt::ItemIsEditable);
}

void TForm1::WMDropFiles(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) AddFileRow(path);
  if (ListView1->topLevelItemCount() > 0) {
    Button3->setEnabled(true);
    StaticText1->hide();
  }
  AnnounceChoices();
}

void TForm1::AnnounceChoices() const {
  // The callback is optional, and calling an empty std::function would throw.
  if (!choicesChanged_) return;
  std::vector<std::string> files;
  for (int i = 0; i < FileCount(); ++i) {
    const merge::FileRow row = File(i);
    files.push_back(merge::JoinPath(row.Folder, row.Name));
  }
  choicesChanged_(files, OutputFormatIndex());
}

void TForm1::Button2Click(QObject* /*Sender*/) {
  // Counts down because taking a row out shifts those after it: going up, removing row 0 would
  // move row 1 to 0 and skip it.
  for (int i = ListView1->topLevelItemCount() - 1; i >= 0; --i) {
    // takeTopLevelItem hands ownership to the caller, hence the delete.
    if (ListView1->topLevelItem(i)->isSelected()) delete ListView1->takeTopLevelItem(i);
  }
  if (ListView1->topLevelItemCount() == 0) {
    Button3->setEnabled(false);
    StaticText1->show();
  }
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  // Qt delivers a drop only where the drag was accepted, so this test decides which drags can
  // reach dropEvent.
  if (acceptDrops() && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  // Drops stop being taken once a run has started.
  if (!acceptDrops()) {
    event->ignore();
    return;
  }
  const std::vector<std::string> paths = DroppedFilePaths(event->mimeData()->urls());
  event->acceptProposedAction();
  RunHandler([&] { WMDropFiles(paths); });
}

int TForm1::FileCount() const { return ListView1->topLevelItemCount(); }

merge::FileRow TForm1::File(int index) const {
  // Requires 0 <= index < FileCount(); topLevelItem gives null for other values.
  const QTreeWidgetItem* item = ListView1->topLevelItem(index);
  return {item->text(0).toStdString(), item->text(1).toStdString()};
}

int TForm1::OutputFormatIndex() const { return RadioGroup1->ItemIndex(); }

}  // namespace tavlon::ui
