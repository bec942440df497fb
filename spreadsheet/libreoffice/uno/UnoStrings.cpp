#include "spreadsheet/libreoffice/uno/UnoStrings.h"

#include <osl/file.hxx>

namespace tavlon::libreoffice {

rtl::OUString ToOUString(std::string_view utf8) {
  return rtl::OUString(utf8.data(), static_cast<sal_Int32>(utf8.size()), RTL_TEXTENCODING_UTF8);
}

std::string ToUtf8(const rtl::OUString& text) {
  rtl::OString bytes = rtl::OUStringToOString(text, RTL_TEXTENCODING_UTF8);
  return std::string(bytes.getStr(), static_cast<std::size_t>(bytes.getLength()));
}

rtl::OUString FileUrl(const std::string& absolutePath) {
  rtl::OUString url;
  osl::FileBase::getFileURLFromSystemPath(ToOUString(absolutePath), url);
  return url;
}

}  // namespace tavlon::libreoffice
