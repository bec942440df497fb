// The window after start-up: its layout, its state, the command-line rows, the missing
// spreadsheet application and the help link.
#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>
#include <cstdlib>
#include <stdexcept>

#include "merge/automation/OleErrors.h"
#include "tests/ui/WindowHarness.h"
#include "ui/GapLabel.h"
#include "ui/HelpText.h"
#include "ui/RadioGroup.h"

using namespace tavlon;
using namespace tavlon::uitest;

// Brings the main window up afresh in each test and compares what start-up left behind: control
// geometry, texts, colours, tab order, file rows and message boxes. A FakeOffice or another
// registration has to exist before the Window, because the spreadsheet application is asked for
// while the window starts; leaving it out is how the missing application is tested. A
// ModalBoxWatcher likewise comes first wherever start-up may raise a box, so that the box is
// recorded. Tests share no members, so they can run alone or in another order.
class StartUpTest : public QObject {
  Q_OBJECT

 private slots:
  void stateAfterFormCreate();
  // Qt Test pairs this slot with the one of the same name without "_data": it fills the table
  // once, and the other slot then runs once for each row. Renaming one without the other breaks
  // the pairing.
  void controlsStandWhereTheLayoutPutsThem_data();
  void controlsStandWhereTheLayoutPutsThem();
  void skipFieldsLieOverTheGapsOfTheirCaption();
  void textsFontsAndColours();
  void tabOrderFollowsTheLayout();
  void commandLineFilesBecomeRowsInOrder();
  void missingSpreadsheetApplicationEndsWithoutShowingTheWindow();
  void otherStartFailureIsReportedAndTheWindowOpens();
  void helpLinkShowsTheHelpTextByteForByte();
};

void StartUpTest::stateAfterFormCreate() {
  FakeOffice office;
  ModalBoxWatcher boxes;
  Window w;
  ui::TForm1& form = *w.form;

  QVERIFY(form.isVisible());
  QCOMPARE(form.windowState() & Qt::WindowMinimized, Qt::WindowStates());
  QCOMPARE(form.geometry().size(), QSize(309, 296));
  QCOMPARE(form.pos(), QPoint(239, 135));
  QCOMPARE(form.windowTitle(), QStringLiteral("Tavlon"));
  QVERIFY(form.acceptDrops());

  // Both gaps are what the window's client size leaves beside the list: 296 - 176 = 120 in height
  // and 309 - 304 = 5 in width. A change to the designed size of the window or of ListView1 has to
  // be matched here.
  QCOMPARE(form.ListHeightGap, 120);
  QCOMPARE(form.ListWidthGap, 5);
  QCOMPARE(int(form.State.StopRequested), 0);
  QCOMPARE(form.State.SkipFirst, 0);
  QCOMPARE(form.State.SkipLast, 0);
  QCOMPARE(form.SkipFirstPrev, 0);
  QCOMPARE(form.SkipLastPrev, 0);
  // Start-up creates the application object only; the two workbook values stay empty.
  QVERIFY(form.State.ExcelApp.IsObject());
  QVERIFY(form.State.SrcBook.IsEmpty());
  QVERIFY(form.State.OutBook.IsEmpty());

  QVERIFY(w.Find<QFrame>("Panel2")->isVisible());
  QVERIFY(!w.Find<QFrame>("Panel1")->isVisible());
  QCOMPARE(w.Find<ui::RadioGroup>("RadioGroup1")->ItemIndex(), 0);
  QCOMPARE(form.OutputFormatIndex(), 0);
  QCOMPARE(w.Find<QLineEdit>("Edit1")->text(), QStringLiteral("0"));
  QCOMPARE(w.Find<QLineEdit>("Edit2")->text(), QStringLiteral("0"));
  // With no file listed there is nothing to start, so the button is disabled and the drop hint
  // shows. The command-line test checks the opposite state of both.
  QVERIFY(!w.Find<QPushButton>("Button3")->isEnabled());
  QVERIFY(w.Find<QLabel>("StaticText1")->isVisible());

  auto* list = w.Find<QTreeWidget>("ListView1");
  QCOMPARE(list->columnCount(), 2);
  QCOMPARE(list->headerItem()->text(0), QStringLiteral("名前"));
  QCOMPARE(list->headerItem()->text(1), QStringLiteral("場所"));
  QCOMPARE(list->columnWidth(0), 70);
  QCOMPARE(list->columnWidth(1), 140);
  QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
  QCOMPARE(list->topLevelItemCount(), 0);

  QVERIFY(boxes.Boxes().isEmpty());
  QCOMPARE(w.endRequests, 0);
  // Nothing but the application's creation was asked of the spreadsheet application.
  QVERIFY(office.excel.Calls().empty());
}

// Positions are relative to the parent named in the row. Where the last column is true, the width
// and height given are not compared, because the label follows its text in the font at hand.
// Label8 is a case of its own: a width from 192 to 198 passes for the designed 195, and its height
// is not checked.
void StartUpTest::controlsStandWhereTheLayoutPutsThem_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("parent");
  QTest::addColumn<QRect>("geometry");
  QTest::addColumn<bool>("labelSizedToText");

  // The control's name doubles as the row's name, so a failure report tells which control is out
  // of place.
  const auto row = [](const char* name, const char* parent, QRect geometry, bool label = false) {
    QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << geometry
                        << label;
  };
  row("Panel1", "Form1", {0, 0, 309, 296});
  row("Panel2", "Form1", {0, 0, 309, 296});
  row("Label1", "Panel1", {16, 40, 4, 12});
  row("Label2", "Panel1", {16, 8, 4, 12});
  row("Label4", "Panel1", {240, 80, 42, 12}, true);
  row("Label5", "Panel1", {240, 48, 43, 12}, true);
  row("Label6", "Panel1", {240, 120, 42, 12}, true);
  row("ProgressBar1", "Panel1", {16, 64, 273, 9});
  row("Button1", "Panel1", {176, 160, 75, 25});
  row("ProgressBar2", "Panel1", {16, 96, 273, 17});
  row("ProgressBar3", "Panel1", {16, 136, 273, 16});
  row("Label7", "Panel2", {231, 86, 60, 12}, true);
  row("Label8", "Panel2", {7, 59, 195, 12});
  row("ListView1", "Panel2", {1, 116, 304, 176});
  row("Button2", "Panel2", {2, 98, 160, 17});
  row("Button3", "Panel2", {4, 6, 216, 45});
  row("RadioGroup1", "Panel2", {225, 5, 71, 72});
  row("CheckBox1", "Panel2", {6, 78, 214, 17});
  row("StaticText1", "Panel2", {80, 204, 164, 20});
  row("Edit1", "Panel2", {34, 55, 33, 20});
  row("Edit2", "Panel2", {118, 56, 33, 20});
}

void StartUpTest::controlsStandWhereTheLayoutPutsThem() {
  QFETCH(QString, name);
  QFETCH(QString, parent);
  QFETCH(QRect, geometry);
  QFETCH(bool, labelSizedToText);
  FakeOffice office;
  Window w;

  // The search goes through all levels below the form, so the parent has to be checked separately:
  // a control of the right name on the wrong panel would otherwise pass.
  auto* control = w.form->findChild<QWidget*>(name);
  QVERIFY(control != nullptr);
  QCOMPARE(control->parentWidget()->objectName(), parent);
  QCOMPARE(control->pos(), geometry.topLeft());
  if (labelSizedToText) {
    // A label takes the size of its text in the face at hand; it shows all of it.
    auto* label = qobject_cast<QLabel*>(control);
    // The first check ties the size to the hint, the second makes sure that the hint is wide
    // enough for the whole text.
    QCOMPARE(label->size(), label->sizeHint());
    QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
  } else if (name == "Label8") {
    // Its blanks take the designed face's width, so its size is the designed one within
    // the faces' difference on the other characters.
    QVERIFY2(std::abs(control->width() - geometry.width()) <= 3,
             qPrintable(QString::number(control->width())));
  } else {
    QCOMPARE(control->size(), geometry.size());
  }
}

// The caption leaves two runs of blanks where the edit fields lie. A font with other widths, or a
// moved field, would let a field cover the caption's characters.
void StartUpTest::skipFieldsLieOverTheGapsOfTheirCaption() {
  FakeOffice office;
  Window w;
  auto* caption = w.Find<ui::GapLabel>("Label8");
  const QList<std::pair<int, int>> gaps = caption->BlankRuns();
  // Checked before the loop, which indexes both runs.
  QCOMPARE(gaps.size(), 2);
  for (int i = 0; i < 2; ++i) {
    const QWidget* field = w.Find<QWidget>(i == 0 ? "Edit1" : "Edit2");
    // The runs are measured from the caption's left edge, so the field is brought to the same
    // origin. Label8 stands at x = 7 and Edit1 at 34 with width 33, which gives [27, 60); Edit2 at
    // 118 gives [111, 144).
    const int left = field->x() - caption->x();
    const int right = left + field->width();
    QVERIFY2(gaps[i].first <= left && right <= gaps[i].second,
             qPrintable(QStringLiteral("field %1 at [%2, %3) over the gap [%4, %5)")
                            .arg(i + 1)
                            .arg(left)
                            .arg(right)
                            .arg(gaps[i].first)
                            .arg(gaps[i].second)));
  }
}

void StartUpTest::textsFontsAndColours() {
  FakeOffice office;
  Window w;
  // Tries the name as a button first and falls back to a label, so one helper serves both; it
  // relies on Find giving null when no button has that name.
  const auto text = [&](const char* name) {
    if (auto* button = w.Find<QPushButton>(name)) return button->text();
    return w.Find<QLabel>(name)->text();
  };
  QCOMPARE(text("Label1"), QString());
  QCOMPARE(text("Label2"), QString());
  QCOMPARE(text("Label4"), QStringLiteral("ブック内"));
  QCOMPARE(text("Label5"), QStringLiteral("シート内"));
  QCOMPARE(text("Label6"), QStringLiteral("全ブック"));
  // The abort button has no caption yet; it reads "中止" only once a run has begun.
  QCOMPARE(text("Button1"), QString());
  QCOMPARE(text("Label7"), QStringLiteral("説明の表示"));
  // Each gap is five full-width blanks (U+3000). Their number sets the room for Edit1 and Edit2,
  // so it can't change without moving the fields.
  QCOMPARE(text("Label8"),
           QStringLiteral("先頭\u3000\u3000\u3000\u3000\u3000行と末尾\u3000\u3000\u3000"
                          "\u3000\u3000行を無視"));
  QCOMPARE(text("Button2"), QStringLiteral("↓選択したファイルを取り消す"));
  QCOMPARE(text("Button3"), QStringLiteral("開\u3000始"));
  QCOMPARE(text("StaticText1"), QStringLiteral("ここにファイルをドラッグ"));

  auto* group = w.Find<ui::RadioGroup>("RadioGroup1");
  QCOMPARE(group->title(), QStringLiteral("出力形式"));
  QStringList items;
  for (QRadioButton* item : group->Items()) items.append(item->text());
  QCOMPARE(items, (QStringList{"SYLK", "CSV", "XLS", "XLSX"}));

  auto* list = w.Find<QTreeWidget>("ListView1");
  QCOMPARE(list->toolTip(), QStringLiteral("ここにファイルをドロップ"));
  // Of all the controls only the list shows a hint.
  for (QWidget* child : w.form->findChildren<QWidget*>()) {
    // Children without an object name are passed over, so a hint on one of those would not be
    // noticed here.
    if (child != list && !child->objectName().isEmpty()) {
      QVERIFY2(child->toolTip().isEmpty(), qPrintable(child->objectName()));
    }
  }

  // The window's face at 12 pixels everywhere but the drop hint, at 16; the face drawn has
  // Japanese glyphs.
  QCOMPARE(w.form->font().pixelSize(), 12);
  QCOMPARE(w.Find<QPushButton>("Button3")->font().pixelSize(), 12);
  auto* hint = w.Find<QLabel>("StaticText1");
  QCOMPARE(hint->font().pixelSize(), 16);
  QVERIFY(QFontMetrics(w.form->font()).inFont(QChar(0x958B)));  // 開

  QCOMPARE(hint->palette().color(QPalette::Window), QColor(255, 255, 255));
  QCOMPARE(hint->palette().color(QPalette::WindowText), QColor(192, 192, 192));
  // A child widget doesn't paint its palette's window colour unless this is set, so the white
  // checked above would not show without it.
  QVERIFY(hint->autoFillBackground());
  auto* link = w.Find<QLabel>("Label7");
  QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  QVERIFY(link->font().underline());
  QCOMPARE(link->font().pixelSize(), 12);
  QCOMPARE(link->cursor().shape(), Qt::ArrowCursor);

  // The range makes a value a percentage: one workbook of three moves a bar to 33. The value must
  // be set to 0 explicitly, since a new QProgressBar stands at -1 and its first change to 0 would
  // then emit valueChanged.
  for (const char* bar : {"ProgressBar1", "ProgressBar2", "ProgressBar3"}) {
    auto* progress = w.Find<QProgressBar>(bar);
    QCOMPARE(progress->minimum(), 0);
    QCOMPARE(progress->maximum(), 100);
    QCOMPARE(progress->value(), 0);
  }
}

// Walks Qt's focus chain instead of pressing Tab, so the result doesn't depend on which window is
// active.
void StartUpTest::tabOrderFollowsTheLayout() {
  FakeOffice office;
  Window w;
  const QStringList expected = {"ListView1", "Button2", "Button3", "SYLK",  "CSV",
                                "XLS",       "XLSX",    "Edit1",   "Edit2", "CheckBox1"};
  QStringList order;
  QWidget* start = w.Find<QWidget>("ListView1");
  QWidget* widget = start;
  do {
    // The chain also holds labels, frames and the controls of the hidden progress panel; only
    // visible widgets that accept Tab count.
    const bool takesTabs = (widget->focusPolicy() & Qt::TabFocus) && widget->isVisible();
    if (takesTabs) {
      auto* radio = qobject_cast<QRadioButton*>(widget);
      // Radio items are listed by their caption, the other controls by object name.
      order.append(radio ? radio->text() : widget->objectName());
    }
    // The chain is a ring, so the walk ends on coming back to the list. The limit of 20 entries,
    // twice the number expected, turns a chain that misses the start into a failed comparison
    // instead of an endless loop.
    widget = widget->nextInFocusChain();
  } while (widget != start && order.size() < 20);
  QCOMPARE(order, expected);
}

// Each path is split at its last slash into name and folder, and the folder keeps no closing
// slash. A bare "b.xls" gets an empty folder, and the path given twice makes two rows.
void StartUpTest::commandLineFilesBecomeRowsInOrder() {
  FakeOffice office;
  Window w({"/home/u/My Files/a.xls", "b.xls", "/データ/表.xlsx", "/home/u/My Files/a.xls"});
  auto* list = w.Find<QTreeWidget>("ListView1");
  QCOMPARE(list->topLevelItemCount(), 4);
  const QList<QStringList> expected = {{"a.xls", "/home/u/My Files"},
                                       {"b.xls", ""},
                                       {"表.xlsx", "/データ"},
                                       {"a.xls", "/home/u/My Files"}};
  for (int i = 0; i < 4; ++i) {
    const QTreeWidgetItem* item = list->topLevelItem(i);
    QCOMPARE((QStringList{item->text(0), item->text(1)}), expected[i]);
  }
  // The form's own record of row 2 must agree with the displayed row, here as UTF-8 strings.
  QCOMPARE(w.form->File(2).Name, std::string("表.xlsx"));
  QCOMPARE(w.form->File(2).Folder, std::string("/データ"));
  QVERIFY(w.Find<QPushButton>("Button3")->isEnabled());
  QVERIFY(!w.Find<QLabel>("StaticText1")->isVisible());
  QVERIFY(w.form->isVisible());
}

void StartUpTest::missingSpreadsheetApplicationEndsWithoutShowingTheWindow() {
  // Nothing is registered under "Excel.Application".
  ModalBoxWatcher boxes;
  // Starts as true, so the last check passes only if a box was really shown and the handler ran.
  bool shownWhileBoxOpen = true;
  Window* window = nullptr;
  // The handler has to be in place before the window is built, as the box appears during start-up.
  // The pointer is still null then, hence the test before it is used.
  boxes.OnShown = [&](const ShownBox&) { shownWhileBoxOpen = window && window->form->isVisible(); };
  Window w({"/d/a.xls"});
  window = &w;

  QCOMPARE(boxes.Texts(),
           QStringList{QStringLiteral("Excelがインストールされていないと使えません")});
  // The comparison above leaves the test on failure, so there is a first box to look at here.
  const ShownBox& box = boxes.Boxes().constFirst();
  QCOMPARE(box.icon, QMessageBox::NoIcon);
  QCOMPARE(box.buttons.size(), 1);
  QCOMPARE(box.title, QCoreApplication::applicationName());
  QVERIFY(!w.form->isVisible());
  // The form is left minimized and hidden, and the single end request is what closes the program.
  QVERIFY(w.form->windowState() & Qt::WindowMinimized);
  QCOMPARE(w.endRequests, 1);
  QVERIFY(w.form->State.ExcelApp.IsEmpty());
  // The command-line row was taken, though nobody sees it.
  QCOMPARE(w.form->FileCount(), 1);
  QVERIFY(!shownWhileBoxOpen);
}

void StartUpTest::otherStartFailureIsReportedAndTheWindowOpens() {
  // A server that is registered but fails is told apart from one that is not registered: the
  // exception's own text appears in a critical box and no end is requested. The registration is
  // declared before the window, so it outlives it. The lambda names its return type because a body
  // that only throws would be deduced as void.
  automation::ScopedServerRegistration failing(
      "Excel.Application", []() -> automation::DispatchRef {
        throw std::runtime_error("the office answered nonsense");
      });
  ModalBoxWatcher boxes;
  Window w({"/d/a.xls"});

  QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("the office answered nonsense")});
  QCOMPARE(boxes.Boxes().constFirst().icon, QMessageBox::Critical);
  QCOMPARE(w.endRequests, 0);
  QVERIFY(w.form->State.ExcelApp.IsEmpty());
  // Everything before the start of the application stands; the program then shows the window.
  QCOMPARE(w.form->FileCount(), 1);
  QVERIFY(w.Find<QPushButton>("Button3")->isEnabled());
  QVERIFY(!w.form->isVisible());
}

void StartUpTest::helpLinkShowsTheHelpTextByteForByte() {
  FakeOffice office;
  ModalBoxWatcher boxes;
  Window w;
  QTest::mouseClick(w.Find<QLabel>("Label7"), Qt::LeftButton);

  QCOMPARE(boxes.Boxes().size(), 1);
  const ShownBox& box = boxes.Boxes().constFirst();
  // The text itself is held line by line in the rules' tests; the box shows it unchanged.
  const std::string_view help = ui::HelpText();
  // Compared as UTF-8 bytes with the length given explicitly, so a changed line break or a cut-off
  // end would show up as well.
  QCOMPARE(box.text.toUtf8(), QByteArray(help.data(), qsizetype(help.size())));
  QCOMPARE(box.icon, QMessageBox::NoIcon);
  QCOMPARE(box.buttons.size(), 1);
  // After OK everything is as before.
  QVERIFY(w.form->isVisible());
  QCOMPARE(w.endRequests, 0);
}

// Supplies main with a QApplication and runs the private slots in the order of their declaration.
// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(StartUpTest)
#include "StartUpTest.moc"
