/*
 * Maps the settings onto Qt's file dialog and writes back only the chosen name; on cancel they
 * stay as they came. NameFilters yields one entry per pair, in order, which is what lets
 * FilterIndex pick from its result.
 */
#include "ui/SaveDialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace tavlon::ui {

QStringList NameFilters(std::string_view filter) {
  const QStringList parts = QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size()))
                                .split(QLatin1Char('|'));
  QStringList filters;
  // Takes the parts two at a time: "A|*.a;*.b" gives "A (*.a *.b)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& description = parts[i];
    const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
    const QString bracketed = QLatin1Char('(') + patterns + QLatin1Char(')');
    filters.append(description.endsWith(bracketed) ? description
                                                   : description + QLatin1Char(' ') + bracketed);
  }
  return filters;
}

bool ShowSaveDialog(merge::SaveDialogSettings& settings) {
  QFileDialog dialog(nullptr, QString::fromStdString(settings.Title));
  dialog.setObjectName(QStringLiteral("SaveDialog1"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setDefaultSuffix(QString::fromStdString(settings.DefaultExt));

  const QStringList filters = NameFilters(settings.Filter);
  dialog.setNameFilters(filters);
  // FilterIndex counts from 1, the list from 0; an index outside the list selects nothing and
  // leaves the dialog's own initial filter.
  if (settings.FilterIndex >= 1 && settings.FilterIndex <= filters.size()) {
    dialog.selectNameFilter(filters[settings.FilterIndex - 1]);
  }

  // A name without a folder resolves against the current directory, so the dialog opens there.
  const QFileInfo offered(QString::fromStdString(settings.FileName));
  dialog.setDirectory(offered.absolutePath());
  dialog.selectFile(offered.fileName());

  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  settings.FileName = dialog.selectedFiles().constFirst().toStdString();
  return true;
}

}  // namespace tavlon::ui
