/*
 * Filters and trims in one pass, so the result can be shorter than the input and is empty when no
 * URL is local.
 */
#include "ui/DroppedFiles.h"

namespace tavlon::ui {

std::vector<std::string> DroppedFilePaths(const QList<QUrl>& urls) {
  std::vector<std::string> paths;
  for (const QUrl& url : urls) {
    if (!url.isLocalFile()) continue;
    std::string path = url.toLocalFile().toStdString();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (!path.empty()) paths.push_back(std::move(path));
  }
  return paths;
}

}  // namespace tavlon::ui
