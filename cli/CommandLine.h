#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tavlon::cli {

// What the user asked tavlon-merge to do, as written; nothing here has looked at a file.
struct MergeRequest {
  std::optional<int> formatIndex;  // 0 SYLK, 1 CSV, 2 XLS when --format was given
  std::int32_t skipFirst = 0;
  std::int32_t skipLast = 0;
  std::optional<std::string> output;  // --output, unchanged
  bool force = false;
  bool keepGoing = false;
  std::vector<std::string> inputs;  // files and folders, in the order given
};

struct HelpRequest {};

// The command line cannot be carried out; `message` says why, for one line on stderr.
struct UsageError {
  std::string message;
};

using ParsedCommandLine = std::variant<MergeRequest, HelpRequest, UsageError>;

// Reads the arguments after the program's name. Options may come anywhere, as "--name
// VALUE" or "--name=VALUE"; "--" ends the options. Skip counts follow the window's
// integer text rule; a later option of the same name overrides an earlier one. "--help"
// (or "-h") anywhere before "--" asks for the help text whatever else is there.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// 0, 1, 2 for "slk", "csv", "xls" (ignoring ASCII case); nothing for any other text.
std::optional<int> FormatIndexForName(const std::string& name);

}  // namespace tavlon::cli
