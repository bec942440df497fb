#pragma once

#include <QApplication>

namespace tavlon::app {

// The toolkit's application object with the program's default error handling: an error that
// escapes an event handler is shown in the default error box (its message, captioned with
// the application's name) and the event loop goes on.
class Application : public QApplication {
 public:
  // Closing the window asks the program to end (see TForm1); the toolkit itself does not
  // end the program when its last window closes.
  Application(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace tavlon::app
