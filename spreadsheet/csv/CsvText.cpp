#include "spreadsheet/csv/CsvText.h"

#include <iconv.h>

#include <cerrno>
#include <system_error>

#include "merge/automation/Utf8Text.h"

namespace tavlon::csv {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// An iconv conversion descriptor, closed when it goes.
class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
    if (handle_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::system_error(errno, std::generic_category(),
                              std::string("cannot convert from ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(handle_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  iconv_t Handle() const { return handle_; }

 private:
  iconv_t handle_;
};

std::variant<std::string, UnreadableByte> FromCodePage932(std::string_view bytes) {
  Converter converter("UTF-8", "CP932");
  std::string text;
  // A character of code page 932 takes one or two bytes and at most three in UTF-8 (a
  // half-width katakana takes one byte and three), so the text fits in three times the bytes.
  text.resize(bytes.size() * 3);
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* out = text.data();
  std::size_t outLeft = text.size();
  // The encoding keeps no state between characters: one call reads it all, and stops at a
  // byte it cannot read (EILSEQ) or at a character cut short by the end (EINVAL).
  if (iconv(converter.Handle(), &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
    return UnreadableByte{static_cast<std::size_t>(in - bytes.data())};
  }
  text.resize(text.size() - outLeft);
  return text;
}

}  // namespace

std::variant<std::string, UnreadableByte> DecodeCsvText(std::string_view bytes) {
  if (automation::IsValidUtf8(bytes)) {
    if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
    return std::string(bytes);
  }
  return FromCodePage932(bytes);
}

}  // namespace tavlon::csv
