#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

namespace tavlon::xlsxout {

// A zip package written front to back into a sink, each entry deflated as its bytes arrive:
// no entry is held whole in memory, so an entry of any size costs the deflate window only.
// Each entry's sizes and CRC follow its data (a data descriptor), as a writer that cannot
// seek back must give them. The package is the plain zip format: it holds at most 65,535
// entries and 4 GiB less one byte in each size and offset; a package that would pass that
// throws std::length_error (ZIP64 is not written). zlib's failures throw ZlibError; the
// sink's own exceptions pass through.
class ZlibError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ZipStreamWriter {
 public:
  using Sink = std::function<void(std::string_view bytes)>;

  // `sink` takes the package's bytes in order; it must outlive the writer.
  explicit ZipStreamWriter(const Sink& sink);
  ~ZipStreamWriter();
  ZipStreamWriter(const ZipStreamWriter&) = delete;
  ZipStreamWriter& operator=(const ZipStreamWriter&) = delete;

  // Starts the entry `name` (a path inside the package, "/" between folders), ending the
  // entry before it if one is open.
  void Begin(const std::string& name);
  // Adds bytes to the open entry. REQUIRES: an entry is open.
  void Write(std::string_view bytes);
  // Ends the last entry and writes the central directory. Nothing may follow.
  void Finish();

 private:
  struct Entry {
    std::string name;
    std::uint32_t crc = 0;
    std::uint64_t compressed = 0;
    std::uint64_t size = 0;
    std::uint64_t offset = 0;  // of its local header
  };
  void End();
  void Deflate(std::string_view bytes, int flush);
  void Put(std::string_view bytes);

  const Sink& sink_;
  z_stream stream_{};
  bool open_ = false;
  std::vector<Entry> entries_;
  std::uint64_t written_ = 0;  // bytes given to the sink
  std::string buffer_;         // deflated bytes on their way to the sink
};

}  // namespace tavlon::xlsxout
