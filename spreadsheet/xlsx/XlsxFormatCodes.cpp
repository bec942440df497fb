#include "spreadsheet/xlsx/XlsxFormatCodes.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "spreadsheet/model/Workbook.h"

namespace tavlon::xlsx {
namespace {

namespace kind = spreadsheet::formatkind;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

constexpr std::array<std::string_view, 8> kColours = {"black",   "blue", "cyan",  "green",
                                                      "magenta", "red",  "white", "yellow"};

// Characters Excel shows as themselves without quotes, which the office keeps as they are.
constexpr std::string_view kPlainCharacters = "0#?.,%+-()/: $";

// Translates one code, or says it cannot.
class Translator {
 public:
  explicit Translator(std::string_view code) : code_(code) {}

  std::optional<OfficeFormat> Run() {
    if (EqualsIgnoringCase(code_, "General")) return OfficeFormat{"General", kind::kNumber};
    while (at_ < code_.size()) {
      if (!Step()) return std::nullopt;
    }
    std::int16_t flags = 0;
    if (date_ || (month_ && !time_)) flags |= kind::kDate;
    if (time_) flags |= kind::kTime;
    return OfficeFormat{out_, flags != 0 ? flags : kind::kNumber};
  }

 private:
  bool Step() {
    const char c = code_[at_];
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c == '"') return CopyQuoted();
    if (c == '\\' || c == '_' || c == '*') return CopyPair();
    if (c == '[') return Bracket();
    if (c == ';' || c == '@' || kPlainCharacters.find(c) != std::string_view::npos) {
      out_ += c;
      ++at_;
      return true;
    }
    if (StartsWithIgnoringCase(code_.substr(at_), "AM/PM")) {
      out_ += "AM/PM";
      at_ += 5;
      time_ = true;
      return true;
    }
    if (lower == 'e' && at_ + 1 < code_.size() &&
        (code_[at_ + 1] == '+' || code_[at_ + 1] == '-')) {
      out_ += 'E';
      out_ += code_[at_ + 1];
      at_ += 2;
      return true;
    }
    if (lower == 'y' || lower == 'd') {
      date_ = true;
      return Keyword(c);
    }
    if (lower == 'h' || lower == 's') {
      time_ = true;
      return Keyword(c);
    }
    if (lower == 'm') {
      month_ = true;
      return Keyword(c);
    }
    return false;
  }

  bool Keyword(char c) {
    out_ += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ++at_;
    return true;
  }

  bool CopyQuoted() {
    const std::size_t end = code_.find('"', at_ + 1);
    if (end == std::string_view::npos) return false;
    out_ += code_.substr(at_, end + 1 - at_);
    at_ = end + 1;
    return true;
  }

  bool CopyPair() {
    if (at_ + 1 >= code_.size()) return false;
    out_ += code_.substr(at_, 2);
    at_ += 2;
    return true;
  }

  bool Bracket() {
    const std::size_t end = code_.find(']', at_);
    if (end == std::string_view::npos) return false;
    const std::string_view inside = code_.substr(at_ + 1, end - at_ - 1);
    at_ = end + 1;
    if (std::ranges::any_of(kColours, [&](std::string_view colour) {
          return EqualsIgnoringCase(inside, colour);
        })) {
      std::string upper(inside);
      for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      out_ += "[" + upper + "]";
      return true;
    }
    static constexpr std::string_view kElapsed[] = {"h", "hh", "m", "mm", "s", "ss"};
    for (std::string_view elapsed : kElapsed) {
      if (EqualsIgnoringCase(inside, elapsed)) {
        std::string upper(inside);
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        out_ += "[" + upper + "]";
        time_ = true;
        return true;
      }
    }
    return false;
  }

  std::string_view code_;
  std::size_t at_ = 0;
  std::string out_;
  bool date_ = false;
  bool time_ = false;
  bool month_ = false;
};

}  // namespace

std::optional<OfficeFormat> ToOfficeFormat(std::string_view excelCode) {
  return Translator(excelCode).Run();
}

std::optional<OfficeFormat> BuiltInOfficeFormat(std::int32_t id) {
  // Excel's built-in codes that hold no locale: the office reads them alike everywhere.
  static constexpr std::pair<std::int32_t, std::string_view> kBuiltIn[] = {
      {0, "General"},
      {1, "0"},
      {2, "0.00"},
      {3, "#,##0"},
      {4, "#,##0.00"},
      {9, "0%"},
      {10, "0.00%"},
      {11, "0.00E+00"},
      {12, "# ?/?"},
      {13, "# ?\?/?\?"},
      {14, "m/d/yyyy"},
      {15, "d-mmm-yy"},
      {16, "d-mmm"},
      {17, "mmm-yy"},
      {18, "h:mm AM/PM"},
      {19, "h:mm:ss AM/PM"},
      {20, "h:mm"},
      {21, "h:mm:ss"},
      {22, "m/d/yyyy h:mm"},
      {37, "#,##0 ;(#,##0)"},
      {38, "#,##0 ;[Red](#,##0)"},
      {39, "#,##0.00;(#,##0.00)"},
      {40, "#,##0.00;[Red](#,##0.00)"},
      {45, "mm:ss"},
      {46, "[h]:mm:ss"},
      {47, "mm:ss.0"},
      {48, "##0.0E+0"},
      {49, "@"},
  };
  for (const auto& [builtIn, code] : kBuiltIn) {
    if (builtIn == id) return ToOfficeFormat(code);
  }
  return std::nullopt;
}

OfficeFormat LogicalFormat() { return {"BOOLEAN", kind::kLogical}; }

}  // namespace tavlon::xlsx
