// The file list: drops on the window, removal of selected rows, and the two facts that
// follow the list (Start enabled exactly while rows exist, the hint shown exactly while none).
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "tests/ui/WindowHarness.h"
#include "ui/RadioGroup.h"

using namespace tavlon;
using namespace tavlon::uitest;

namespace {

// Drops `urls` on the window at a point over the list, as the toolkit delivers a drop.
bool Drop(ui::TForm1& form, const QList<QUrl>& urls) {
  QMimeData data;
  data.setUrls(urls);
  const QPointF point(100, 150);
  QDragEnterEvent enter(point.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&form, &enter);
  QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&form, &drop);
  return enter.isAccepted() && drop.isAccepted();
}

QList<QStringList> Rows(const Window& w) {
  QList<QStringList> rows;
  auto* list = w.Find<QTreeWidget>("ListView1");
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    rows.append({list->topLevelItem(i)->text(0), list->topLevelItem(i)->text(1)});
  }
  return rows;
}

// Start is enabled exactly while the list holds a row; the hint is shown exactly while none.
void CheckListFacts(const Window& w) {
  const bool rows = w.Find<QTreeWidget>("ListView1")->topLevelItemCount() > 0;
  QCOMPARE(w.Find<QPushButton>("Button3")->isEnabled(), rows);
  QCOMPARE(w.Find<QLabel>("StaticText1")->isVisible(), !rows);
}

void Select(const Window& w, std::initializer_list<int> rows) {
  auto* list = w.Find<QTreeWidget>("ListView1");
  list->clearSelection();
  for (int row : rows) list->topLevelItem(row)->setSelected(true);
}

}  // namespace

class FileListTest : public QObject {
  Q_OBJECT

 private slots:
  void droppedFilesBecomeRowsInTheOrderGiven();
  void dropWithoutNamesChangesNothing();
  void droppedFolderIsARowInItsParent();
  void onlyTheWindowTakesDrops();
  void removalDeletesTheSelectedRowsOnly();
  void removingEveryRowEmptiesTheList();
  void captionEditedInPlaceIsWhatTheRunReads();
  void dropsAndFormatChoicesAreAnnounced();
};

void FileListTest::droppedFilesBecomeRowsInTheOrderGiven() {
  FakeOffice office;
  Window w;
  QVERIFY(Drop(*w.form, {QUrl::fromLocalFile("/srv/b/表.xls"), QUrl::fromLocalFile("/a.xls")}));
  QVERIFY(Drop(*w.form, {QUrl::fromLocalFile("/srv/b/表.xls")}));
  QCOMPARE(Rows(w),
           (QList<QStringList>{{"表.xls", "/srv/b"}, {"a.xls", "/"}, {"表.xls", "/srv/b"}}));
  CheckListFacts(w);
  // The run reads the rows as they stand, first row first.
  QCOMPARE(w.form->FileCount(), 3);
  QCOMPARE(w.form->File(1).Folder, std::string("/"));
}

void FileListTest::dropWithoutNamesChangesNothing() {
  FakeOffice office;
  for (const std::vector<std::string>& files :
       {std::vector<std::string>{}, std::vector<std::string>{"/d/a.xls"}}) {
    Window w(files);
    const QList<QStringList> before = Rows(w);
    Drop(*w.form, {});
    Drop(*w.form, {QUrl("https://example.org/a.xls")});
    QCOMPARE(Rows(w), before);
    CheckListFacts(w);
  }
}

void FileListTest::droppedFolderIsARowInItsParent() {
  FakeOffice office;
  QTemporaryDir parent;
  QVERIFY(QDir(parent.path()).mkdir("データ"));
  Window w;
  // A file manager names a folder with or without a closing slash.
  const QString folder = parent.path() + "/データ";
  QVERIFY(Drop(*w.form, {QUrl::fromLocalFile(folder + "/"), QUrl::fromLocalFile(folder)}));
  QCOMPARE(Rows(w), (QList<QStringList>{{"データ", parent.path()}, {"データ", parent.path()}}));
  CheckListFacts(w);
}

void FileListTest::onlyTheWindowTakesDrops() {
  FakeOffice office;
  Window w;
  QVERIFY(w.form->acceptDrops());
  // No control takes a drop itself, so a drop on any of them reaches the window; none of
  // them would insert a dropped path as text.
  for (QWidget* child : w.form->findChildren<QWidget*>()) {
    QVERIFY2(!child->acceptDrops(), qPrintable(child->objectName()));
  }
}

void FileListTest::removalDeletesTheSelectedRowsOnly() {
  FakeOffice office;
  Window w({"/d/1.xls", "/d/2.xls", "/d/3.xls", "/d/4.xls"});
  auto* remove = w.Find<QPushButton>("Button2");

  w.Find<QTreeWidget>("ListView1")->clearSelection();
  QTest::mouseClick(remove, Qt::LeftButton);
  QCOMPARE(Rows(w).size(), 4);

  Select(w, {0, 2});
  QTest::mouseClick(remove, Qt::LeftButton);
  QCOMPARE(Rows(w), (QList<QStringList>{{"2.xls", "/d"}, {"4.xls", "/d"}}));
  CheckListFacts(w);

  // The Delete key removes nothing.
  Select(w, {0});
  QTest::keyClick(w.Find<QTreeWidget>("ListView1"), Qt::Key_Delete);
  QCOMPARE(Rows(w).size(), 2);
}

void FileListTest::removingEveryRowEmptiesTheList() {
  FakeOffice office;
  Window w({"/d/1.xls", "/d/2.xls"});
  Select(w, {0, 1});
  QTest::mouseClick(w.Find<QPushButton>("Button2"), Qt::LeftButton);
  QVERIFY(Rows(w).isEmpty());
  CheckListFacts(w);

  // Filled again by a drop, emptied again by a removal.
  QVERIFY(Drop(*w.form, {QUrl::fromLocalFile("/d/5.xls")}));
  CheckListFacts(w);
  Select(w, {0});
  QTest::mouseClick(w.Find<QPushButton>("Button2"), Qt::LeftButton);
  CheckListFacts(w);
}

void FileListTest::captionEditedInPlaceIsWhatTheRunReads() {
  FakeOffice office;
  Window w({"/d/a.xls"});
  auto* list = w.Find<QTreeWidget>("ListView1");
  QTreeWidgetItem* item = list->topLevelItem(0);
  QVERIFY(item->flags() & Qt::ItemIsEditable);
  // Only the name part gets an editor; the folder part gets none.
  const auto editors = [&] { return list->findChildren<QLineEdit*>().size(); };
  list->editItem(item, 1);
  QCOMPARE(editors(), 0);
  list->editItem(item, 0);
  QCOMPARE(editors(), 1);
  QLineEdit* editor = list->findChild<QLineEdit*>();
  editor->clear();
  QTest::keyClick(editor, Qt::Key_Return);
  // The list commits an edit once control is back in the event loop.
  QTRY_COMPARE(item->text(0), QString());
  QCOMPARE(w.form->File(0).Name, std::string());
  QCOMPARE(w.form->File(0).Folder, std::string("/d"));
}

// What the next run will read and write is told as soon as it changes, before Start: after
// each drop every listed file as a whole path, and each other output format chosen.
void FileListTest::dropsAndFormatChoicesAreAnnounced() {
  FakeOffice office;
  using Heard = QPair<QStringList, int>;
  QList<Heard> heard;
  Window w({"/d/a.xlsx"}, [&heard](const std::vector<std::string>& files, int formatIndex) {
    QStringList listed;
    for (const std::string& file : files) listed.append(QString::fromStdString(file));
    heard.append({listed, formatIndex});
  });
  heard.clear();  // what the window's making told, if anything
  QVERIFY(Drop(*w.form, {QUrl::fromLocalFile("/srv/表.xls")}));
  QCOMPARE(heard, (QList<Heard>{{{"/d/a.xlsx", "/srv/表.xls"}, 0}}));

  heard.clear();
  const QList<QRadioButton*> formats = w.Find<ui::RadioGroup>("RadioGroup1")->Items();
  formats[2]->click();
  formats[2]->click();  // chosen already: nothing new to tell
  formats[1]->click();
  QCOMPARE(heard,
           (QList<Heard>{{{"/d/a.xlsx", "/srv/表.xls"}, 2}, {{"/d/a.xlsx", "/srv/表.xls"}, 1}}));
}

QTEST_MAIN(FileListTest)
#include "FileListTest.moc"
