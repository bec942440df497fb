#include "tests/ui/WindowHarness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QSettings>
#include <filesystem>

#include "tests/support/TempFolder.h"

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

namespace {

// The user-scope settings of this test program, in a folder of its own that goes with it.
const std::filesystem::path& TestSettingsFolder() {
  static const testsupport::TempFolder folder("tavlon-ui-settings");
  static const bool set = [] {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QString::fromStdString(folder.Path().string()));
    return true;
  }();
  static_cast<void>(set);
  return folder.Path();
}

ui::TForm1::EndRequest CountingEnds(int& endRequests) {
  return [&endRequests] { ++endRequests; };
}

std::unique_ptr<ui::TForm1> MakeForm(std::vector<std::string> files, int& endRequests,
                                     ui::TForm1::ChoicesChanged choicesChanged, Choices choices) {
  const std::filesystem::path& settings = TestSettingsFolder();
  if (choices == Choices::kDefaults) std::filesystem::remove_all(settings / "tavlon");
  return std::make_unique<ui::TForm1>(std::move(files), CountingEnds(endRequests),
                                      std::move(choicesChanged));
}

}  // namespace

Window::Window(std::vector<std::string> commandLineFiles, ui::TForm1::ChoicesChanged choicesChanged,
               Choices choices)
    : form(MakeForm(std::move(commandLineFiles), endRequests, std::move(choicesChanged), choices)) {
}

}  // namespace tavlon::uitest
