#include "merge/FileRowRule.h"

#include <string>

namespace tavlon::merge {

FileRow SplitFilePath(std::string_view path) {
  const std::size_t separator = path.rfind('/');
  if (separator == std::string_view::npos) return {std::string(path), std::string()};

  const bool keepSeparator = separator == 0 || path[separator - 1] == '/';
  return {std::string(path.substr(separator + 1)),
          std::string(path.substr(0, keepSeparator ? separator + 1 : separator))};
}

}  // namespace tavlon::merge
