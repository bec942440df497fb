#include "app/Application.h"

#include "ui/MessageBoxes.h"

namespace tavlon::app {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  setQuitOnLastWindowClosed(false);
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ui::ReportUnhandledError(std::current_exception());
    return false;
  }
}

}  // namespace tavlon::app
