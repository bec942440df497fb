// The zip layer of the in-process readers on packages made in memory whose directories lie:
// every size and offset is held against the file and the limits before memory is taken, a
// part inflates to exactly its declared size and checksum or is damaged, and a package cut
// anywhere is refused, never read outside its bytes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "spreadsheet/xlsx/OfficeNeeded.h"
#include "spreadsheet/xlsx/XlsxPackage.h"
#include "tests/support/ZipBuilder.h"

namespace tavlon::xlsx {
namespace {

using testsupport::Deflated;
using testsupport::DeflatedRepeats;
using testsupport::Stored;
using testsupport::StoredPart;
using testsupport::ZipFile;

std::string Text(const PartBytes& bytes) { return std::string(bytes.view()); }

// The reason the package, or its part `part` ("" for every part), is refused; "" when read.
std::string Refusal(const std::string& file, const std::string& part) {
  try {
    const XlsxPackage package = XlsxPackage::FromBytes(file);
    if (part.empty()) {
      package.CheckEveryPart();
    } else {
      package.Part(part);
    }
  } catch (const OfficeNeeded& refusal) {
    return refusal.what();
  }
  return {};
}

TEST(ZipPackage, PartsReadBackAsStoredOrDeflated) {
  const std::string text = "<a>" + std::string(5000, 'x') + "</a>";
  const XlsxPackage package = XlsxPackage::FromBytes(ZipFile({
      Deflated("deflated.xml", text),
      Stored("stored.xml", text),
      Deflated("empty.xml", ""),
      Stored("folder/", ""),
  }));
  EXPECT_EQ(Text(*package.Part("deflated.xml")), text);
  EXPECT_EQ(Text(*package.Part("stored.xml")), text);
  EXPECT_EQ(Text(*package.Part("empty.xml")), "");
  EXPECT_FALSE(package.Part("missing.xml"));
  EXPECT_FALSE(package.Part("/deflated.xml"));
  package.CheckEveryPart();
}

// Each row makes one part of an ordinary package lie in one way; the part, and the check of
// every part, are refused for the reason given.
TEST(ZipPackage, APartThatLiesIsRefusedBeforeItsRoomIsTaken) {
  static const struct {
    const char* name;
    std::function<void(StoredPart&)> lie;
    const char* reason;
    bool wholePackage = false;  // refused with the directory, every part with it
  } kCases[] = {
      {.name = "inflated size 0x7FFFFFFF",
       .lie = [](StoredPart& part) { part.inflatedSize = 0x7FFFFFFF; },
       .reason = "inflates to 2,147,483,647 bytes, more than the 1,073,741,824 bytes of a part"},
      {.name = "inflated size 0xFFFFFFFF",
       .lie = [](StoredPart& part) { part.inflatedSize = 0xFFFFFFFF; },
       .reason = "it is a zip64 package",
       .wholePackage = true},
      {.name = "stored size 0x7FFFFFFF",
       .lie = [](StoredPart& part) { part.storedSize = 0x7FFFFFFF; },
       .reason = "lies past the end of the file"},
      {.name = "stored size 0xFFFFFFFF",
       .lie = [](StoredPart& part) { part.storedSize = 0xFFFFFFFF; },
       .reason = "it is a zip64 package",
       .wholePackage = true},
      {.name = "inflates past its declared size",
       .lie = [](StoredPart& part) { part.inflatedSize -= 1; },
       .reason = "does not inflate to its declared size"},
      {.name = "inflates short of its declared size",
       .lie = [](StoredPart& part) { part.inflatedSize += 1; },
       .reason = "does not inflate to its declared size"},
      {.name = "a checksum that differs",
       .lie = [](StoredPart& part) { part.crc32 ^= 1; },
       .reason = "its checksum differs"},
      {.name = "damaged deflate bytes",
       .lie = [](StoredPart& part) { part.stored.replace(0, 4, "\xFF\xFF\xFF\xFF"); },
       .reason = "does not inflate to its declared size"},
      {.name = "past the ratio of inflated to stored bytes",
       .lie = [](StoredPart& part) { part.inflatedSize = part.storedSize * 251; },
       .reason = "more than the 250 times its stored size"},
      {.name = "bzip2",
       .lie = [](StoredPart& part) { part.method = 12; },
       .reason = "compressed by the method 12"},
      {.name = "encrypted",
       .lie = [](StoredPart& part) { part.flags = 1; },
       .reason = "the part sheet.xml is encrypted",
       .wholePackage = true},
  };
  const std::string text = "<a>" + std::string(3000, 'x') + "</a>";
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    StoredPart part = Deflated("sheet.xml", text);
    c.lie(part);
    const std::string file = ZipFile({Deflated("other.xml", "<b/>"), part});
    for (const std::string& asked : {std::string("sheet.xml"), std::string()}) {
      const std::string refusal = Refusal(file, asked);
      EXPECT_NE(refusal.find(c.reason), std::string::npos) << "[" << asked << "] " << refusal;
    }
    // The part beside it does not lie.
    if (!c.wholePackage) {
      EXPECT_EQ(Refusal(file, "other.xml"), "");
    }
  }
}

// A part of 200 MB of one repeated element, deflated to about 200 KB, is refused by the
// ratio before anything is inflated.
TEST(ZipPackage, AZipBombIsRefusedByItsRatio) {
  const std::string file =
      ZipFile({DeflatedRepeats("bomb.xml", "<a>", "<b/>", 50'000'000, "</a>")});
  ASSERT_LT(file.size(), 1'000'000u);
  const std::string refusal = Refusal(file, "bomb.xml");
  EXPECT_NE(refusal.find("the part bomb.xml inflates to 200,000,007 bytes"), std::string::npos)
      << refusal;
  EXPECT_NE(refusal.find("more than the 250 times its stored size this reader takes in"),
            std::string::npos)
      << refusal;
}

TEST(ZipPackage, ADirectoryThatLiesIsNoPackage) {
  const std::string good = ZipFile({Deflated("a.xml", "<a/>"), Deflated("b.xml", "<b/>")});
  const std::size_t end = good.size() - 22;  // the end record, without a comment
  auto patched = [&](std::size_t at, std::string_view bytes) {
    std::string file = good;
    file.replace(at, bytes.size(), bytes);
    return file;
  };
  static const struct {
    const char* name;
    std::size_t offset;  // from the end record
    std::string_view bytes;
    const char* reason;
  } kCases[] = {
      {"a directory size of 0x7FFFFFFF", 12, "\xFF\xFF\xFF\x7F", "lies outside the file"},
      {"a directory size of 0xFFFFFFFF", 12, "\xFF\xFF\xFF\xFF", "zip64"},
      {"a directory offset past the end", 16, std::string_view("\x00\x00\x00\x70", 4),
       "lies outside the file"},
      {"more entries than the directory holds", 8, std::string_view("\x09\x00\x09\x00", 4),
       "cut short or damaged"},
      {"a count of 0xFFFF", 8, "\xFF\xFF\xFF\xFF", "zip64"},
      {"a second disk", 4, std::string_view("\x01\x00", 2), "spans several disks"},
  };
  for (const auto& c : kCases) {
    const std::string refusal = Refusal(patched(end + c.offset, c.bytes), "");
    EXPECT_NE(refusal.find(c.reason), std::string::npos) << c.name << ": " << refusal;
  }
  EXPECT_NE(Refusal(ZipFile({Deflated("a.xml", "<a/>"), Deflated("a.xml", "<b/>")}), "")
                .find("names the part a.xml twice"),
            std::string::npos);
  EXPECT_NE(Refusal("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 and more", "").find("OLE2"),
            std::string::npos);
}

// A package cut at any byte is refused (it has lost its end record), and one with any byte
// changed is refused or read; neither is read outside its bytes, which FromBytes holds in a
// buffer of their size, so that the sanitizers see any read past them.
TEST(ZipPackage, APackageCutOrChangedAnywhereIsReadWithinItsBytes) {
  const std::string file = ZipFile(testsupport::XlsxParts("<worksheet/>"));
  auto readWhole = [](std::string_view bytes) {
    try {
      XlsxPackage::FromBytes(bytes).CheckEveryPart();
      return true;
    } catch (const OfficeNeeded&) {
      return false;
    }
  };
  for (std::size_t at = 0; at < file.size(); ++at) {
    EXPECT_FALSE(readWhole(std::string_view(file).substr(0, at))) << "cut at " << at;
    std::string changed = file;
    changed[at] = static_cast<char>(changed[at] ^ 0xFF);
    readWhole(changed);
  }
  EXPECT_TRUE(readWhole(file));
}

}  // namespace
}  // namespace tavlon::xlsx
