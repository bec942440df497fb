#pragma once

#include <cstddef>
#include <string>

namespace tavlon::libreoffice {

// A text as the office keeps it in a cell: each line break (CR LF, CR or LF) an LF.
std::string WithLineFeeds(const std::string& text);

// The number of lines of a text kept as WithLineFeeds gives it.
std::size_t LineCount(const std::string& text);

}  // namespace tavlon::libreoffice
