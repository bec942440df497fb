#include "cli/CsvPosition.h"

namespace tavlon::cli {

CsvPosition CsvPositionAt(std::string_view csv, std::size_t offset) {
  CsvPosition position;
  // A quote inside a quoted field is doubled, so toggling at every quote keeps the state
  // right: the pair leaves it as it was.
  bool quoted = false;
  for (std::size_t i = 0; i < offset && i < csv.size(); ++i) {
    const char c = csv[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (quoted) {
      continue;
    } else if (c == ',') {
      ++position.field;
    } else if (c == '\n') {
      ++position.record;
      position.field = 1;
    }
  }
  return position;
}

}  // namespace tavlon::cli
