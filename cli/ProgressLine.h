#pragma once

#include <string>
#include <string_view>

namespace tavlon::cli {

// What the progress line shows: the run view's captions and bar positions.
struct ProgressSnapshot {
  std::string workbook;  // Label2
  std::string sheet;     // Label1
  int rows = 0;          // ProgressBar1, 0..100
  int sheets = 0;        // ProgressBar2
  int workbooks = 0;     // ProgressBar3
};

// Terminal cells taken by UTF-8 text: two for East Asian wide and full-width characters,
// one for every other character (and for every byte that is not valid UTF-8).
int DisplayWidth(std::string_view utf8);

// The longest start of `utf8` that takes at most `columns` cells, cut between characters.
std::string FitToWidth(std::string_view utf8, int columns);

// "workbooks  33%  sheets  50%  rows  40%  名簿.xlsx / 社員", cut to fit in `columns`
// cells less one (writing the last cell makes some terminals wrap).
std::string FormatProgressLine(const ProgressSnapshot& snapshot, int columns);

}  // namespace tavlon::cli
