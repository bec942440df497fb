#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The pieces of the output's name and format: where the result goes by default, how a
// path's extension is read, and which file format an extension selects.
namespace tavlon::merge {

// Shown when nothing was saved: the save dialog was cancelled, or the name chosen has
// none of the three extensions.
inline constexpr const char* kNotSavedMessage = "結果は保存されませんでした";
// Follows the path in the save dialog's title.
inline constexpr const char* kExistsTitleSuffix = "が既に存在します";
inline constexpr const char* kSaveDialogFilter =
    "SYLK (*.slk)|*.slk|CSV (*.csv)|*.csv|XLS (*.xls)|*.xls";
inline constexpr const char* kOutputBaseName = "tavlon.";

// The spreadsheet application's SaveAs codes.
inline constexpr std::int32_t kFormatSylk = 2;
inline constexpr std::int32_t kFormatCsv = 6;
inline constexpr std::int32_t kFormatWorkbook = -4143;

// folder + "/" + name, whatever the folder ends with ("/" gives "//name", which the
// file system reads as "/name").
std::string JoinPath(const std::string& folder, const std::string& name);

// "slk", "csv" or "xls" for the output format items 0, 1, 2.
// Throws std::out_of_range for any other index.
std::string DefaultExtension(int itemIndex);

// The text from the last "." of `path` to its end, the "." included, provided no "/"
// follows that "."; otherwise (no "." in the last component) empty.
std::string PathExtension(const std::string& path);

// 2, 6 or -4143 for ".slk", ".csv", ".xls" compared ignoring ASCII case; nothing for any
// other extension, the empty one included.
std::optional<std::int32_t> FormatCodeForExtension(const std::string& extension);

// Whether a regular file (or a link to one) exists at `path`; a folder does not count. A
// path that cannot be examined counts as no file.
bool FileExists(const std::string& path);

}  // namespace tavlon::merge
