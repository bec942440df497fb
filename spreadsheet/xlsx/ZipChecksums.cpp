#include "spreadsheet/xlsx/ZipChecksums.h"

#include <fstream>
#include <vector>

namespace tavlon::xlsx {
namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kEntrySignature = 0x02014b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kEntrySize = 46;
constexpr std::size_t kLongestComment = 65535;

std::uint32_t Little(const std::vector<unsigned char>& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

std::optional<std::vector<unsigned char>> ReadAt(std::ifstream& file, std::uint64_t offset,
                                                 std::size_t size) {
  std::vector<unsigned char> bytes(size);
  file.seekg(static_cast<std::streamoff>(offset));
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  if (!file || static_cast<std::size_t>(file.gcount()) != size) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<std::map<std::string, ZipEntry>> ReadZipEntries(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return std::nullopt;
  const auto fileSize = static_cast<std::uint64_t>(file.tellg());
  if (fileSize < kEndSize) return std::nullopt;
  const std::size_t tailSize =
      static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, kEndSize + kLongestComment));
  std::optional<std::vector<unsigned char>> tail = ReadAt(file, fileSize - tailSize, tailSize);
  if (!tail) return std::nullopt;
  // The end record, found from the end: the last signature that leaves room for it.
  std::optional<std::size_t> end;
  for (std::size_t at = tailSize - kEndSize + 1; at-- > 0;) {
    if (Little(*tail, at, 4) == kEndSignature) {
      end = at;
      break;
    }
  }
  if (!end) return std::nullopt;
  const std::uint32_t count = Little(*tail, *end + 10, 2);
  const std::uint32_t directorySize = Little(*tail, *end + 12, 4);
  const std::uint32_t directoryOffset = Little(*tail, *end + 16, 4);
  if (count == 0xFFFF || directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF ||
      std::uint64_t{directoryOffset} + directorySize > fileSize) {
    return std::nullopt;
  }
  std::optional<std::vector<unsigned char>> directory =
      ReadAt(file, directoryOffset, directorySize);
  if (!directory) return std::nullopt;
  std::map<std::string, ZipEntry> entries;
  std::size_t at = 0;
  for (std::uint32_t index = 0; index < count; ++index) {
    if (at + kEntrySize > directory->size() || Little(*directory, at, 4) != kEntrySignature) {
      return std::nullopt;
    }
    const ZipEntry entry{Little(*directory, at + 16, 4), Little(*directory, at + 24, 4)};
    const std::size_t nameSize = Little(*directory, at + 28, 2);
    const std::size_t rest =
        nameSize + Little(*directory, at + 30, 2) + Little(*directory, at + 32, 2);
    if (at + kEntrySize + rest > directory->size()) return std::nullopt;
    entries[std::string(reinterpret_cast<const char*>(directory->data()) + at + kEntrySize,
                        nameSize)] = entry;
    at += kEntrySize + rest;
  }
  return entries;
}

}  // namespace tavlon::xlsx
