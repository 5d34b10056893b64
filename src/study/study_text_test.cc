// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "study/study_text.h"

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "testing/comma_locale.h"
#include "testing/scoped_language.h"
#include "testing/scoped_temp_dir.h"
#include "problem/convert.h"
#include "study/alfa_curve.h"
#include "study/noise.h"

namespace solva {
namespace {

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, sep)) parts.push_back(part);
  return parts;
}

bool StartsWith(const std::string& text, const std::string& head) {
  return text.rfind(head, 0) == 0;
}

// Every value of the CSV reads back to the same extended value, bit for bit.
TEST(SweepCsvTest, HeaderAndValuesThatReadBackToTheBit) {
  AlfaPoint p;
  p.alpha = 1e-14L;
  p.residual = 1.0L / 3.0L;
  p.norm = 0x1.fffffffffffffffep+16000L;
  p.rho = -0x1p-16400L;  // subnormal
  p.error = 0.1L;
  p.gcv = 2.0L / 7.0L;
  p.curvature = -123.456L;
  p.quasi = 0.0L;
  p.hasError = true;
  AlfaPoint q = p;
  q.hasError = false;

  const std::vector<std::string> lines = Split(SweepCsv({p, q}), '\n');
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "alpha,residual,norm,rho,error,gcv,curvature,quasi");
  const std::vector<std::string> fields = Split(lines[1], ',');
  ASSERT_EQ(fields.size(), 8u);
  const long double values[8] = {p.alpha, p.residual, p.norm, p.rho,
                                 p.error, p.gcv,      p.curvature, p.quasi};
  for (int k = 0; k < 8; ++k) {
    const long double back = std::strtold(fields[static_cast<std::size_t>(k)].c_str(), nullptr);
    EXPECT_EQ(std::memcmp(&back, &values[k], 10), 0) << fields[static_cast<std::size_t>(k)];
  }
  EXPECT_EQ(Split(lines[2], ',')[4], "nan");
}

// The process's locale (the window's is the user's) changes no byte of the
// CSV: under a locale with a decimal comma it is the C locale's.
TEST(SweepCsvTest, SameBytesUnderALocaleWithADecimalComma) {
  ScopedTempDir locales("locale");
  ASSERT_TRUE(test::MakeCommaLocale(locales.path()))
      << "localedef could not compile " << test::kCommaLocale << " (Debian package locales)";
  AlfaPoint p;
  p.alpha = 0.5L;
  p.residual = 1.0L / 3.0L;
  p.hasError = true;
  const std::string inC = SweepCsv({p});
  ASSERT_EQ(Split(inC, '\n')[1].rfind("0.5,", 0), 0u) << inC;
  const char* before = std::getenv("LOCPATH");
  const std::string saved = before != nullptr ? before : "";
  setenv("LOCPATH", locales.path().c_str(), 1);
  ASSERT_NE(setlocale(LC_ALL, test::kCommaLocale), nullptr);
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  const std::string inComma = SweepCsv({p});
  setlocale(LC_ALL, "C");
  if (before != nullptr) setenv("LOCPATH", saved.c_str(), 1); else unsetenv("LOCPATH");
  EXPECT_STREQ(probe, "0,5");  // the locale is in force
  EXPECT_EQ(inComma, inC);
}

// The table: two heading lines, the column titles, one line a rule with the
// numbers in the project's scientific form and a note where the answer is
// not an inside solution.
TEST(RuleTableTest, OneLineARuleWithNamesNumbersAndNotes) {
  std::vector<RuleResult> rules;
  const RuleStatus statuses[kRuleCount] = {RuleStatus::kRunValue, RuleStatus::kSolved,
                                           RuleStatus::kLowerEnd, RuleStatus::kUpperEnd,
                                           RuleStatus::kSolved,   RuleStatus::kSolved};
  for (int k = 0; k < kRuleCount; ++k) {
    RuleResult r;
    r.rule = static_cast<Rule>(k);
    r.status = statuses[k];
    r.point.alpha = 1.5e-7L * (k + 1);
    r.point.residual = 1e-4L / (k + 1);
    r.point.error = 0.02L + k;
    r.point.hasError = true;
    rules.push_back(r);
  }
  const std::vector<std::string> lines = RuleTable(rules, SweepRange{}, 1e-7L);
  ASSERT_EQ(lines.size(), 3u + kRuleCount);
  EXPECT_EQ(lines[0],
            "Выбор параметра регуляризации: ALFA от 1.000000E-0014 до 1.000000E+0000, точек 141,");
  EXPECT_EQ(lines[1], "точность log10 ALFA 1.000000E-0007");
  EXPECT_EQ(lines[2], "Правило                        ALFA        Невязка         Ошибка");
  const char* names[kRuleCount] = {"Обобщённая невязка", "Невязка",            "L-кривая",
                                   "GCV",                "Квазиоптимальность", "Оптимальный"};
  const char* notes[kRuleCount] = {"  ALFA из расчёта", "", "  на нижней границе",
                                   "  на верхней границе", "", ""};
  for (int k = 0; k < kRuleCount; ++k) {
    const std::string& line = lines[3 + static_cast<std::size_t>(k)];
    EXPECT_EQ(RuleName(static_cast<Rule>(k)), std::string(names[k]));
    EXPECT_TRUE(StartsWith(line, names[k])) << line;
    const std::string numbers = RealToSci(15, rules[static_cast<std::size_t>(k)].point.alpha) +
                                RealToSci(15, rules[static_cast<std::size_t>(k)].point.residual) +
                                RealToSci(15, rules[static_cast<std::size_t>(k)].point.error);
    EXPECT_EQ(line.substr(line.size() - std::strlen(notes[k]) - numbers.size()),
              numbers + notes[k]);
  }
}

TEST(NoiseLineTest, NamesTheSeedAndTheNormsOfWhatRan) {
  NoiseReport r;
  r.seed = 18446744073709551615ULL;
  r.rhs = true;
  r.rhsRealized = 1e-4L;
  EXPECT_EQ(NoiseLine(r), "Шум: seed=18446744073709551615, ||e|| = 1.000000E-0004");
  r.op = true;
  r.opNorm = 1e-5L;
  EXPECT_EQ(NoiseLine(r),
            "Шум: seed=18446744073709551615, ||e|| = 1.000000E-0004, ||E|| = 1.000000E-0005");
  r.rhs = false;
  r.seed = 1;
  EXPECT_EQ(NoiseLine(r), "Шум: seed=1, ||E|| = 1.000000E-0005");
}

TEST(ParseNoiseSeedTest, TakesEverySixtyFourBitValueAndNothingElse) {
  struct Good {
    const char* text;
    std::uint64_t value;
  };
  for (const Good& g : {Good{"0", 0}, Good{"1", 1}, Good{"  42", 42},
                        Good{"18446744073709551615", 18446744073709551615ULL},
                        Good{"000000000000000000000000007", 7}}) {
    std::uint64_t seed = 99;
    EXPECT_EQ(ParseNoiseSeed(g.text, seed), "") << g.text;
    EXPECT_EQ(seed, g.value) << g.text;
  }
  // The refusals' English wording; the Russian one is the catalogue's.
  const ScopedLanguage english(Language::kEnglish);
  for (const char* bad : {"", "   ", "18446744073709551616", "99999999999999999999999", "-1",
                          "+1", "1.0", "1e3", "12a", "7 ", "0x10"}) {
    std::uint64_t seed = 99;
    const std::string message = ParseNoiseSeed(bad, seed);
    EXPECT_EQ(message, std::string("--noise-seed: '") + bad +
                           "' is not a whole number from 0 to 18446744073709551615");
    EXPECT_EQ(seed, 99u) << bad;
  }
}

struct RangeCase {
  long double from, to;
  long long points;
  const char* message;  // "" for a good range
};

TEST(CheckStudyRangeTest, NamesTheOptionThatIsWrong) {
  const ScopedLanguage english(Language::kEnglish);
  const RangeCase cases[] = {
      {1e-14L, 1.0L, 141, ""},
      {1e-3L, 1e-2L, 2, ""},
      {1e-3L, 1e-2L, 100000, ""},
      {0.0L, 1.0L, 141, "--study-from: ALFA must be a finite number above 0, not 0"},
      {-1e-3L, 1.0L, 141, "--study-from: ALFA must be a finite number above 0, not -0.001"},
      {__builtin_infl(), 1.0L, 141, "--study-from: ALFA must be a finite number above 0, not inf"},
      {__builtin_nanl(""), 1.0L, 141, "--study-from: ALFA must be a finite number above 0, not nan"},
      {1e-3L, 0.0L, 141, "--study-to: ALFA must be a finite number above 0, not 0"},
      {1e-3L, 1e-3L, 141,
       "--study-to: the range is empty or reversed: 0.001 must exceed --study-from 0.001"},
      {1.0L, 1e-3L, 141,
       "--study-to: the range is empty or reversed: 0.001 must exceed --study-from 1"},
      {1e-3L, 1.0L, 1, "--study-points: the sweep needs at least 2 points, not 1"},
      {1e-3L, 1.0L, -5, "--study-points: the sweep needs at least 2 points, not -5"},
      {1e-3L, 1.0L, 100001, "--study-points: the sweep takes at most 100000 points, not 100001"},
  };
  for (const RangeCase& c : cases) {
    EXPECT_EQ(CheckStudyRange(c.from, c.to, c.points), c.message);
  }
}

TEST(CheckNoiseLevelsTest, NoiseNeedsAPositiveLevel) {
  const ScopedLanguage english(Language::kEnglish);
  EXPECT_EQ(CheckNoiseLevels(true, 1e-8L, true, 1e-10L), "");
  EXPECT_EQ(CheckNoiseLevels(false, 0.0L, false, 0.0L), "");
  EXPECT_EQ(CheckNoiseLevels(true, 0.0L, false, 0.0L),
            "--noise-seed: the noise of the right-hand side needs an error level DL above 0, "
            "not 0");
  EXPECT_EQ(CheckNoiseLevels(true, -1e-8L, false, 0.0L),
            "--noise-seed: the noise of the right-hand side needs an error level DL above 0, "
            "not -1e-08");
  EXPECT_EQ(CheckNoiseLevels(true, 1e-8L, true, 0.0L),
            "--operator-noise: the noise of the operator needs an error level H above 0, not 0");
}

}  // namespace
}  // namespace solva
