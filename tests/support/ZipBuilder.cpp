/*
 * Builds ZIP archives in memory, and the parts of small XLSX and ODS packages to put in them. Each
 * part is first made as a StoredPart, holding its bytes as they will lie in the archive with their
 * CRC and both sizes; compressed parts get these from RawDeflater. ZipFile then copies those
 * fields into the headers without checking them against the bytes, so a change made to a part in
 * between shows up in the archive.
 */
#include "tests/support/ZipBuilder.h"

#include <algorithm>
#include <stdexcept>

#include <zlib.h>

namespace tavlon::testsupport {
namespace {

// Lowest byte first, as ZIP wants: 0x04034b50 in 4 bytes becomes 50 4B 03 04. Bytes beyond the
// width are dropped, so the value must fit.
void PutLittle(std::string& out, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// zlib's raw deflate stream, fed a piece at a time.
class RawDeflater {
 public:
  explicit RawDeflater(int level) {
    // Negative window bits make zlib leave out its own header and checksum; a ZIP entry holds bare
    // deflate data and carries its CRC in the headers.
    if (deflateInit2(&stream_, level, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
      throw std::runtime_error("deflateInit2 failed");
    }
  }
  ~RawDeflater() { deflateEnd(&stream_); }
  RawDeflater(const RawDeflater&) = delete;
  RawDeflater& operator=(const RawDeflater&) = delete;

  // The CRC and sizes build up in the part from call to call, so one deflater serves one part, fed
  // in order. Only the final call passes `last`, which finishes the stream.
  void Add(std::string_view bytes, StoredPart& part, bool last) {
    // zlib takes a null buffer, as an empty view may have, for a request of the initial value.
    if (!bytes.empty()) {
      part.crc32 = static_cast<std::uint32_t>(
          crc32_z(part.crc32, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
    }
    part.inflatedSize += static_cast<std::uint32_t>(bytes.size());
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream_.avail_in = static_cast<uInt>(bytes.size());
    char out[64 * 1024];
    int result = Z_OK;
    // A full output buffer may mean more is waiting, so deflate runs again. Before the last piece
    // zlib may keep input back for a later call; on the last one the loop goes on until the
    // stream's end is written.
    do {
      stream_.next_out = reinterpret_cast<Bytef*>(out);
      stream_.avail_out = sizeof out;
      result = deflate(&stream_, last ? Z_FINISH : Z_NO_FLUSH);
      part.stored.append(out, sizeof out - stream_.avail_out);
    } while (stream_.avail_out == 0 || (last && result != Z_STREAM_END));
    part.storedSize = static_cast<std::uint32_t>(part.stored.size());
  }

 private:
  z_stream stream_{};
};

}  // namespace

StoredPart Deflated(std::string name, std::string_view bytes) {
  // With no repeats the head is the whole content, and the empty tail still finishes the stream.
  return DeflatedRepeats(std::move(name), bytes, {}, 0, {});
}

StoredPart Stored(std::string name, std::string_view bytes) {
  StoredPart part;
  part.name = std::move(name);
  // Method 0 is ZIP's uncompressed storage, so both sizes are equal.
  part.method = 0;
  part.stored = bytes;
  part.crc32 = static_cast<std::uint32_t>(
      crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
  part.storedSize = part.inflatedSize = static_cast<std::uint32_t>(bytes.size());
  return part;
}

StoredPart DeflatedRepeats(std::string name, std::string_view head, std::string_view unit,
                           std::uint64_t count, std::string_view tail, std::uint64_t commentEvery) {
  StoredPart part;
  part.name = std::move(name);
  // A part meant to inflate as ordinary parts do need not be made as small as it can be.
  RawDeflater deflater(commentEvery > 0 ? Z_BEST_SPEED : Z_BEST_COMPRESSION);
  deflater.Add(head, part, false);
  // A piece of about 64 KB at a time: the repeats are never held whole.
  std::string piece;
  std::uint32_t noise = 12345;  // a linear congruential generator's state
  for (std::uint64_t i = 1; i <= count; ++i) {
    piece += unit;
    // The test for 0 comes first, as % by 0 is undefined. Counting from 1, commentEvery 3 and
    // count 7 put comments after repeats 3 and 6.
    if (commentEvery > 0 && i % commentEvery == 0) {
      piece += "<!--";
      for (int letter = 0; letter < 8; ++letter) {
        // Unsigned arithmetic wraps, and the start value is fixed, so the same arguments give the
        // same letters on every run. The letter comes from the upper bits, since the low bits of
        // such a generator repeat quickly.
        noise = noise * 1103515245 + 12345;
        piece += static_cast<char>('a' + (noise >> 16) % 26);
      }
      piece += "-->";
    }
    if (piece.size() >= 65536) {
      deflater.Add(piece, part, false);
      piece.clear();
    }
  }
  // The rest that did not reach 64 KB; it may be empty, which Add accepts.
  deflater.Add(piece, part, false);
  deflater.Add(tail, part, true);
  return part;
}

std::string ZipFile(const std::vector<StoredPart>& parts) {
  std::string file;
  std::string directory;
  for (const StoredPart& part : parts) {
    // Taken before the local header is appended, because the directory entry must point at that
    // header. After a first part with an 8-byte name and 46 stored bytes, the next offset is 30 +
    // 8 + 46 = 84.
    const auto offset = static_cast<std::uint32_t>(file.size());
    // Writes both kinds of header, so the fields they share cannot differ. The order and widths
    // are fixed by the ZIP format; the central form adds its own fields around them.
    auto header = [&](std::string& out, bool central) {
      PutLittle(out, central ? 0x02014b50 : 0x04034b50, 4);
      if (central) PutLittle(out, 20, 2);  // made by
      PutLittle(out, 20, 2);               // needed to extract
      PutLittle(out, part.flags, 2);
      PutLittle(out, part.method, 2);
      PutLittle(out, 0, 4);  // time and date
      PutLittle(out, part.crc32, 4);
      PutLittle(out, part.storedSize, 4);
      PutLittle(out, part.inflatedSize, 4);
      PutLittle(out, static_cast<std::uint32_t>(part.name.size()), 2);
      PutLittle(out, 0, 2);  // extra field
      if (central) {
        PutLittle(out, 0, 2);  // comment
        PutLittle(out, 0, 2);  // disk
        PutLittle(out, 0, 2);  // internal attributes
        PutLittle(out, 0, 4);  // external attributes
        PutLittle(out, offset, 4);
      }
      out += part.name;
    };
    header(file, false);
    file += part.stored;
    header(directory, true);
  }
  // Must be read before the directory is appended, while the file's size is still the directory's
  // start.
  const auto directoryOffset = static_cast<std::uint32_t>(file.size());
  file += directory;
  PutLittle(file, 0x06054b50, 4);
  PutLittle(file, 0, 2);  // disk
  PutLittle(file, 0, 2);  // disk of the directory
  // Entries on this disk, then entries in all: equal in an archive of one piece.
  PutLittle(file, static_cast<std::uint32_t>(parts.size()), 2);
  PutLittle(file, static_cast<std::uint32_t>(parts.size()), 2);
  PutLittle(file, static_cast<std::uint32_t>(directory.size()), 4);
  PutLittle(file, directoryOffset, 4);
  PutLittle(file, 0, 2);  // comment
  return file;
}

std::vector<StoredPart> XlsxParts(std::string_view sheetXml, std::string_view sharedStringsXml) {
  const std::string types = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  const std::string package = "http://schemas.openxmlformats.org/package/2006/relationships";
  auto relationship = [&](std::string_view id, std::string_view type, std::string_view target) {
    return "<Relationship Id=\"" + std::string(id) + "\" Type=\"" + types + "/" +
           std::string(type) + "\" Target=\"" + std::string(target) + "\"/>";
  };
  std::string workbookRelationships = relationship("rId1", "worksheet", "worksheets/sheet1.xml");
  // The same condition guards the part itself below; the two must agree, or the relationship would
  // point to a part that is not there.
  if (!sharedStringsXml.empty()) {
    workbookRelationships += relationship("rId2", "sharedStrings", "sharedStrings.xml");
  }
  std::vector<StoredPart> parts{
      Deflated("_rels/.rels", "<Relationships xmlns=\"" + package + "\">" +
                                  relationship("rId1", "officeDocument", "xl/workbook.xml") +
                                  "</Relationships>"),
      Deflated("xl/workbook.xml",
               "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
               "xmlns:r=\"" +
                   types +
                   "\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
                   "</workbook>"),
      Deflated("xl/_rels/workbook.xml.rels", "<Relationships xmlns=\"" + package + "\">" +
                                                 workbookRelationships + "</Relationships>"),
      Deflated("xl/worksheets/sheet1.xml", sheetXml),
  };
  if (!sharedStringsXml.empty())
    parts.push_back(Deflated("xl/sharedStrings.xml", sharedStringsXml));
  return parts;
}

std::vector<StoredPart> OdsParts(std::string_view contentXml) {
  // OpenDocument wants mimetype first and uncompressed, so that the type can be read at a fixed
  // place: here byte 38, after a 30-byte header and the 8-byte name.
  return {
      Stored("mimetype", "application/vnd.oasis.opendocument.spreadsheet"),
      Deflated("META-INF/manifest.xml",
               "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:"
               "manifest:1.0\"/>"),
      Deflated("content.xml", contentXml),
  };
}

}  // namespace tavlon::testsupport
