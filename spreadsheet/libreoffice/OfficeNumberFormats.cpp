#include "spreadsheet/libreoffice/OfficeNumberFormats.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/util/MalformedNumberFormatException.hpp>
#include <com/sun/star/util/NumberFormat.hpp>
#include <com/sun/star/util/XNumberFormatTypes.hpp>

#include "spreadsheet/libreoffice/FormatLocales.h"
#include "spreadsheet/libreoffice/uno/UnoStrings.h"
#include "spreadsheet/model/ServerErrors.h"

namespace tavlon::libreoffice {

using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;
using spreadsheet::Fail;
using spreadsheet::Quoted;

// The model's kinds are the office's own flags.
namespace kind = spreadsheet::formatkind;
namespace NumberFormat = css::util::NumberFormat;
static_assert(kind::kDate == NumberFormat::DATE && kind::kTime == NumberFormat::TIME &&
              kind::kDateTime == NumberFormat::DATETIME &&
              kind::kCurrency == NumberFormat::CURRENCY && kind::kNumber == NumberFormat::NUMBER &&
              kind::kLogical == NumberFormat::LOGICAL);

OfficeNumberFormats::OfficeNumberFormats(Reference<css::util::XNumberFormats> formats, bool memo)
    : formats_(std::move(formats)), memo_(memo) {}

OfficeNumberFormats::Entry OfficeNumberFormats::Lookup(std::int32_t key) {
  if (memo_) {
    auto found = byKey_.find(key);
    if (found != byKey_.end()) return found->second;
  }
  Reference<css::beans::XPropertySet> format = formats_->getByKey(key);
  rtl::OUString code;
  css::lang::Locale locale;
  format->getPropertyValue("FormatString") >>= code;
  format->getPropertyValue("Locale") >>= locale;
  Entry entry;
  entry.code = WithFormatLocale(ToUtf8(code), ToUtf8(locale.Language), ToUtf8(locale.Country));
  format->getPropertyValue("Type") >>= entry.kind;
  if (memo_) byKey_.emplace(key, entry);
  return entry;
}

std::string OfficeNumberFormats::Code(std::int32_t key) { return Lookup(key).code; }

std::int16_t OfficeNumberFormats::Kind(std::int32_t key) { return Lookup(key).kind; }

std::int32_t OfficeNumberFormats::Key(const std::string& code) {
  if (memo_) {
    auto found = byCode_.find(code);
    if (found != byCode_.end()) return found->second;
  }
  // The empty locale stands for the office's own: codes are read as its locale writes them.
  css::lang::Locale officeLocale;
  rtl::OUString text = ToOUString(code);
  std::int32_t key = formats_->queryKey(text, officeLocale, false);
  if (key < 0) {
    try {
      key = formats_->addNew(text, officeLocale);
    } catch (const css::util::MalformedNumberFormatException&) {
      Fail("the number format " + Quoted(code) + " is not valid");
    }
  }
  if (memo_) byCode_.emplace(code, key);
  return key;
}

std::int32_t OfficeNumberFormats::StandardKey(std::int16_t kind) {
  if (memo_) {
    auto found = standardByKind_.find(kind);
    if (found != standardByKind_.end()) return found->second;
  }
  Reference<css::util::XNumberFormatTypes> types(formats_, UNO_QUERY_THROW);
  std::int32_t key = types->getStandardFormat(kind, css::lang::Locale());
  if (memo_) standardByKind_.emplace(kind, key);
  return key;
}

}  // namespace tavlon::libreoffice
