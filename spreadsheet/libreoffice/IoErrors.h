#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Why a file could not be read or written, in plain words, whichever side found it: the
// office, whose I/O errors come as codes, or this program, whose come as errno values. One
// cause reads the same from both.
namespace tavlon::libreoffice {

// The words for an error code of the office's I/O area (the ErrCode of a
// css::task::ErrorCodeIOException: LibreOffice's ERRCODE_IO_* of vcl/errcode.hxx, a class
// and a code, which the office itself shows as "Error Area:Io Class:Space Code:9"), such
// as "no space is left on the device"; empty for a code of another area, which the caller
// then words with the office's own message. A warning's flag and a dynamic part are looked
// through.
std::string OfficeIoErrorWords(std::int32_t errorCode);

// The office's error code as its message gives it: the hexadecimal number before
// "(Error Area:", as in "SfxBaseModel::impl_store <file:///...> failed: 0x909(Error
// Area:Io Class:Space Code:9)". storeToURL throws a plain css::io::IOException with such
// a message, the code itself lost on the way. Nothing when the message holds none.
std::optional<std::int32_t> OfficeErrorCodeIn(std::string_view message);

// The words for an errno value: the same as the office's for the same cause ("no space is
// left on the device" for ENOSPC), else the system's own (strerror).
std::string SystemErrorWords(int error);

}  // namespace tavlon::libreoffice
