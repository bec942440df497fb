#include "spreadsheet/xls/SheetNames.h"

#include <iconv.h>

#include <cstdint>

namespace tavlon::xls {
namespace {

// iconv's name for a Windows code page number as the CODEPAGE record gives it.
std::string CharsetOfCodePage(std::uint16_t codePage) {
  switch (codePage) {
    case 367:
      return "ASCII";
    case 1200:
      return "UTF-16LE";
    case 10000:
    case 32768:  // Excel's own number for Mac Roman
      return "MACINTOSH";
    case 32769:  // Excel's own number for Windows Latin 1
      return "CP1252";
    default:  // the Windows and DOS code pages (1252, 932, 936, 949, 950, 437, ...) go by CPnnn
      return "CP" + std::to_string(codePage);
  }
}

class Converter {
 public:
  explicit Converter(const std::string& from) : handle_(iconv_open("UTF-8", from.c_str())) {}
  ~Converter() {
    if (IsOpen()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool IsOpen() const { return handle_ != reinterpret_cast<iconv_t>(std::intptr_t{-1}); }

  std::optional<std::string> ToUtf8(Bytes text) {
    // No character of these charsets takes more than 3 UTF-8 bytes per byte it takes here
    // (a surrogate pair: 4 for 4).
    std::string out(text.size() * 3 + 4, '\0');
    // iconv takes a char** for its input but does not write through it.
    char* in = const_cast<char*>(reinterpret_cast<const char*>(text.data()));
    std::size_t inLeft = text.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    constexpr std::size_t kFailed = static_cast<std::size_t>(-1);
    if (iconv(handle_, &in, &inLeft, &to, &toLeft) == kFailed ||
        iconv(handle_, nullptr, nullptr, &to, &toLeft) == kFailed) {
      return std::nullopt;
    }
    out.resize(out.size() - toLeft);
    return out;
  }

 private:
  iconv_t handle_;
};

std::optional<std::string> ToUtf8(Bytes text, const std::string& charset) {
  Converter converter(charset);
  if (!converter.IsOpen()) return std::nullopt;
  return converter.ToUtf8(text);
}

}  // namespace

std::optional<std::string> DecodeSheetName(Bytes field, BiffVersion version,
                                           std::uint16_t codePage) {
  if (field.empty()) return std::nullopt;
  const std::size_t count = field[0];
  if (version == BiffVersion::kBiff5) {
    if (field.size() - 1 < count) return std::nullopt;
    return ToUtf8(field.subspan(1, count), CharsetOfCodePage(codePage));
  }
  // BIFF8: a character count, a flags byte whose bit 0 says whether each character takes two
  // bytes (UTF-16LE) or one (the high byte left out, which leaves Latin-1).
  if (field.size() < 2) return std::nullopt;
  const bool wide = (field[1] & 0x01) != 0;
  const std::size_t size = wide ? count * 2 : count;
  if (field.size() - 2 < size) return std::nullopt;
  return ToUtf8(field.subspan(2, size), wide ? "UTF-16LE" : "ISO-8859-1");
}

}  // namespace tavlon::xls
