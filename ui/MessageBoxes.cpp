#include "ui/MessageBoxes.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace tavlon::ui {
namespace {

void ShowModalBox(QMessageBox::Icon icon, const QString& text) {
  // No parent: the box is centred on the screen, not on the window, and blocks the whole
  // application while it is open.
  QMessageBox box(icon, QCoreApplication::applicationName(), text, QMessageBox::Ok);
  box.setObjectName(QStringLiteral("MessageBox"));
  box.exec();
}

QString MessageOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("原因不明のエラーが発生しました");
  }
}

}  // namespace

void ShowMessageBox(const QString& text) { ShowModalBox(QMessageBox::NoIcon, text); }

void ReportUnhandledError(std::exception_ptr error) {
  ShowModalBox(QMessageBox::Critical, MessageOf(error));
}

}  // namespace tavlon::ui
