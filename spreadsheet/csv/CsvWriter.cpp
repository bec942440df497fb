#include "spreadsheet/csv/CsvWriter.h"

#include "merge/automation/Utf8Text.h"

namespace tavlon::csv {
namespace {

// Text is handed on in pieces of about this size: a file of millions of cells is never
// held whole.
constexpr std::size_t kPieceBytes = 1 << 20;

}  // namespace

void CsvWriter::Field(std::string_view text) {
  if (!automation::IsValidUtf8(text)) {
    const std::string replaced = automation::Utf8Replacing(text);
    Field(replaced);
    return;
  }
  if (rowStarted_) pending_ += ',';
  rowStarted_ = true;
  if (text.find_first_of(",\"\n\r") == std::string_view::npos) {
    pending_ += text;
    return;
  }
  pending_ += '"';
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      // CR LF and a bare CR are written as LF, as the office writes a cell's line breaks.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      pending_ += '\n';
      continue;
    }
    pending_ += c;
    if (c == '"') pending_ += '"';
  }
  pending_ += '"';
}

void CsvWriter::EmptyFields(std::size_t count) {
  if (count == 0) return;
  pending_.append(rowStarted_ ? count : count - 1, ',');
  rowStarted_ = true;
}

void CsvWriter::EndRow() {
  pending_ += '\n';
  rowStarted_ = false;
  if (pending_.size() >= kPieceBytes) {
    sink_(pending_);
    pending_.clear();
  }
}

void CsvWriter::Finish() {
  sink_(pending_);
  pending_.clear();
}

}  // namespace tavlon::csv
