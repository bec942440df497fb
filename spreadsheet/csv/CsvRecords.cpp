#include "spreadsheet/csv/CsvRecords.h"

#include <string>

namespace tavlon::csv {
namespace {

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// Reads CSV text from the front, one field at a time.
class RecordReader {
 public:
  explicit RecordReader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return at_ >= text_.size(); }

  // The field at the reading position, unquoted; the position then lies on the comma or
  // line end after it, or at the end of the text.
  std::string_view Field() {
    if (text_[at_] != '"') return Plain();
    unquoted_.clear();
    ++at_;  // the opening quote
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '\r') {
        // A line end inside a field is a line break of the cell's text, which is LF.
        if (at_ < text_.size() && text_[at_] == '\n') ++at_;
        unquoted_ += '\n';
      } else if (c != '"') {
        unquoted_ += c;
      } else if (at_ < text_.size() && text_[at_] == '"') {
        unquoted_ += '"';
        ++at_;
      } else {
        // Closed: what stands between the quote and the comma belongs to the field too.
        unquoted_ += Plain();
        break;
      }
    }
    return unquoted_;
  }

  // Steps over the comma or line end after a field. True when it ended the record.
  bool EndOfField() {
    if (AtEnd()) return true;
    const char c = text_[at_++];
    if (c == ',') {
      return false;
    }
    if (c == '\r' && at_ < text_.size() && text_[at_] == '\n') ++at_;
    return true;
  }

 private:
  std::string_view Plain() {
    const std::size_t start = at_;
    while (at_ < text_.size() && text_[at_] != ',' && !IsLineEnd(text_[at_])) ++at_;
    return text_.substr(start, at_ - start);
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::string unquoted_;
};

}  // namespace

void ReadCsvRecords(std::string_view text,
                    const std::function<void(std::size_t, std::size_t, std::string_view)>& take) {
  RecordReader reader(text);
  std::size_t record = 0;
  std::size_t field = 0;
  while (!reader.AtEnd()) {
    take(record, field, reader.Field());
    const bool recordEnded = reader.EndOfField();
    if (!recordEnded) {
      ++field;
      // A comma at the very end of the text leaves one more empty field.
      if (reader.AtEnd()) take(record, field, {});
    } else {
      ++record;
      field = 0;
    }
  }
}

}  // namespace tavlon::csv
