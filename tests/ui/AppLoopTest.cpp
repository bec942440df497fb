// The program's event loop and default error handling: an end asked for before the loop
// runs is kept, a message box opened after the request stays until it is closed, and an
// error escaping an event handler is reported while the loop goes on.
#include <QTimer>
#include <QtTest>
#include <stdexcept>

#include "app/Application.h"
#include "app/MainLoop.h"
#include "tests/ui/WindowHarness.h"
#include "ui/MessageBoxes.h"

using namespace tavlon;
using namespace tavlon::uitest;

namespace {

// Throws from its event handler, as a faulty handler would.
class ThrowingObject : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) throw std::runtime_error("handler failed");
    return QObject::event(event);
  }
};

// Ends `loop` after a while should a test's own request never come.
void Guard(app::MainLoop& loop, bool& timedOut) {
  QTimer::singleShot(20000, [&] {
    timedOut = true;
    loop.RequestEnd();
  });
}

}  // namespace

class AppLoopTest : public QObject {
  Q_OBJECT

 private slots:
  void endAskedBeforeTheLoopRunsIsKept();
  void boxOpenedAfterTheRequestStaysUntilClosed();
  void errorEscapingAHandlerIsReportedAndTheLoopGoesOn();
  void closingTheLastWindowDoesNotEndTheProgramByItself();
};

void AppLoopTest::endAskedBeforeTheLoopRunsIsKept() {
  app::MainLoop loop;
  loop.RequestEnd();
  QVERIFY(loop.EndRequested());
  loop.Run();  // returns at once
}

void AppLoopTest::boxOpenedAfterTheRequestStaysUntilClosed() {
  app::MainLoop loop;
  bool timedOut = false;
  Guard(loop, timedOut);
  ModalBoxWatcher boxes;
  bool stayedOpen = false;
  boxes.OnShown = [&](const ShownBox&) {
    QTest::qWait(100);
    stayedOpen = QApplication::activeModalWidget() != nullptr;
  };
  QTimer::singleShot(0, [&] {
    loop.RequestEnd();
    ui::ShowMessageBox(QStringLiteral("後の箱"));
  });
  loop.Run();
  QVERIFY(!timedOut);
  QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("後の箱")});
  QVERIFY(stayedOpen);
}

void AppLoopTest::errorEscapingAHandlerIsReportedAndTheLoopGoesOn() {
  app::MainLoop loop;
  bool timedOut = false;
  Guard(loop, timedOut);
  ModalBoxWatcher boxes;
  ThrowingObject faulty;
  bool laterEventHandled = false;
  QCoreApplication::postEvent(&faulty, new QEvent(QEvent::User));
  QTimer::singleShot(10, [&] {
    laterEventHandled = true;
    loop.RequestEnd();
  });
  loop.Run();
  QVERIFY(!timedOut);
  QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("handler failed")});
  QCOMPARE(boxes.Boxes().constFirst().icon, QMessageBox::Critical);
  QCOMPARE(boxes.Boxes().constFirst().title, QCoreApplication::applicationName());
  QVERIFY(laterEventHandled);
}

void AppLoopTest::closingTheLastWindowDoesNotEndTheProgramByItself() {
  QVERIFY(!QApplication::quitOnLastWindowClosed());
}

int main(int argc, char** argv) {
  app::Application application(argc, argv);
  AppLoopTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "AppLoopTest.moc"
