#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

// The records and fields of CSV text (RFC 4180, read as Excel reads it). Fields are parted
// by commas and records by CRLF, LF or a lone CR. A field that starts with a double quote
// runs to the next quote not doubled: commas and line ends inside it are its own (a line
// end, whichever the file uses, becomes a line break of the cell's text, LF), and a
// doubled quote stands for one. After the closing quote, anything up to the next comma or
// line end is added as it stands; a quote never closed runs to the end of the text. A
// quote inside a field that did not start with one is an ordinary character. A line end
// at the very end of the text ends the last record; it does not start another one.
namespace tavlon::csv {

// Gives every field of `text` to `take` with its record and its place in the record (both
// from 0), in order, unquoted. An empty line is a record of one empty field. The view
// given to `take` lasts only for the call.
void ReadCsvRecords(
    std::string_view text,
    const std::function<void(std::size_t record, std::size_t field, std::string_view value)>& take);

}  // namespace tavlon::csv
