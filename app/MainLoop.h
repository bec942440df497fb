#pragma once

#include <QEventLoop>

namespace tavlon::app {

// The program's event loop, which runs until the application is asked to end.
//
// Asking returns at once and takes effect once control is back in this loop, not in a
// nested one: a message box opened after the request (the default error box after a failed
// run, say) stays until the user closes it. A request made before Run() is kept.
class MainLoop {
 public:
  void RequestEnd();
  bool EndRequested() const { return endRequested_; }

  // Dispatches events until the end has been requested; returns at once if it already was.
  void Run();

 private:
  QEventLoop loop_;
  bool endRequested_ = false;
};

}  // namespace tavlon::app
