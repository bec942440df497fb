#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// The character level of the XML reader: names, references and line ends, as XML 1.0 reads
// them. Every function reads only within the view it is given.
namespace tavlon::xlsx {

// Raised by the XML reader for a part it does not read: `what()` is the clause that follows
// the part's name in a refusal ("is not well-formed XML (...)").
class XmlError : public std::runtime_error {
 public:
  explicit XmlError(const std::string& clause) : std::runtime_error(clause) {}
};

// Throws XmlError saying the part is not well-formed XML, for the reason `why`.
[[noreturn]] void Malformed(std::string_view why);

// Whether `c` may start a name, and continue one. Bytes of a multi-byte UTF-8 character
// are taken as name characters.
inline bool IsNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
         static_cast<unsigned char>(c) >= 0x80;
}
inline bool IsNameChar(char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}
inline bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A reference's replacement text: one of the five predefined entities, or a character
// reference as UTF-8. The text lives in the object, or is a literal.
class Reference {
 public:
  // Reads the reference at the start of `from` (REQUIRES: from starts with '&'). Throws
  // XmlError for an entity other than the five (no part declares any: a document type is
  // refused) and for a character reference that is no XML character.
  explicit Reference(std::string_view from);
  Reference(const Reference&) = delete;
  Reference& operator=(const Reference&) = delete;

  std::size_t length() const { return length_; }  // of the reference, '&' to ';'
  std::string_view text() const { return {text_, textSize_}; }

 private:
  void Encode(std::uint32_t code);

  std::size_t length_ = 0;
  char utf8_[4] = {};
  const char* text_ = utf8_;
  std::size_t textSize_ = 0;
};

// Whether an attribute value must be rewritten: it holds a reference, or white space that
// reads as a blank.
bool NeedsDecoding(std::string_view rawValue);

// Appends the value of an attribute written as `rawValue` (between its quotes, REQUIRES: no
// '<') to `out`: references replaced, each tab, line end ("\r\n" among them) and line feed a
// blank. Throws XmlError as Reference does.
void AppendAttributeValue(std::string_view rawValue, std::string& out);

// Hands `text`, the characters between tags, to `take` in pieces: references replaced, and
// each "\r\n" or lone "\r" as "\n". `replaceReferences` is false for a CDATA section, whose
// '&' is a character like any other. Throws XmlError as Reference does.
template <typename Take>
void ForEachTextPiece(std::string_view text, bool replaceReferences, Take&& take) {
  std::size_t start = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (c == '\r') {
      if (at > start) take(text.substr(start, at - start));
      take(std::string_view("\n"));
      at += at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
      start = at;
    } else if (c == '&' && replaceReferences) {
      if (at > start) take(text.substr(start, at - start));
      const Reference reference(text.substr(at));
      take(reference.text());
      at += reference.length();
      start = at;
    } else {
      ++at;
    }
  }
  if (at > start) take(text.substr(start, at - start));
}

}  // namespace tavlon::xlsx
