#pragma once

#include <string>

// The pieces of the output's path: how it is put together and how its extension is read.
// Which format an extension selects is in OutputFormats.h.
namespace tavlon::merge {

// Shown when nothing was saved: the save dialog was cancelled, or the fixed output path
// (MergeOptions::OutputPath) has none of the output formats' extensions.
inline constexpr const char* kNotSavedMessage = "結果は保存されませんでした";
// Follows the path in the save dialog's title.
inline constexpr const char* kExistsTitleSuffix = "が既に存在します";

// Shown before the save dialog comes back when the name chosen in it, `path`, has none of
// the output formats' extensions: names the file and the extensions taken, in the order
// of kOutputFormats (OutputFormats.h).
std::string UnsavableNameMessage(const std::string& path);

// folder + "/" + name, whatever the folder ends with ("/" gives "//name", which the
// file system reads as "/name").
std::string JoinPath(const std::string& folder, const std::string& name);

// The text from the last "." of `path` to its end, the "." included, provided no "/"
// follows that "."; otherwise (no "." in the last component) empty.
std::string PathExtension(const std::string& path);

// Whether a regular file (or a link to one) exists at `path`; a folder does not count. A
// path that cannot be examined counts as no file.
bool FileExists(const std::string& path);

}  // namespace tavlon::merge
