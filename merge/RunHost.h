#pragma once

#include <string>

namespace tavlon::merge {

// One row of the file list: the name part and the folder part of a file's path.
struct FileRow {
  std::string Name;
  std::string Folder;
};

// What the merge run reads from its owner and asks of it: the file list (read live, so
// a caption edited in place counts), the output format chosen, and the end of the
// application.
class RunHost {
 public:
  virtual ~RunHost() = default;

  virtual int FileCount() const = 0;
  // REQUIRES: 0 <= index < FileCount().
  virtual FileRow File(int index) const = 0;

  // The index of one of kOutputFormats (OutputFormats.h): the window's radio item, or any
  // format on the command line.
  virtual int OutputFormatIndex() const = 0;

  // Asks the application to end. Returns at once; the end takes effect once control is
  // back in the event loop (or, without one, when the caller looks at it).
  virtual void RequestEnd() = 0;
};

}  // namespace tavlon::merge
