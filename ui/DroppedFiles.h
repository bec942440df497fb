#pragma once

#include <QList>
#include <QUrl>
#include <string>
#include <vector>

namespace tavlon::ui {

// The paths of a drop's local files and folders, in the order given, as UTF-8. Addresses
// that name no local file are left out. A folder is named without a closing "/" (the root
// "/" stays as it is), so that it becomes a row of its own name in its parent folder.
std::vector<std::string> DroppedFilePaths(const QList<QUrl>& urls);

}  // namespace tavlon::ui
