#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "spreadsheet/model/Workbook.h"

namespace tavlon::spreadsheet {

// A number format as the office holds it: its code as the office writes it back, and its
// kind (formatkind flags).
struct HeldFormat {
  std::string code;
  std::int16_t kind = 0;
};

// What only the office can tell of number formats; asking may start it. Failures pass
// through as the office's own exceptions.
class FormatQuestions {
 public:
  virtual ~FormatQuestions() = default;

  // The format the office makes of `code`, as its locale writes codes. Throws
  // EOleException when the office refuses the code.
  virtual HeldFormat Read(const std::string& code) = 0;
  // The office's standard format of a kind (formatkind).
  virtual HeldFormat Standard(std::int16_t kind) = 0;
  // The code of the format made of `code` in English-US syntax, as SYLK files hold it.
  virtual std::string English(const std::string& code) = 0;
};

// The number formats of a workbook kept in this process, as the office would keep them
// for a new document: key 0 is the general format, and each code given gets a key of its
// own. A code is taken as it is given when this process can tell its kind with certainty:
// the renderer (numfmt) reads it whole, and it is spelt as the office spells the codes it
// gives (keywords in capitals), as the codes read from workbooks are. Any other code, and
// the standard formats of dates, times and amounts, which depend on the office's locale,
// are asked of the office through `questions`. The kind of a code taken as given has the
// date, time and truth value flags as the office gives them, and is kNumber for any other
// code (the model reads no other flag); the others have the office's own kind.
class HeldFormatTable : public NumberFormatTable {
 public:
  // `questions` must outlive the table.
  explicit HeldFormatTable(FormatQuestions& questions);

  std::string Code(std::int32_t key) override;
  std::int16_t Kind(std::int32_t key) override;
  // Throws EOleException when the office refuses the code.
  std::int32_t Key(const std::string& code) override;
  std::int32_t StandardKey(std::int16_t kind) override;

  // The code of `key` in English-US syntax, as SYLK files hold it: the code itself when it
  // was taken as given (the office's own codes are in that syntax), else the office's.
  std::string EnglishCode(std::int32_t key);

 private:
  struct Entry {
    HeldFormat format;
    bool fromOffice = false;  // the office made the code: its English one is asked too
    std::optional<std::string> english;
  };
  std::int32_t Add(HeldFormat format, bool fromOffice);
  const Entry& At(std::int32_t key) const;

  FormatQuestions& questions_;
  std::vector<Entry> entries_;  // by key
  std::map<std::string, std::int32_t, std::less<>> keyOfCode_;
  std::map<std::int16_t, std::int32_t> standardKeyOfKind_;
};

// The kind (formatkind) of a code that the renderer reads whole, spelt as the office
// spells codes, as the office gives it; nullopt for any other code, whose kind only the
// office can tell.
std::optional<std::int16_t> KnownFormatKind(const std::string& code);

}  // namespace tavlon::spreadsheet
