#pragma once

#include <functional>
#include <memory>

#include <com/sun/star/lang/XComponent.hpp>

#include "spreadsheet/cache/HeldFormatTable.h"
#include "spreadsheet/libreoffice/EnglishFormatCodes.h"
#include "spreadsheet/libreoffice/OfficeNumberFormats.h"
#include "spreadsheet/libreoffice/session/Session.h"

namespace tavlon::libreoffice {

// The questions about number formats that the workbooks kept in this process leave to the
// office, asked of the number format table of one empty document that is made, hidden, on
// the first question (`office` gives the session, starting the office if need be) and
// kept until Close.
class OfficeFormatQuestions : public spreadsheet::FormatQuestions {
 public:
  explicit OfficeFormatQuestions(std::function<Session&()> office);
  ~OfficeFormatQuestions() override;

  spreadsheet::HeldFormat Read(const std::string& code) override;
  spreadsheet::HeldFormat Standard(std::int16_t kind) override;
  std::string English(const std::string& code) override;

  // Closes the document, if one was made; a later question makes another.
  void Close();
  // Lets the document go without asking the office, which has gone; a later question makes
  // another.
  void Forget();

 private:
  OfficeNumberFormats& Formats();
  spreadsheet::HeldFormat FormatOf(std::int32_t key);

  std::function<Session&()> office_;
  css::uno::Reference<css::lang::XComponent> document_;
  std::unique_ptr<OfficeNumberFormats> formats_;
  std::unique_ptr<EnglishFormatCodes> english_;
};

}  // namespace tavlon::libreoffice
