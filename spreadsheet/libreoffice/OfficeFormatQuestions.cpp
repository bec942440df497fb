#include "spreadsheet/libreoffice/OfficeFormatQuestions.h"

#include <com/sun/star/util/XNumberFormatsSupplier.hpp>

#include "spreadsheet/libreoffice/DocumentLoader.h"

namespace tavlon::libreoffice {

using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

OfficeFormatQuestions::OfficeFormatQuestions(std::function<Session&()> office)
    : office_(std::move(office)) {}

OfficeFormatQuestions::~OfficeFormatQuestions() = default;

OfficeNumberFormats& OfficeFormatQuestions::Formats() {
  if (!formats_) {
    Reference<css::lang::XComponent> document = NewSpreadsheet(office_());
    Reference<css::util::XNumberFormats> formats =
        Reference<css::util::XNumberFormatsSupplier>(document, UNO_QUERY_THROW)->getNumberFormats();
    document_ = document;
    formats_ = std::make_unique<OfficeNumberFormats>(formats, true);
    english_ = std::make_unique<EnglishFormatCodes>(formats);
  }
  return *formats_;
}

spreadsheet::HeldFormat OfficeFormatQuestions::FormatOf(std::int32_t key) {
  return spreadsheet::HeldFormat{formats_->Code(key), formats_->Kind(key)};
}

spreadsheet::HeldFormat OfficeFormatQuestions::Read(const std::string& code) {
  return FormatOf(Formats().Key(code));
}

spreadsheet::HeldFormat OfficeFormatQuestions::Standard(std::int16_t kind) {
  return FormatOf(Formats().StandardKey(kind));
}

std::string OfficeFormatQuestions::English(const std::string& code) {
  const std::int32_t key = Formats().Key(code);
  return english_->Of(key);
}

void OfficeFormatQuestions::Forget() {
  english_.reset();
  formats_.reset();
  document_.clear();
}

void OfficeFormatQuestions::Close() {
  if (!document_.is()) return;
  english_.reset();
  formats_.reset();
  Reference<css::lang::XComponent> document = std::move(document_);
  document_.clear();
  CloseDocument(document);
}

}  // namespace tavlon::libreoffice
