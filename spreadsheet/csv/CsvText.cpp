#include "spreadsheet/csv/CsvText.h"

#include <iconv.h>

#include <cerrno>
#include <system_error>

#include "merge/automation/Utf8Text.h"

namespace tavlon::csv {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::variant<std::string, std::size_t> ConvertWhole(std::string_view bytes, const char* from,
                                                    const char* to, std::size_t growth) {
  const iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    throw std::system_error(errno, std::generic_category(),
                            std::string("cannot convert from ") + from + " to " + to);
  }
  std::string text(bytes.size() * growth, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* out = text.data();
  std::size_t outLeft = text.size();
  // The encodings met here keep no state between characters: one call converts it all, and
  // stops at a character it cannot convert (EILSEQ) or one cut short by the end (EINVAL).
  const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
  iconv_close(converter);
  if (result == static_cast<std::size_t>(-1)) return static_cast<std::size_t>(in - bytes.data());
  text.resize(text.size() - outLeft);
  return text;
}

namespace {

std::variant<std::string, UnreadableByte> FromCodePage932(std::string_view bytes) {
  // A character of code page 932 takes one or two bytes and at most three in UTF-8 (a
  // half-width katakana takes one byte and three), so the text fits in three times the bytes.
  auto text = ConvertWhole(bytes, "CP932", "UTF-8", 3);
  if (const auto* offset = std::get_if<std::size_t>(&text)) return UnreadableByte{*offset};
  return std::get<std::string>(std::move(text));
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
