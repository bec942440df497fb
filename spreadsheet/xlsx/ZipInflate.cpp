#include "spreadsheet/xlsx/ZipInflate.h"

#include <algorithm>
#include <climits>

#include <zlib.h>

namespace tavlon::xlsx {
namespace {

// zlib's stream, ended on every path.
class RawInflater {
 public:
  RawInflater() { ready_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK; }
  ~RawInflater() {
    if (ready_) inflateEnd(&stream_);
  }
  RawInflater(const RawInflater&) = delete;
  RawInflater& operator=(const RawInflater&) = delete;

  bool ready() const { return ready_; }
  z_stream& stream() { return stream_; }

 private:
  z_stream stream_{};
  bool ready_ = false;
};

}  // namespace

std::optional<std::uint32_t> InflatePart(std::string_view stored, std::size_t size,
                                         std::span<char> window) {
  // A zip directory's sizes are 32-bit, and so are zlib's counts.
  if (stored.size() > UINT_MAX || size > UINT_MAX || (window.empty() && size > 0)) {
    return std::nullopt;
  }
  RawInflater inflater;
  if (!inflater.ready()) return std::nullopt;
  z_stream& stream = inflater.stream();
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stored.data()));
  stream.avail_in = static_cast<uInt>(stored.size());
  const bool whole = window.size() >= size;
  std::uint32_t crc = 0;
  std::size_t given = 0;
  char beyond = 0;  // where a stream that gives more than `size` puts its first byte too many
  while (true) {
    char* out = &beyond;
    std::size_t room = 1;
    if (given < size) {
      out = whole ? window.data() + given : window.data();
      room = std::min(size - given, whole ? size - given : window.size());
    }
    stream.next_out = reinterpret_cast<Bytef*>(out);
    stream.avail_out = static_cast<uInt>(room);
    const int result = inflate(&stream, Z_NO_FLUSH);
    const std::size_t produced = room - stream.avail_out;
    if (given == size && produced > 0) return std::nullopt;
    crc = static_cast<std::uint32_t>(crc32_z(crc, reinterpret_cast<const Bytef*>(out), produced));
    given += produced;
    if (result == Z_STREAM_END) return given == size ? std::optional(crc) : std::nullopt;
    // Z_BUF_ERROR: the stored bytes ended before the stream did; any other, damaged bytes.
    if (result != Z_OK) return std::nullopt;
  }
}

std::uint32_t Crc32(std::string_view bytes) {
  return static_cast<std::uint32_t>(
      crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

}  // namespace tavlon::xlsx
