// SOLVA - regularized solution of Fredholm integral equations of the first kind.
//
// The noise study: the methods' study of one problem repeated over noise
// levels and draws of the noise, and the distribution of each rule's error
// and inefficiency over the draws.
#ifndef SOLVA_RUN_NOISE_STUDY_H_
#define SOLVA_RUN_NOISE_STUDY_H_

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "problem/progress.h"
#include "run/request.h"
#include "study/alfa_curve.h"
#include "study/methods.h"
#include "study/registry.h"

namespace solva {

// The base seed when none is given (--noise-seed not typed).
inline constexpr std::uint64_t kDefaultNoiseStudySeed = 1;

// What a noise study is asked. Draw k (1-based) of every level uses the seed
// seed + k - 1 (modulo 2^64): the levels differ only in the scale of one and
// the same noise vector (common random numbers), and the row (level de, draw
// k) is the single calculation
//   solva-cli <problem options> --de <de> --noise-seed <seed+k-1> --methods ...
// to the bit.
struct NoiseStudyOptions {
  std::vector<long double> levels;      // the values of de, ascending, > 0
  std::vector<std::string> levelTexts;  // the same as typed (the CSV's identity)
  int draws = 1;                        // K >= 1 draws a level
  int drawFrom = 1, drawTo = 1;         // the draws run: 1 <= from <= to <= K
  std::uint64_t seed = kDefaultNoiseStudySeed;
  bool operatorNoise = false;           // A + E of level h too (each draw re-reduces)
  std::vector<Method> methods;          // not empty, each at most once
  StudyOptions study;                   // the sweep of the Tikhonov methods
};

// One level of the study: de and the relative level ||e|| / ||U0|| =
// sqrt(de) / sqrt(HX * sum U0_j^2) (L2 with the x-grid weight).
struct NoiseLevel {
  long double de = 0.0L;
  long double relative = 0.0L;
};

// One row: one rule of one method on one draw of one level.
struct NoiseStudyRow {
  int level = 0;  // 0-based index into the levels
  long double de = 0.0L;
  long double relative = 0.0L;
  int draw = 1;               // 1-based
  std::uint64_t seed = 0;     // the draw's seed, seed + draw - 1
  Method method = Method::kTikhonov1;
  MethodRule rule = MethodRule::kOptimal;
  bool defined = false;       // the rule applies (the optimal one needs Z0)
  RuleStatus status = RuleStatus::kSolved;
  long double parameter = 0.0L, residual = 0.0L, norm = 0.0L;
  long double error = 0.0L;         // NaN without an exact solution or undefined
  long double inefficiency = 0.0L;  // error / the optimal rule's error; NaN as error
  bool atRangeEnd = false;          // status kLowerEnd or kUpperEnd
};

// The order statistics of a sample: quantiles by linear interpolation between
// the order statistics (type 7 of Hyndman and Fan: for the sorted x_0..x_(n-1)
// and p, h = (n - 1) p, q = x_floor(h) + (h - floor(h)) (x_(floor(h)+1) -
// x_floor(h))), the largest value and the mean (summed in the rows' order).
// All NaN for an empty sample.
struct NoiseQuantiles {
  long double q10 = 0.0L, q25 = 0.0L, median = 0.0L, q75 = 0.0L, q90 = 0.0L;
  long double worst = 0.0L, mean = 0.0L;
};

// The summary of one rule of one method at one level over the draws.
struct NoiseSummaryRow {
  int level = 0;
  long double de = 0.0L, relative = 0.0L;
  Method method = Method::kTikhonov1;
  MethodRule rule = MethodRule::kOptimal;
  int count = 0;             // draws where the rule is defined and has an error
  int defined = 0;           // draws where the rule is defined
  NoiseQuantiles error, inefficiency;
  long double within125 = 0.0L;  // share of the counted draws with inefficiency <= 1.25
  long double within2 = 0.0L;    // ... <= 2
  int atRangeEnd = 0;            // defined draws whose answer is at an end of the range
};

// The rate of one rule of one method: the least-squares line through
// (log relative level, log median error) over the levels whose median error
// is finite and positive. slope needs two such levels, slopeError (the standard
// error of the slope, sqrt(SSR / (n - 2) / Sxx)) three; with fewer both are
// NaN.
struct NoiseRate {
  Method method = Method::kTikhonov1;
  MethodRule rule = MethodRule::kOptimal;
  int levels = 0;  // the levels the line went through
  long double slope = 0.0L, slopeError = 0.0L;
};

// What identifies a study, so that parts run apart can be merged: the
// problem, its sizes, every parameter of the run, the levels, K, the base
// seed, the methods, the sweep and the operator noise, as (key, text)
// pairs in a fixed order. Two parts belong to one study when their
// identities are equal.
using NoiseStudyIdentity = std::vector<std::pair<std::string, std::string>>;

struct NoiseStudyResult {
  NoiseStudyOptions options;
  NoiseStudyIdentity identity;
  std::string problem;  // the problem's key
  int N = 0, M = 0;
  bool hasExact = true;
  std::vector<NoiseLevel> levels;
  // Rows of the draws run, ordered by level, draw, method (in the options'
  // order), rule (the registry's order).
  std::vector<NoiseStudyRow> rows;
  // Per level x method x rule, in that order; per method x rule.
  std::vector<NoiseSummaryRow> summary;
  std::vector<NoiseRate> rates;
};

// Called after each draw is done, with its level (0-based) and draw
// (1-based), from the thread that ran it, never from two threads at once.
using NoiseDrawDone = std::function<void(int level, int draw)>;

// RunNoiseStudy: the study. `base` is the request of the problem (read by
// ReadRequest: its de, noise seed and study are replaced by the options');
// every level x draw of [drawFrom, drawTo] runs the methods' study of the
// single calculation (DOCALC with --de, --noise-seed, --methods), to the
// bit. Without operator noise the problem's reductions are made once and
// shared by every draw; with it each draw forms A + E and reduces it anew.
// The draws run in parallel (src/parallel), each on its own, so the results
// are the same for every thread count. `progress` (may be null): its stop
// ends the study at a checkpoint of a draw (Cancelled). Throws CalcError for
// options it cannot take (CheckNoiseStudyOptions) and for the problem's own
// refusals, FpFault on a fault of a draw.
NoiseStudyResult RunNoiseStudy(const CalcRequest& base, const NoiseStudyOptions& options,
                               Progress* progress = nullptr,
                               const NoiseDrawDone& done = nullptr);

// The refusals of the options, CalcError with the option's name first:
// empty or unsorted level list, a level not positive, K < 1 or more rows than
// fit in memory, a draw range outside 1..K or reversed, no methods.
void CheckNoiseStudyOptions(const NoiseStudyOptions& options);

// The identity of the study of `base` and `options` (see NoiseStudyIdentity).
NoiseStudyIdentity NoiseStudyIdentityOf(const CalcRequest& base, const NoiseStudyOptions& options);

// NoiseStudySummary: the summary and the rates of `result.rows` (rows of
// every draw 1..K of every level), written into result.summary and
// result.rates. Used by RunNoiseStudy and by the merge of parts.
void NoiseStudySummary(NoiseStudyResult& result);

// Quantiles of `x` (the values in the rows' order) as NoiseQuantiles.
NoiseQuantiles QuantilesOf(const std::vector<long double>& x);

}  // namespace solva

#endif  // SOLVA_RUN_NOISE_STUDY_H_
