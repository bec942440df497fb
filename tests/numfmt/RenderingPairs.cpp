#include "tests/numfmt/RenderingPairs.h"

#include <cmath>
#include <random>

namespace tavlon::numfmt::testing {
namespace {

enum class Kind { Number, Date, Time, Text };

struct CodeOfKind {
  const char* code;
  Kind kind;
};

constexpr CodeOfKind kCodes[] = {
    {"General", Kind::Number},
    {"BOOLEAN", Kind::Number},
    {"0", Kind::Number},
    {"0.00", Kind::Number},
    {"#,##0", Kind::Number},
    {"#,##0.00", Kind::Number},
    {"#,###.00", Kind::Number},
    {"#.##", Kind::Number},
    {"0.0#", Kind::Number},
    {"00000", Kind::Number},
    {"?0.0?", Kind::Number},
    {"000-0000", Kind::Number},
    {"0.000,,", Kind::Number},
    {"#,##0,\"K\"", Kind::Number},
    {"0%", Kind::Number},
    {"0.00%", Kind::Number},
    {"0.00E+00", Kind::Number},
    {"0.00E+000", Kind::Number},
    {"##0.0E+0", Kind::Number},
    {"0.0E-00", Kind::Number},
    {"# ?/?", Kind::Number},
    {"# ?\?/??", Kind::Number},
    {"# ??\?/???", Kind::Number},
    {"?/?", Kind::Number},
    {"# ?/2", Kind::Number},
    {"# ?/4", Kind::Number},
    {"# ?\?/16", Kind::Number},
    {"# ?\?/100", Kind::Number},
    {"$#,##0;-$#,##0", Kind::Number},
    {"$#,##0.00;[RED]-$#,##0.00", Kind::Number},
    {"[$$-409]#,##0.00;-[$$-409]#,##0.00", Kind::Number},
    {"[$€-2] #,##0.00", Kind::Number},
    {"\"￥\"#,##0;\"￥\"-#,##0", Kind::Number},
    {"#,##0_);(#,##0)", Kind::Number},
    {"#,##0.00_);[RED](#,##0.00)", Kind::Number},
    {"_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)", Kind::Number},
    {"[RED]0.00;[BLUE]-0.00", Kind::Number},
    {"0.00;-0.00;\"zero\"", Kind::Number},
    {"#,##0;-#,##0;\"zero\";\"text:\"@", Kind::Number},
    {"[<0]\"neg\";[>=100]\"big\";0.0", Kind::Number},
    {"[>=1000]#,##0,\"K\";0", Kind::Number},
    {"[<100]0.00;#,##0", Kind::Number},
    {"0\" cm\"", Kind::Number},
    {"\\$0.00\\!", Kind::Number},
    {"General\" units\"", Kind::Number},
    {"General;[RED]-General", Kind::Number},
    {"[=0]\"none\";0.0", Kind::Number},
    {"[>0]\"up\";[<0]\"down\";\"flat\"", Kind::Number},
    {"0.00\\-;0.00\\+", Kind::Number},
    {"#,##0.0_);(#,##0.0);\"-\"_)", Kind::Number},
    {"[Red]0.00;[Blue]-0.00", Kind::Number},
    {"general", Kind::Number},
    {"0.0e+00", Kind::Number},
    {"M/D/YY", Kind::Date},
    {"MM/DD/YYYY", Kind::Date},
    {"YYYY/MM/DD", Kind::Date},
    {"YYYY-MM-DD", Kind::Date},
    {"yyyy-mm-dd h:mm", Kind::Date},
    {"d/m/yyyy", Kind::Date},
    {"[$-411]ggge\"年\"m\"月\"d\"日\"", Kind::Date},
    {"D-MMM-YY", Kind::Date},
    {"D. MMMM YYYY", Kind::Date},
    {"MMMM D, YYYY", Kind::Date},
    {"NN, MMM D, YY", Kind::Date},
    {"NNNNMMMM D, YYYY", Kind::Date},
    {"DDDD", Kind::Date},
    {"MMMMM", Kind::Date},
    {"YYYY\"年\"M\"月\"D\"日\"", Kind::Date},
    {"M/D/YYYY H:MM", Kind::Date},
    {"YYYY-MM-DD HH:MM:SS", Kind::Date},
    {"MM/DD/YY HH:MM AM/PM", Kind::Date},
    {"YYYY-MM-DD\"T\"HH:MM:SS.000", Kind::Date},
    {"[$-411]GGGE\"年\"M\"月\"D\"日\"", Kind::Date},
    {"[$-411]GE.M.D", Kind::Date},
    {"[$-411]GGE\"年\"", Kind::Date},
    {"[$-411]EE", Kind::Date},
    {"[$-411]YYYY/M/D AAA", Kind::Date},
    {"[$-411]AAAA", Kind::Date},
    {"HH:MM", Kind::Time},
    {"h:mm:ss am/pm", Kind::Time},
    {"[h]:mm", Kind::Time},
    {"MM:SS", Kind::Time},
    {"H:MM:SS", Kind::Time},
    {"HH:MM AM/PM", Kind::Time},
    {"H:MM:SS AM/PM", Kind::Time},
    {"H:MM A/P", Kind::Time},
    {"[HH]:MM:SS", Kind::Time},
    {"[MM]:SS", Kind::Time},
    {"[SS]", Kind::Time},
    {"MM:SS.00", Kind::Time},
    {"[HH]:MM:SS.00", Kind::Time},
    {"H\"時\"MM\"分\"SS\"秒\"", Kind::Time},
    {"[$-411]AM/PM H:MM", Kind::Time},
    {"@", Kind::Text},
    {"0.00;@", Kind::Text},
    {"\"(\"@\")\"", Kind::Text},
    {"0.00;-0.00;0;\"<\"@\">\"", Kind::Text},
};

std::vector<double> NumberValues(std::mt19937& random) {
  std::vector<double> values = {
      0,           1,     -1,     0.5,     -0.5, 1.5,        2.5,       0.125,   -0.125,
      2.675,       1.005, 0.333,  99.5,    100,  999.999,    1234.5678, -1234.5, 1e6,
      1234567.891, 0.001, 0.0049, 12.3456, 1e-3, 3.14159265, -2.7182818};
  std::uniform_real_distribution<double> exponent(-3, 7);
  std::uniform_int_distribution<int> digits(1, 9999);
  std::bernoulli_distribution negative(0.3);
  for (int i = 0; i < 25; ++i) {
    const double magnitude = std::pow(10.0, exponent(random)) * digits(random) / 1000.0;
    values.push_back(negative(random) ? -magnitude : magnitude);
  }
  return values;
}

std::vector<double> DateValues(std::mt19937& random) {
  std::vector<double> values = {61,    367,   4595,    9856,         32515,          32516,
                                43585, 43586, 45000.5, 45000.999994, 45000.99999999, 2958465};
  std::uniform_real_distribution<double> serial(61, 60000);
  for (int i = 0; i < 38; ++i) values.push_back(serial(random));
  return values;
}

std::vector<double> TimeValues(std::mt19937& random) {
  std::vector<double> values = {0, 0.25, 0.5, 0.75, 0.999999, 1.5, 100.25, 0.0416666, 0.123456789};
  std::uniform_real_distribution<double> time(0, 3);
  for (int i = 0; i < 31; ++i) values.push_back(time(random));
  return values;
}

}  // namespace

std::vector<RenderingPair> GeneratedPairs() {
  std::mt19937 random(20261216);
  const std::vector<double> numbers = NumberValues(random);
  const std::vector<double> dates = DateValues(random);
  const std::vector<double> times = TimeValues(random);
  // No empty text: the office's data array makes an empty cell of it.
  const std::vector<std::string> texts = {"abc", "x y", "12", "Ünïcode 日本", "a,b"};
  std::vector<RenderingPair> pairs;
  for (const CodeOfKind& entry : kCodes) {
    const std::vector<double>& values = entry.kind == Kind::Date   ? dates
                                        : entry.kind == Kind::Time ? times
                                                                   : numbers;
    for (double value : values) pairs.push_back({entry.code, value});
    // Every code also meets a few numbers of the other kinds and a few texts.
    for (std::size_t i = 0; i < 5; ++i) {
      pairs.push_back({entry.code, numbers[(i * 7) % numbers.size()]});
      pairs.push_back({entry.code, times[(i * 5) % times.size()]});
      pairs.push_back({entry.code, texts[i]});
    }
  }
  return pairs;
}

}  // namespace tavlon::numfmt::testing
