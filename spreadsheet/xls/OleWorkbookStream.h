#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace tavlon::xls {

// The bytes of the workbook stream of the OLE2 file at `path`: the stream named "Workbook"
// (BIFF8), else the one named "Book" (BIFF5/7), names compared without regard to case as
// writers spell them differently. nullopt when the file cannot be read, is not an OLE2
// file, has neither stream, or claims a stream larger than itself. libgsf may log a warning
// on a damaged container; nothing is thrown but std::bad_alloc.
std::optional<std::vector<std::uint8_t>> ReadWorkbookStream(const std::filesystem::path& path);

// The same, for an OLE2 file held in memory (`file`, a fuzzer's input).
std::optional<std::vector<std::uint8_t>> ReadWorkbookStreamFromBytes(std::string_view file);

}  // namespace tavlon::xls
