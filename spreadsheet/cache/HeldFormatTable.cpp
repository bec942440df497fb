#include "spreadsheet/cache/HeldFormatTable.h"

#include <cctype>
#include <string_view>

#include "spreadsheet/model/ServerErrors.h"
#include "spreadsheet/numfmt/FormatCode.h"

namespace tavlon::spreadsheet {
namespace {

constexpr std::int32_t kGeneralKey = 0;
constexpr std::string_view kGeneral = "General";
constexpr std::string_view kLogicalCode = "BOOLEAN";

// Whether `code` is spelt as the office writes the codes it gives: keywords in capitals
// ("YYYY", "AM/PM", "E+", "[RED]") but for "General", and no locale of its own: the office
// takes "[$-411]" as the format's language and leaves it out of the code it gives. Quoted
// texts, the characters after "\", "_" and "*", and currencies ("[$￥-411]") are left as
// they are.
bool SpeltAsTheOffice(std::string_view code) {
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '"') {
      const std::size_t end = code.find('"', i + 1);
      if (end == std::string_view::npos) return false;
      i = end;
    } else if (c == '[') {
      const std::size_t end = code.find(']', i + 1);
      if (end == std::string_view::npos) return false;
      const std::string_view inside = code.substr(i + 1, end - i - 1);
      if (inside.starts_with("$-")) return false;
      // Colours and elapsed times are capitalised by the office too.
      if (!inside.starts_with('$') && !inside.starts_with('<') && !inside.starts_with('>') &&
          !inside.starts_with('=')) {
        for (char letter : inside) {
          if (std::islower(static_cast<unsigned char>(letter))) return false;
        }
      }
      i = end;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;
    } else if (code.substr(i).starts_with(kGeneral)) {
      i += kGeneral.size() - 1;
    } else if (std::islower(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<std::int16_t> KnownFormatKind(const std::string& code) {
  if (code == kLogicalCode) return formatkind::kLogical;
  if (!SpeltAsTheOffice(code)) return std::nullopt;
  std::optional<numfmt::FormatCode> parsed = numfmt::ParseFormatCode(code);
  if (!parsed || parsed->sections.empty()) return std::nullopt;
  // The office classifies a code by its first section.
  const numfmt::Section& first = parsed->sections.front();
  std::int16_t kind = 0;
  if (first.ShowsDate()) kind |= formatkind::kDate;
  if (first.ShowsTime()) kind |= formatkind::kTime;
  return kind != 0 ? kind : formatkind::kNumber;
}

HeldFormatTable::HeldFormatTable(FormatQuestions& questions) : questions_(questions) {
  Add(HeldFormat{std::string(kGeneral), formatkind::kNumber}, false);
}

std::int32_t HeldFormatTable::Add(HeldFormat format, bool fromOffice) {
  auto [entry, added] =
      keyOfCode_.try_emplace(format.code, static_cast<std::int32_t>(entries_.size()));
  if (added) entries_.push_back(Entry{std::move(format), fromOffice, std::nullopt});
  return entry->second;
}

const HeldFormatTable::Entry& HeldFormatTable::At(std::int32_t key) const {
  if (key < 0 || static_cast<std::size_t>(key) >= entries_.size()) {
    Fail("the number format key " + std::to_string(key) + " does not exist");
  }
  return entries_[static_cast<std::size_t>(key)];
}

std::string HeldFormatTable::Code(std::int32_t key) { return At(key).format.code; }

std::int16_t HeldFormatTable::Kind(std::int32_t key) { return At(key).format.kind; }

std::int32_t HeldFormatTable::Key(const std::string& code) {
  auto found = keyOfCode_.find(code);
  if (found != keyOfCode_.end()) return found->second;
  if (std::optional<std::int16_t> kind = KnownFormatKind(code)) {
    return Add(HeldFormat{code, *kind}, false);
  }
  const std::int32_t key = Add(questions_.Read(code), true);
  // The code as given names the office's format from now on, as the office's table does.
  keyOfCode_.emplace(code, key);
  return key;
}

std::int32_t HeldFormatTable::StandardKey(std::int16_t kind) {
  if (kind == formatkind::kNumber) return kGeneralKey;
  if (kind == formatkind::kLogical) return Key(std::string(kLogicalCode));
  auto found = standardKeyOfKind_.find(kind);
  if (found != standardKeyOfKind_.end()) return found->second;
  const std::int32_t key = Add(questions_.Standard(kind), true);
  standardKeyOfKind_.emplace(kind, key);
  return key;
}

std::string HeldFormatTable::EnglishCode(std::int32_t key) {
  const Entry& entry = At(key);
  if (!entry.fromOffice) return entry.format.code;
  Entry& asked = entries_[static_cast<std::size_t>(key)];
  if (!asked.english) asked.english = questions_.English(asked.format.code);
  return *asked.english;
}

}  // namespace tavlon::spreadsheet
