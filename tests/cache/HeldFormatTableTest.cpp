// The number format table of a workbook kept in this process: which codes it takes as they
// are given and which it leaves to the office (a stand-in here that records the questions
// and answers as the office would), and the keys, codes and kinds it gives for both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "merge/automation/OleErrors.h"
#include "spreadsheet/cache/HeldFormatTable.h"
#include "spreadsheet/model/ServerErrors.h"

namespace tavlon::spreadsheet {
namespace {

namespace kind = formatkind;

// Answers as the office does for the few codes the cases ask about, and notes each question.
class RecordingQuestions : public FormatQuestions {
 public:
  HeldFormat Read(const std::string& code) override {
    asked.push_back("read " + code);
    if (code == "yyyy/mm/dd") return {"YYYY/MM/DD", kind::kDate};
    if (code == "[NatNum1]0") return {"[NatNum1]0", kind::kNumber | 1};
    if (code == "general") return {"General", kind::kNumber};
    if (code == "[$-411]GGGE") return {"GGGE", kind::kDate};
    Fail("the number format \"" + code + "\" is not valid");
  }
  HeldFormat Standard(std::int16_t of) override {
    asked.push_back("standard " + std::to_string(of));
    return {"MM/DD/YY", kind::kDate};
  }
  std::string English(const std::string& code) override {
    asked.push_back("english " + code);
    return code + " (en)";
  }

  std::vector<std::string> asked;
};

TEST(HeldFormatTable, CodesTakenAsGivenNeedNoQuestion) {
  const struct {
    const char* code;
    std::int16_t kind;
  } kCases[] = {
      {"General", kind::kNumber},
      {"0.00", kind::kNumber},
      {"#,##0;[RED]-#,##0", kind::kNumber},
      {"0.0%", kind::kNumber},
      {"0.00E+00", kind::kNumber},
      {"@", kind::kNumber},
      {"[$￥-411]#,##0", kind::kNumber},
      {"BOOLEAN", kind::kLogical},
      {"YYYY/MM/DD", kind::kDate},
      {"HH:MM", kind::kTime},
      {"MM:SS", kind::kTime},
      {"[HH]:MM:SS", kind::kTime},
      {"YYYY-MM-DD HH:MM:SS", kind::kDateTime},
      {"M/D/YYYY H:MM AM/PM", kind::kDateTime},
  };
  RecordingQuestions office;
  HeldFormatTable table(office);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.code);
    const std::int32_t key = table.Key(c.code);
    EXPECT_EQ(table.Key(c.code), key);
    EXPECT_EQ(table.Code(key), c.code);
    EXPECT_EQ(table.Kind(key), c.kind);
    EXPECT_EQ(table.EnglishCode(key), c.code);
  }
  EXPECT_EQ(table.Key("General"), 0);
  EXPECT_EQ(table.StandardKey(kind::kNumber), 0);
  EXPECT_EQ(table.StandardKey(kind::kLogical), table.Key("BOOLEAN"));
  EXPECT_EQ(office.asked, std::vector<std::string>{});
}

TEST(HeldFormatTable, OtherCodesAndLocaleStandardsAreAskedOnce) {
  RecordingQuestions office;
  HeldFormatTable table(office);
  // Spelt otherwise than the office spells it: the office's spelling is the code.
  const std::int32_t lower = table.Key("yyyy/mm/dd");
  EXPECT_EQ(table.Code(lower), "YYYY/MM/DD");
  EXPECT_EQ(table.Kind(lower), kind::kDate);
  EXPECT_EQ(table.Key("YYYY/MM/DD"), lower);
  EXPECT_EQ(table.Key("yyyy/mm/dd"), lower);
  EXPECT_EQ(table.Key("general"), 0);
  // A locale of its own, which the office leaves out of the code.
  EXPECT_EQ(table.Code(table.Key("[$-411]GGGE")), "GGGE");
  // Beyond what the renderer reads.
  const std::int32_t native = table.Key("[NatNum1]0");
  EXPECT_EQ(table.Kind(native), kind::kNumber | 1);
  EXPECT_EQ(table.EnglishCode(native), "[NatNum1]0 (en)");
  EXPECT_EQ(table.EnglishCode(native), "[NatNum1]0 (en)");
  // The standard date format depends on the office's locale.
  const std::int32_t date = table.StandardKey(kind::kDate);
  EXPECT_EQ(table.Code(date), "MM/DD/YY");
  EXPECT_EQ(table.StandardKey(kind::kDate), date);
  try {
    table.Key("0.0.0[");
    ADD_FAILURE() << "a code the office refuses was taken";
  } catch (const automation::EOleException& error) {
    EXPECT_NE(std::string(error.what()).find("is not valid"), std::string::npos) << error.what();
  }
  EXPECT_EQ(office.asked,
            (std::vector<std::string>{"read yyyy/mm/dd", "read general", "read [$-411]GGGE",
                                      "read [NatNum1]0", "english [NatNum1]0", "standard 2",
                                      "read 0.0.0["}));
}

}  // namespace
}  // namespace tavlon::spreadsheet
