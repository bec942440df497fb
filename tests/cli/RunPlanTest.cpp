/*
 * Lays out small trees of files in temporary folders, hands MakeRunPlan a request and checks the
 * plan or the refusal it returns. Most tests go through PlanOrFail or ErrorOrFail, which unpack
 * the expected alternative and record a failure for the other; the rest look at the variant
 * themselves. The plan is compared as path strings, so the order of files, repeated files and the
 * cleaned-up form of a path all count. Tests of relative paths change the working folder, which
 * the whole process shares, and put it back before they assert.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/RunPlan.h"
#include "tests/support/TempFolder.h"

namespace tavlon::cli {
namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

// Leaves the other fields at their defaults, so a test sets just the options it is about.
MergeRequest Request(std::vector<std::string> inputs) {
  MergeRequest request;
  request.inputs = std::move(inputs);
  return request;
}

RunPlan PlanOrFail(const MergeRequest& request) {
  auto result = MakeRunPlan(request);
  if (auto* error = std::get_if<PlanError>(&result)) {
    // ADD_FAILURE does not stop the test, so an empty plan is returned and the caller's own
    // comparisons run on it.
    ADD_FAILURE() << "refused: " << error->message;
    return {};
  }
  return std::get<RunPlan>(result);
}

PlanError ErrorOrFail(const MergeRequest& request) {
  auto result = MakeRunPlan(request);
  if (auto* plan = std::get_if<RunPlan>(&result)) {
    ADD_FAILURE() << "accepted, output " << plan->outputPath;
    // kDone is a status no caller expects of a refusal, so the caller's status check fails as
    // well, next to the output path reported here.
    return {ExitStatus::kDone, ""};
  }
  return std::get<PlanError>(result);
}

class RunPlanTest : public ::testing::Test {
 protected:
  std::string In(const std::string& relative) const { return (temp_.Path() / relative).string(); }
  // GoogleTest builds a new fixture for each test, so files made in one test are not seen by
  // another.
  TempFolder temp_{"tavlon-cli"};
};

TEST_F(RunPlanTest, AFolderGivesItsSpreadsheetFilesInNameOrder) {
  // Extensions match in any letter case, as a.XLS shows. Left out are notes.txt for its extension,
  // "~$b.xlsx" and ".xlsx" for their names, and sub/e.xls because the request is not recursive.
  for (const char* name : {"b.xlsx", "a.XLS", "c.ods", "notes.txt", "g.csv", "h.slk", "i.xlsm",
                           "~$b.xlsx", ".xlsx", "sub/e.xls", "名簿.xlsx", "Z.xls"}) {
    temp_.MakeFile(std::string("in/") + name);
  }
  // A spreadsheet extension is not enough: a folder and a link leading nowhere are dropped, while
  // link.ods is listed under its own name even though its target c.ods is listed too.
  fs::create_directory(temp_.Path() / "in/folder.xls");
  fs::create_symlink(temp_.Path() / "in/c.ods", temp_.Path() / "in/link.ods");
  fs::create_symlink(temp_.Path() / "in/missing.xls", temp_.Path() / "in/dangling.xls");

  const RunPlan plan = PlanOrFail(Request({In("in")}));
  // The order is that of the bytes, not of a dictionary: "Z" (0x5A) comes before "a" (0x61), and 名
  // (first byte 0xE5) after all the ASCII names.
  const std::vector<std::string> expected = {
      In("in/Z.xls"), In("in/a.XLS"),  In("in/b.xlsx"),   In("in/c.ods"),    In("in/g.csv"),
      In("in/h.slk"), In("in/i.xlsm"), In("in/link.ods"), In("in/名簿.xlsx")};
  EXPECT_EQ(plan.files, expected);
  EXPECT_EQ(plan.outputPath, In("in/tavlon.slk"));
  EXPECT_EQ(plan.formatIndex, 0);
}

TEST_F(RunPlanTest, FilesAndFoldersKeepTheOrderGivenAndTheFirstFolderTakesTheOutput) {
  temp_.MakeFile("one/b.xls");
  temp_.MakeFile("one/a.xls");
  temp_.MakeFile("two/x.txt");
  // A file named as an argument is taken whatever its extension and as often as it is given, so
  // x.txt appears twice. The output goes beside the first argument, here the folder of a file, not
  // into "one", the first folder given.
  MergeRequest request = Request({In("two/x.txt"), In("one"), In("two/x.txt")});
  request.formatIndex = 1;
  const RunPlan plan = PlanOrFail(request);
  EXPECT_EQ(plan.files, (std::vector<std::string>{In("two/x.txt"), In("one/a.xls"), In("one/b.xls"),
                                                  In("two/x.txt")}));
  EXPECT_EQ(plan.outputPath, In("two/tavlon.csv"));
  EXPECT_EQ(plan.formatIndex, 1);
}

TEST_F(RunPlanTest, RelativePathsAreReadAgainstTheCurrentFolder) {
  temp_.MakeFile("sub/a.xls");
  const fs::path before = fs::current_path();
  // The working folder belongs to the whole process. It is put back right after the call, before
  // the assertion that could leave the test early, because later tests would otherwise run in a
  // folder that is gone.
  fs::current_path(temp_.Path());
  const auto result = MakeRunPlan(Request({"sub/../sub/a.xls", "sub"}));
  fs::current_path(before);
  ASSERT_TRUE(std::holds_alternative<RunPlan>(result));
  const RunPlan& plan = std::get<RunPlan>(result);
  // "sub/../sub/a.xls" is reduced to sub/a.xls, and the folder then gives the same file again; the
  // two are not folded into one.
  EXPECT_EQ(plan.files, (std::vector<std::string>{In("sub/a.xls"), In("sub/a.xls")}));
  EXPECT_EQ(plan.outputPath, In("sub/tavlon.slk"));
}

TEST_F(RunPlanTest, TheOutputFileIsNeverTakenFromAFolder) {
  temp_.MakeFile("in/a.xls");
  temp_.MakeFile("in/tavlon.slk");
  MergeRequest request = Request({In("in")});
  // Without force the existing tavlon.slk would be refused as an output that exists, and there
  // would be no list of files to look at.
  request.force = true;
  EXPECT_EQ(PlanOrFail(request).files, std::vector<std::string>{In("in/a.xls")});

  // Another format's output is passed over too, and named in the plan.
  request.formatIndex = 1;
  const RunPlan other = PlanOrFail(request);
  EXPECT_EQ(other.files, std::vector<std::string>{In("in/a.xls")});
  EXPECT_EQ(other.passedOver, std::vector<std::string>{In("in/tavlon.slk")});

  // A folder holding nothing but an earlier output: the next argument's folder takes it.
  temp_.MakeFile("only/tavlon.slk");
  temp_.MakeFile("next/b.ods");
  // Neither force nor an output is set: next/ has no tavlon.slk yet, so the default output there
  // is free. The one in only/ does not matter, since that folder gives no workbook.
  const RunPlan moved = PlanOrFail(Request({In("only"), In("next")}));
  EXPECT_EQ(moved.files, std::vector<std::string>{In("next/b.ods")});
  EXPECT_EQ(moved.outputPath, In("next/tavlon.slk"));

  // --output inside a folder given.
  temp_.MakeFile("in/b.ods");
  MergeRequest named = Request({In("in")});
  // The output named is itself a workbook in the folder. It is left out of the input, which keeps
  // b.ods alone, and it needs no force although it exists.
  named.output = In("in/a.xls");
  EXPECT_EQ(PlanOrFail(named).files, std::vector<std::string>{In("in/b.ods")});
}

// The outputs of earlier runs, of every format, stay out of what a folder gives, whichever
// format is chosen now; a file named on the command line is taken as it is.
TEST_F(RunPlanTest, AFolderPassesOverTheDefaultOutputsOfEveryFormat) {
  struct Case {
    const char* name;
    std::vector<std::string> inFolder;
    std::vector<std::string> arguments;  // "in" is the folder
    std::vector<std::string> files;
    std::vector<std::string> passedOver;
  };
  // The folder given twice gives its workbook twice, but the earlier output is reported once. In
  // the third case the names must match to the letter: TAVLON.XLSX and Tavlon.csv are merged as
  // ordinary workbooks, and so is tavlon.xlsm, whose extension is not an output format. There
  // "tavlon-old.slk" sorts before "tavlon.csv.xls" because "-" (0x2D) is below "." (0x2E).
  const Case kCases[] = {
      {"earlier outputs of every format",
       {"a.ods", "tavlon.csv", "tavlon.ods", "tavlon.slk", "tavlon.xls", "tavlon.xlsx"},
       {"in"},
       {"in/a.ods"},
       {"in/tavlon.csv", "in/tavlon.ods", "in/tavlon.slk", "in/tavlon.xls", "in/tavlon.xlsx"}},
      {"the folder given twice names each once",
       {"a.ods", "tavlon.xls"},
       {"in", "in"},
       {"in/a.ods", "in/a.ods"},
       {"in/tavlon.xls"}},
      {"only exactly the default names",
       {"Tavlon.csv", "tavlon.csv.xls", "tavlon-old.slk", "tavlon.xlsm", "TAVLON.XLSX"},
       {"in"},
       {"in/TAVLON.XLSX", "in/Tavlon.csv", "in/tavlon-old.slk", "in/tavlon.csv.xls",
        "in/tavlon.xlsm"},
       {}},
      {"an output named as a file is merged",
       {"a.ods", "tavlon.csv"},
       {"in/tavlon.csv", "in/a.ods"},
       {"in/tavlon.csv", "in/a.ods"},
       {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case gets a folder of its own, since files left by the case before would turn up in the
    // listing.
    TempFolder temp("tavlon-cli");
    const auto at = [&temp](const std::vector<std::string>& relative) {
      std::vector<std::string> paths;
      for (const std::string& r : relative) paths.push_back((temp.Path() / r).string());
      return paths;
    };
    for (const std::string& name : c.inFolder) temp.MakeFile("in/" + name);
    MergeRequest request = Request(at(c.arguments));
    // The output is kept out of "in": by default it would be in/tavlon.slk, which the first case
    // already has, and the plan would be refused. The folder "out" must exist by the time the plan
    // is made, or that would be refused instead.
    request.output = (temp.Path() / "out/merged.slk").string();
    temp.MakeFolder("out");
    const RunPlan plan = PlanOrFail(request);
    EXPECT_EQ(plan.files, at(c.files));
    EXPECT_EQ(plan.passedOver, at(c.passedOver));
  }
}

// --recursive: the files of a tree in byte order of their ways from the folder given, hidden
// folders left out, earlier outputs passed over wherever they lie, and each folder read once:
// a link to a folder read already (a loop back to a parent, a second way to a folder) is
// named and not followed, a link to a folder outside the tree is followed.
TEST_F(RunPlanTest, RecursiveWalksTheTreeInPathOrderAndFollowsEachFolderOnce) {
  for (const char* file : {"in/top.csv", "in/Z.csv", "in/a/a1.csv", "in/a/tavlon.xls",
                           "in/a/b/b1.xlsx", "in/a/b/c/c1.csv", "in/a b/s.csv", "in/.hidden/h.csv",
                           "in/a/.git/g.csv", "in/notes.txt", "out/o.csv"}) {
    temp_.MakeFile(file);
  }
  // A relative link target is read from the folder that holds the link, so ".." in in/a/b means
  // in/a, and "../../../out" climbs out of "in" to its neighbour "out".
  fs::create_directory_symlink("..", temp_.Path() / "in/a/b/loop");
  fs::create_directory_symlink("../../../out", temp_.Path() / "in/a/b/outside");
  fs::create_directory_symlink("a/b", temp_.Path() / "in/again");
  fs::create_directory_symlink("nowhere", temp_.Path() / "in/dangling");

  struct Case {
    const char* name;
    bool recursive;
    std::vector<std::string> files;
    std::vector<std::string> passedOver;
    std::vector<std::pair<std::string, std::string>> linksNotFollowed;
  };
  // Whole paths are compared, so "a b/s.csv" comes before "a/a1.csv": a space (0x20) is below "/"
  // (0x2F). For the same reason a/b is reached before "again", and it is the link that is
  // reported, with the folder already read as its target. The dangling link is neither listed nor
  // reported. Without recursion no link is reported and in/a/tavlon.xls is never met.
  const Case kCases[] = {
      {"the folder alone", false, {"in/Z.csv", "in/top.csv"}, {}, {}},
      {"the whole tree",
       true,
       {"in/Z.csv", "in/a b/s.csv", "in/a/a1.csv", "in/a/b/b1.xlsx", "in/a/b/c/c1.csv",
        "in/a/b/outside/o.csv", "in/top.csv"},
       {"in/a/tavlon.xls"},
       {{"in/a/b/loop", "in/a"}, {"in/again", "in/a/b"}}},
  };
  const auto at = [this](const std::vector<std::string>& relative) {
    std::vector<std::string> paths;
    for (const std::string& r : relative) paths.push_back(In(r));
    return paths;
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MergeRequest request = Request({In("in")});
    request.recursive = c.recursive;
    request.output = In("merged.csv");
    const RunPlan plan = PlanOrFail(request);
    EXPECT_EQ(plan.files, at(c.files));
    EXPECT_EQ(plan.passedOver, at(c.passedOver));
    // Links are turned into pairs of strings so that they can be compared in one step, order
    // included.
    std::vector<std::pair<std::string, std::string>> links;
    for (const LinkNotFollowed& link : plan.linksNotFollowed) {
      links.emplace_back(link.link.string(), link.target.string());
    }
    std::vector<std::pair<std::string, std::string>> expected;
    for (const auto& [link, target] : c.linksNotFollowed)
      expected.emplace_back(In(link), In(target));
    EXPECT_EQ(links, expected);
  }
}

// The paths --path-column shows: from the folder given that a file was found in, or from
// the working folder for a file named itself, wherever it lies.
TEST_F(RunPlanTest, EachFileIsShownByItsPathFromWhereItWasFound) {
  for (const char* file : {"work/a.xls", "work/sub/b.xls", "work/sub/deep/c.xls", "other/d.xls"}) {
    temp_.MakeFile(file);
  }
  MergeRequest request =
      Request({"a.xls", In("work/sub/b.xls"), "sub", "../other/d.xls", "./sub/../a.xls"});
  request.recursive = true;
  request.output = In("merged.csv");
  const fs::path before = fs::current_path();
  // "work" becomes the working folder, so the absolute path of work/sub/b.xls is shown as
  // "sub/b.xls", while the same file found through the argument "sub" is shown as "b.xls".
  fs::current_path(temp_.Path() / "work");
  const auto result = MakeRunPlan(request);
  fs::current_path(before);
  ASSERT_TRUE(std::holds_alternative<RunPlan>(result));
  const RunPlan& plan = std::get<RunPlan>(result);
  EXPECT_EQ(plan.files, (std::vector<std::string>{In("work/a.xls"), In("work/sub/b.xls"),
                                                  In("work/sub/b.xls"), In("work/sub/deep/c.xls"),
                                                  In("other/d.xls"), In("work/a.xls")}));
  // shownPaths runs parallel to files, entry by entry. "../other/d.xls" keeps its "..", because it
  // lies outside the working folder, but "./sub/../a.xls" is shortened to "a.xls".
  EXPECT_EQ(plan.shownPaths, (std::vector<std::string>{"a.xls", "sub/b.xls", "b.xls", "deep/c.xls",
                                                       "../other/d.xls", "a.xls"}));
}

TEST_F(RunPlanTest, TheOutputExtensionDecidesTheFormat) {
  temp_.MakeFile("a.xls");
  struct Case {
    const char* output;
    std::optional<int> format;
    int expected;  // -1: usage error
  };
  // The indexes are 0 for .slk, 1 for .csv, 2 for .xls, 3 for .xlsx and 4 for .ods. A format given
  // as well must agree with the extension: "out.csv" with 2 is refused, not converted. A workbook
  // may be read from .xlsm, but none is written to it.
  static const Case kCases[] = {
      {"out.csv", std::nullopt, 1},
      {"out.CSV", std::nullopt, 1},
      {"out.Xls", std::nullopt, 2},
      {"out.slk", 0, 0},
      {"out.xls", 2, 2},
      {"out.csv", 2, -1},
      {"out.txt", std::nullopt, -1},
      {"out", std::nullopt, -1},
      {"out.", std::nullopt, -1},
      {"out.xlsx", std::nullopt, 3},
      {"out.XLSX", 3, 3},
      {"out.ods", std::nullopt, 4},
      {"out.Ods", 4, 4},
      {"out.xlsx", 2, -1},
      {"out.xls", 3, -1},
      {"out.ods", 3, -1},
      {"out.xlsx", 4, -1},
      {"out.xlsm", std::nullopt, -1},
  };
  for (const Case& c : kCases) {
    MergeRequest request = Request({In("a.xls")});
    request.output = In(c.output);
    request.formatIndex = c.format;
    const auto result = MakeRunPlan(request);
    if (c.expected < 0) {
      // ASSERT, not EXPECT, because std::get on the wrong alternative throws.
      ASSERT_TRUE(std::holds_alternative<PlanError>(result)) << c.output;
      EXPECT_EQ(std::get<PlanError>(result).status, ExitStatus::kUsage) << c.output;
    } else {
      ASSERT_TRUE(std::holds_alternative<RunPlan>(result)) << c.output;
      EXPECT_EQ(std::get<RunPlan>(result).formatIndex, c.expected) << c.output;
      EXPECT_EQ(std::get<RunPlan>(result).outputPath, In(c.output)) << c.output;
    }
  }
}

TEST_F(RunPlanTest, AnOutputOfNoFormatIsAnsweredWithTheExtensionsTaken) {
  temp_.MakeFile("a.xls");
  // ".slk" counts as a name without an extension, as std::filesystem has it, and full-width
  // letters do not stand for the ASCII ones.
  for (const char* output : {"out.txt", "out", "out.", ".slk", "out.ｃｓｖ"}) {
    MergeRequest request = Request({In("a.xls")});
    request.output = In(output);
    const PlanError error = ErrorOrFail(request);
    EXPECT_EQ(error.status, ExitStatus::kUsage) << output;
    EXPECT_EQ(error.message,
              "--output must end in .slk, .csv, .xls, .xlsx or .ods: \"" + In(output) + "\"")
        << output;
  }
}

TEST_F(RunPlanTest, AnExistingDefaultOutputNeedsForceButANamedOneIsReplaced) {
  temp_.MakeFile("a.xls");
  temp_.MakeFile("tavlon.slk");
  // This refusal has a status of its own, apart from usage errors, and its message must name the
  // file in the way.
  const PlanError exists = ErrorOrFail(Request({In("a.xls")}));
  EXPECT_EQ(exists.status, ExitStatus::kOutputExists);
  EXPECT_NE(exists.message.find(In("tavlon.slk")), std::string::npos) << exists.message;

  MergeRequest forced = Request({In("a.xls")});
  forced.force = true;
  EXPECT_EQ(PlanOrFail(forced).outputPath, In("tavlon.slk"));

  MergeRequest named = Request({In("a.xls")});
  named.output = In("tavlon.slk");
  EXPECT_EQ(PlanOrFail(named).outputPath, In("tavlon.slk"));

  // Each format's own default name: the existing tavlon.slk is no other format's output.
  for (auto [format, name] : {std::pair{2, "tavlon.xls"}, {3, "tavlon.xlsx"}, {4, "tavlon.ods"}}) {
    // Formats 2 to 4 need no force here, as their default names are still free.
    MergeRequest otherFormat = Request({In("a.xls")});
    otherFormat.formatIndex = format;
    EXPECT_EQ(PlanOrFail(otherFormat).outputPath, In(name));
  }
}

TEST_F(RunPlanTest, RefusesPlansThatCannotEndWell) {
  temp_.MakeFile("a.xls");
  temp_.MakeFile("in/tavlon.slk");
  fs::create_directory(temp_.Path() / "empty");
  fs::create_directory(temp_.Path() / "dir.slk");
  struct Case {
    const char* name;
    MergeRequest request;
    const char* messagePart;
  };
  // These helpers take the request by value and return the changed copy, so they can be nested
  // inside the table, as in withFormat(withOutput(...), 1).
  const auto withOutput = [](MergeRequest r, std::string output) {
    r.output = std::move(output);
    return r;
  };
  const auto withEncoding = [](MergeRequest r, CsvEncoding encoding) {
    r.encoding = encoding;
    return r;
  };
  const auto withFormat = [](MergeRequest r, int format) {
    r.formatIndex = format;
    return r;
  };
  // "-" has no extension to tell a format by, so CSV must be asked for. The SYLK encoding case
  // sets no format at all: the default one is already not CSV. In "default output named as input"
  // the output falls on in/tavlon.slk, beside the first argument; that file exists, yet the answer
  // is the clash with the input, not the existing output. dir.slk has a valid extension, so its
  // refusal is about being a folder.
  const Case kCases[] = {
      {"missing input", Request({In("a.xls"), In("nope.xls")}), "nope.xls"},
      {"standard output without a format", withOutput(Request({In("a.xls")}), "-"),
       "give --format csv"},
      {"standard output as SYLK", withFormat(withOutput(Request({In("a.xls")}), "-"), 0),
       "give --format csv"},
      {"standard output as XLS", withFormat(withOutput(Request({In("a.xls")}), "-"), 2),
       "give --format csv"},
      {"an encoding for SYLK", withEncoding(Request({In("a.xls")}), CsvEncoding::kCp932),
       "--encoding applies to CSV output only"},
      {"an encoding for an XLS file",
       withEncoding(withOutput(Request({In("a.xls")}), In("o.xls")), CsvEncoding::kUtf8),
       "--encoding applies to CSV output only"},
      {"nothing to send to standard output", withFormat(withOutput(Request({In("empty")}), "-"), 1),
       "no spreadsheet files"},
      {"empty folder", Request({In("empty")}), "no spreadsheet files"},
      {"only an earlier output", Request({In("in")}), "no spreadsheet files"},
      {"default output named as input", Request({In("in/tavlon.slk"), In("a.xls")}),
       "both a workbook to merge and the output"},
      {"output named as input", withOutput(Request({In("a.xls")}), In("a.xls")),
       "both a workbook to merge and the output"},
      {"output is a folder", withOutput(Request({In("a.xls")}), In("dir.slk")), "is a folder"},
      {"output folder missing", withOutput(Request({In("a.xls")}), In("no/out.slk")),
       "does not exist"},
  };
  for (const Case& c : kCases) {
    const PlanError error = ErrorOrFail(c.request);
    EXPECT_EQ(error.status, ExitStatus::kUsage) << c.name;
    EXPECT_NE(error.message.find(c.messagePart), std::string::npos)
        << c.name << " gave: " << error.message;
  }
}

// Standard output is no file: an earlier output in the folder neither blocks the run nor is
// taken, a workbook named "-" is no output, and the encoding asked for is kept.
TEST_F(RunPlanTest, StandardOutputTakesCsvAndLooksAtNoOutputFile) {
  temp_.MakeFile("in/a.xls");
  temp_.MakeFile("in/tavlon.csv");
  // The file "-" has no spreadsheet extension, so the folder does not give it; it enters the plan
  // only through its own argument, whose full path differs from a bare "-".
  temp_.MakeFile("in/-");
  struct Case {
    std::optional<CsvEncoding> encoding;
    CsvEncoding expected;
  };
  for (const Case& c :
       {Case{std::nullopt, CsvEncoding::kUtf8}, Case{CsvEncoding::kCp932, CsvEncoding::kCp932},
        Case{CsvEncoding::kUtf8WithBom, CsvEncoding::kUtf8WithBom}}) {
    // No force is set although in/tavlon.csv, the default CSV output of this folder, exists.
    MergeRequest request = Request({In("in"), In("in/-")});
    request.output = "-";
    request.formatIndex = 1;
    request.encoding = c.encoding;
    const RunPlan plan = PlanOrFail(request);
    EXPECT_TRUE(plan.toStandardOutput);
    EXPECT_EQ(plan.outputPath, "");
    EXPECT_EQ(plan.formatIndex, 1);
    // With no encoding asked for, standard output gets UTF-8 without a byte order mark.
    EXPECT_EQ(plan.encoding, c.expected);
    EXPECT_EQ(plan.files, (std::vector<std::string>{In("in/a.xls"), In("in/-")}));
    EXPECT_EQ(plan.passedOver, std::vector<std::string>{In("in/tavlon.csv")});
  }
}

TEST_F(RunPlanTest, AFolderHoldingOnlyEarlierOutputsSaysWhyNothingIsLeft) {
  temp_.MakeFile("in/tavlon.csv");
  temp_.MakeFile("in/tavlon.xls");
  const PlanError error = ErrorOrFail(Request({In("in")}));
  EXPECT_EQ(error.status, ExitStatus::kUsage);
  // The part in brackets matters to the user, who can see spreadsheet files in the folder and
  // would not understand a bare "no spreadsheet files".
  EXPECT_EQ(error.message,
            "no spreadsheet files to merge in the folders given (files named as tavlon's "
            "outputs are passed over)");
}

// The output's folder and name, judged before anything starts: a missing folder, or a
// file in its place, is a usage error like a missing input; a name the folder cannot
// take is a run error (the folder's writability is tested through the built command).
TEST_F(RunPlanTest, TheOutputsFolderAndNameAreCheckedBeforeTheRun) {
  temp_.MakeFile("a.xls");
  temp_.MakeFile("file");
  const long nameMax = pathconf(temp_.Path().c_str(), _PC_NAME_MAX);
  // pathconf gives -1 where it has no limit to report; the helper below would then cast a negative
  // length to a huge std::size_t.
  ASSERT_GT(nameMax, 8);
  const auto name = [nameMax](long lessThanMax) {
    // The 4 is the length of ".csv", so the whole name is nameMax - lessThanMax bytes long. With a
    // limit of 255, name(8) is 243 letters and the extension, 247 bytes in all, and name(7) is
    // 248. name(nameMax - 256) comes to 256 bytes whatever the limit is.
    return std::string(static_cast<std::size_t>(nameMax - lessThanMax - 4), 'n') + ".csv";
  };
  struct Case {
    const char* name;
    std::string output;                // relative to the folder
    std::optional<ExitStatus> status;  // none: accepted
    std::string message;               // <o> is the output's path, <d> its folder's
  };
  const Case kCases[] = {
      {"folder missing", "no/out.csv", ExitStatus::kUsage,
       "the folder of the output \"<o>\" does not exist"},
      {"a file in the folder's place", "file/out.csv", ExitStatus::kUsage,
       "the folder of the output \"<o>\", \"<d>\", is not a folder"},
      {"the longest name the office can write beside its lock file", name(8), std::nullopt, ""},
      {"a byte longer", name(7), ExitStatus::kRunError,
       "cannot save \"<o>\": its name is " + std::to_string(nameMax - 7) +
           " bytes long, and at most " + std::to_string(nameMax - 8) +
           " fit in the folder \"<d>\" (" + std::to_string(nameMax) +
           " bytes less the 8 that the office adds for the files it "
           "writes beside it)"},
      {"a name of 256 bytes", name(nameMax - 256), ExitStatus::kRunError, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MergeRequest request = Request({In("a.xls")});
    request.output = In(c.output);
    const auto result = MakeRunPlan(request);
    if (!c.status) {
      EXPECT_TRUE(std::holds_alternative<RunPlan>(result));
      // An accepted plan holds no error to compare.
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<PlanError>(result));
    const PlanError& error = std::get<PlanError>(result);
    EXPECT_EQ(error.status, *c.status);
    // An empty message leaves the wording open: for the name of 256 bytes only the status is
    // checked.
    if (c.message.empty()) continue;
    std::string expected = c.message;
    for (const auto& [marker, path] : {std::pair<std::string, std::string>{"<o>", In(c.output)},
                                       std::pair<std::string, std::string>{
                                           "<d>", fs::path(In(c.output)).parent_path().string()}}) {
      // Each marker stands at most once in a message, so one replacement is enough, and a message
      // without it is left as it is.
      if (const std::size_t at = expected.find(marker); at != std::string::npos) {
        expected.replace(at, marker.size(), path);
      }
    }
    EXPECT_EQ(error.message, expected);
  }
}

}  // namespace
}  // namespace tavlon::cli
