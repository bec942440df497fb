#include "cli/HeadlessRun.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "cli/FileListHost.h"
#include "cli/HeadlessDialogs.h"
#include "cli/SheetPatterns.h"
#include "cli/TerminalRunView.h"
#include "merge/MergeEngine.h"
#include "merge/MergeState.h"
#include "merge/RunErrors.h"
#include "merge/automation/ServerRegistry.h"
#include "merge/automation/Utf8Text.h"

namespace tavlon::cli {
namespace {

constexpr const char* kProgram = "tavlon-merge: ";

struct LeftOut {
  std::string path;
  std::string reason;
};

// The error's own message, led by the workbook's path unless the message names it already.
std::string NamingTheFile(const std::string& path, const std::string& message) {
  return merge::NamingFile(path, message);
}

class Run {
 public:
  Run(const MergeRequest& request, const RunPlan& plan, const RunSurroundings& surroundings)
      : request_(request),
        plan_(plan),
        out_(*surroundings.messages),
        host_(plan.files, plan.formatIndex),
        view_(surroundings.terminal, surroundings.terminalColumns,
              [this, stop = surroundings.stopRequested] {
                if (stop()) state_.StopRequested = 1;
              }),
        dialogs_([this](const std::string& text) { Say(text); }) {
    state_.SkipFirst = request.skipFirst;
    state_.SkipLast = request.skipLast;
  }

  ExitStatus Execute() {
    try {
      state_.ExcelApp = automation::CreateOleObject("Excel.Application");
    } catch (const std::exception& e) {
      Say(std::string("cannot start the spreadsheet application (LibreOffice Calc): ") + e.what());
      return ExitStatus::kRunError;
    }
    merge::MergeOptions options;
    options.OutputPath = plan_.outputPath;
    options.OnWorkbookFailed = [this](const std::string& path, const std::exception& error) {
      return OnWorkbookFailed(path, error);
    };
    options.OnWarning = [this](const std::string& message) { Say("warning: " + message); };
    if (!request_.sheetPatterns.empty()) {
      options.SheetChosen = [patterns = SheetPatterns(request_.sheetPatterns)](
                                const std::string& name) { return patterns.Chooses(name); };
      options.OnNoSheetChosen = [this](const std::string& path) { noSheetChosen_.push_back(path); };
    }
    try {
      merge::MergeEngine(state_, host_, view_, dialogs_, std::move(options)).CallExcel();
    } catch (const std::exception& e) {
      Say(failedPath_ ? NamingTheFile(*failedPath_, e.what()) : std::string(e.what()));
      return ExitStatus::kRunError;
    }
    view_.ClearLine();
    // The only messages the run shows say that nothing was saved.
    if (!dialogs_.Messages().empty()) return ExitStatus::kRunError;
    return Report();
  }

 private:
  bool OnWorkbookFailed(const std::string& path, const std::exception& error) {
    if (!request_.keepGoing) {
      failedPath_ = path;
      return false;
    }
    leftOut_.push_back({path, error.what()});
    Say("left out: " + NamingTheFile(path, error.what()));
    return true;
  }

  ExitStatus Report() {
    if (state_.StopRequested == 1) {
      Say("stopped; the rows copied so far were saved to " + plan_.outputPath);
    } else {
      Say("saved " + plan_.outputPath);
    }
    ReportNoSheetChosen();
    if (leftOut_.empty()) return ExitStatus::kDone;
    Say(std::to_string(leftOut_.size()) + " of " + std::to_string(plan_.files.size()) +
        " workbooks were left out:");
    for (const LeftOut& l : leftOut_) {
      out_ << "  " << automation::ReadableUtf8(NamingTheFile(l.path, l.reason)) << "\n";
    }
    out_.flush();
    return ExitStatus::kWorkbooksLeftOut;
  }

  // The workbooks that --sheet took nothing from (a workbook left out is listed as such).
  void ReportNoSheetChosen() {
    std::erase_if(noSheetChosen_, [this](const std::string& path) {
      return std::ranges::any_of(leftOut_, [&path](const LeftOut& l) { return l.path == path; });
    });
    if (noSheetChosen_.empty()) return;
    Say("no sheet matched --sheet in " + std::to_string(noSheetChosen_.size()) + " of " +
        std::to_string(plan_.files.size()) + " workbooks:");
    for (const std::string& path : noSheetChosen_) {
      out_ << "  " << automation::ReadableUtf8(path) << "\n";
    }
    out_.flush();
  }

  // A file name need not be valid UTF-8; what is shown is readable text all the same.
  void Say(const std::string& text) {
    view_.ClearLine();
    out_ << kProgram << automation::ReadableUtf8(text) << "\n" << std::flush;
  }

  const MergeRequest& request_;
  const RunPlan& plan_;
  std::ostream& out_;
  merge::MergeState state_;
  FileListHost host_;
  TerminalRunView view_;
  HeadlessDialogs dialogs_;
  std::optional<std::string> failedPath_;
  std::vector<LeftOut> leftOut_;
  std::vector<std::string> noSheetChosen_;  // full paths, in the order met
};

}  // namespace

ExitStatus RunHeadless(const MergeRequest& request, const RunPlan& plan,
                       const RunSurroundings& surroundings) {
  return Run(request, plan, surroundings).Execute();
}

}  // namespace tavlon::cli
