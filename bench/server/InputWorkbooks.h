#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavlon::bench {

// The shape of the benchmark's input: workbooks of sheets of rows of columns.
struct InputShape {
  int workbooks = 10;
  int sheets = 2;
  int rows = 2'500;
  int columns = 10;
};

// Writes the input workbooks into `folder` as .xlsx files and returns their paths. Each row
// mixes dates, texts, whole and decimal numbers, amounts and percentages, several of them
// with their own number format. The files are written as flat OpenDocument first and
// converted by a headless LibreOffice with a private profile, so they are what an office
// writes. Throws std::runtime_error when the conversion fails.
std::vector<std::filesystem::path> WriteInputWorkbooks(const std::filesystem::path& folder,
                                                       const InputShape& shape);

// Writes stray.slk into `folder`: one sheet whose only cells are A1 and H1000001, the shape
// of a sheet with a stray cell far below its content.
void WriteStrayCellWorkbook(const std::filesystem::path& folder);

}  // namespace tavlon::bench
