#include "merge/OutputFormats.h"

#include <algorithm>
#include <stdexcept>

#include "merge/automation/AsciiCase.h"

namespace tavlon::merge {
namespace {

// Lookups by index go by position, and the save dialog's filter number is index + 1 for
// the radio items, which the group shows in order from its first item: they must lead.
constexpr bool IndexesAreRowPositions() {
  for (std::size_t i = 0; i < kOutputFormats.size(); ++i) {
    if (kOutputFormats[i].index != static_cast<int>(i)) return false;
  }
  return true;
}
static_assert(IndexesAreRowPositions(), "a row's index must be its position");
static_assert(std::ranges::is_partitioned(kOutputFormats, &OutputFormat::radioItem),
              "the radio items' rows must come before all others");

// The SaveAs code is chosen by the extension of the path saved to, the default path's
// included, so a default name must carry its own row's extension.
constexpr bool DefaultNamesCarryTheirExtension() {
  return std::ranges::all_of(kOutputFormats, [](const OutputFormat& format) {
    return format.extension.starts_with('.') && format.defaultFileName.ends_with(format.extension);
  });
}
static_assert(DefaultNamesCarryTheirExtension(),
              "a default file name must end in its row's extension, which starts with a dot");

const OutputFormat* FindIgnoringAsciiCase(std::string_view OutputFormat::*column,
                                          std::string_view text) {
  // The names and extensions are ASCII; a locale's wider folding would only let
  // look-alike letters from other scripts match.
  const auto found = std::ranges::find_if(kOutputFormats, [&](const OutputFormat& format) {
    return automation::EqualsIgnoringAsciiCase(text, format.*column);
  });
  return found == kOutputFormats.end() ? nullptr : &*found;
}

}  // namespace

const OutputFormat& OutputFormatAt(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= kOutputFormats.size()) {
    throw std::out_of_range("No output format " + std::to_string(index));
  }
  return kOutputFormats[static_cast<std::size_t>(index)];
}

const OutputFormat* FindOutputFormatByExtension(std::string_view extension) {
  return FindIgnoringAsciiCase(&OutputFormat::extension, extension);
}

const OutputFormat* FindOutputFormatByName(std::string_view name) {
  return FindIgnoringAsciiCase(&OutputFormat::name, name);
}

std::string SaveDialogFilter() {
  std::string filter;
  for (const OutputFormat& format : kOutputFormats) {
    if (!format.radioItem) continue;
    if (!filter.empty()) filter += '|';
    const std::string pattern = "*" + std::string(format.extension);
    filter += std::string(format.label) + " (" + pattern + ")|" + pattern;
  }
  return filter;
}

}  // namespace tavlon::merge
