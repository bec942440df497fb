#include "spreadsheet/numfmt/NumberText.h"

#include <cmath>
#include <vector>

#include "spreadsheet/numfmt/DecimalDigits.h"
#include "spreadsheet/numfmt/FractionText.h"

namespace tavlon::numfmt {
namespace {

// The 15 significant digits of `digits` as "d.ddd" and the power of ten.
std::string ExponentForm(DecimalDigits digits, int minimumExponentDigits) {
  const int exponent = digits.PointPosition() - 1;
  digits.Shift(-exponent);
  std::string text = digits.WholeDigits();
  std::string fraction = digits.FractionDigits(14);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += "." + fraction;
  std::string power = std::to_string(std::abs(exponent));
  if (static_cast<int>(power.size()) < minimumExponentDigits) {
    power.insert(0, static_cast<std::size_t>(minimumExponentDigits) - power.size(), '0');
  }
  return text + (exponent < 0 ? "E-" : "E+") + power;
}

// Where each kind of placeholder of a plain or scientific section stands.
struct Layout {
  std::vector<std::size_t> whole;     // token indexes of the integer placeholders
  std::vector<std::size_t> decimals;  // after the decimal point
  std::vector<std::size_t> exponent;  // after E+ / E-
  bool grouping = false;
  int scaling = 0;  // thousands divided out by trailing commas
  int percents = 0;
  bool literalsBetweenWholeDigits = false;
  bool hasExponent = false;
};

std::optional<Layout> ReadLayout(const Section& section) {
  Layout layout;
  enum { kWhole, kDecimals, kExponent } part = kWhole;
  const auto& tokens = section.tokens;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    switch (tokens[i].kind) {
      case TokenKind::Digit:
        (part == kWhole      ? layout.whole
         : part == kDecimals ? layout.decimals
                             : layout.exponent)
            .push_back(i);
        break;
      case TokenKind::DecimalPoint:
        if (part != kWhole) return std::nullopt;
        part = kDecimals;
        break;
      case TokenKind::Exponent:
        if (part == kExponent) return std::nullopt;
        part = kExponent;
        layout.hasExponent = true;
        break;
      case TokenKind::Comma: {
        bool digitFollows = false;
        for (std::size_t j = i + 1; j < tokens.size() && tokens[j].kind != TokenKind::Exponent &&
                                    tokens[j].kind != TokenKind::DecimalPoint;
             ++j) {
          digitFollows = digitFollows || tokens[j].kind == TokenKind::Digit;
        }
        if (part == kWhole && digitFollows && !layout.whole.empty()) {
          layout.grouping = true;
        } else if (!digitFollows && (!layout.whole.empty() || !layout.decimals.empty()) &&
                   part != kExponent) {
          ++layout.scaling;
        } else {
          return std::nullopt;
        }
        break;
      }
      case TokenKind::Percent:
        ++layout.percents;
        break;
      case TokenKind::Literal:
        if (part == kWhole && !layout.whole.empty()) {
          bool digitFollows = false;
          for (std::size_t j = i + 1; j < tokens.size(); ++j) {
            if (tokens[j].kind == TokenKind::DecimalPoint ||
                tokens[j].kind == TokenKind::Exponent) {
              break;
            }
            digitFollows = digitFollows || tokens[j].kind == TokenKind::Digit;
          }
          layout.literalsBetweenWholeDigits = layout.literalsBetweenWholeDigits || digitFollows;
        }
        break;
      case TokenKind::FractionSlash:
      case TokenKind::General:
      case TokenKind::TextValue:
      case TokenKind::DatePart:
        return std::nullopt;
    }
  }
  if (layout.percents > 1) return std::nullopt;
  if (layout.grouping && layout.literalsBetweenWholeDigits) return std::nullopt;
  if (layout.hasExponent && (layout.whole.empty() || layout.exponent.empty())) return std::nullopt;
  return layout;
}

// What each integer placeholder shows of `whole` (digits without leading zeros): the
// rightmost placeholders take the last digits, the leftmost also takes any digits left over.
std::vector<std::string> FillWhole(const Section& section, const std::vector<std::size_t>& places,
                                   const std::string& whole) {
  std::vector<std::string> shown(places.size());
  const std::size_t count = places.size();
  for (std::size_t j = 0; j < count; ++j) {
    const std::size_t fromRight = count - 1 - j;
    if (fromRight < whole.size()) {
      shown[j] = whole[whole.size() - 1 - fromRight];
    } else {
      const char placeholder = section.tokens[places[j]].text[0];
      shown[j] = placeholder == '0' ? "0" : placeholder == '?' ? " " : "";
    }
  }
  if (whole.size() > count && count > 0) shown[0].insert(0, whole.substr(0, whole.size() - count));
  return shown;
}

std::string Grouped(const std::string& digits) {
  std::string grouped;
  int seen = 0;
  for (std::size_t i = digits.size(); i-- > 0;) {
    const bool isDigit = digits[i] >= '0' && digits[i] <= '9';
    if (isDigit && seen > 0 && seen % 3 == 0) grouped.insert(grouped.begin(), ',');
    grouped.insert(grouped.begin(), digits[i]);
    if (isDigit) ++seen;
  }
  return grouped;
}

// What each decimal placeholder shows: trailing zeros of "#" vanish, of "?" become blanks.
std::vector<std::string> FillDecimals(const Section& section,
                                      const std::vector<std::size_t>& places,
                                      const std::string& digits) {
  std::vector<std::string> shown(places.size());
  bool trailing = true;
  for (std::size_t j = places.size(); j-- > 0;) {
    const char placeholder = section.tokens[places[j]].text[0];
    if (trailing && digits[j] == '0' && placeholder != '0') {
      shown[j] = placeholder == '?' ? " " : "";
    } else {
      trailing = false;
      shown[j] = digits[j];
    }
  }
  return shown;
}

int FloorDivide(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

std::optional<std::string> GeneralText(double value) {
  const double magnitude = std::fabs(value);
  if (magnitude == 0) return "0";
  const std::string sign = value < 0 ? "-" : "";
  DecimalDigits digits(magnitude);
  if (magnitude >= 1e16) return sign + ExponentForm(digits, 3);
  if (magnitude < 1e-10) return sign + ExponentForm(digits, 2);
  if (magnitude >= 1e15 || magnitude < 1e-4) return std::nullopt;
  std::string whole = digits.WholeDigits();
  std::string text = whole.empty() ? "0" : whole;
  std::string fraction = digits.FractionDigits(16 - digits.PointPosition());
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += "." + fraction;
  return sign + text;
}

std::optional<std::string> NumberSectionText(const Section& section, double magnitude, bool minus) {
  if (IsFractionSection(section)) return FractionSectionText(section, magnitude, minus);
  const std::optional<Layout> layout = ReadLayout(section);
  if (!layout) return std::nullopt;
  double scaled = magnitude * (layout->percents ? 100.0 : 1.0);
  for (int i = 0; i < layout->scaling; ++i) scaled /= 1000.0;
  if (!std::isfinite(scaled)) return std::nullopt;

  const int decimals = static_cast<int>(layout->decimals.size());
  // To whole numbers the office rounds the double itself (100.49999999999999, which is
  // 1.005 as a percentage, gives 100); to decimals it rounds the decimal digits.
  if (decimals == 0 && !layout->hasExponent) scaled = std::round(scaled);
  DecimalDigits digits(scaled);
  int exponent = 0;
  if (layout->hasExponent && !digits.IsZero()) {
    const std::size_t wholeCount = layout->whole.size();
    bool hash = false;
    for (std::size_t index : layout->whole) hash = hash || section.tokens[index].text == "#";
    const int step = hash ? static_cast<int>(wholeCount) : 1;
    // Rounding the mantissa can carry into a new digit (9.99 to 10.0): then the exponent
    // is chosen again for the rounded number.
    for (int attempt = 0; attempt < 2; ++attempt) {
      DecimalDigits mantissa = digits;
      exponent = FloorDivide(mantissa.PointPosition() - 1, step) * step;
      mantissa.Shift(-exponent);
      mantissa.RoundTo(decimals);
      if (mantissa.PointPosition() <= step || attempt == 1) {
        digits = mantissa;
        break;
      }
      digits = mantissa;
      digits.Shift(exponent);
    }
  } else {
    digits.RoundTo(decimals);
  }

  std::string whole = digits.WholeDigits();
  if (layout->hasExponent && whole.empty()) whole = "0";
  std::vector<std::string> wholeShown = FillWhole(section, layout->whole, whole);
  const std::vector<std::string> decimalShown =
      FillDecimals(section, layout->decimals, digits.FractionDigits(decimals));
  std::string power = std::to_string(std::abs(exponent));
  if (power.size() < layout->exponent.size())
    power.insert(0, layout->exponent.size() - power.size(), '0');

  std::string text = minus && !digits.IsZero() ? "-" : "";
  bool decimalShownAny = false;
  for (const std::string& shown : decimalShown) decimalShownAny = decimalShownAny || !shown.empty();
  std::size_t wholeIndex = 0;
  std::size_t decimalIndex = 0;
  for (std::size_t i = 0; i < section.tokens.size(); ++i) {
    const Token& token = section.tokens[i];
    switch (token.kind) {
      case TokenKind::Literal:
        text += token.text;
        break;
      case TokenKind::Digit:
        if (wholeIndex < layout->whole.size() && layout->whole[wholeIndex] == i) {
          if (layout->grouping) {
            if (wholeIndex == 0) {
              std::string all;
              for (const std::string& shown : wholeShown) all += shown;
              text += Grouped(all);
            }
          } else {
            text += wholeShown[wholeIndex];
          }
          ++wholeIndex;
        } else if (decimalIndex < layout->decimals.size() && layout->decimals[decimalIndex] == i) {
          text += decimalShown[decimalIndex++];
        } else if (!layout->exponent.empty() && layout->exponent.front() == i) {
          text += power;
        }
        break;
      case TokenKind::DecimalPoint:
        // Digits of a number above the integer placeholders (".00" of 12.5) go before the point.
        if (layout->whole.empty()) text += whole;
        if (decimalShownAny) text += '.';
        break;
      case TokenKind::Exponent:
        text += token.text[0];
        if (exponent < 0 || token.text[1] == '+') text += exponent < 0 ? '-' : '+';
        break;
      case TokenKind::Percent:
        text += '%';
        break;
      default:
        break;
    }
  }
  return text;
}

}  // namespace tavlon::numfmt
