#pragma once

#include <filesystem>

#include <com/sun/star/lang/XComponent.hpp>

namespace tavlon::libreoffice {

// Adds to the SYLK file at `path`, just written by the office's SYLK filter from the first
// sheet of `document`, the number formats of that sheet's cells, and writes its numbers
// again with all the digits they need (see AddSylkFormats). The
// file is replaced in one step, so a failure leaves the office's file as it was. Throws
// EOleException, naming the file, when it cannot be read or written.
void AddFormatsToSylkFile(const css::uno::Reference<css::lang::XComponent>& document,
                          const std::filesystem::path& path);

}  // namespace tavlon::libreoffice
