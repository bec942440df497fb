#include "spreadsheet/libreoffice/EnglishFormatCodes.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/lang/Locale.hpp>

#include "spreadsheet/libreoffice/FormatLocales.h"
#include "spreadsheet/libreoffice/uno/UnoStrings.h"

namespace tavlon::libreoffice {

std::string EnglishFormatCodes::Of(std::int32_t key) {
  auto found = byKey_.find(key);
  if (found != byKey_.end()) return found->second;
  css::uno::Reference<css::beans::XPropertySet> format = formats_->getByKey(key);
  rtl::OUString code;
  css::lang::Locale locale;
  format->getPropertyValue("FormatString") >>= code;
  format->getPropertyValue("Locale") >>= locale;
  const css::lang::Locale english("en", "US", "");
  if (locale.Language != english.Language || locale.Country != english.Country) {
    std::int32_t englishKey = formats_->addNewConverted(code, locale, english);
    formats_->getByKey(englishKey)->getPropertyValue("FormatString") >>= code;
  }
  // The English keywords keep the locale's eras and names only with the locale written in.
  return byKey_
      .emplace(key, WithFormatLocale(ToUtf8(code), ToUtf8(locale.Language), ToUtf8(locale.Country)))
      .first->second;
}

}  // namespace tavlon::libreoffice
