#pragma once

#include <QLineEdit>

namespace tavlon::ui {

// A one-line edit field that reports the input focus entering and leaving it between
// controls of the window. The window losing and regaining activation (another window or a
// message box in front) and a popup opening are no such move: they report nothing. Focus
// that arrives by the window's activation after the field was left (say, when a message
// box shown on leaving another field closes) is an entry.
class FieldEdit : public QLineEdit {
  Q_OBJECT

 public:
  using QLineEdit::QLineEdit;

 signals:
  void Entered();
  void Exited();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool entered_ = false;
};

}  // namespace tavlon::ui
