#include "spreadsheet/libreoffice/IoErrors.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

namespace tavlon::libreoffice {
namespace {

// The layout of an office error code (vcl/errcode.hxx): the code in the low 8 bits, the
// class in the next 5, the area from bit 13; the dynamic part from bit 26 and a warning's
// flag in bit 31 are not part of the cause.
constexpr std::uint32_t kCodeMask = 0xFF;
constexpr int kClassShift = 8;
constexpr std::uint32_t kClassMask = 0x1F;
constexpr int kAreaShift = 13;
constexpr std::uint32_t kAreaMask = 0x1FFF;
constexpr std::uint32_t kIoArea = 0;

// ErrCodeClass.
enum Class : std::uint32_t {
  kAbort = 1,
  kGeneral = 2,
  kNotExists = 3,
  kAlreadyExists = 4,
  kAccess = 5,
  kPath = 6,
  kLocking = 7,
  kParameter = 8,
  kSpace = 9,
  kNotSupported = 10,
  kRead = 11,
  kWrite = 12,
  kUnknown = 13,
  kVersion = 14,
  kFormat = 15,
  kCreate = 16,
};

// The words shared by both sides.
constexpr const char* kNoSpace = "no space is left on the device";
constexpr const char* kNameTooLong = "the name is too long";
constexpr const char* kPermissionDenied = "permission denied";
constexpr const char* kReadOnly = "the device is read-only";
constexpr const char* kTooManyFiles = "too many files are open";
constexpr const char* kNoMemory = "there is not enough memory";
constexpr const char* kNoFolder = "a folder on its path does not exist";
constexpr const char* kNotAFolder = "a part of its path is not a folder";
constexpr const char* kInputOutput = "the device reported an input or output error";

// ERRCODE_IO_* by their code: the code alone tells the cause.
const char* WordsForIoCode(std::uint32_t code) {
  switch (code) {
    case 2:  // NOTEXISTS
      return "it does not exist";
    case 3:  // ALREADYEXISTS
      return "a file of that name exists already";
    case 4:  // NOTADIRECTORY
      return kNotAFolder;
    case 5:  // NOTAFILE
      return "it is not a file";
    case 6:  // INVALIDDEVICE
      return "the device is not valid";
    case 7:   // ACCESSDENIED
    case 24:  // INVALIDACCESS
      return kPermissionDenied;
    case 8:  // LOCKVIOLATION
      return "it is locked by another program";
    case 9:  // OUTOFSPACE
      return kNoSpace;
    case 12:  // NOTSUPPORTED
      return "the device does not support it";
    case 13:  // GENERAL
    case 18:  // CANTSEEK
    case 19:  // CANTTELL
      return kInputOutput;
    case 14:  // TOOMANYOPENFILES
      return kTooManyFiles;
    case 15:  // CANTREAD
      return "it could not be read";
    case 16:  // CANTWRITE
      return "it could not be written";
    case 17:  // OUTOFMEMORY
      return kNoMemory;
    case 20:  // WRONGVERSION
      return "its version of the format is not supported";
    case 21:  // WRONGFORMAT
      return "it is not in a format LibreOffice can read";
    case 22:  // INVALIDCHAR
      return "its name holds a character that is not allowed there";
    case 25:  // CANTCREATE
      return "it could not be created";
    case 26:  // INVALIDPARAMETER
      return "its name is not valid";
    case 27:  // ABORT
      return "the operation was cancelled";
    case 28:  // NOTEXISTSPATH
      return kNoFolder;
    case 31:  // NAMETOOLONG
      return kNameTooLong;
    case 35:  // DEVICENOTREADY
      return "the device is not ready";
    case 36:  // BADCRC
      return "the device holds damaged data";
    case 37:  // WRITEPROTECTED
      return kReadOnly;
    case 38:  // BROKENPACKAGE
      return "the file is damaged";
    default:
      return nullptr;
  }
}

// A code the list above does not know, by its class.
const char* WordsForIoClass(std::uint32_t errorClass) {
  switch (errorClass) {
    case kAbort:
      return "the operation was cancelled";
    case kNotExists:
      return "it does not exist";
    case kAlreadyExists:
      return "a file of that name exists already";
    case kAccess:
      return kPermissionDenied;
    case kPath:
      return "its path is not valid";
    case kLocking:
      return "it is locked by another program";
    case kParameter:
      return "its name or path is not valid";
    case kSpace:
      return "the system ran out of space, memory or open files";
    case kNotSupported:
      return "the device does not support it";
    case kRead:
      return "it could not be read";
    case kWrite:
      return "it could not be written";
    case kVersion:
      return "its version of the format is not supported";
    case kFormat:
      return "it is not in a format LibreOffice can read";
    case kCreate:
      return "it could not be created";
    case kGeneral:
    case kUnknown:
    default:
      return kInputOutput;
  }
}

}  // namespace

std::string OfficeIoErrorWords(std::int32_t errorCode) {
  const auto value = static_cast<std::uint32_t>(errorCode);
  const std::uint32_t area = (value >> kAreaShift) & kAreaMask;
  const std::uint32_t errorClass = (value >> kClassShift) & kClassMask;
  if (area != kIoArea || errorClass == 0) return {};
  if (const char* words = WordsForIoCode(value & kCodeMask)) return words;
  return WordsForIoClass(errorClass);
}

std::optional<std::int32_t> OfficeErrorCodeIn(std::string_view message) {
  constexpr std::string_view kAfterCode = "(Error Area:";
  for (std::size_t end = message.find(kAfterCode); end != std::string_view::npos;
       end = message.find(kAfterCode, end + 1)) {
    std::size_t start = end;
    while (start > 0 && std::isxdigit(static_cast<unsigned char>(message[start - 1]))) --start;
    if (start == end || start < 2 || message.substr(start - 2, 2) != "0x") continue;
    std::uint32_t code = 0;
    const auto [next, error] =
        std::from_chars(message.data() + start, message.data() + end, code, 16);
    if (error == std::errc() && next == message.data() + end) {
      return static_cast<std::int32_t>(code);
    }
  }
  return std::nullopt;
}

std::string SystemErrorWords(int error) {
  switch (error) {
    case ENOSPC:
      return kNoSpace;
    case EDQUOT:
      return "the disk quota is used up";
    case ENAMETOOLONG:
      return kNameTooLong;
    case EACCES:
    case EPERM:
      return kPermissionDenied;
    case EROFS:
      return kReadOnly;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    case ENOMEM:
      return kNoMemory;
    case ENOENT:
      return kNoFolder;
    case ENOTDIR:
      return kNotAFolder;
    case EIO:
      return kInputOutput;
    case EFBIG:
      return "the file is larger than the system allows";
    default:
      return std::strerror(error);
  }
}

}  // namespace tavlon::libreoffice
