#pragma once

#include <filesystem>
#include <vector>

namespace tavlon::bench {

// The floor of a merge to CSV: a private office (started here, as tavlon-merge starts one)
// opens every input and writes one output of the same rows, each led by the workbook's and
// the sheet's names, with one bulk read and one bulk write per sheet and no work per
// cell; saved as CSV like tavlon-merge's. Values only: number formats are not copied, so
// dates come out as day numbers. Throws on any failure.
void FloorMerge(const std::vector<std::filesystem::path>& inputs,
                const std::filesystem::path& output);

}  // namespace tavlon::bench
