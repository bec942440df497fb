#include "app/MainLoop.h"

namespace tavlon::app {

void MainLoop::RequestEnd() {
  endRequested_ = true;
  // Leaves only this loop; the application-wide quit would also close every nested loop,
  // the modal boxes' included.
  loop_.exit(0);
}

void MainLoop::Run() {
  // exec() forgets an exit asked for before it started, hence the flag.
  if (!endRequested_) loop_.exec();
}

}  // namespace tavlon::app
