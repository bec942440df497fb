/*
 * Saving turns the format's index into its name and loading turns the name back into an index, so
 * the file holds no row number. Both directions share the two keys and open their own QSettings,
 * whose destructor writes pending changes when the function returns.
 */
#include "ui/WindowChoices.h"

#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>
#include <string_view>

#include "merge/OutputFormats.h"

namespace tavlon::ui {
namespace {

const QString kFormatKey = QStringLiteral("window/outputFormat");
const QString kMatchHeadersKey = QStringLiteral("window/matchHeaders");

std::unique_ptr<QSettings> UserSettings() {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                     QStringLiteral("tavlon"), QStringLiteral("tavlon"));
}

// Formats are kept by their command-line name, which stays when rows are reordered.
int FormatIndexNamed(const QString& name) {
  const merge::OutputFormat* format = merge::FindOutputFormatByName(name.toStdString());
  return format != nullptr && format->radioItem ? format->index : 0;
}

}  // namespace

WindowChoices LoadWindowChoices() {
  const std::unique_ptr<QSettings> settings = UserSettings();
  WindowChoices choices;
  choices.formatIndex = FormatIndexNamed(settings->value(kFormatKey).toString());
  // Compared as text because toBool() would take nearly any non-empty string, such as "abc", for
  // true; here that gives false, as does a missing key.
  choices.matchHeaders = settings->value(kMatchHeadersKey).toString() == QStringLiteral("true");
  return choices;
}

void SaveWindowChoices(const WindowChoices& choices) {
  const std::unique_ptr<QSettings> settings = UserSettings();
  const std::string_view name = merge::OutputFormatAt(choices.formatIndex).name;
  // The view carries its own length, so no terminating null is assumed.
  settings->setValue(kFormatKey,
                     QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
  settings->setValue(kMatchHeadersKey, choices.matchHeaders);
}

}  // namespace tavlon::ui
