#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace tavlon::xlsx {

// What the central directory of a zip file says of each part: its size and checksum.
struct ZipEntry {
  std::uint32_t crc32 = 0;
  std::uint32_t size = 0;  // uncompressed
};

// The entries of the zip file at `path`, by part name, read from its central directory;
// nullopt when the file has no central directory that can be read whole, or is a zip64 file.
// Reads only within what the file holds.
std::optional<std::map<std::string, ZipEntry>> ReadZipEntries(const std::filesystem::path& path);

}  // namespace tavlon::xlsx
