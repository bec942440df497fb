/*
 * Turns a column number into letters by base-26 steps whose digits run from 1 to 26, with no zero.
 */
#include "spreadsheet/model/ColumnLetters.h"

#include <array>

namespace tavlon::spreadsheet {

void AppendColumnLetters(std::string& out, std::int32_t column) {
  std::array<char, 8> letters{};  // 26^7 letters' worth is past every 32-bit column
  std::size_t count = 0;
  // Column 28 yields B, then A, and is written backwards as AB.
  for (std::int32_t rest = column; rest > 0; rest = (rest - 1) / 26) {
    letters[count++] = static_cast<char>('A' + (rest - 1) % 26);
  }
  while (count > 0) out += letters[--count];
}

std::string ColumnLetters(std::int32_t column) {
  std::string letters;
  AppendColumnLetters(letters, column);
  return letters;
}

}  // namespace tavlon::spreadsheet
