#pragma once

#include <string>
#include <string_view>

namespace tavlon::xls {

// The bytes of an OLE2 compound file holding one stream, "Workbook", of `workbookStream`:
// the file an Excel 97 workbook is. Made in memory (libgsf's writer), so that the caller
// writes it as it writes any output and reports its failures alike. Throws
// std::runtime_error when libgsf fails, which it does only when memory runs out.
std::string OleWorkbookFile(std::string_view workbookStream);

}  // namespace tavlon::xls
