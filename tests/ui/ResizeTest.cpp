// The file list follows the window's size; the drop hint moves by half of the list's change.
#include <QLabel>
#include <QTreeWidget>
#include <QtTest>

#include "tests/ui/WindowHarness.h"

using namespace tavlon;
using namespace tavlon::uitest;

namespace {

// Checks where the list and the drop hint stand after the window changes size. The window starts
// at 309 by 296 with a list of 304 by 176 and the hint at (80, 204). The list stays 5 narrower and
// 120 lower than the window, and the hint moves by half of the list's change, cut toward zero.
// Each test makes its own window, resizes it with ResizeClient and reads both places with Measure.
struct Placement {
  QSize list;
  QPoint hint;
};

Placement Measure(const Window& w) {
  return {w.Find<QTreeWidget>("ListView1")->size(), w.Find<QLabel>("StaticText1")->pos()};
}

void ResizeClient(Window& w, int width, int height) {
  w.form->resize(width, height);
  // Runs the event loop until the new size is there, so that the layout is not measured too early.
  QTRY_COMPARE(w.form->size(), QSize(width, height));
}

}  // namespace

class ResizeTest : public QObject {
  Q_OBJECT

 private slots:
  void listAndHintFollowAResize_data();
  void listAndHintFollowAResize();
  void onePixelStepsMoveTheListButNotTheHint();
  void listHeightStopsAtZeroAndComesBack();
  void hiddenHintStillMoves();
};

void ResizeTest::listAndHintFollowAResize_data() {
  QTest::addColumn<QSize>("client");
  QTest::addColumn<QSize>("list");
  QTest::addColumn<QPoint>("hint");
  QTest::newRow("10 taller") << QSize(309, 306) << QSize(304, 186) << QPoint(80, 209);
  QTest::newRow("3 taller") << QSize(309, 299) << QSize(304, 179) << QPoint(80, 205);
  // Half of -3 is cut to -1, not rounded down to -2, so the hint goes from 204 to 203; 3 taller
  // gives +1 and 205.
  QTest::newRow("3 shorter") << QSize(309, 293) << QSize(304, 173) << QPoint(80, 203);
  QTest::newRow("7 shorter") << QSize(309, 289) << QSize(304, 169) << QPoint(80, 201);
  QTest::newRow("20 wider") << QSize(329, 296) << QSize(324, 176) << QPoint(90, 204);
  QTest::newRow("5 narrower") << QSize(304, 296) << QSize(299, 176) << QPoint(78, 204);
  QTest::newRow("both") << QSize(409, 396) << QSize(404, 276) << QPoint(130, 254);
}

void ResizeTest::listAndHintFollowAResize() {
  QFETCH(QSize, client);
  QFETCH(QSize, list);
  QFETCH(QPoint, hint);
  FakeOffice office;
  Window w;
  ResizeClient(w, client.width(), client.height());

  QCOMPARE(w.Find<QWidget>("Panel2")->size(), client);
  QCOMPARE(Measure(w).list, list);
  QCOMPARE(Measure(w).hint, hint);
  // The list's top left corner stays fixed, so only its right and bottom edges follow the window.
  QCOMPARE(w.Find<QTreeWidget>("ListView1")->pos(), QPoint(1, 116));
  // The columns keep their widths.
  QCOMPARE(w.Find<QTreeWidget>("ListView1")->columnWidth(0), 70);
  QCOMPARE(w.Find<QTreeWidget>("ListView1")->columnWidth(1), 140);
}

void ResizeTest::onePixelStepsMoveTheListButNotTheHint() {
  FakeOffice office;
  Window w;
  // Each step's half pixel is dropped, not carried to the next step.
  for (int step = 1; step <= 5; ++step) {
    ResizeClient(w, 309 + step, 296 + step);
    QCOMPARE(Measure(w).list, QSize(304 + step, 176 + step));
    // Moved by the total change instead, the hint would be at (82, 206) after the fifth step.
    QCOMPARE(Measure(w).hint, QPoint(80, 204));
  }
}

void ResizeTest::listHeightStopsAtZeroAndComesBack() {
  FakeOffice office;
  Window w;
  // 60 - 120 would be negative, so the list stops at height 0. The hint follows the list's real
  // change of -176, half of which is -88: 204 - 88 = 116. Going back adds the same 88, so nothing
  // is lost on the way.
  ResizeClient(w, 309, 60);
  QCOMPARE(Measure(w).list, QSize(304, 0));
  QCOMPARE(Measure(w).hint, QPoint(80, 116));
  ResizeClient(w, 309, 296);
  QCOMPARE(Measure(w).list, QSize(304, 176));
  QCOMPARE(Measure(w).hint, QPoint(80, 204));
}

void ResizeTest::hiddenHintStillMoves() {
  FakeOffice office;
  // A listed file hides the hint, which must still move by 10 each way to be in the right place
  // once the list is empty again.
  Window w({"/d/a.xls"});
  QVERIFY(!w.Find<QLabel>("StaticText1")->isVisible());
  ResizeClient(w, 329, 316);
  QCOMPARE(Measure(w).hint, QPoint(90, 214));
}

// Makes main with a QApplication; the moc output is included after it because the Q_OBJECT class
// is defined in this .cpp.
QTEST_MAIN(ResizeTest)
#include "ResizeTest.moc"
