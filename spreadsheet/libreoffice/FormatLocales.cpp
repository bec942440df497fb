#include "spreadsheet/libreoffice/FormatLocales.h"

#include <array>
#include <cstdio>

namespace tavlon::libreoffice {
namespace {

struct WindowsLocale {
  std::string_view language;
  std::string_view country;
  unsigned id;
};

// The locales whose codes differ from en-US in what they show (eras and calendars, month and
// day names) that workbooks are met with here; others keep their code alone.
constexpr std::array<WindowsLocale, 16> kWindowsLocales = {{
    {"ja", "JP", 0x411},
    {"zh", "CN", 0x804},
    {"zh", "TW", 0x404},
    {"zh", "HK", 0xC04},
    {"ko", "KR", 0x412},
    {"th", "TH", 0x41E},
    {"en", "GB", 0x809},
    {"de", "DE", 0x407},
    {"fr", "FR", 0x40C},
    {"es", "ES", 0xC0A},
    {"it", "IT", 0x410},
    {"nl", "NL", 0x413},
    {"pt", "BR", 0x416},
    {"pt", "PT", 0x816},
    {"ru", "RU", 0x419},
    {"pl", "PL", 0x415},
}};

}  // namespace

std::string WithFormatLocale(const std::string& code, std::string_view language,
                             std::string_view country) {
  if (language.empty() || (language == "en" && country == "US")) return code;
  if (code.find("[$") != std::string::npos) return code;
  for (const WindowsLocale& locale : kWindowsLocales) {
    if (locale.language == language && locale.country == country) {
      char prefix[16];
      std::snprintf(prefix, sizeof prefix, "[$-%X]", locale.id);
      return prefix + code;
    }
  }
  return code;
}

}  // namespace tavlon::libreoffice
