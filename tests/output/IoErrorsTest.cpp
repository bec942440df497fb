// The office's I/O error codes and errno values in plain words, one cause read the same
// from both sides.
#include "spreadsheet/libreoffice/IoErrors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace tavlon::libreoffice {
namespace {

TEST(IoErrors, TheOfficesIoCodesReadAsPlainWords) {
  EXPECT_EQ(OfficeIoErrorWords(0x909), "no space is left on the device");  // Space, 9
  EXPECT_EQ(OfficeIoErrorWords(0x507), "permission denied");               // Access, 7
  EXPECT_EQ(OfficeIoErrorWords(0x81F), "the name is too long");            // Parameter, 31
  EXPECT_EQ(OfficeIoErrorWords(0x525), "the device is read-only");         // Access, 37
  EXPECT_EQ(OfficeIoErrorWords(0x31C), "a folder on its path does not exist");  // NotExists, 28
  // A dynamic part and a warning's flag do not change the cause.
  EXPECT_EQ(OfficeIoErrorWords(static_cast<std::int32_t>(0x84000909u)),
            "no space is left on the device");
  // A code the list does not know is worded by its class.
  EXPECT_EQ(OfficeIoErrorWords(0x5FE), "permission denied");
  EXPECT_EQ(OfficeIoErrorWords(0x9FE), "the system ran out of space, memory or open files");
  // Not the I/O area, or no class: the office's own message says it better.
  EXPECT_EQ(OfficeIoErrorWords(0x4909), "");  // the SFX area
  EXPECT_EQ(OfficeIoErrorWords(0), "");
}

TEST(IoErrors, ErrnoValuesReadAsTheOfficesWordsForTheSameCause) {
  EXPECT_EQ(SystemErrorWords(ENOSPC), OfficeIoErrorWords(0x909));
  EXPECT_EQ(SystemErrorWords(EACCES), OfficeIoErrorWords(0x507));
  EXPECT_EQ(SystemErrorWords(ENAMETOOLONG), OfficeIoErrorWords(0x81F));
  EXPECT_EQ(SystemErrorWords(EROFS), OfficeIoErrorWords(0x525));
  EXPECT_EQ(SystemErrorWords(EXDEV), std::strerror(EXDEV));
}

TEST(IoErrors, TheCodeIsFoundInTheOfficesMessage) {
  EXPECT_EQ(OfficeErrorCodeIn("SfxBaseModel::impl_store <file:///tmp/out.slk> failed: "
                              "0x909(Error Area:Io Class:Space Code:9) at "
                              "./sfx2/source/doc/sfxbasemodel.cxx:3207"),
            0x909);
  EXPECT_EQ(OfficeErrorCodeIn("failed: 0x507(Error Area:Io Class:Access Code:7)"), 0x507);
  EXPECT_EQ(OfficeErrorCodeIn("no code here"), std::nullopt);
  EXPECT_EQ(OfficeErrorCodeIn("(Error Area:Io Class:Space Code:9)"), std::nullopt);
  EXPECT_EQ(OfficeErrorCodeIn("failed: 909(Error Area:Io)"), std::nullopt);
}

}  // namespace
}  // namespace tavlon::libreoffice
