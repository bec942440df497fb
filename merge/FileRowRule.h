#pragma once

#include <string_view>

#include "merge/RunHost.h"

namespace tavlon::merge {

// Splits a file's path into the two texts of a file list row, at the last "/":
//   - name part: everything after it, or the whole path when there is no "/";
//   - folder part: empty when there is no "/"; everything up to and including it when it
//     is the first character (the root) or follows another "/"; otherwise everything
//     before it.
// The path is UTF-8; "/" never occurs inside a multi-byte character, so the split always
// falls between whole characters. The run joins the two with "/" again.
FileRow SplitFilePath(std::string_view path);

}  // namespace tavlon::merge
