// Start and Abort with the in-memory spreadsheet application: the panels swap, drops are
// refused, the bars and names move as the run goes, Abort stops it, a close request does
// not, and an error of the run reaches the default error box after the clean-up.
#include <QDropEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

#include "tests/support/TempFolder.h"
#include "tests/ui/WindowHarness.h"

using namespace tavlon;
using namespace tavlon::uitest;

namespace {

// Listed files live in a folder that does not exist, so that no output file is found there
// and the save goes without a dialog.
const std::string kFolder = "/nonexistent-tavlon-ui-test";

std::string Listed(const std::string& name) { return kFolder + "/" + name; }

// Registers workbook `name` with `rows` rows of two cells on each of its `sheets` sheets.
void AddBook(FakeOffice& office, const std::string& name, int sheets, int rows,
             const std::string& folder = kFolder) {
  testsupport::FakeWorkbook& book = office.excel.AddFile(folder + "/" + name, name);
  for (int s = 1; s <= sheets; ++s) {
    testsupport::FakeSheet& sheet = book.AddSheet("シート" + std::to_string(s));
    for (int r = 1; r <= rows; ++r) {
      sheet.Set(r, 1, automation::Variant(r)).Set(r, 2, automation::Variant("x"));
    }
  }
}

void ClickStart(const Window& w) {
  QTest::mouseClick(w.Find<QPushButton>("Button3"), Qt::LeftButton);
}

// Runs `action` at the run's next handling of window events.
void AtNextEvents(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

std::vector<std::string> SavedRows(const FakeOffice& office) {
  if (office.excel.Saves().size() != 1)
    return {"saves: " + std::to_string(office.excel.Saves().size())};
  return office.excel.Saves().front().contents.sheets.front().RowTexts();
}

}  // namespace

class RunControlsTest : public QObject {
  Q_OBJECT

 private slots:
  void startSwapsThePanelsAndRefusesDrops();
  void barsAndNamesFollowTheRun();
  void abortTwiceStopsLikeOnce();
  void closeRequestDoesNotStopTheRun();
  void runErrorIsReportedAfterTheCleanUp();
  void failedCleanUpLeavesTheWindowOpenUntilClosed();
  void startCommitsTheFieldThatHasTheFocus();
  void saveDialogAsksWhenTheOutputExists();
  void nameConfirmedInTheSaveDialogIsWritten();
  void nameOfNoFormatBringsTheSaveDialogBack();
  void workbookNameWithoutARadioItemIsWrittenInItsFormat_data();
  void workbookNameWithoutARadioItemIsWrittenInItsFormat();
  void officeEndingWhileAWorkbookIsReadIsReportedWithIt();
};

void RunControlsTest::startSwapsThePanelsAndRefusesDrops() {
  FakeOffice office;
  AddBook(office, "a.xls", 1, 2);
  AddBook(office, "b.xls", 1, 1);
  ModalBoxWatcher boxes;
  Window w({Listed("a.xls"), Listed("b.xls")});

  struct Seen {
    bool progressShown = false, filesShown = true, acceptsDrops = true;
    QString abortCaption;
    bool dropTaken = true;
  } seen;
  bool first = true;
  connect(w.Find<QProgressBar>("ProgressBar3"), &QProgressBar::valueChanged, w.form.get(), [&] {
    if (!first) return;
    first = false;
    seen = {w.Find<QFrame>("Panel1")->isVisible(), w.Find<QFrame>("Panel2")->isVisible(),
            w.form->acceptDrops(), w.Find<QPushButton>("Button1")->text(), true};
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/d/late.xls")});
    QDragEnterEvent enter(QPoint(100, 150), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.form.get(), &enter);
    QDropEvent drop(QPointF(100, 150), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.form.get(), &drop);
    seen.dropTaken = enter.isAccepted() || drop.isAccepted();
  });
  ClickStart(w);

  QVERIFY(seen.progressShown);
  QVERIFY(!seen.filesShown);
  QVERIFY(!seen.acceptsDrops);
  QVERIFY(!seen.dropTaken);
  QCOMPARE(seen.abortCaption, QStringLiteral("中止"));
  QCOMPARE(w.Find<QTreeWidget>("ListView1")->topLevelItemCount(), 2);
  // The progress panel fills the window; the window never goes back to the file panel.
  QCOMPARE(w.Find<QFrame>("Panel1")->geometry(), w.form->rect());
  QVERIFY(w.Find<QFrame>("Panel1")->isVisible());
  QVERIFY(!w.Find<QFrame>("Panel2")->isVisible());
  QCOMPARE(office.excel.OpenedPaths(),
           (std::vector<std::string>{Listed("a.xls"), Listed("b.xls")}));
  QCOMPARE(office.excel.Saves().size(), std::size_t(1));
  QCOMPARE(office.excel.Saves().front().path, Listed("tavlon.slk"));
  QCOMPARE(SavedRows(office).size(), std::size_t(3));
  QVERIFY(office.excel.HasQuit());
  QCOMPARE(w.endRequests, 1);
  QVERIFY(boxes.Boxes().isEmpty());
}

void RunControlsTest::barsAndNamesFollowTheRun() {
  FakeOffice office;
  AddBook(office, "a.xls", 3, 1);
  AddBook(office, "b.xls", 1, 5);
  AddBook(office, "c.xls", 1, 1);
  Window w({Listed("a.xls"), Listed("b.xls"), Listed("c.xls")});

  struct Step {
    int bar;
    int value;
    QString label;  // the name shown beside it: Label2 for bar 3, Label1 for the others
  };
  QList<Step> steps;
  for (int bar : {1, 2, 3}) {
    const char* name = bar == 1 ? "ProgressBar1" : bar == 2 ? "ProgressBar2" : "ProgressBar3";
    const char* label = bar == 3 ? "Label2" : "Label1";
    connect(w.Find<QProgressBar>(name), &QProgressBar::valueChanged, w.form.get(),
            [&, bar, label](int value) {
              steps.append({bar, value, w.Find<QLabel>(label)->text()});
            });
  }
  ClickStart(w);

  const QList<Step> expected = {
      {3, 33, "a.xls"},    {2, 33, "シート1"},  {1, 100, "シート1"}, {2, 66, "シート2"},
      {1, 0, "シート2"},   {1, 100, "シート2"}, {2, 100, "シート3"}, {1, 0, "シート3"},
      {1, 100, "シート3"}, {3, 66, "b.xls"},    {2, 0, "シート3"},   {2, 100, "シート1"},
      {1, 0, "シート1"},   {1, 20, "シート1"},  {1, 40, "シート1"},  {1, 60, "シート1"},
      {1, 80, "シート1"},  {1, 100, "シート1"}, {3, 100, "c.xls"},   {2, 0, "シート1"},
      {2, 100, "シート1"}, {1, 0, "シート1"},   {1, 100, "シート1"}};
  QCOMPARE(steps.size(), expected.size());
  for (qsizetype i = 0; i < steps.size(); ++i) {
    const QString where = QStringLiteral("step %1").arg(i);
    QVERIFY2(steps[i].bar == expected[i].bar && steps[i].value == expected[i].value &&
                 steps[i].label == expected[i].label,
             qPrintable(where + QStringLiteral(": bar %1 = %2 beside \"%3\"")
                                    .arg(steps[i].bar)
                                    .arg(steps[i].value)
                                    .arg(steps[i].label)));
  }
  // Nothing resets the panel at the end; each label is sized to its name.
  QCOMPARE(w.Find<QLabel>("Label2")->text(), QStringLiteral("c.xls"));
  QCOMPARE(w.Find<QLabel>("Label1")->text(), QStringLiteral("シート1"));
  QCOMPARE(w.Find<QLabel>("Label2")->size(), w.Find<QLabel>("Label2")->sizeHint());
  QCOMPARE(w.Find<QProgressBar>("ProgressBar3")->value(), 100);
}

void RunControlsTest::abortTwiceStopsLikeOnce() {
  FakeOffice office;
  AddBook(office, "a.xls", 1, 2);
  AddBook(office, "b.xls", 1, 3);
  AddBook(office, "c.xls", 1, 2);
  Window w({Listed("a.xls"), Listed("b.xls"), Listed("c.xls")});
  auto* abort = w.Find<QPushButton>("Button1");
  connect(w.Find<QProgressBar>("ProgressBar3"), &QProgressBar::valueChanged, w.form.get(),
          [&](int value) {
            if (value != 66) return;
            AtNextEvents([&] {
              QTest::mouseClick(abort, Qt::LeftButton);
              QTest::mouseClick(abort, Qt::LeftButton);
            });
          });
  ClickStart(w);

  QCOMPARE(int(w.form->State.StopRequested), 1);
  // Workbook 2 stopped before its first cell: its first row keeps its two names only; the
  // third workbook was never opened; what was copied is saved.
  QCOMPARE(office.excel.OpenedPaths(),
           (std::vector<std::string>{Listed("a.xls"), Listed("b.xls")}));
  QCOMPARE(SavedRows(office),
           (std::vector<std::string>{"a.xls|シート1|1|x", "a.xls|シート1|2|x", "b.xls|シート1"}));
  // No message, the button keeps its caption and stays enabled, the panel stays.
  QCOMPARE(abort->text(), QStringLiteral("中止"));
  QVERIFY(abort->isEnabled());
  QVERIFY(w.Find<QFrame>("Panel1")->isVisible());
  QCOMPARE(w.endRequests, 1);
}

void RunControlsTest::closeRequestDoesNotStopTheRun() {
  FakeOffice office;
  AddBook(office, "a.xls", 1, 2);
  AddBook(office, "b.xls", 1, 2);
  Window w({Listed("a.xls"), Listed("b.xls")});
  bool closed = true;
  bool visibleAfterClose = false;
  AtNextEvents([&] {
    closed = w.form->close();
    visibleAfterClose = w.form->isVisible();
  });
  ClickStart(w);

  QVERIFY(!closed);
  QVERIFY(visibleAfterClose);
  QCOMPARE(office.excel.OpenedPaths().size(), std::size_t(2));
  QCOMPARE(SavedRows(office).size(), std::size_t(4));
  // Only the run's own end request; the close asked for none.
  QCOMPARE(w.endRequests, 1);
  // Once the run is over the window closes as usual.
  QVERIFY(w.form->close());
  QCOMPARE(w.endRequests, 2);
}

void RunControlsTest::runErrorIsReportedAfterTheCleanUp() {
  FakeOffice office;
  AddBook(office, "a.xls", 1, 2);
  office.excel.FailMember("Workbooks", "Open",
                          {automation::hresult::kException, "b.xls が見つかりません."}, 2);
  ModalBoxWatcher boxes;
  Window w({Listed("a.xls"), Listed("b.xls")});
  int endRequestsWhileShown = -1;
  bool quitWhileShown = false;
  boxes.OnShown = [&](const ShownBox&) {
    endRequestsWhileShown = w.endRequests;
    quitWhileShown = office.excel.HasQuit();
  };
  ClickStart(w);

  QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("b.xls が見つかりません")});
  QCOMPARE(boxes.Boxes().constFirst().icon, QMessageBox::Critical);
  QCOMPARE(boxes.Boxes().constFirst().title, QCoreApplication::applicationName());
  QCOMPARE(endRequestsWhileShown, 1);
  QVERIFY(quitWhileShown);
  QVERIFY(office.excel.Saves().empty());
  QCOMPARE(w.endRequests, 1);
}

void RunControlsTest::failedCleanUpLeavesTheWindowOpenUntilClosed() {
  FakeOffice office;
  AddBook(office, "a.xls", 1, 1);
  office.excel.FailMember("Application", "Quit",
                          {automation::hresult::kCallFailed, "応答がありません"});
  ModalBoxWatcher boxes;
  Window w({Listed("a.xls")});
  ClickStart(w);

  QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("応答がありません")});
  // The end was never asked for: the window stays on the progress panel with its last values.
  QCOMPARE(w.endRequests, 0);
  QVERIFY(w.form->isVisible());
  QVERIFY(w.Find<QFrame>("Panel1")->isVisible());
  QCOMPARE(w.Find<QLabel>("Label2")->text(), QStringLiteral("a.xls"));
  QTest::mouseClick(w.Find<QPushButton>("Button1"), Qt::LeftButton);
  QCOMPARE(office.excel.Saves().size(), std::size_t(1));
  // Closing it now ends the program.
  QVERIFY(w.form->close());
  QCOMPARE(w.endRequests, 1);
}

void RunControlsTest::startCommitsTheFieldThatHasTheFocus() {
  FakeOffice office;
  AddBook(office, "a.xls", 1, 4);
  Window w({Listed("a.xls")});
  w.form->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
  auto* edit1 = w.Find<QLineEdit>("Edit1");
  QTest::mouseClick(edit1, Qt::LeftButton);
  edit1->selectAll();
  QTest::keyClicks(edit1, "3");
  ClickStart(w);

  QCOMPARE(w.form->State.SkipFirst, 3);
  QCOMPARE(SavedRows(office), std::vector<std::string>{"a.xls|シート1|4|x"});
}

void RunControlsTest::saveDialogAsksWhenTheOutputExists() {
  FakeOffice office;
  testsupport::TempFolder folder;
  folder.MakeFile("tavlon.csv");
  AddBook(office, "a.xls", 1, 1, folder.Path().string());
  ModalBoxWatcher boxes;
  Window w({folder.Path().string() + "/a.xls"});
  w.form->findChildren<QRadioButton*>().at(1)->setChecked(true);

  QString title, file, suffix, filter;
  QStringList filters;
  boxes.OnOtherModal = [&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    QVERIFY(dialog != nullptr);
    title = dialog->windowTitle();
    file = dialog->selectedFiles().value(0);
    suffix = dialog->defaultSuffix();
    filters = dialog->nameFilters();
    filter = dialog->selectedNameFilter();
    QVERIFY(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    dialog->reject();
  };
  ClickStart(w);

  const QString offered = QString::fromStdString(folder.Path().string() + "/tavlon.csv");
  QCOMPARE(title, offered + QStringLiteral("が既に存在します"));
  QCOMPARE(file, offered);
  QCOMPARE(suffix, QStringLiteral("csv"));
  QCOMPARE(filters, (QStringList{"SYLK (*.slk)", "CSV (*.csv)", "XLS (*.xls)", "XLSX (*.xlsx)"}));
  QCOMPARE(filter, QStringLiteral("CSV (*.csv)"));
  QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("結果は保存されませんでした")});
  QCOMPARE(boxes.Boxes().constFirst().icon, QMessageBox::NoIcon);
  QVERIFY(office.excel.Saves().empty());
  QCOMPARE(w.endRequests, 1);
}

void RunControlsTest::nameConfirmedInTheSaveDialogIsWritten() {
  FakeOffice office;
  testsupport::TempFolder folder;
  folder.MakeFile("tavlon.slk");
  AddBook(office, "a.xls", 1, 1, folder.Path().string());
  ModalBoxWatcher boxes;
  Window w({folder.Path().string() + "/a.xls"});
  boxes.OnOtherModal = [&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    QVERIFY(dialog != nullptr);
    // The user types another name without an extension; the default one is added.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name != nullptr);
    // Once the folder has been read the offered file stands selected; typing replaces it.
    const QString offered = QString::fromStdString(folder.Path().string() + "/tavlon.slk");
    auto* files = dialog->findChild<QFileSystemModel*>();
    QVERIFY(files != nullptr);
    QTRY_VERIFY(files->index(offered).isValid() && dialog->selectedFiles() == QStringList{offered});
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    name->setFocus(Qt::MouseFocusReason);
    name->selectAll();
    QTest::keyClicks(name, "merged");
    QTRY_COMPARE(dialog->selectedFiles(),
                 QStringList{QString::fromStdString(folder.Path().string() + "/merged.slk")});
    QTest::keyClick(name, Qt::Key_Return);
  };
  ClickStart(w);

  QVERIFY(boxes.Boxes().isEmpty());
  QCOMPARE(office.excel.Saves().size(), std::size_t(1));
  QCOMPARE(office.excel.Saves().front().path, folder.Path().string() + "/merged.slk");
  QCOMPARE(office.excel.Saves().front().format, 2);
}

// Types `name` into the save dialog's name field, as a user does once the dialog has read
// its folder, and confirms it with Return.
void TypeNameAndConfirm(QFileDialog* dialog, const QString& name) {
  auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  QVERIFY(edit != nullptr);
  dialog->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(dialog));
  edit->setFocus(Qt::MouseFocusReason);
  edit->selectAll();
  QTest::keyClicks(edit, name);
  QTest::keyClick(edit, Qt::Key_Return);
}

void RunControlsTest::nameOfNoFormatBringsTheSaveDialogBack() {
  FakeOffice office;
  testsupport::TempFolder folder;
  folder.MakeFile("tavlon.slk");
  AddBook(office, "a.xls", 1, 2, folder.Path().string());
  ModalBoxWatcher boxes;
  Window w({folder.Path().string() + "/a.xls"});
  const QString typo = QString::fromStdString(folder.Path().string() + "/merged.txt");
  QStringList offered;
  int shown = 0;
  boxes.OnOtherModal = [&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    QVERIFY(dialog != nullptr);
    auto* files = dialog->findChild<QFileSystemModel*>();
    QVERIFY(files != nullptr);
    QTRY_VERIFY(files->index(QString::fromStdString(folder.Path().string())).isValid());
    offered.append(dialog->selectedFiles().value(0));
    // A slip of the keyboard first; the name without an extension the second time.
    TypeNameAndConfirm(dialog,
                       ++shown == 1 ? QStringLiteral("merged.txt") : QStringLiteral("merged"));
  };
  ClickStart(w);

  QCOMPARE(offered.size(), 2);
  QCOMPARE(offered.at(1), typo);
  QCOMPARE(boxes.Texts(), QStringList{QStringLiteral(
                              "「merged.txt」には保存できません。拡張子を .slk、.csv、.xls、"
                              ".xlsx、.ods のいずれかにしてください")});
  QCOMPARE(boxes.Boxes().constFirst().icon, QMessageBox::NoIcon);
  QCOMPARE(office.excel.Saves().size(), std::size_t(1));
  QCOMPARE(office.excel.Saves().front().path, folder.Path().string() + "/merged.slk");
  QCOMPARE(SavedRows(office), (std::vector<std::string>{"a.xls|シート1|1|x", "a.xls|シート1|2|x"}));
  QCOMPARE(w.endRequests, 1);
}

void RunControlsTest::workbookNameWithoutARadioItemIsWrittenInItsFormat_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("format");
  QTest::newRow("xlsx") << QStringLiteral("merged.xlsx") << 51;
  QTest::newRow("ods in capitals") << QStringLiteral("merged.ODS") << 60;
}

// A workbook name typed in the save dialog is taken at once and saved in its own format,
// whether the radio group offers it (XLSX) or not (ODS), the radio item notwithstanding.
void RunControlsTest::workbookNameWithoutARadioItemIsWrittenInItsFormat() {
  QFETCH(QString, typed);
  QFETCH(int, format);
  FakeOffice office;
  testsupport::TempFolder folder;
  folder.MakeFile("tavlon.xls");
  AddBook(office, "a.xls", 1, 1, folder.Path().string());
  ModalBoxWatcher boxes;
  Window w({folder.Path().string() + "/a.xls"});
  w.form->findChildren<QRadioButton*>().at(2)->setChecked(true);
  int shown = 0;
  boxes.OnOtherModal = [&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    QVERIFY(dialog != nullptr);
    ++shown;
    auto* files = dialog->findChild<QFileSystemModel*>();
    QVERIFY(files != nullptr);
    QTRY_VERIFY(files->index(QString::fromStdString(folder.Path().string())).isValid());
    TypeNameAndConfirm(dialog, typed);
  };
  ClickStart(w);

  QCOMPARE(shown, 1);
  QVERIFY(boxes.Boxes().isEmpty());
  QCOMPARE(office.excel.Saves().size(), std::size_t(1));
  QCOMPARE(office.excel.Saves().front().path, folder.Path().string() + "/" + typed.toStdString());
  QCOMPARE(office.excel.Saves().front().format, format);
  QCOMPARE(SavedRows(office), std::vector<std::string>{"a.xls|シート1|1|x"});
}

// The office ends while the second workbook is read: the error box names that workbook and
// the cause, though the clean-up then fails on the dead office too.
void RunControlsTest::officeEndingWhileAWorkbookIsReadIsReportedWithIt() {
  FakeOffice office;
  AddBook(office, "a.xls", 1, 1);
  AddBook(office, "b.xls", 1, 2);
  office.excel.FailMember(
      "Range([b.xls]シート1!A2)", "Value",
      {automation::hresult::kDisconnected, "LibreOffice ended unexpectedly (killed by signal 9)"});
  office.excel.FailMember("Workbook(Book1)", "Saved",
                          {automation::hresult::kServerUnavailable, "LibreOffice Calc has quit"});
  ModalBoxWatcher boxes;
  Window w({Listed("a.xls"), Listed("b.xls")});
  ClickStart(w);

  QCOMPARE(boxes.Texts(),
           QStringList{QString::fromStdString(
               Listed("b.xls") +
               ": LibreOffice ended unexpectedly (killed by signal 9) (the clean-up then failed "
               "too: LibreOffice Calc has quit)")});
  QCOMPARE(boxes.Boxes().constFirst().icon, QMessageBox::Critical);
  QVERIFY(office.excel.Saves().empty());
  QCOMPARE(w.endRequests, 0);
}

QTEST_MAIN(RunControlsTest)
#include "RunControlsTest.moc"
