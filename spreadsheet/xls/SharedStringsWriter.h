#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "spreadsheet/xls/BiffWriter.h"

namespace tavlon::xls {

// The shared strings of a workbook being written: each text once, by the index that its
// LABELSST cells name.
class SharedStringsWriter {
 public:
  // The index of `utf8`, added when it is new; counts one use.
  std::uint32_t Index(const std::string& utf8);

  // Writes the SST record, with CONTINUE records where it passes the record limit (a string
  // cut there goes on after a flags byte of its own; a string's count and flags are never
  // cut), and the EXTSST record that indexes it.
  void Write(BiffStream& stream) const;

 private:
  std::unordered_map<std::string, std::uint32_t> indexOf_;
  std::vector<BiffText> texts_;  // by index
  std::uint32_t uses_ = 0;
};

}  // namespace tavlon::xls
