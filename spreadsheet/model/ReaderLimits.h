#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// How much of a workbook the readers of this process take in, whatever the file says. Every
// reader applies the same table, so that a few bytes of a hostile or damaged file can cost
// neither unbounded memory nor unbounded time: a file past a limit is refused by its reader,
// in a message that names the limit, before the memory is taken.
namespace tavlon::spreadsheet::limits {

// A sheet's size in Excel 2007 and later, and in the office: cells past it are no cells.
inline constexpr std::int32_t kSheetRows = 1'048'576;
inline constexpr std::int32_t kSheetColumns = 16'384;

// The characters (UTF-16 units) Excel keeps in one cell.
inline constexpr std::int32_t kCellTextCharacters = 32'767;

// The sheets of one workbook; the office holds no more.
inline constexpr std::int32_t kSheets = 10'000;

// The cells with content of one workbook, all sheets together (a repeated cell counts as
// often as it repeats), and the shared strings it may name: 16 times the largest sheet
// Excel 97 holds, 2^24, about as many as a few GiB of memory holds in the office.
inline constexpr std::int64_t kCells = std::int64_t{1} << 24;
inline constexpr std::int64_t kSharedStrings = kCells;

// The bytes of text of one workbook, all cells together (a repeated text counts as often as
// it repeats).
inline constexpr std::int64_t kTextBytes = std::int64_t{256} << 20;

// A part of a zip package, inflated; and how many times its stored size a part may
// inflate to. Excel's parts inflate 5 to 30 times, the emptiest sheets about 150 times;
// zip's own limit is about 1,030.
inline constexpr std::int64_t kPartBytes = std::int64_t{1} << 30;
inline constexpr std::int64_t kInflationRatio = 250;

// A record stream (an .xls workbook stream, a CSV file) or a zip package read whole into
// memory.
inline constexpr std::int64_t kStreamBytes = std::int64_t{1} << 30;

// How deep the elements of an XML part may nest: libxml2's default, far deeper than any
// workbook's parts nest (an .ods cell's text about 10 levels, an .xlsx sheet 5).
inline constexpr std::int32_t kXmlDepth = 256;

// The end of a refusal that names the limit passed: MoreThanLimit(kCells, "cells") is "more
// than the 16,777,216 cells this reader takes in".
std::string MoreThanLimit(std::int64_t limit, std::string_view what);

}  // namespace tavlon::spreadsheet::limits
