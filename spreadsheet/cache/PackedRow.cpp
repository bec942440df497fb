/*
 * Turns the spans of one row into a compact run of bytes and back. PackSpans appends each span
 * through Put, PutLength and PutContent, and UnpackSpans takes the same parts in the same order
 * through a Reader, so a change to one side needs the matching change on the other. No count of
 * spans is stored: reading stops when the bytes are used up. Fixed-size values are copied in the
 * machine's own byte order. The dirty flags are not written, so unpacked cells come back with both
 * false.
 */
#include "spreadsheet/cache/SpanRow.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace tavlon::spreadsheet {
namespace {

using automation::VariantKind;

// A cell's tag: the content's kind in the low bits, and whether a format key follows.
constexpr std::uint8_t kKindMask = 0x0F;
// PackSpans ORs the kind in unmasked, so a VariantKind value must stay below 16 or it would spill
// out of kKindMask.
constexpr std::uint8_t kHasFormat = 0x80;

// T must be trivially copyable. The copy goes through memcpy because a value may land at an offset
// that does not suit its alignment.
template <typename T>
void Put(std::vector<std::byte>& out, const T& value) {
  const std::size_t at = out.size();
  out.resize(at + sizeof(T));
  std::memcpy(out.data() + at, &value, sizeof(T));
}

// Lengths below 128 take one byte.
void PutLength(std::vector<std::byte>& out, std::size_t length) {
  // Seven bits go out at a time, lowest first, with the high bit set while more follow: 300
  // becomes 0xAC 0x02, which Reader::Length adds up again as 44 + (2 << 7).
  while (length >= 0x80) {
    out.push_back(static_cast<std::byte>((length & 0x7F) | 0x80));
    length >>= 7;
  }
  out.push_back(static_cast<std::byte>(length));
}

// A cursor over bytes that PackSpans made: each read moves at_ past what it took, so calls must
// follow the order of writing. It keeps a reference, so the vector must outlive it.
class Reader {
 public:
  explicit Reader(const std::vector<std::byte>& bytes) : bytes_(bytes) {}

  bool AtEnd() const { return at_ == bytes_.size(); }

  std::uint8_t Byte() { return static_cast<std::uint8_t>(bytes_[at_++]); }

  template <typename T>
  T Get() {
    T value;
    std::memcpy(&value, bytes_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return value;
  }

  std::size_t Length() {
    std::size_t length = 0;
    for (int shift = 0;; shift += 7) {
      const std::uint8_t b = Byte();
      length |= static_cast<std::size_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) return length;
    }
  }

  std::string Text(std::size_t length) {
    std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), length);
    at_ += length;
    return text;
  }

 private:
  const std::vector<std::byte>& bytes_;
  std::size_t at_ = 0;
};

void PutContent(std::vector<std::byte>& out, const CellContent& content) {
  switch (content.Kind()) {
    case VariantKind::Empty:
    // Neither kind has a value to store; the tag alone tells them apart.
    case VariantKind::Null:
      break;
    case VariantKind::Boolean:
      out.push_back(static_cast<std::byte>(content.Boolean()));
      break;
    case VariantKind::Integer:
      Put(out, content.Integer());
      break;
    case VariantKind::Double:
      Put(out, content.Double());
      break;
    case VariantKind::Date:
      Put(out, content.DateValue().serial);
      break;
    case VariantKind::Currency:
      Put(out, content.CurrencyValue().scaled);
      break;
    case VariantKind::String:
      PutLength(out, content.String().size());
      out.insert(
          out.end(), reinterpret_cast<const std::byte*>(content.String().data()),
          reinterpret_cast<const std::byte*>(content.String().data()) + content.String().size());
      break;
    case VariantKind::Error:
      Put(out, content.Error().scode);
      break;
    case VariantKind::Object:
      throw std::logic_error("an object cannot be a cell's content");
  }
}

CellContent GetContent(Reader& in, VariantKind kind) {
  switch (kind) {
    case VariantKind::Empty:
      return CellContent();
    case VariantKind::Null:
      return CellContent(automation::Null{});
    case VariantKind::Boolean:
      return CellContent(in.Byte() != 0);
    case VariantKind::Integer:
      return CellContent(in.Get<std::int32_t>());
    case VariantKind::Double:
      return CellContent(in.Get<double>());
    case VariantKind::Date:
      return CellContent(automation::Date{in.Get<double>()});
    case VariantKind::Currency:
      return CellContent(automation::Currency{in.Get<std::int64_t>()});
    case VariantKind::String:
      // The length is read before Text runs, which leaves at_ on the first character.
      return CellContent(in.Text(in.Length()));
    case VariantKind::Error:
      return CellContent(automation::ErrorCode{in.Get<std::int32_t>()});
    case VariantKind::Object:
      break;
  }
  // Reached for Object and for a tag whose low bits name no kind.
  throw std::logic_error("a packed row holds an unknown kind of content");
}

}  // namespace

// A span is packed as the columns skipped since the last one ended, its width less one (both
// in the variable length of PutLength), a tag, the format key when known, and the value: a
// number with its format takes 13 bytes or so, a run of empty cells of one format a handful.
std::vector<std::byte> PackSpans(const std::vector<CellSpan>& spans) {
  std::vector<std::byte> out;
  // One byte each for gap, width and tag, four for the key and eight for a double make 15.
  out.reserve(spans.size() * 15);
  std::int32_t next = 0;
  for (const CellSpan& span : spans) {
    // Spans must be in column order without overlap, or the gap would be negative and turn into a
    // huge length. Spans 2..2 and 5..9 are stored as gap 2, width 0, then gap 2, width 4.
    PutLength(out, static_cast<std::size_t>(span.first - next));
    PutLength(out, static_cast<std::size_t>(span.last - span.first));
    next = span.last + 1;
    const CachedCell& cell = span.cell;
    const bool hasFormat = cell.format != kUnknownFormat;
    out.push_back(static_cast<std::byte>(static_cast<std::uint8_t>(cell.content.Kind()) |
                                         (hasFormat ? kHasFormat : 0)));
    if (hasFormat) Put(out, cell.format);
    PutContent(out, cell.content);
  }
  out.shrink_to_fit();
  return out;
}

std::vector<CellSpan> UnpackSpans(const std::vector<std::byte>& packed) {
  std::vector<CellSpan> spans;
  Reader in(packed);
  std::int32_t next = 0;
  while (!in.AtEnd()) {
    CellSpan& span = spans.emplace_back();
    span.first = next + static_cast<std::int32_t>(in.Length());
    span.last = span.first + static_cast<std::int32_t>(in.Length());
    next = span.last + 1;
    const std::uint8_t tag = in.Byte();
    // Without the flag the format keeps its default, kUnknownFormat, which is the one key
    // PackSpans leaves out.
    if (tag & kHasFormat) span.cell.format = in.Get<std::int32_t>();
    span.cell.content = GetContent(in, static_cast<VariantKind>(tag & kKindMask));
  }
  return spans;
}

}  // namespace tavlon::spreadsheet
