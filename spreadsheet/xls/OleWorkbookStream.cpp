#include "spreadsheet/xls/OleWorkbookStream.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>

#include "spreadsheet/xls/GObjectRef.h"
#include "spreadsheet/xls/GsfInit.h"

namespace tavlon::xls {
namespace {

GObjectRef<GsfInput> ChildNamed(GsfInfile* root, const char* wanted) {
  const int count = gsf_infile_num_children(root);
  for (int i = 0; i < count; ++i) {
    const char* name = gsf_infile_name_by_index(root, i);
    if (name != nullptr && g_ascii_strcasecmp(name, wanted) == 0) {
      return GObjectRef<GsfInput>(gsf_infile_child_by_index(root, i));
    }
  }
  return nullptr;
}

// The workbook stream of the OLE2 file `file`, whether on disk or in memory.
std::optional<std::vector<std::uint8_t>> StreamOf(const GObjectRef<GsfInput>& file) {
  if (!file) return std::nullopt;
  // The container takes a reference of its own to `file`.
  GObjectRef<GsfInfile> root(gsf_infile_msole_new(file.get(), nullptr));
  if (!root) return std::nullopt;
  // A file that has both is a BIFF8 file that also keeps its BIFF5 copy for old readers:
  // the BIFF8 one is what the office loads.
  GObjectRef<GsfInput> stream = ChildNamed(root.get(), "Workbook");
  if (!stream) stream = ChildNamed(root.get(), "Book");
  if (!stream) return std::nullopt;

  const gsf_off_t size = gsf_input_size(stream.get());
  // A damaged directory can claim any size; no stream is larger than the file holding it.
  if (size < 0 || size > gsf_input_size(file.get())) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (!bytes.empty() && gsf_input_read(stream.get(), bytes.size(), bytes.data()) == nullptr) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadWorkbookStream(const std::filesystem::path& path) {
  InitGsfOnce();
  return StreamOf(GObjectRef<GsfInput>(gsf_input_stdio_new(path.c_str(), nullptr)));
}

std::optional<std::vector<std::uint8_t>> ReadWorkbookStreamFromBytes(std::string_view file) {
  InitGsfOnce();
  // The input reads `file` in place, without a copy, and without taking ownership.
  return StreamOf(GObjectRef<GsfInput>(gsf_input_memory_new(
      reinterpret_cast<const guint8*>(file.data()), static_cast<gsf_off_t>(file.size()), FALSE)));
}

}  // namespace tavlon::xls
