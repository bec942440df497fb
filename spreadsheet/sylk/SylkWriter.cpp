#include "spreadsheet/sylk/SylkWriter.h"

#include "merge/automation/Utf8Text.h"
#include "spreadsheet/model/CellErrors.h"
#include "spreadsheet/sylk/SylkFormats.h"

namespace tavlon::sylk {
namespace {

// Text is handed on in pieces of about this size: a file of millions of cells is never
// held whole.
constexpr std::size_t kPieceBytes = 1 << 20;

// A text value: quoted, ";" doubled, a line break (LF, CR or both) as the escape sequence
// that SYLK readers turn back into LF, and a byte that is not UTF-8 as U+FFFD, as the office takes
// it.
void AppendText(std::string& out, std::string_view text) {
  if (!automation::IsValidUtf8(text)) {
    AppendText(out, automation::Utf8Replacing(text));
    return;
  }
  out += '"';
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      // CR LF is one break, as are CR and LF alone: a bare CR would end the record.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\x1b :";
      continue;
    }
    out += c;
    if (c == ';') out += ';';
  }
  out += '"';
}

void AppendPosition(std::string& out, std::int32_t row, std::int32_t column) {
  out += ";X";
  out += std::to_string(column);
  out += ";Y";
  out += std::to_string(row);
}

}  // namespace

SylkWriter::SylkWriter(const std::vector<std::string>& codes, Sink sink) : sink_(std::move(sink)) {
  pending_ = "ID;PCALCOOO32\n";
  for (const std::string& code : codes) {
    pending_ += "P;P";
    pending_ += EscapeSylkField(code);
    pending_ += '\n';
  }
}

void SylkWriter::Cell(std::int32_t row, std::int32_t column,
                      const spreadsheet::CellContent& content, std::optional<std::size_t> code) {
  using automation::VariantKind;
  if (content.IsEmpty()) return;
  if (code) {
    pending_ += "F;P";
    pending_ += std::to_string(*code);
    AppendPosition(pending_, row, column);
    pending_ += '\n';
  }
  pending_ += 'C';
  AppendPosition(pending_, row, column);
  pending_ += ";K";
  switch (content.Kind()) {
    case VariantKind::String:
      AppendText(pending_, content.String());
      break;
    case VariantKind::Error:
      pending_ += "0;E";
      pending_ += EscapeSylkField(spreadsheet::ErrorFormula(content.Error()).substr(1));
      break;
    case VariantKind::Boolean:
      pending_ += content.Boolean() ? '1' : '0';
      break;
    default:
      pending_ += ExactNumberText(content.Double());
      break;
  }
  pending_ += '\n';
  if (pending_.size() >= kPieceBytes) Flush();
}

void SylkWriter::Finish() {
  pending_ += "E\n";
  Flush();
}

void SylkWriter::Flush() {
  sink_(pending_);
  pending_.clear();
}

}  // namespace tavlon::sylk
