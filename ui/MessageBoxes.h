#pragma once

#include <QString>
#include <exception>

namespace tavlon::ui {

// Shows `text` in a modal box with no icon and one OK button, centred on the screen and
// captioned with the application's name; returns when the user has closed it.
void ShowMessageBox(const QString& text);

// The application's default report of an error that escaped a handler: its message in a
// modal box with the error icon and one OK button, captioned like ShowMessageBox. Returns
// when the user has closed it; the caller goes on.
void ReportUnhandledError(std::exception_ptr error);

// Runs one event handler. An error escaping it is reported by ReportUnhandledError and goes
// no further, so it never unwinds through the toolkit's own code.
template <typename Handler>
void RunHandler(Handler&& handler) noexcept {
  try {
    handler();
  } catch (...) {
    ReportUnhandledError(std::current_exception());
  }
}

}  // namespace tavlon::ui
