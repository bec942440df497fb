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
    if (c == '\\') return Escaped();
    if (c == '_' || c == '*') return CopyPair();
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
    // Under the Japanese locale, g is the era's name and e its year.
    if (japanese_ && (lower == 'g' || lower == 'e')) {
      date_ = true;
      return Keyword(c);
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

  // The office drops the backslash before a character it shows as itself anyway; what it
  // does with the others is not known here.
  bool Escaped() {
    if (at_ + 1 >= code_.size() || (code_[at_ + 1] != '-' && code_[at_ + 1] != ' ')) return false;
    out_ += code_[at_ + 1];
    at_ += 2;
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
    const bool atStart = at_ == 0;
    at_ = end + 1;
    // The Japanese locale leading the code, as the office writes a format of that locale.
    if (atStart && inside == "$-411") {
      out_ += "[$-411]";
      japanese_ = true;
      return true;
    }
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
  bool japanese_ = false;
};

}  // namespace

std::optional<OfficeFormat> ToOfficeFormat(std::string_view excelCode) {
  return Translator(excelCode).Run();
}

std::optional<OfficeFormat> BuiltInOfficeFormat(std::int32_t id) {
  // What the office shows for each built-in id, read from it: its own codes, in its own
  // locale (the Japanese ids 27 to 36 and 50 to 58 become its plain date and time codes).
  constexpr std::int16_t kNumber = kind::kNumber;
  constexpr std::int16_t kDate = kind::kDate;
  constexpr std::int16_t kTime = kind::kTime;
  static const struct {
    std::int32_t first, last;
    std::string_view code;
    std::int16_t kind;
  } kBuiltIn[] = {
      {0, 0, "General", kNumber},
      {1, 1, "0", kNumber},
      {2, 2, "0.00", kNumber},
      {3, 3, "#,##0", kNumber},
      {4, 4, "#,##0.00", kNumber},
      {5, 5, "$#,##0_);($#,##0)", kNumber},
      {6, 6, "$#,##0_);[RED]($#,##0)", kNumber},
      {7, 7, "$#,##0.00_);($#,##0.00)", kNumber},
      {8, 8, "$#,##0.00_);[RED]($#,##0.00)", kNumber},
      {9, 9, "0%", kNumber},
      {10, 10, "0.00%", kNumber},
      {11, 11, "0.00E+00", kNumber},
      {12, 12, "# ?/?", kNumber},
      {13, 13, "# ?\?/?\?", kNumber},
      {14, 14, "M/D/YYYY", kDate},
      {15, 15, "D-MMM-YY", kDate},
      {16, 16, "D-MMM", kDate},
      {17, 17, "MMM-YY", kDate},
      {18, 18, "H:MM AM/PM", kTime},
      {19, 19, "H:MM:SS AM/PM", kTime},
      {20, 20, "H:MM", kTime},
      {21, 21, "H:MM:SS", kTime},
      {22, 22, "M/D/YYYY H:MM", kind::kDateTime},
      {23, 26, "General", kNumber},
      {27, 31, "M/D/YYYY", kDate},
      {32, 35, "H:MM:SS", kTime},
      {36, 36, "M/D/YYYY", kDate},
      {37, 37, "#,##0_);(#,##0)", kNumber},
      {38, 38, "#,##0_);[RED](#,##0)", kNumber},
      {39, 39, "#,##0.00_);(#,##0.00)", kNumber},
      {40, 40, "#,##0.00_);[RED](#,##0.00)", kNumber},
      {41, 41, "_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)", kNumber},
      {42, 42, "_($* #,##0_);_($* (#,##0);_($* \"-\"_);_(@_)", kNumber},
      {43, 43, "_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"?\?_);_(@_)", kNumber},
      {44, 44, "_($* #,##0.00_);_($* (#,##0.00);_($* \"-\"?\?_);_(@_)", kNumber},
      {45, 45, "MM:SS", kTime},
      {46, 46, "[H]:MM:SS", kTime},
      {47, 47, "MM:SS.0", kTime},
      {48, 48, "##0.0E+0", kNumber},
      {49, 49, "@", kNumber},
      {50, 58, "M/D/YYYY", kDate},
  };
  for (const auto& builtIn : kBuiltIn) {
    if (id >= builtIn.first && id <= builtIn.last) {
      return OfficeFormat{std::string(builtIn.code), builtIn.kind};
    }
  }
  return std::nullopt;
}

OfficeFormat LogicalFormat() { return {"BOOLEAN", kind::kLogical}; }

}  // namespace tavlon::xlsx
