#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "merge/automation/ServerRegistry.h"
#include "tests/support/FakeExcel.h"
#include "ui/TForm1.h"

// Helpers for the window's Qt tests: a watcher that answers modal boxes as a user would,
// the in-memory spreadsheet application standing in for the real one, and lookups of
// controls by their layout names.
namespace tavlon::uitest {

struct ShownBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
};

// Watches for modal message boxes while it lives; each one is recorded, handed to OnShown
// while it is still open, and closed with its OK button. Any other modal window is handed
// once to OnOtherModal, which must close it; shown again after another window (or none)
// was on top, it is handed over again.
class ModalBoxWatcher : public QObject {
 public:
  ModalBoxWatcher();

  std::function<void(const ShownBox&)> OnShown;
  std::function<void(QWidget*)> OnOtherModal;
  const QList<ShownBox>& Boxes() const { return boxes_; }
  QStringList Texts() const;

 private:
  void Check();

  QTimer timer_;
  QList<ShownBox> boxes_;
  QWidget* otherModal_ = nullptr;
};

// The in-memory spreadsheet application, registered as "Excel.Application" while it lives.
struct FakeOffice {
  testsupport::FakeExcel excel;
  automation::ScopedServerRegistration use{"Excel.Application", excel.Factory()};
};

// Where the window's remembered choices (ui/WindowChoices.h) start from: the defaults, or
// what the windows before in this test program saved, as after a restart.
enum class Choices { kDefaults, kRemembered };

// A window made as the program makes it, counting its end requests. Its settings file lies
// in a temporary folder of this test program, never in the user's own.
struct Window {
  explicit Window(std::vector<std::string> commandLineFiles = {},
                  ui::TForm1::ChoicesChanged choicesChanged = {},
                  Choices choices = Choices::kDefaults);

  int endRequests = 0;
  std::unique_ptr<ui::TForm1> form;

  template <typename Control>
  Control* Find(const char* name) const {
    return form->findChild<Control*>(QString::fromLatin1(name));
  }
};

}  // namespace tavlon::uitest
