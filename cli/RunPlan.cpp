#include "cli/RunPlan.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "cli/FolderInputs.h"

namespace tavlon::cli {
namespace fs = std::filesystem;
namespace {

struct Input {
  fs::path path;
  bool fromFolder = false;
  // The path from the folder it was found in, or from the working folder when named.
  std::string shown;
};

fs::path Absolute(const std::string& path) { return fs::absolute(path).lexically_normal(); }

// The same file, whether or not it exists yet: by identity when both exist, else by the
// normalised absolute names.
bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  if (fs::equivalent(a, b, error)) return true;
  return a == b;
}

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// The bytes that the longest file written beside the output adds to its name.
constexpr long kBesideTheOutput = 8;

std::variant<std::vector<Input>, PlanError> ExpandInputs(const MergeRequest& request,
                                                         std::vector<std::string>& passedOver,
                                                         std::vector<LinkNotFollowed>& links) {
  std::vector<Input> inputs;
  for (const std::string& argument : request.inputs) {
    const fs::path path = Absolute(argument);
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // Only a name that leads nowhere is missing; a loop of symbolic links, for one, is
    // said as the system says it.
    if (error && error != std::errc::no_such_file_or_directory &&
        error != std::errc::not_a_directory) {
      return PlanError{ExitStatus::kUsage,
                       "cannot open " + Quoted(argument) + ": " + error.message()};
    }
    if (!fs::exists(status)) {
      return PlanError{ExitStatus::kUsage, "no such file or folder: " + Quoted(argument)};
    }
    if (!fs::is_directory(status)) {
      inputs.push_back({path, false, path.lexically_relative(fs::current_path()).string()});
      continue;
    }
    try {
      FolderFiles found = SpreadsheetFilesIn(path, request.recursive);
      for (fs::path& file : found.files) {
        std::string shown = file.lexically_relative(path).string();
        inputs.push_back({std::move(file), true, std::move(shown)});
      }
      for (LinkNotFollowed& link : found.linksNotFollowed) links.push_back(std::move(link));
      // A folder given twice passes its earlier outputs over once.
      for (const fs::path& file : found.passedOver) {
        if (std::ranges::find(passedOver, file.string()) == passedOver.end()) {
          passedOver.push_back(file.string());
        }
      }
    } catch (const fs::filesystem_error& e) {
      // A subfolder is named as the walk met it; the folder given, as it was given.
      const bool given = e.path1().empty() || e.path1() == path;
      return PlanError{ExitStatus::kUsage, "cannot read the folder " +
                                               (given ? Quoted(argument) : Quoted(e.path1())) +
                                               ": " + e.code().message()};
    }
  }
  return inputs;
}

bool ToStandardOutput(const MergeRequest& request) {
  return request.output && *request.output == kStandardOutput;
}

const merge::OutputFormat& CsvFormat() { return *merge::FindOutputFormatByName("csv"); }

std::variant<int, PlanError> ChooseFormat(const MergeRequest& request) {
  if (ToStandardOutput(request)) {
    if (request.formatIndex != CsvFormat().index) {
      return PlanError{ExitStatus::kUsage,
                       "--output - writes CSV to standard output: give --format csv with it"};
    }
    return CsvFormat().index;
  }
  if (!request.output) return request.formatIndex.value_or(0);
  const merge::OutputFormat* named =
      merge::FindOutputFormatByExtension(fs::path(*request.output).extension().string());
  if (named == nullptr) {
    return PlanError{ExitStatus::kUsage, "--output must end in " +
                                             FormatChoices(&merge::OutputFormat::extension) + ": " +
                                             Quoted(*request.output)};
  }
  if (request.formatIndex && *request.formatIndex != named->index) {
    return PlanError{ExitStatus::kUsage,
                     "--format and the extension of --output name different formats"};
  }
  return named->index;
}

// Leaves the output file out of what the folders gave. The default output lies in the
// first workbook's folder, so leaving out the first workbook may move it: repeat until
// the first workbook stays. Empty when no workbook is left.
fs::path SettleOutput(const MergeRequest& request, int formatIndex, std::vector<Input>& inputs) {
  const std::string defaultName(merge::OutputFormatAt(formatIndex).defaultFileName);
  const auto leaveOut = [&inputs](const fs::path& output) {
    std::erase_if(inputs, [&output](const Input& input) {
      return input.fromFolder && SameFile(input.path, output);
    });
  };
  if (request.output) {
    const fs::path output = Absolute(*request.output);
    leaveOut(output);
    return output;
  }
  while (!inputs.empty()) {
    const fs::path first = inputs.front().path;
    const fs::path output = first.parent_path() / defaultName;
    leaveOut(output);
    if (!inputs.empty() && inputs.front().path == first) return output;
  }
  return {};
}

// Whether the output can be written where it is to go, asked of the file system before
// anything starts: a run that cannot save its rows must not copy them first.
std::optional<PlanError> CheckOutputFolder(const fs::path& output) {
  const fs::path folder = output.parent_path();
  std::error_code error;
  const fs::file_status status = fs::status(folder, error);
  if (!fs::exists(status)) {
    return PlanError{ExitStatus::kUsage,
                     "the folder of the output " + Quoted(output) + " does not exist"};
  }
  if (!fs::is_directory(status)) {
    return PlanError{ExitStatus::kUsage, "the folder of the output " + Quoted(output) + ", " +
                                             Quoted(folder) + ", is not a folder"};
  }
  // Writing a file needs the folder writable and searchable; the office also keeps a lock
  // file beside the file it writes.
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    return PlanError{ExitStatus::kRunError, "cannot save " + Quoted(output) + ": its folder " +
                                                Quoted(folder) + " is not writable (" +
                                                std::strerror(errno) + ")"};
  }
  // The office writes "NAME" in a temporary folder beside the output (which the file then
  // leaves for its place) and holds ".~lock.NAME#" beside it there: 8 bytes more than the
  // name, so the name itself may take 8 bytes less than the folder allows.
  errno = 0;
  const long nameMax = pathconf(folder.c_str(), _PC_NAME_MAX);
  const std::size_t nameBytes = output.filename().string().size();
  if (nameMax > kBesideTheOutput &&
      nameBytes > static_cast<std::size_t>(nameMax - kBesideTheOutput)) {
    return PlanError{ExitStatus::kRunError,
                     "cannot save " + Quoted(output) + ": its name is " +
                         std::to_string(nameBytes) + " bytes long, and at most " +
                         std::to_string(nameMax - kBesideTheOutput) + " fit in the folder " +
                         Quoted(folder) + " (" + std::to_string(nameMax) + " bytes less the " +
                         std::to_string(kBesideTheOutput) +
                         " that the office adds for the files it writes beside it)"};
  }
  return std::nullopt;
}

// Why the output file cannot be `output`; nothing when it can.
std::optional<PlanError> CheckOutputFile(const MergeRequest& request,
                                         const std::vector<Input>& inputs, const fs::path& output) {
  for (const Input& input : inputs) {
    if (SameFile(input.path, output)) {
      return PlanError{ExitStatus::kUsage,
                       Quoted(input.path) + " is both a workbook to merge and the output"};
    }
  }
  std::error_code error;
  const fs::file_status outputStatus = fs::status(output, error);
  if (fs::is_directory(outputStatus)) {
    return PlanError{ExitStatus::kUsage, "the output " + Quoted(output) + " is a folder"};
  }
  if (fs::exists(outputStatus) && !request.output && !request.force) {
    return PlanError{
        ExitStatus::kOutputExists,
        Quoted(output) + " already exists; --force replaces it, --output saves elsewhere"};
  }
  return CheckOutputFolder(output);
}

}  // namespace

std::variant<RunPlan, PlanError> MakeRunPlan(const MergeRequest& request) {
  std::vector<std::string> passedOver;
  std::vector<LinkNotFollowed> links;
  auto expanded = ExpandInputs(request, passedOver, links);
  if (auto* error = std::get_if<PlanError>(&expanded)) return *error;
  std::vector<Input> inputs = std::move(std::get<std::vector<Input>>(expanded));

  const auto format = ChooseFormat(request);
  if (auto* error = std::get_if<PlanError>(&format)) return *error;
  const int formatIndex = std::get<int>(format);
  if (request.encoding && formatIndex != CsvFormat().index) {
    return PlanError{ExitStatus::kUsage, "--encoding applies to CSV output only"};
  }

  // Standard output is no file: nothing to leave out of the inputs or to check.
  const bool toStandardOutput = ToStandardOutput(request);
  const fs::path output =
      toStandardOutput ? fs::path() : SettleOutput(request, formatIndex, inputs);
  if (inputs.empty()) {
    return PlanError{ExitStatus::kUsage, passedOver.empty()
                                             ? "no spreadsheet files to merge in the folders given"
                                             : "no spreadsheet files to merge in the folders given "
                                               "(files named as tavlon's outputs are passed over)"};
  }
  if (!toStandardOutput) {
    if (std::optional<PlanError> refused = CheckOutputFile(request, inputs, output))
      return *refused;
  }

  RunPlan plan;
  plan.outputPath = output.string();
  plan.toStandardOutput = toStandardOutput;
  plan.formatIndex = formatIndex;
  plan.encoding = request.encoding.value_or(CsvEncoding::kUtf8);
  for (const Input& input : inputs) {
    plan.files.push_back(input.path.string());
    plan.shownPaths.push_back(input.shown);
  }
  plan.passedOver = std::move(passedOver);
  plan.linksNotFollowed = std::move(links);
  return plan;
}

}  // namespace tavlon::cli
