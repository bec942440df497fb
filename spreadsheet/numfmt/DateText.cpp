#include "spreadsheet/numfmt/DateText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "spreadsheet/numfmt/CivilDate.h"

namespace tavlon::numfmt {
namespace {

constexpr std::array<const char*, 12> kMonths = {"January",   "February", "March",    "April",
                                                 "May",       "June",     "July",     "August",
                                                 "September", "October",  "November", "December"};
constexpr std::array<const char*, 7> kDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                              "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 7> kJapaneseDays = {"日", "月", "火", "水", "木", "金", "土"};

std::string Padded(std::int64_t number, std::size_t width) {
  std::string text = std::to_string(number);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

// `number` to `digits` significant digits.
double ToSignificantDigits(double number, int digits) {
  char buffer[40] = {};
  std::to_chars(buffer, buffer + sizeof buffer - 1, number, std::chars_format::scientific,
                digits - 1);
  return std::strtod(buffer, nullptr);
}

struct Clock {
  std::int64_t days = 0;          // whole days since serial 0
  std::int64_t secondOfDay = 0;   // whole seconds
  std::int64_t totalSeconds = 0;  // since serial 0, for elapsed time
  std::int64_t fraction = 0;      // of a second, in units of 10^-fractionDigits
};

std::int64_t PowerOfTen(int power) { return static_cast<std::int64_t>(std::pow(10, power)); }

// The clock as the office reads it. Elapsed time rounds to the digits shown. A time of day
// in whole seconds is the serial's seconds taken to 12 significant digits, then cut; with
// fractions of a second, the second of the day is taken to two more decimals than shown,
// then cut to the digits shown (never up to a whole second). Either may carry into the
// next day; a date alone never does.
Clock ClockOf(double serial, int fractionDigits, bool elapsed, bool timeOfDay) {
  Clock clock;
  const std::int64_t scale = PowerOfTen(fractionDigits);
  if (elapsed) {
    const std::int64_t ticks = std::llround(serial * 86400.0 * static_cast<double>(scale));
    clock.totalSeconds = ticks / scale;
    clock.fraction = ticks % scale;
    clock.days = clock.totalSeconds / 86400;
    clock.secondOfDay = clock.totalSeconds % 86400;
    return clock;
  }
  clock.days = static_cast<std::int64_t>(std::floor(ToSignificantDigits(serial, 15)));
  if (!timeOfDay) return clock;
  if (fractionDigits == 0) {
    const auto seconds =
        static_cast<std::int64_t>(std::floor(ToSignificantDigits(serial * 86400.0, 12)));
    clock.days = seconds / 86400;
    clock.secondOfDay = seconds % 86400;
    return clock;
  }
  const double finer = static_cast<double>(PowerOfTen(fractionDigits + 2));
  const double seconds = static_cast<double>(std::llround(
                             (serial - static_cast<double>(clock.days)) * 86400.0 * finer)) /
                         finer;
  clock.secondOfDay = static_cast<std::int64_t>(std::floor(seconds));
  clock.fraction = std::llround((seconds - std::floor(seconds)) * static_cast<double>(scale));
  if (clock.fraction >= scale) clock.fraction = scale - 1;
  if (clock.secondOfDay >= 86400) {
    clock.days += 1;
    clock.secondOfDay -= 86400;
  }
  if (clock.secondOfDay < 0) clock.secondOfDay = 0;
  return clock;
}

// The Japanese era of a date: its index in the tables below and the year within it.
struct Era {
  int index = 0;
  int year = 0;
};

Era EraOf(const CivilDate& date) {
  struct Start {
    int year, month, day;
  };
  static constexpr std::array<Start, 5> kStarts = {
      {{1868, 1, 1}, {1912, 7, 30}, {1926, 12, 25}, {1989, 1, 8}, {2019, 5, 1}}};
  int index = 0;
  for (int i = 0; i < static_cast<int>(kStarts.size()); ++i) {
    const Start& start = kStarts[static_cast<std::size_t>(i)];
    if (date.year > start.year ||
        (date.year == start.year &&
         (date.month > start.month || (date.month == start.month && date.day >= start.day)))) {
      index = i;
    }
  }
  return {index, date.year - kStarts[static_cast<std::size_t>(index)].year + 1};
}

constexpr std::array<const char*, 5> kEraLetters = {"M", "T", "S", "H", "R"};
constexpr std::array<const char*, 5> kEraShort = {"明", "大", "昭", "平", "令"};
constexpr std::array<const char*, 5> kEraNames = {"明治", "大正", "昭和", "平成", "令和"};

}  // namespace

std::optional<std::string> DateSectionText(const Section& section, double serial) {
  if (!(serial >= 0) || serial >= kLastDateSerial + 1) return std::nullopt;
  const auto& tokens = section.tokens;

  // Which "M" are minutes, and how many digits of a second are shown.
  const std::vector<bool> minute = section.MinuteTokens();
  int fractionDigits = 0;
  bool twelveHour = false;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::DatePart) continue;
    const std::string& part = tokens[i].text;
    if (part == "AM/PM" || part == "A/P") twelveHour = true;
    if (minute[i] && part.size() > 2) return std::nullopt;
  }
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (tokens[i].kind == TokenKind::DatePart && IsSecondPart(tokens[i].text) &&
        tokens[i + 1].kind == TokenKind::DecimalPoint) {
      for (std::size_t j = i + 2; j < tokens.size() && tokens[j].text == "0"; ++j) ++fractionDigits;
    }
  }
  if (fractionDigits > 3) return std::nullopt;

  bool elapsed = false;
  bool timeOfDay = false;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::DatePart) continue;
    const std::string& part = tokens[i].text;
    elapsed = elapsed || part[0] == '[';
    timeOfDay = timeOfDay || minute[i] || IsHourPart(part) || IsSecondPart(part) ||
                part == "AM/PM" || part == "A/P";
  }
  const Clock clock = ClockOf(serial, fractionDigits, elapsed, timeOfDay);
  const std::int64_t days = clock.days;
  const std::int64_t secondOfDay = clock.secondOfDay;
  if (days > static_cast<std::int64_t>(kLastDateSerial)) return std::nullopt;
  const CivilDate date = DateOfSerial(days);
  const int weekday = static_cast<int>((days + 6) % 7);  // serial 1 is a Sunday
  const std::int64_t hour = secondOfDay / 3600;
  const bool afternoon = hour >= 12;

  std::string text;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    const std::string& part = token.text;
    const std::size_t n = part.size();
    switch (token.kind) {
      case TokenKind::Literal:
        text += part;
        continue;
      case TokenKind::DecimalPoint:
        if (i > 0 && tokens[i - 1].kind == TokenKind::DatePart &&
            IsSecondPart(tokens[i - 1].text) && fractionDigits > 0) {
          text += "." + Padded(clock.fraction, static_cast<std::size_t>(fractionDigits));
          i += static_cast<std::size_t>(fractionDigits);
        } else {
          text += '.';
        }
        continue;
      case TokenKind::Comma:
      case TokenKind::FractionSlash:
        text += part;
        continue;
      case TokenKind::DatePart:
        break;
      default:
        return std::nullopt;
    }
    const char letter = part[0];
    if (part == "AM/PM") {
      text += section.japanese ? (afternoon ? "午後" : "午前") : (afternoon ? "PM" : "AM");
    } else if (part == "A/P") {
      if (section.japanese) return std::nullopt;
      text += afternoon ? "p" : "a";
    } else if (minute[i]) {
      text += Padded((secondOfDay / 60) % 60, n);
    } else if (letter == '[') {
      const std::size_t width = n - 2;
      const std::int64_t total = clock.totalSeconds;
      text += Padded(part[1] == 'H' ? total / 3600 : part[1] == 'M' ? total / 60 : total, width);
    } else if (letter == 'Y') {
      text += n <= 2 ? Padded(date.year % 100, 2) : Padded(date.year, 4);
    } else if (letter == 'M') {
      if (n <= 2) {
        text += Padded(date.month, n);
      } else {
        if (section.japanese || n > 5) return std::nullopt;
        const std::string name = kMonths[static_cast<std::size_t>(date.month - 1)];
        text += n == 3 ? name.substr(0, 3) : n == 4 ? name : name.substr(0, 1);
      }
    } else if (letter == 'D' || letter == 'N' || letter == 'A') {
      if (letter == 'D' && n <= 2) {
        text += Padded(date.day, n);
        continue;
      }
      const std::string name = kDays[static_cast<std::size_t>(weekday)];
      if (letter == 'A' && section.japanese && (n == 3 || n == 4)) {
        text +=
            std::string(kJapaneseDays[static_cast<std::size_t>(weekday)]) + (n == 4 ? "曜日" : "");
      } else if (section.japanese || n > 4 || (letter != 'D' && n < 2) ||
                 (letter == 'A' && n < 3)) {
        return std::nullopt;
      } else if (letter == 'N') {
        text += n == 2 ? name.substr(0, 3) : n == 3 ? name : name + ", ";
      } else {
        text += n == 3 ? name.substr(0, 3) : name;
      }
    } else if (letter == 'H') {
      std::int64_t shown = hour;
      if (twelveHour) shown = hour % 12 == 0 ? 12 : hour % 12;
      text += Padded(shown, n);
    } else if (letter == 'S') {
      text += Padded(secondOfDay % 60, n);
    } else if (letter == 'G' || letter == 'E') {
      if (!section.japanese) return std::nullopt;
      const Era era = EraOf(date);
      const auto index = static_cast<std::size_t>(era.index);
      if (letter == 'E') {
        if (era.year >= 100) return std::nullopt;  // the office shows the last two digits
        text += Padded(era.year, n >= 2 ? 2 : 1);
      } else {
        text += n == 1 ? kEraLetters[index] : n == 2 ? kEraShort[index] : kEraNames[index];
      }
    } else {
      return std::nullopt;
    }
  }
  return text;
}

}  // namespace tavlon::numfmt
