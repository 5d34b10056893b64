// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "run/noise_study.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <new>
#include <optional>

#include "parallel/parallel.h"
#include "problem/c_format.h"
#include "problem/convert.h"
#include "problem/fpfault.h"
#include "problem/kernels.h"
#include "run/problems.h"
#include "solver/regsol.h"
#include "study/noise.h"

namespace solva {
namespace {

constexpr long double kNan = std::numeric_limits<long double>::quiet_NaN();

// The bytes one row of the study takes while it is held and written: the
// row itself and its CSV line (about 300 characters).
constexpr std::uint64_t kRowBytes = sizeof(NoiseStudyRow) + 320;

std::uint64_t HalfPhysicalMemory() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page_size <= 0) return std::uint64_t{1} << 30;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size) / 2;
}

std::string Full(long double x) {
  FpFlagsKeeper keep;
  return CFormatReal("%.21Lg", x);
}

// The problem made ready once: its variables with the grids, A, Z0 and U0 as
// DOCALC forms them.
struct ReadyProblem {
  ProblemVars p;
  PreparedProblem prepared;
  RealVector A, Z0, U0;
};

ReadyProblem MakeReady(const CalcRequest& request) {
  ReadyProblem r;
  ApplyParams(request.params, r.p);
  r.prepared = PrepareRequest(request, r.p);
  const std::int64_t N = r.p.N, M = r.p.M;
  try {
    r.U0 = RealVector(M);
    r.Z0 = RealVector(N);
    r.A = RealVector(N * M);
  } catch (const std::bad_alloc&) {
    throw CalcError("Недостаточно памяти для задачи с n=" + IntToStr(r.p.N) + ", m=" +
                    IntToStr(r.p.M));
  }
  r.prepared.form(r.p, r.A, r.Z0, r.U0);
  FpCheck();
  return r;
}

// What every draw without operator noise shares: REGSOL's reduction of the
// exact operator (the workspace as RegsolReduce leaves it) and the methods'
// reductions (ReduceMethods).
struct SharedReduction {
  RealVector work;
  MethodsReduction methods;
};

SharedReduction ReduceOnce(const ReadyProblem& r, const NoiseStudyOptions& options) {
  const ProblemVars& p = r.p;
  const int N = p.N, M = p.M;
  SharedReduction shared;
  shared.work = RealVector(static_cast<std::int64_t>(N) * M + 10 * N + 2 * M);
  Checkpoint(CalcPhase::kMatrix);
  RegsolReduce(ConstRealSpan(r.A, static_cast<std::int64_t>(N) * M), p.HS, N, M,
               RealSpan(shared.work, shared.work.size()));
  const RegsolRun run{.WORK = shared.work, .N = N, .M = M, .HS = p.HS, .HX = p.HX,
                      .Z0 = RealView(), .SF = RealView()};
  const MethodsInput input{.run = run, .A = r.A, .U = RealView()};
  shared.methods = ReduceMethods(input, options.methods, false);
  FpCheck();
  return shared;
}

// One draw: the noise of `seed` at the level DL, REGSOL on it and the
// methods' study, as DOCALC and RUNCALC run them. With `shared` (no operator
// noise) the reductions are copied from it instead of made anew: the same
// numbers in the same places, so the same results to the bit.
MethodsResult RunDraw(const ReadyProblem& r, const NoiseStudyOptions& options, long double DL,
                      std::uint64_t seed, const SharedReduction* shared) {
  const ProblemVars& p = r.p;
  const int N = p.N, M = p.M;
  const std::int64_t NWORK = static_cast<std::int64_t>(N) * M + 10 * N + 2 * M;
  RealVector A, WORK(NWORK), Z(N), Unoisy(M);
  NoiseReport report;
  if (shared == nullptr) {
    A = RealVector(static_cast<std::int64_t>(N) * M);
    std::copy(r.A.view().data(), r.A.view().data() + r.A.size(), A.view().data());
    if (options.operatorNoise) {
      OperatorNoise(seed, p.H, p.HS, p.HX, N, M, A, report);
      FpCheck();
    }
  } else {
    std::copy(shared->work.view().data(), shared->work.view().data() + NWORK, WORK.view().data());
  }
  const RealView Aused = shared == nullptr ? RealView(A) : RealView(r.A);
  RightHandSideNoise(seed, DL, p.HX, M, r.U0, Unoisy, report);
  FpCheck();
  Checkpoint(CalcPhase::kMatrix);
  const RegsolProblem solved{.U = ConstRealSpan(Unoisy, M),
                             .A = ConstRealSpan(Aused, static_cast<std::int64_t>(N) * M),
                             .HS = p.HS, .HX = p.HX, .N = N, .M = M,
                             .reduced = shared != nullptr};
  const RegsolOptions ro{.DL = DL, .H = p.H, .C1 = p.C1, .IMAX = p.IMAX, .C2 = p.C2,
                         .EPSF = p.EPSF, .ALFA = p.ALFA, .ALP = p.ALP};
  const RegsolSummary summary = REGSOL(solved, ro, Z, RealSpan(WORK, NWORK));
  FpCheck();
  Checkpoint(CalcPhase::kStudy);
  const RegsolRun run{.WORK = WORK, .N = N, .M = M, .HS = p.HS, .HX = p.HX,
                      .DL = DL, .H = p.H, .C1 = p.C1, .C2 = p.C2, .AMU = summary.AMU,
                      .ALFA = summary.ALFA, .IERR = summary.IERR,
                      .Z0 = r.prepared.hasExact ? r.Z0.view() : RealView(), .SF = RealView()};
  const MethodsInput input{.run = run, .A = Aused, .U = Unoisy};
  MethodsResult result = RunMethods(input, options.methods, options.study, false,
                                    shared != nullptr ? &shared->methods : nullptr);
  FpCheck();
  return result;
}

// The rows of one draw, in the order of the methods asked and the registry's
// rules.
void DrawRows(const MethodsResult& methods, int level, const NoiseLevel& lv, int draw,
              std::uint64_t seed, bool hasExact, std::vector<NoiseStudyRow>& out) {
  for (const MethodResult& m : methods.methods) {
    long double optimal = kNan;
    for (const MethodRuleResult& q : m.rules) {
      if (q.rule == MethodRule::kOptimal && q.defined && q.point.hasError) optimal = q.point.error;
    }
    for (const MethodRuleResult& q : m.rules) {
      NoiseStudyRow row;
      row.level = level;
      row.de = lv.de;
      row.relative = lv.relative;
      row.draw = draw;
      row.seed = seed;
      row.method = m.method;
      row.rule = q.rule;
      row.defined = q.defined;
      row.status = q.status;
      if (q.defined) {
        row.parameter = q.point.parameter;
        row.residual = q.point.residual;
        row.norm = q.point.norm;
        row.error = hasExact && q.point.hasError ? q.point.error : kNan;
        row.inefficiency = row.error / optimal;
        row.atRangeEnd =
            q.status == RuleStatus::kLowerEnd || q.status == RuleStatus::kUpperEnd;
      } else {
        row.parameter = row.residual = row.norm = row.error = row.inefficiency = kNan;
      }
      out.push_back(row);
    }
  }
}

long double Quantile(const std::vector<long double>& sorted, long double p) {
  const std::size_t n = sorted.size();
  const long double h = static_cast<long double>(n - 1) * p;
  const std::size_t lo = static_cast<std::size_t>(floorl(h));
  if (lo + 1 >= n) return sorted[n - 1];
  const long double f = h - static_cast<long double>(lo);
  return sorted[lo] + f * (sorted[lo + 1] - sorted[lo]);
}

std::string Join(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : ",") + w;
  return out;
}

}  // namespace

NoiseQuantiles QuantilesOf(const std::vector<long double>& x) {
  NoiseQuantiles q;
  if (x.empty()) {
    q.q10 = q.q25 = q.median = q.q75 = q.q90 = q.worst = q.mean = kNan;
    return q;
  }
  std::vector<long double> s(x);
  std::sort(s.begin(), s.end());
  q.q10 = Quantile(s, 0.1L);
  q.q25 = Quantile(s, 0.25L);
  q.median = Quantile(s, 0.5L);
  q.q75 = Quantile(s, 0.75L);
  q.q90 = Quantile(s, 0.9L);
  q.worst = s.back();
  long double sum = 0.0L;
  for (long double v : x) sum = sum + v;
  q.mean = sum / static_cast<long double>(x.size());
  return q;
}

void CheckNoiseStudyOptions(const NoiseStudyOptions& o) {
  const auto refuse = [](const std::string& message) { throw CalcError("--noise-study: " + message); };
  if (o.levels.empty()) refuse("the list of levels is empty");
  for (std::size_t k = 0; k < o.levels.size(); ++k) {
    const long double de = o.levels[k];
    if (!(de > 0.0L) || !std::isfinite(de))
      refuse("level " + std::to_string(k + 1) + " is not a positive number");
    if (k > 0 && !(o.levels[k - 1] < de))
      refuse("the levels must ascend, each above the one before (level " + std::to_string(k + 1) +
             ")");
  }
  if (o.draws < 1) throw CalcError("--draws: K must be at least 1");
  if (o.methods.empty()) throw CalcError("--methods: the noise study needs at least one method");
  const std::uint64_t rows = static_cast<std::uint64_t>(o.levels.size()) *
                             static_cast<std::uint64_t>(o.draws) * o.methods.size() *
                             kMethodRuleCount;
  if (rows > HalfPhysicalMemory() / kRowBytes)
    throw CalcError("--draws: " + std::to_string(o.draws) + " draws of " +
                    std::to_string(o.levels.size()) + " levels make " + std::to_string(rows) +
                    " rows, more than half the physical memory holds");
  if (o.drawFrom < 1 || o.drawFrom > o.draws)
    throw CalcError("--draws-from: " + std::to_string(o.drawFrom) + " is outside 1.." +
                    std::to_string(o.draws));
  if (o.drawTo < 1 || o.drawTo > o.draws)
    throw CalcError("--draws-to: " + std::to_string(o.drawTo) + " is outside 1.." +
                    std::to_string(o.draws));
  if (o.drawFrom > o.drawTo)
    throw CalcError("--draws-from: " + std::to_string(o.drawFrom) + " is above --draws-to " +
                    std::to_string(o.drawTo));
}

NoiseStudyIdentity NoiseStudyIdentityOf(const CalcRequest& base, const NoiseStudyOptions& o) {
  NoiseStudyIdentity id;
  const ReportTexts& t = base.texts;
  id.emplace_back("problem", base.kind != nullptr ? base.kind->name : "");
  id.emplace_back("a", t.a);
  id.emplace_back("b", t.b);
  id.emplace_back("c", t.c);
  id.emplace_back("d", t.d);
  id.emplace_back("z0", std::to_string(base.params.NZ0));
  id.emplace_back("h", t.h);
  id.emplace_back("al", t.al);
  id.emplace_back("imax", t.imax);
  id.emplace_back("c1", t.c1);
  id.emplace_back("c2", Full(base.params.C2));
  id.emplace_back("alp", Full(base.params.ALP));
  id.emplace_back("epsf", Full(base.params.EPSF));
  if (!base.formulas.kernelText.empty()) id.emplace_back("kernel", base.formulas.kernelText);
  if (!base.formulas.exactText.empty()) id.emplace_back("solution", base.formulas.exactText);
  if (!base.formulas.rhsText.empty()) id.emplace_back("rhs", base.formulas.rhsText);
  if (!base.data.matrixPath.empty()) id.emplace_back("matrix", base.data.matrixPath);
  if (!base.data.rhsPath.empty()) id.emplace_back("rhs-file", base.data.rhsPath);
  if (!base.data.exactPath.empty()) id.emplace_back("exact-file", base.data.exactPath);
  std::vector<std::string> levels = o.levelTexts;
  if (levels.size() != o.levels.size()) {
    levels.clear();
    for (long double de : o.levels) levels.push_back(Full(de));
  }
  id.emplace_back("levels", Join(levels));
  id.emplace_back("draws", std::to_string(o.draws));
  id.emplace_back("seed", std::to_string(o.seed));
  std::vector<std::string> methods;
  for (Method m : o.methods) methods.emplace_back(MethodKey(m));
  id.emplace_back("methods", Join(methods));
  const SweepRange& r = o.study.range;
  id.emplace_back("study-from", r.autoFrom ? std::string("auto") : Full(r.from));
  id.emplace_back("study-to", r.autoTo ? std::string("auto") : Full(r.to));
  id.emplace_back("study-points", std::to_string(r.points));
  id.emplace_back("tolerance", Full(o.study.tolerance));
  id.emplace_back("operator-noise", o.operatorNoise ? "1" : "0");
  return id;
}

void NoiseStudySummary(NoiseStudyResult& result) {
  result.summary.clear();
  result.rates.clear();
  const int L = static_cast<int>(result.levels.size());
  const std::vector<Method>& methods = result.options.methods;
  // The rows of each (level, method, rule), in the rows' order.
  const std::size_t cells = static_cast<std::size_t>(L) * methods.size() * kMethodRuleCount;
  std::vector<std::vector<const NoiseStudyRow*>> byCell(cells);
  for (const NoiseStudyRow& row : result.rows) {
    const auto mi = std::find(methods.begin(), methods.end(), row.method) - methods.begin();
    const std::size_t cell =
        (static_cast<std::size_t>(row.level) * methods.size() + static_cast<std::size_t>(mi)) *
            kMethodRuleCount +
        static_cast<std::size_t>(row.rule);
    if (cell < cells) byCell[cell].push_back(&row);
  }
  for (int l = 0; l < L; ++l) {
    for (std::size_t mi = 0; mi < methods.size(); ++mi) {
      for (int k = 0; k < kMethodRuleCount; ++k) {
        const std::size_t cell = (static_cast<std::size_t>(l) * methods.size() + mi) *
                                     kMethodRuleCount + static_cast<std::size_t>(k);
        NoiseSummaryRow s;
        s.level = l;
        s.de = result.levels[static_cast<std::size_t>(l)].de;
        s.relative = result.levels[static_cast<std::size_t>(l)].relative;
        s.method = methods[mi];
        s.rule = static_cast<MethodRule>(k);
        std::vector<long double> errors, ineff;
        int within125 = 0, within2 = 0;
        for (const NoiseStudyRow* row : byCell[cell]) {
          if (!row->defined) continue;
          ++s.defined;
          if (row->atRangeEnd) ++s.atRangeEnd;
          if (std::isnan(row->error)) continue;
          errors.push_back(row->error);
          ineff.push_back(row->inefficiency);
          if (row->inefficiency <= 1.25L) ++within125;
          if (row->inefficiency <= 2.0L) ++within2;
        }
        s.count = static_cast<int>(errors.size());
        s.error = QuantilesOf(errors);
        s.inefficiency = QuantilesOf(ineff);
        s.within125 = s.count > 0 ? static_cast<long double>(within125) / s.count : kNan;
        s.within2 = s.count > 0 ? static_cast<long double>(within2) / s.count : kNan;
        result.summary.push_back(s);
      }
    }
  }
  // The rates: least squares on (log relative level, log median error).
  for (std::size_t mi = 0; mi < methods.size(); ++mi) {
    for (int k = 0; k < kMethodRuleCount; ++k) {
      NoiseRate rate;
      rate.method = methods[mi];
      rate.rule = static_cast<MethodRule>(k);
      std::vector<long double> x, y;
      for (int l = 0; l < L; ++l) {
        const NoiseSummaryRow& s =
            result.summary[(static_cast<std::size_t>(l) * methods.size() + mi) * kMethodRuleCount +
                           static_cast<std::size_t>(k)];
        const long double med = s.error.median;
        if (std::isfinite(med) && med > 0.0L && s.relative > 0.0L) {
          x.push_back(NoiseLog(s.relative));
          y.push_back(NoiseLog(med));
        }
      }
      rate.levels = static_cast<int>(x.size());
      rate.slope = rate.slopeError = kNan;
      const std::size_t n = x.size();
      if (n >= 2) {
        long double sx = 0.0L, sy = 0.0L;
        for (std::size_t i = 0; i < n; ++i) {
          sx = sx + x[i];
          sy = sy + y[i];
        }
        const long double mx = sx / static_cast<long double>(n);
        const long double my = sy / static_cast<long double>(n);
        long double sxx = 0.0L, sxy = 0.0L;
        for (std::size_t i = 0; i < n; ++i) {
          sxx = sxx + (x[i] - mx) * (x[i] - mx);
          sxy = sxy + (x[i] - mx) * (y[i] - my);
        }
        if (sxx > 0.0L) {
          rate.slope = sxy / sxx;
          if (n >= 3) {
            long double ssr = 0.0L;
            for (std::size_t i = 0; i < n; ++i) {
              const long double e = y[i] - my - rate.slope * (x[i] - mx);
              ssr = ssr + e * e;
            }
            rate.slopeError = sqrtl(ssr / static_cast<long double>(n - 2) / sxx);
          }
        }
      }
      result.rates.push_back(rate);
    }
  }
}

NoiseStudyResult RunNoiseStudy(const CalcRequest& base, const NoiseStudyOptions& options,
                               Progress* progress, const NoiseDrawDone& done) {
  CheckNoiseStudyOptions(options);
  if (progress == nullptr) progress = CurrentProgress();
  const ScopedProgress current(progress);
  FpClear();

  // The request of the single calculation: noise on, the methods' study.
  CalcRequest request = base;
  request.noise.rhs = true;
  request.noise.op = options.operatorNoise;
  request.noise.seed = options.seed;
  request.params.DL = options.levels.front();
  request.study.run = true;
  request.study.methods = options.methods;
  request.study.picard = false;
  request.study.options = options.study;
  CheckRequestStudy(request);

  NoiseStudyResult result;
  result.options = options;
  result.identity = NoiseStudyIdentityOf(base, options);
  // The memory the study holds at its peak, counted generously: the problem
  // (A, U0, Z0), the shared reductions (REGSOL's workspace, two more for
  // tikhonov0 and tikhonov2, the singular vectors), and for each thread a
  // draw's workspace, its operator (with operator noise), the methods'
  // workspaces and sweeps (2 N reals a point a Tikhonov method).
  {
    ProblemVars sizes;
    ApplyParams(request.params, sizes);
    PrepareRequest(request, sizes);
    using u128 = unsigned __int128;
    const u128 n = static_cast<u128>(sizes.N), m = static_cast<u128>(sizes.M);
    const u128 work = n * m + 10 * n + 2 * m;
    const u128 sweep = 6 * n * static_cast<u128>(options.study.range.points);
    const u128 reals = n * m + 2 * m + n + 3 * work + 3 * n * n +
                       static_cast<u128>(ThreadCount()) * (4 * work + n * m + 3 * n * n + sweep);
    const u128 bytes = reals * sizeof(long double) +
                       static_cast<u128>(options.levels.size()) *
                           static_cast<u128>(options.drawTo - options.drawFrom + 1) *
                           options.methods.size() * kMethodRuleCount * kRowBytes;
    if (bytes > HalfPhysicalMemory())
      throw CalcError("Исследование шума с n=" + IntToStr(sizes.N) + ", m=" + IntToStr(sizes.M) +
                      " требует " + IntToStr(static_cast<long long>((bytes >> 20) + 1)) +
                      " МБ памяти, а допустимо не более " +
                      IntToStr(static_cast<long long>(HalfPhysicalMemory() >> 20)) +
                      " МБ (половина физической памяти): уменьшите n, m или число потоков");
  }
  const ReadyProblem ready = MakeReady(request);
  result.problem = request.kind->name;
  result.N = ready.p.N;
  result.M = ready.p.M;
  result.hasExact = ready.prepared.hasExact;
  result.identity.emplace_back("N", std::to_string(result.N));
  result.identity.emplace_back("M", std::to_string(result.M));
  if (progress != nullptr) progress->Plan(ready.p.N, ready.p.M);

  // ||U0|| in L2 with the x-grid weight, for the relative levels.
  long double u0 = 0.0L;
  for (int j = 1; j <= ready.p.M; ++j) u0 = u0 + ready.U0[j] * ready.U0[j];
  const long double u0Norm = sqrtl(ready.p.HX * u0);
  FpCheck();
  for (long double de : options.levels) {
    // A level's operator check is the single calculation's (the level of the
    // operator noise stays the request's h).
    CalcRequest level = request;
    level.params.DL = de;
    CheckRequestStudy(level);
    result.levels.push_back(NoiseLevel{de, sqrtl(de) / u0Norm});
  }
  FpCheck();

  // Without operator noise every draw solves the same operator: its
  // reductions are made once, here, with the loops' threads.
  std::optional<SharedReduction> shared;
  if (!options.operatorNoise) shared = ReduceOnce(ready, options);

  // The tasks, level by level and draw by draw; each fills its own rows.
  const int L = static_cast<int>(options.levels.size());
  const int D = options.drawTo - options.drawFrom + 1;
  const int tasks = L * D;
  std::vector<std::vector<NoiseStudyRow>> rows(static_cast<std::size_t>(tasks));
  std::mutex doneMutex;
  const auto body = [&](int task) {
    const ScopedProgress scope(progress);
    FpClear();
    const int l = task / D;
    const int draw = options.drawFrom + task % D;
    const std::uint64_t seed = options.seed + static_cast<std::uint64_t>(draw - 1);
    const MethodsResult m = RunDraw(ready, options, options.levels[static_cast<std::size_t>(l)],
                                    seed, shared ? &*shared : nullptr);
    DrawRows(m, l, result.levels[static_cast<std::size_t>(l)], draw, seed, result.hasExact,
             rows[static_cast<std::size_t>(task)]);
    FpCheck();
    if (done) {
      const std::lock_guard<std::mutex> lock(doneMutex);
      done(l, draw);
    }
  };
  // At most 4096 parts (the pool counts 65535 at most), each a contiguous
  // block of draws; every draw is computed on its own, so the cut changes
  // no result.
  const int parts = std::min(tasks, 4096);
  try {
    ParallelRun(parts, [&](int part) {
      const PartRange r = PartOf(0, tasks, part, parts);
      for (std::int64_t task = r.lo; task < r.hi; ++task) body(static_cast<int>(task));
    });
  } catch (const std::bad_alloc&) {
    throw CalcError("Недостаточно памяти для исследования шума с n=" + IntToStr(ready.p.N) +
                    ", m=" + IntToStr(ready.p.M));
  }
  FpCheck();
  for (std::vector<NoiseStudyRow>& r : rows) {
    for (NoiseStudyRow& row : r) result.rows.push_back(row);
  }
  NoiseStudySummary(result);
  return result;
}

}  // namespace solva
