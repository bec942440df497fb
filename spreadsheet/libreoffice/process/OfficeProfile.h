#pragma once

#include <string_view>

namespace tavlon::libreoffice {

// How OfficeProcess names an office's private profile and hands it to the office. Kept in
// one place because RunningOffices reads them back to recognise the offices it started.

// The office program the supervisor runs (soffice on PATH is only its launcher).
inline constexpr std::string_view kOfficeProgramName = "soffice.bin";

// The profile folder: a new folder in the temporary folder (TMPDIR), named with this
// prefix and six random characters.
inline constexpr std::string_view kProfileFolderPrefix = "tavlon-office-";

// The office's argument that names its profile: this, then the folder's file URL.
inline constexpr std::string_view kProfileArgument = "-env:UserInstallation=";

}  // namespace tavlon::libreoffice
