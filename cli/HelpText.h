#pragma once

#include <string>

namespace tavlon::cli {

// The text of "tavlon-merge --help": usage, options, folders, output, Ctrl-C and exit
// statuses, in English and then in Japanese.
std::string HelpText();

}  // namespace tavlon::cli
