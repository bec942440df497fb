#include "tests/ui/WindowHarness.h"

#include <QAbstractButton>
#include <QApplication>

namespace tavlon::uitest {

ModalBoxWatcher::ModalBoxWatcher() {
  connect(&timer_, &QTimer::timeout, this, [this] { Check(); });
  timer_.start(5);
}

QStringList ModalBoxWatcher::Texts() const {
  QStringList texts;
  for (const ShownBox& box : boxes_) texts.append(box.text);
  return texts;
}

void ModalBoxWatcher::Check() {
  QWidget* modal = QApplication::activeModalWidget();
  // Once another window (or none) is on top, a dialog shown again counts as new, even if
  // it was made at the address of the one before.
  if (modal != otherModal_) otherModal_ = nullptr;
  if (modal == nullptr || !modal->isVisible()) return;
  auto* box = qobject_cast<QMessageBox*>(modal);
  if (box == nullptr) {
    if (modal != otherModal_ && OnOtherModal) {
      otherModal_ = modal;
      OnOtherModal(modal);
    }
    return;
  }
  ShownBox shown{box->windowTitle(), box->text(), box->icon(), {}};
  for (QAbstractButton* button : box->buttons()) shown.buttons.append(button->text());
  boxes_.append(shown);
  if (OnShown) OnShown(shown);
  if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
    ok->click();
  } else {
    box->reject();
  }
}

Window::Window(std::vector<std::string> commandLineFiles, ui::TForm1::ChoicesChanged choicesChanged)
    : form(std::make_unique<ui::TForm1>(
          std::move(commandLineFiles), [this] { ++endRequests; }, std::move(choicesChanged))) {}

}  // namespace tavlon::uitest
