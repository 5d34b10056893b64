// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "run/noise_study.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "parallel/parallel.h"
#include "problem/convert.h"
#include "problem/fpfault.h"
#include "run/docalc.h"
#include "run/noise_study_text.h"
#include "testing/scoped_language.h"
#include "testing/scoped_temp_dir.h"

namespace solva {
namespace {

// The study's rows follow the options' order of methods, so the first test can walk the study's
// rows and the single calculation's results side by side in this same order.
const std::vector<Method> kAllMethods = {Method::kTikhonov0, Method::kTikhonov1,
                                         Method::kTikhonov2, Method::kTsvd, Method::kCgls};

// Two reals equal to the bit (the 80 bits of the value, padding left out).
bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

// Builds options that run every draw 1..K, so a study made with them holds complete rows and
// NoiseStudySummary sees every draw; tests of parts change drawFrom and drawTo afterwards.
NoiseStudyOptions OptionsFor(const CalcRequest& base, std::vector<std::string> levels, int draws,
                             std::vector<Method> methods, std::uint64_t seed, bool op) {
  NoiseStudyOptions o;
  // Each level is parsed for the run and also kept as typed, because the typed texts are the CSV's
  // identity that merging compares.
  for (const std::string& t : levels) o.levels.push_back(STRTOREAL(t));
  o.levelTexts = levels;
  o.draws = draws;
  o.drawFrom = 1;
  o.drawTo = draws;
  o.seed = seed;
  o.operatorNoise = op;
  o.methods = std::move(methods);
  // The Tikhonov sweep is taken from the request, so the study sweeps exactly as DOCALC does on
  // the same parameters.
  o.study = base.study.options;
  return o;
}

class NoiseStudyTest : public ::testing::Test {
 protected:
  // Tests set one or two threads and a minimum part work of 1; putting both back to 0 keeps the
  // later tests on the defaults.
  void TearDown() override {
    SetThreadCount(0);
    SetMinPartWork(0);
  }
  // The output directory DOCALC writes into for the single calculations.
  ScopedTempDir dir_{"noise_study"};
};

// Every row of the study is the single calculation with its level and seed
// (DOCALC with --de, --noise-seed and --methods), to the bit: with and
// without an exact solution, with and without operator noise.
TEST_F(NoiseStudyTest, RowsAreTheSingleCalculationsToTheBit) {
  // name labels the trace, texts are the problem's parameters, op turns on operator noise in both
  // the request and the study.
  struct Case {
    const char* name;
    ParamTexts texts;
    bool op;
  };
  std::vector<Case> cases;
  {
    ParamTexts t;
    t.n = "16";
    t.m = "20";
    cases.push_back({"model, m > n", t, false});
  }
  {
    ParamTexts t;
    t.problem = "shaw";
    t.n = "16";
    t.h = "1e-8";
    // With operator noise of level h each draw forms A + E and reduces it anew, so this case
    // checks the re-reduction against DOCALC.
    cases.push_back({"shaw with operator noise", t, true});
  }
  {
    // Past the numerical rank: tsvd keeps fewer vectors than N.
    ParamTexts t;
    t.problem = "shaw";
    t.n = "40";
    cases.push_back({"shaw, shared reductions", t, false});
  }
  {
    ParamTexts t;
    t.problem = "formula";
    t.n = t.m = "16";
    t.kernel = "1/(1+10*(x-s)^2)";
    t.rhs = "1+x*x";
    // A formula problem has no exact solution, so every defined row's error must come out NaN.
    cases.push_back({"no exact solution", t, false});
  }
  // Two levels times two draws with base seed 41: draw 1 uses seed 41 and draw 2 uses seed 42 at
  // both levels.
  const std::vector<std::string> levels = {"1e-6", "1e-4"};
  const std::uint64_t seed = 41;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParamTexts base = c.texts;
    base.noiseSeed = std::to_string(seed);
    if (c.op) base.operatorNoise = "1";
    const CalcRequest request = ReadRequest(base);
    const NoiseStudyResult study =
        RunNoiseStudy(request, OptionsFor(request, levels, 2, kAllMethods, seed, c.op));
    // Rows exist for every rule, defined or not: 2 levels x 2 draws x 5 methods x
    // kMethodRuleCount.
    ASSERT_EQ(study.rows.size(), levels.size() * 2 * kAllMethods.size() * kMethodRuleCount);
    // at walks the rows in their stored order (level, draw, method, rule), the same nesting as the
    // loops below.
    std::size_t at = 0;
    for (std::size_t l = 0; l < levels.size(); ++l) {
      for (int draw = 1; draw <= 2; ++draw) {
        ParamTexts t = base;
        t.de = levels[l];
        // The draw's own seed, seed + draw - 1, which is what the study must use for this row.
        t.noiseSeed = std::to_string(seed + static_cast<std::uint64_t>(draw) - 1);
        CalcState state;
        state.studyMethods = kAllMethods;
        DOCALC(t, state, dir_.path(), nullptr, true);
        ASSERT_TRUE(state.methods);
        for (const MethodResult& m : state.methods->methods) {
          for (const MethodRuleResult& q : m.rules) {
            const NoiseStudyRow& row = study.rows[at++];
            SCOPED_TRACE(std::string(MethodKey(m.method)) + " " + MethodRuleKey(q.rule) +
                         " level " + levels[l] + " draw " + std::to_string(draw));
            ASSERT_EQ(row.level, static_cast<int>(l));
            ASSERT_EQ(row.draw, draw);
            ASSERT_EQ(row.method, m.method);
            ASSERT_EQ(row.rule, q.rule);
            ASSERT_EQ(row.defined, q.defined);
            // An undefined rule (the optimal one without Z0) carries no numbers, so only its
            // identity fields are compared.
            if (!q.defined) continue;
            EXPECT_EQ(row.status, q.status);
            // Compared bit for bit, since the study promises the single calculation to the bit,
            // not merely an equal value.
            EXPECT_TRUE(SameBits(row.parameter, q.point.parameter));
            EXPECT_TRUE(SameBits(row.residual, q.point.residual));
            EXPECT_TRUE(SameBits(row.norm, q.point.norm));
            if (state.hasExact) {
              EXPECT_TRUE(SameBits(row.error, q.point.error));
            } else {
              EXPECT_TRUE(std::isnan(row.error));
            }
          }
        }
      }
    }
  }
}

// The same study on one thread and on two, its parts run split: the same
// CSV to the byte.
TEST_F(NoiseStudyTest, ThreadCountDoesNotChangeTheResults) {
  ParamTexts t;
  t.problem = "shaw";
  t.n = "16";
  const CalcRequest request = ReadRequest(t);
  const NoiseStudyOptions o =
      OptionsFor(request, {"1e-6", "1e-5", "1e-4"}, 3, {Method::kTikhonov1, Method::kTsvd}, 5, false);
  // One thread, then two with a minimum part work of 1 so the draws are split into parts; the CSVs
  // must match byte for byte.
  SetThreadCount(1);
  const std::string one = NoiseStudyCsv(RunNoiseStudy(request, o));
  SetThreadCount(2);
  SetMinPartWork(1);
  const std::string two = NoiseStudyCsv(RunNoiseStudy(request, o));
  EXPECT_EQ(one, two);
}

// Type 7 quantiles by a direct computation on the sorted sample.
long double Type7(std::vector<long double> x, long double p) {
  // Worked case: n = 5, p = 0.1 gives h = 0.4, lo = 0, hi = 1, so q = x0 + 0.4 (x1 - x0); hi is
  // clamped to n - 1 for p = 1 or a single value.
  std::sort(x.begin(), x.end());
  const long double h = (static_cast<long double>(x.size()) - 1.0L) * p;
  const std::size_t lo = static_cast<std::size_t>(h);
  const std::size_t hi = std::min(lo + 1, x.size() - 1);
  return x[lo] + (h - static_cast<long double>(lo)) * (x[hi] - x[lo]);
}

// The summary against the rows of the CSV, computed here; the merge of parts
// run apart equals the whole study, CSV and summary, to the byte.
TEST_F(NoiseStudyTest, SummaryFromTheRowsAndPartsMergeToTheWhole) {
  ParamTexts t;
  t.problem = "shaw";
  t.n = "16";
  const CalcRequest request = ReadRequest(t);
  NoiseStudyOptions o =
      OptionsFor(request, {"1e-7", "1e-6", "1e-5", "1e-4"}, 5, {Method::kTikhonov1, Method::kCgls}, 9, false);
  // Four levels, five draws, two methods, base seed 9: the reference the summary, the merge and
  // the refusals below are checked against.
  const NoiseStudyResult whole = RunNoiseStudy(request, o);
  const std::string wholeCsv = NoiseStudyCsv(whole);

  // Merging the single whole CSV reads the rows back and recomputes the summary from them alone.
  const NoiseStudyResult read = MergeNoiseStudyCsv({wholeCsv}, {"whole.csv"});
  ASSERT_EQ(read.summary.size(), whole.summary.size());
  for (const NoiseSummaryRow& s : read.summary) {
    std::vector<long double> errors, ineff;
    int ends = 0;
    for (const NoiseStudyRow& r : read.rows) {
      // Only defined rows enter the sample; shaw has an exact solution, so each defined row also
      // has an error and count equals the sample size.
      if (r.level != s.level || r.method != s.method || r.rule != s.rule || !r.defined) continue;
      errors.push_back(r.error);
      ineff.push_back(r.inefficiency);
      ends += r.atRangeEnd ? 1 : 0;
    }
    SCOPED_TRACE(std::string(MethodKey(s.method)) + " " + MethodRuleKey(s.rule));
    ASSERT_EQ(s.count, static_cast<int>(errors.size()));
    EXPECT_EQ(s.atRangeEnd, ends);
    if (errors.empty()) continue;
    // The quantiles are compared exactly against the direct type 7 computation on the same values.
    EXPECT_EQ(s.error.median, Type7(errors, 0.5L));
    EXPECT_EQ(s.error.q10, Type7(errors, 0.1L));
    EXPECT_EQ(s.error.q90, Type7(errors, 0.9L));
    EXPECT_EQ(s.inefficiency.q25, Type7(ineff, 0.25L));
    EXPECT_EQ(s.error.worst, *std::max_element(errors.begin(), errors.end()));
    const long double near = static_cast<long double>(
        std::count_if(ineff.begin(), ineff.end(), [](long double x) { return x <= 1.25L; }));
    EXPECT_EQ(s.within125, near / static_cast<long double>(ineff.size()));
    // The optimal rule's inefficiency is its error divided by itself, 1 on every draw, so its
    // worst is exactly 1.
    if (s.rule == MethodRule::kOptimal) {
      EXPECT_EQ(s.inefficiency.worst, 1.0L);
    }
  }
  EXPECT_EQ(NoiseSummaryTable(read), NoiseSummaryTable(whole));
  // Four levels: every rate with a slope and its standard error.
  for (const NoiseRate& r : whole.rates) {
    if (r.rule != MethodRule::kOptimal) continue;
    EXPECT_EQ(r.levels, 4);
    EXPECT_TRUE(std::isfinite(r.slope));
    EXPECT_TRUE(std::isfinite(r.slopeError));
  }

  // Parts 4..5 and 1..3, given out of order.
  o.drawFrom = 4;
  o.drawTo = 5;
  const std::string late = NoiseStudyCsv(RunNoiseStudy(request, o));
  o.drawFrom = 1;
  o.drawTo = 3;
  const std::string early = NoiseStudyCsv(RunNoiseStudy(request, o));
  const NoiseStudyResult merged = MergeNoiseStudyCsv({late, early}, {"late.csv", "early.csv"});
  EXPECT_EQ(NoiseStudyCsv(merged), wholeCsv);
  EXPECT_EQ(NoiseSummaryTable(merged), NoiseSummaryTable(whole));

  // Refused merges: a draw twice, draws missing, a part of another study.
  struct Refusal {
    const char* name;
    std::vector<std::string> texts;
    const char* message;
  };
  // A part of draws 1..3 whose identity differs only by its base seed, 10 instead of 9.
  o.seed = 10;
  const std::string other = NoiseStudyCsv(RunNoiseStudy(request, o));
  // missing: only draws 1..3 of 5 are given, so 2 draws at each of 4 levels, 8 in all, are absent;
  // damaged: the CSV's last 30 characters are cut and garbage appended.
  const std::vector<Refusal> refusals = {
      {"twice", {early, early, late}, "draw 1 of level 1 is given twice (a.csv and b.csv)"},
      {"missing", {early}, "8 draws are missing or incomplete: draw 4 of level 1"},
      {"other study", {early, other}, "b.csv is a part of another study than a.csv: seed is '10', not '9'"},
      {"damaged", {early.substr(0, early.size() - 30) + "x\n"}, "a.csv, line"},
  };
  // (The refusals' English words; the Russian ones are the default.)
  const ScopedLanguage english(Language::kEnglish);
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    try {
      // The texts are named a.csv, b.csv, c.csv by position, which is how the messages refer to
      // them.
      MergeNoiseStudyCsv(r.texts, {"a.csv", "b.csv", "c.csv"});
      ADD_FAILURE() << "not refused";
    } catch (const CalcError& e) {
      // The message is looked for anywhere in the error's text, since the merge's messages may
      // carry more around it.
      EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << e.what();
    }
  }
}

// Fewer than three levels: the slope without its standard error; one level:
// neither.
TEST_F(NoiseStudyTest, RatesNeedLevels) {
  ParamTexts t;
  t.problem = "shaw";
  t.n = "12";
  const CalcRequest request = ReadRequest(t);
  // count 1 keeps only 1e-6, count 2 both levels; a slope needs two levels and its standard error
  // three, so slopeError stays NaN in both.
  for (int count : {1, 2}) {
    std::vector<std::string> levels = {"1e-6", "1e-4"};
    levels.resize(static_cast<std::size_t>(count));
    const NoiseStudyResult r =
        RunNoiseStudy(request, OptionsFor(request, levels, 2, {Method::kTsvd}, 3, false));
    for (const NoiseRate& rate : r.rates) {
      if (rate.rule != MethodRule::kOptimal) continue;
      EXPECT_EQ(std::isfinite(rate.slope), count == 2);
      EXPECT_TRUE(std::isnan(rate.slopeError));
    }
  }
}

TEST_F(NoiseStudyTest, RefusesOptionsItCannotTake) {
  ParamTexts t;
  t.n = "12";
  t.m = "12";
  const CalcRequest request = ReadRequest(t);
  struct Case {
    const char* name;
    void (*change)(NoiseStudyOptions&);
    const char* message;
  };
  // K too large keeps drawTo 1 so the draw range is valid and only the row count is refused;
  // repeated levels are refused as not ascending, so the levels must strictly ascend.
  const Case cases[] = {
      {"no levels", [](NoiseStudyOptions& o) { o.levels.clear(); }, "--noise-study: the list of levels is empty"},
      {"unsorted", [](NoiseStudyOptions& o) { o.levels = {1e-4L, 1e-6L}; }, "--noise-study: the levels must ascend"},
      {"repeated", [](NoiseStudyOptions& o) { o.levels = {1e-4L, 1e-4L}; }, "--noise-study: the levels must ascend"},
      {"zero", [](NoiseStudyOptions& o) { o.levels = {0.0L, 1e-4L}; }, "--noise-study: level 1 is not a positive"},
      {"K = 0", [](NoiseStudyOptions& o) { o.draws = 0; }, "--draws: K must be at least 1"},
      {"K too large", [](NoiseStudyOptions& o) { o.draws = 2000000000; o.drawTo = 1; }, "--draws: 2000000000 draws"},
      {"from past K", [](NoiseStudyOptions& o) { o.drawFrom = 4; o.drawTo = 4; }, "--draws-from: 4 is outside 1..3"},
      {"to past K", [](NoiseStudyOptions& o) { o.drawTo = 5; }, "--draws-to: 5 is outside 1..3"},
      {"reversed", [](NoiseStudyOptions& o) { o.drawFrom = 3; o.drawTo = 2; }, "--draws-from: 3 is above --draws-to 2"},
      {"no methods", [](NoiseStudyOptions& o) { o.methods.clear(); }, "--methods"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NoiseStudyOptions o = OptionsFor(request, {"1e-6", "1e-4"}, 3, {Method::kTsvd}, 1, false);
    c.change(o);
    try {
      RunNoiseStudy(request, o);
      ADD_FAILURE() << "not refused";
    } catch (const CalcError& e) {
      // rfind at position 0 checks that the message starts the error's text, as the option's name
      // comes first.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

// A stop requested from the progress ends the study at a draw's checkpoint.
TEST_F(NoiseStudyTest, StopsOnRequest) {
  ParamTexts t;
  t.n = "12";
  t.m = "12";
  const CalcRequest request = ReadRequest(t);
  Progress progress;
  int draws = 0;
  const NoiseStudyOptions o = OptionsFor(request, {"1e-6", "1e-4"}, 50, {Method::kTsvd}, 1, false);
  // One thread runs the draws one after another, so the callback's count is the order of
  // completion.
  SetThreadCount(1);
  EXPECT_THROW(RunNoiseStudy(request, o, &progress,
                             [&](int, int) {
                               // The stop is requested from the third draw's callback; the study
                               // must throw Cancelled at a later checkpoint.
                               if (++draws == 3) progress.RequestCancel();
                             }),
               Cancelled);
  // No further draw completes after the request.
  EXPECT_EQ(draws, 3);
}

}  // namespace
}  // namespace solva
