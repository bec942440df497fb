#pragma once

#include <filesystem>
#include <vector>

#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/lang/XComponent.hpp>

namespace tavlon::bench {

// The floor of a merge, the least an office must do for it: opens every input through
// `loader` (hidden, read-only, no macros) and appends the rows of each of its sheets to a
// new hidden workbook, each row led by the workbook's and the sheet's names, with one bulk
// read and one bulk write per sheet and no work per cell. Values only: number formats are
// not copied. Returns the new workbook, unsaved; the caller saves and closes it. Throws on
// any failure.
css::uno::Reference<css::lang::XComponent> BulkMerge(
    const css::uno::Reference<css::frame::XComponentLoader>& loader,
    const std::vector<std::filesystem::path>& inputs);

}  // namespace tavlon::bench
