#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Zip packages made in memory for the readers' tests, with whatever a test wants their
// directory to say: every field of a part can be set apart from what its bytes are.
namespace tavlon::testsupport {

// One part as a zip file stores it. The fields start as the bytes are; a test may change any
// of them to make the package lie about the part.
struct StoredPart {
  std::string name;
  std::uint16_t method = 8;  // 0 stored, 8 deflated
  std::uint16_t flags = 0;
  std::string stored;       // the bytes as stored
  std::uint32_t crc32 = 0;  // of the inflated bytes
  std::uint32_t storedSize = 0;
  std::uint32_t inflatedSize = 0;
};

// `bytes` deflated (at zlib's best compression), or stored as they are.
StoredPart Deflated(std::string name, std::string_view bytes);
StoredPart Stored(std::string name, std::string_view bytes);

// The part `head`, `unit` `count` times, then `tail`, deflated a piece at a time: parts far
// larger than a test should hold, in a few hundred KB. With `commentEvery` > 0, an XML
// comment of letters that do not repeat follows every `commentEvery` units, so that the part
// inflates to about 100 times its stored size at most, as ordinary parts do.
StoredPart DeflatedRepeats(std::string name, std::string_view head, std::string_view unit,
                           std::uint64_t count, std::string_view tail,
                           std::uint64_t commentEvery = 0);

// The zip file of `parts`, in order: their local headers and stored bytes, then the central
// directory and its end record.
std::string ZipFile(const std::vector<StoredPart>& parts);

// An .xlsx package of one sheet "Sheet1" whose part holds `sheetXml`, with the shared strings
// part `sharedStringsXml` when it is not empty, every part deflated.
std::vector<StoredPart> XlsxParts(std::string_view sheetXml,
                                  std::string_view sharedStringsXml = {});

// An .ods package whose content.xml is `contentXml`.
std::vector<StoredPart> OdsParts(std::string_view contentXml);

}  // namespace tavlon::testsupport
