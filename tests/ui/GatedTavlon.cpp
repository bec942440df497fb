// The tavlon program with a run gate (see RunGate.h): the window keeps handling its events
// while the run is held, and the gate folder tells the test when the window has been asked
// to close ("close-requested"), so that the test can look at the window at that moment.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/Program.h"
#include "spreadsheet/libreoffice/LibreOfficeServer.h"
#include "tests/support/RunGate.h"

namespace {

// Notes a close request to any top-level window.
class CloseWatch : public QObject {
 public:
  bool requested = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
      requested = true;
    }
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  tavlon::libreoffice::RegisterLibreOfficeServer();
  const char* gate = std::getenv("TAVLON_TEST_GATE");
  CloseWatch watch;
  bool watching = false;
  bool told = false;
  tavlon::testsupport::InstallRunGateFromEnvironment(
      tavlon::automation::ServerRegistry::Global(), "Excel.Application", [&] {
        if (!watching) {
          QCoreApplication::instance()->installEventFilter(&watch);
          watching = true;
        }
        QCoreApplication::processEvents();
        // Told only after the request has been handled: whatever the window did about it
        // has been done.
        if (watch.requested && !told && gate != nullptr) {
          QCoreApplication::processEvents();
          std::ofstream(std::filesystem::path(gate) / "close-requested").close();
          told = true;
        }
      });
  return tavlon::app::RunProgram(argc, argv);
}
