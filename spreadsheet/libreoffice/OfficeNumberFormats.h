#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include <com/sun/star/util/XNumberFormats.hpp>

#include "spreadsheet/model/Workbook.h"

namespace tavlon::libreoffice {

// The number formats of one office document: format keys (what cells hold) to the format
// codes of the office's locale (a format of another locale carries it in its code: see
// FormatLocales.h) and back. With `memo` each key and code is asked once and
// kept (formats are never changed in place, only added); without, every question is a
// remote call.
class OfficeNumberFormats : public spreadsheet::NumberFormatTable {
 public:
  OfficeNumberFormats(css::uno::Reference<css::util::XNumberFormats> formats, bool memo);

  std::string Code(std::int32_t key) override;
  std::int16_t Kind(std::int32_t key) override;
  std::int32_t Key(const std::string& code) override;
  std::int32_t StandardKey(std::int16_t kind) override;

 private:
  struct Entry {
    std::string code;
    std::int16_t kind = 0;
  };
  Entry Lookup(std::int32_t key);

  css::uno::Reference<css::util::XNumberFormats> formats_;
  bool memo_;
  std::unordered_map<std::int32_t, Entry> byKey_;
  std::map<std::string, std::int32_t, std::less<>> byCode_;
  std::map<std::int16_t, std::int32_t> standardByKind_;
};

}  // namespace tavlon::libreoffice
