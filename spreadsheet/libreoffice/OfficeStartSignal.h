#pragma once

#include <functional>

namespace tavlon::libreoffice {

class OfficeBackend;

// Tells a live application, after its creation, that its office will be needed: the office
// then starts at once, in the background, as it does at creation with
// ServerOptions::officeNeeded, rather than on its first need, which would wait for it. The
// window gives it when a workbook that only the office reads is dropped on it, or an output
// that only the office writes is chosen, well before Start is pressed.
//
// Held by the creator and, through ServerOptions::startSignal, by one application at a time.
// Used from the thread that created the application.
class OfficeStartSignal {
 public:
  // Starts the office of the application that holds the signal, unless none does, or its
  // office has started already, or the application has quit. Throws nothing: an office that
  // cannot start is started again, and the failure reported, when first needed.
  void StartOffice() const {
    if (start_) start_();
  }

 private:
  friend class OfficeBackend;
  std::function<void()> start_;
};

}  // namespace tavlon::libreoffice
