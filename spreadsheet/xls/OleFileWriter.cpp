#include "spreadsheet/xls/OleFileWriter.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>

#include <stdexcept>

#include "spreadsheet/xls/GObjectRef.h"
#include "spreadsheet/xls/GsfInit.h"

namespace tavlon::xls {

std::string OleWorkbookFile(std::string_view workbookStream) {
  InitGsfOnce();
  GObjectRef<GsfOutput> memory(gsf_output_memory_new());
  bool written = false;
  {
    // The container takes a reference of its own to `memory`.
    GObjectRef<GsfOutfile> file(gsf_outfile_msole_new(memory.get()));
    GObjectRef<GsfOutput> stream(gsf_outfile_new_child(file.get(), "Workbook", FALSE));
    written = stream &&
              gsf_output_write(stream.get(), workbookStream.size(),
                               reinterpret_cast<const guint8*>(workbookStream.data())) &&
              gsf_output_close(stream.get()) && gsf_output_close(GSF_OUTPUT(file.get()));
  }
  // Closing the container closes `memory` too.
  if (!written) {
    throw std::runtime_error("libgsf could not make the Excel 97 file");
  }
  const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory.get()));
  return std::string(reinterpret_cast<const char*>(bytes),
                     static_cast<std::size_t>(gsf_output_size(memory.get())));
}

}  // namespace tavlon::xls
