#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <com/sun/star/util/XNumberFormats.hpp>

namespace tavlon::libreoffice {

// The number format codes of a document's keys in English-US syntax ("General",
// "YYYY/MM/DD"), which SYLK readers expect, whatever the locale the office writes its own
// codes in. Each key is asked of the office once.
class EnglishFormatCodes {
 public:
  explicit EnglishFormatCodes(css::uno::Reference<css::util::XNumberFormats> formats)
      : formats_(std::move(formats)) {}

  std::string Of(std::int32_t key);

 private:
  css::uno::Reference<css::util::XNumberFormats> formats_;
  std::map<std::int32_t, std::string> byKey_;
};

}  // namespace tavlon::libreoffice
