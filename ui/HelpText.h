#pragma once

#include <string_view>

namespace tavlon::ui {

// The text that the help link shows: 19 lines joined by CR LF, none after the last.
std::string_view HelpText();

}  // namespace tavlon::ui
