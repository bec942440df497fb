#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The central directory of a zip package held in memory: where each part's stored bytes are,
// how they are compressed, and the size and checksum they inflate to. Every offset and size is
// checked against the package's bytes before it is used, so that no field of a damaged or
// hostile file can make the reader look outside them.
namespace tavlon::xlsx {

// The compression methods read here.
inline constexpr std::uint16_t kStored = 0;
inline constexpr std::uint16_t kDeflated = 8;

// One part of the package, as its directory entry describes it.
struct ZipEntry {
  std::string_view name;  // into the package's bytes
  std::uint16_t method = kStored;
  std::uint32_t crc32 = 0;
  std::uint32_t storedSize = 0;    // compressed
  std::uint32_t inflatedSize = 0;  // uncompressed
  std::uint32_t localHeader = 0;   // offset of the part's local header
};

// Reads the directory of the package `bytes`, which must outlive the result (its names are
// views into them). The entries come sorted by name. Throws OfficeNeeded, saying why, when
// the bytes hold no zip package whose directory can be read whole within them (no end record,
// a directory past the end or cut short), when the package spans several disks, is a zip64
// package or has an encrypted part, when a part's name is empty, holds a null character or is
// given twice.
std::vector<ZipEntry> ReadZipDirectory(std::string_view bytes);

// The entry named `name`, or nullptr. REQUIRES: `entries` sorted by name.
const ZipEntry* FindZipEntry(const std::vector<ZipEntry>& entries, std::string_view name);

// The stored bytes of `entry` within the package `bytes`, past its local header. Throws
// OfficeNeeded naming the part when its local header or stored bytes lie outside the package.
std::string_view StoredBytes(std::string_view bytes, const ZipEntry& entry);

}  // namespace tavlon::xlsx
