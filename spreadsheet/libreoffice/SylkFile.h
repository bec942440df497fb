#pragma once

#include <filesystem>

#include <com/sun/star/lang/XComponent.hpp>

namespace tavlon::libreoffice {

// Adds to the SYLK file `file`, just written by the office's SYLK filter from the first
// sheet of `document`, the number formats of that sheet's cells, and writes its numbers
// again with all the digits they need (see AddSylkFormats). The file is rewritten in place:
// it is the temporary file that is to replace `target` (see SaveDocument). Throws
// EOleException, naming `target` and the cause, when the file cannot be read or written.
void AddFormatsToSylkFile(const css::uno::Reference<css::lang::XComponent>& document,
                          const std::filesystem::path& file, const std::filesystem::path& target);

}  // namespace tavlon::libreoffice
