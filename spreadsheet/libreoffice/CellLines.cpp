#include "spreadsheet/libreoffice/CellLines.h"

#include <algorithm>

namespace tavlon::libreoffice {

std::string WithLineFeeds(const std::string& text) {
  std::string kept;
  kept.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      kept += text[i];
    } else if (i + 1 == text.size() || text[i + 1] != '\n') {
      kept += '\n';
    }
  }
  return kept;
}

std::size_t LineCount(const std::string& text) {
  return 1 + static_cast<std::size_t>(std::ranges::count(text, '\n'));
}

}  // namespace tavlon::libreoffice
