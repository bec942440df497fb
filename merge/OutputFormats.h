#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The formats the merged sheet can be saved in, one row each. The window's format radio
// group, the save dialog's filter, the default output name, the SaveAs code and the
// command line's --format names and --output extensions all come from these rows, so a
// new format is one more row (and a line in the help texts, which describe them in prose).
namespace tavlon::merge {

struct OutputFormat {
  std::string_view name;             // --format NAME on the command line
  std::string_view label;            // the radio item's text and the save dialog filter's
  std::string_view extension;        // with its dot; names this format in any path
  int radioItem;                     // index in the window's format radio group
  std::int32_t saveAsCode;           // the spreadsheet application's SaveAs file format
  std::string_view defaultFileName;  // saved beside the first workbook when no name is given
  // The most characters (UTF-16 units, as Excel counts them) the format keeps of a cell's
  // text; 0 when it keeps every text whole.
  std::int32_t textLimit = 0;
};

// In radio item order (each row's radioItem is its position, checked at compile time),
// which is also the order of the save dialog's filter.
inline constexpr std::array kOutputFormats = {
    OutputFormat{.name = "slk",
                 .label = "SYLK",
                 .extension = ".slk",
                 .radioItem = 0,
                 .saveAsCode = 2,
                 .defaultFileName = "tavlon.slk"},
    OutputFormat{.name = "csv",
                 .label = "CSV",
                 .extension = ".csv",
                 .radioItem = 1,
                 .saveAsCode = 6,
                 .defaultFileName = "tavlon.csv"},
    OutputFormat{.name = "xls",
                 .label = "XLS",
                 .extension = ".xls",
                 .radioItem = 2,
                 .saveAsCode = -4143,
                 .defaultFileName = "tavlon.xls",
                 .textLimit = 32'767},
};

// The row of the radio item `item`. Throws std::out_of_range for an item no row has.
const OutputFormat& OutputFormatForRadioItem(int item);

// The row whose extension is `extension` (dot included) ignoring ASCII case; nullptr for
// any other text, the empty one included.
const OutputFormat* FindOutputFormatByExtension(std::string_view extension);

// The row whose command-line name is `name` ignoring ASCII case; nullptr for any other text.
const OutputFormat* FindOutputFormatByName(std::string_view name);

// "SYLK (*.slk)|*.slk|CSV (*.csv)|*.csv|...": one filter per row, in row order, so that
// filter number radioItem + 1 is that row's.
std::string SaveDialogFilter();

}  // namespace tavlon::merge
