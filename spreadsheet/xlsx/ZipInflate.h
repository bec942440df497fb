#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The parts of a zip package inflated with a bound: a part never takes more room than its
// directory entry declares, whatever its stored bytes hold.
namespace tavlon::xlsx {

// Inflates `stored`, a raw deflate stream (zip's method 8), that must give exactly `size`
// bytes, into `window`, and returns the CRC-32 of what it gave; nullopt when the stream is
// damaged, ends before `size` bytes or would give more. When `window` holds `size` bytes,
// the part is left in it whole; a smaller window takes the part a piece
// at a time, each piece over the one before, to check it without holding it (REQUIRES: a
// window that is not empty, unless `size` is 0).
std::optional<std::uint32_t> InflatePart(std::string_view stored, std::size_t size,
                                         std::span<char> window);

// The CRC-32 of `bytes`, as a zip directory gives it.
std::uint32_t Crc32(std::string_view bytes);

}  // namespace tavlon::xlsx
