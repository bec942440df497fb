#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tavlon::csv {

// Writes rows of texts as CSV in the form the office's CSV filter gives with the options
// outputs are saved with (comma, double quote, UTF-8): a field is quoted, its double quotes
// doubled, only when it holds a comma, a double quote or a line break (LF, CR or CR LF, each
// written as LF); each row ends with LF. A byte of a field that is not UTF-8 is written as U+FFFD,
// as the office takes such bytes. The caller gives every row the same number of fields, as that
// filter does.
//
//   CsvWriter csv([&](std::string_view text) { file.Write(text); });
//   csv.Field("a,b");  csv.Field("7");  csv.EndRow();   // "\"a,b\",7\n"
//   csv.Finish();
class CsvWriter {
 public:
  // Receives the text as it is made, in pieces of any size.
  using Sink = std::function<void(std::string_view text)>;

  explicit CsvWriter(Sink sink) : sink_(std::move(sink)) {}

  // The next field of the current row.
  void Field(std::string_view text);
  // The next `count` fields of the current row, all empty.
  void EmptyFields(std::size_t count);
  void EndRow();
  // Hands on what is left.
  void Finish();

 private:
  Sink sink_;
  std::string pending_;
  bool rowStarted_ = false;
};

}  // namespace tavlon::csv
