#include "cli/CsvStaging.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "cli/CsvEncoder.h"
#include "cli/CsvPosition.h"
#include "merge/OutputSheet.h"
#include "merge/RunErrors.h"

namespace tavlon::cli {
namespace {

namespace fs = std::filesystem;

// Standard output's file has no name; the temporary one is named as the default output.
fs::path StagingTarget(const RunPlan& plan) {
  if (plan.toStandardOutput) return fs::temp_directory_path() / "tavlon-merge.csv";
  return plan.outputPath;
}

std::string EncodingName(CsvEncoding encoding) {
  switch (encoding) {
    case CsvEncoding::kUtf8:
      return "UTF-8";
    case CsvEncoding::kUtf8WithBom:
      return "UTF-8 with a byte order mark";
    case CsvEncoding::kCp932:
      break;
  }
  return "code page 932 (Shift_JIS)";
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Where the character came from, as the user knows it.
std::string UnencodableMessage(const std::string& output, CsvEncoding encoding,
                               const UnencodableCharacter& found, const CsvPosition& position,
                               const std::optional<CellOrigin>& origin) {
  const std::string character =
      Quoted(found.character) + " (" + CodePointName(found.character) + ")";
  const std::string cannot = "cannot write " + output + " in " + EncodingName(encoding) + ": ";
  const std::string nothingSaved =
      ", which " + EncodingName(encoding) + " cannot hold; nothing was saved";
  if (!origin) {
    return cannot + "the output's cell " +
           merge::CellAddress(static_cast<std::int32_t>(position.record),
                              static_cast<std::int32_t>(position.field)) +
           " holds the character " + character + nothingSaved;
  }
  std::string where;
  if (origin->column == -1) {
    where = "the workbook's name";
  } else if (origin->column == 0) {
    where = "the name of the sheet " + Quoted(origin->sheetName);
  } else {
    where = "the sheet " + Quoted(origin->sheetName) + ", cell " +
            merge::CellAddress(origin->row, origin->column) + ",";
  }
  return merge::NamingFile(origin->workbookPath,
                           cannot + where + " holds the character " + character + nothingSaved);
}

std::string ReadWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) throw std::runtime_error("cannot read " + Quoted(file.string()));
  return text.str();
}

// Writes all of `bytes` to `fd`; false when the reader has gone (EPIPE). SIGPIPE is held
// back for this thread while writing, and one it raised is taken without effect: a pipe
// whose reader has read all it wanted (`| head -1`) is no error of this program.
bool WriteAll(int fd, std::string_view bytes) {
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  bool readerGone = false;
  int error = 0;
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      readerGone = errno == EPIPE;
      error = errno;
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  if (readerGone) {
    const timespec noWait{};
    while (sigtimedwait(&pipeSignal, nullptr, &noWait) == SIGPIPE) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (error != 0 && !readerGone) {
    throw std::runtime_error("cannot write to standard output: " +
                             std::string(std::strerror(error)));
  }
  return !readerGone;
}

}  // namespace

bool CsvStaging::Needed(const RunPlan& plan) {
  return plan.toStandardOutput || plan.encoding != CsvEncoding::kUtf8;
}

CsvStaging::CsvStaging(const RunPlan& plan) : plan_(plan), temporary_(StagingTarget(plan)) {}

std::string CsvStaging::OutputName() const {
  return plan_.toStandardOutput ? "standard output" : plan_.outputPath;
}

std::string CsvStaging::InUsersTerms(std::string message) const {
  const std::string file = File();
  for (std::size_t at = message.find(file); at != std::string::npos;
       at = message.find(file, at + 1)) {
    message.replace(at, file.size(), OutputName());
  }
  return message;
}

void CsvStaging::Deliver(const OutputRowOrigins& origins, int standardOutput) {
  const std::string written = ReadWhole(temporary_.File());
  auto encoded = EncodeCsvText(written, plan_.encoding);
  if (const auto* found = std::get_if<UnencodableCharacter>(&encoded)) {
    const CsvPosition position = CsvPositionAt(written, found->offset);
    throw std::runtime_error(UnencodableMessage(
        plan_.toStandardOutput ? "standard output" : Quoted(plan_.outputPath), plan_.encoding,
        *found, position, origins.Find(position.record, position.field)));
  }
  const std::string& bytes = std::get<std::string>(encoded);
  if (plan_.toStandardOutput) {
    WriteAll(standardOutput, bytes);
    return;
  }
  if (plan_.encoding != CsvEncoding::kUtf8) {
    std::ofstream out(temporary_.File(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      throw std::runtime_error("cannot save " + Quoted(plan_.outputPath) + ": " +
                               std::strerror(errno) + " (while writing it in " +
                               EncodingName(plan_.encoding) + ")");
    }
  }
  try {
    temporary_.Replace();
  } catch (const fs::filesystem_error& error) {
    throw std::runtime_error("cannot save " + Quoted(plan_.outputPath) + ": " +
                             error.code().message() + " (while putting the written file in place)");
  }
}

}  // namespace tavlon::cli
