/*
 * Turns focus events into signals; entered_ makes Entered and Exited alternate, starting with
 * Entered.
 */
#include "ui/FieldEdit.h"

#include <QFocusEvent>

namespace tavlon::ui {
namespace {

bool MovesBetweenControls(const QFocusEvent& event) {
  return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}

}  // namespace

void FieldEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (!entered_) {
    entered_ = true;
    emit Entered();
  }
}

void FieldEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // On window deactivation or a popup entered_ stays true, so the returning focus is no second
  // entry.
  if (entered_ && MovesBetweenControls(*event)) {
    entered_ = false;
    emit Exited();
  }
}

}  // namespace tavlon::ui
