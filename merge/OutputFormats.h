#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The formats the merged sheet can be saved in, one row each. The window's format radio
// group, the save dialog's filter, the default output name, the SaveAs code and the
// command line's --format names and --output extensions all come from these rows, so a
// new format is one more row (and a line in the help texts, which describe them in prose).
// A format's index is its row's position; the window offers the first rows as its radio
// items (an item's index is its position in the group) and takes the others only by a
// name's extension in the save dialog.
namespace tavlon::merge {

struct OutputFormat {
  std::string_view name;             // --format NAME on the command line
  std::string_view label;            // the radio item's text and the save dialog filter's
  std::string_view extension;        // with its dot; names this format in any path
  int index;                         // the row's position in kOutputFormats
  bool radioItem;                    // offered by the window's radio group and save dialog filter
  std::int32_t saveAsCode;           // the spreadsheet application's SaveAs file format
  std::string_view defaultFileName;  // saved beside the first workbook when no name is given
  // The most characters (UTF-16 units, as Excel counts them) the format keeps of a cell's
  // text; 0 when it keeps every text whole.
  std::int32_t textLimit = 0;
};

// In index order (each row's index is its position, and the radio items come first, both
// checked at compile time), which is also the order of the save dialog's filter.
inline constexpr std::array kOutputFormats = {
    OutputFormat{.name = "slk",
                 .label = "SYLK",
                 .extension = ".slk",
                 .index = 0,
                 .radioItem = true,
                 .saveAsCode = 2,
                 .defaultFileName = "tavlon.slk"},
    OutputFormat{.name = "csv",
                 .label = "CSV",
                 .extension = ".csv",
                 .index = 1,
                 .radioItem = true,
                 .saveAsCode = 6,
                 .defaultFileName = "tavlon.csv"},
    OutputFormat{.name = "xls",
                 .label = "XLS",
                 .extension = ".xls",
                 .index = 2,
                 .radioItem = true,
                 .saveAsCode = -4143,
                 .defaultFileName = "tavlon.xls",
                 .textLimit = 32'767},
    OutputFormat{.name = "xlsx",
                 .label = "XLSX",
                 .extension = ".xlsx",
                 .index = 3,
                 .radioItem = true,
                 .saveAsCode = 51,
                 .defaultFileName = "tavlon.xlsx",
                 .textLimit = 32'767},
    OutputFormat{.name = "ods",
                 .label = "ODS",
                 .extension = ".ods",
                 .index = 4,
                 .radioItem = false,
                 .saveAsCode = 60,
                 .defaultFileName = "tavlon.ods"},
};

// The row whose index is `index` (for the window, its radio item). Throws std::out_of_range
// for an index no row has.
const OutputFormat& OutputFormatAt(int index);

// The row whose extension is `extension` (dot included) ignoring ASCII case; nullptr for
// any other text, the empty one included.
const OutputFormat* FindOutputFormatByExtension(std::string_view extension);

// The row whose command-line name is `name` ignoring ASCII case; nullptr for any other text.
const OutputFormat* FindOutputFormatByName(std::string_view name);

// "SYLK (*.slk)|*.slk|CSV (*.csv)|*.csv|...": one filter per radio item row, in row order,
// so that filter number index + 1 is that row's.
std::string SaveDialogFilter();

}  // namespace tavlon::merge
