// SOLVA - regularized solution of Fredholm integral equations of the first kind.
// The cost of the noise study of the default problem with the five methods:
// at n = m = 64 over 5 levels x 200 draws, and at n = m = 1000 over 5 levels
// x 20 draws against one draw of one level (the reductions and one study,
// the cost of a single five-method calculation's study). Run by hand, e.g.
//   build/bench/noise_study_bench --benchmark_filter=64
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "problem/convert.h"
#include "problem/fpfault.h"
#include "problem/problem.h"
#include "run/noise_study.h"
#include "run/request.h"

namespace solva {
namespace {

NoiseStudyResult Study(int n, int levels, int draws) {
  ParamTexts t;
  t.n = t.m = std::to_string(n);
  t.noiseSeed = "1";
  const CalcRequest request = ReadRequest(t);
  NoiseStudyOptions o;
  const char* texts[] = {"1e-8", "1e-7", "1e-6", "1e-5", "1e-4"};
  for (int k = 0; k < levels; ++k) {
    o.levelTexts.push_back(texts[5 - levels + k]);
    o.levels.push_back(STRTOREAL(texts[5 - levels + k]));
  }
  o.draws = draws;
  o.drawFrom = 1;
  o.drawTo = draws;
  o.seed = 1;
  o.methods = {Method::kTikhonov0, Method::kTikhonov1, Method::kTikhonov2, Method::kTsvd,
               Method::kCgls};
  o.study = request.study.options;
  FpClear();
  return RunNoiseStudy(request, o);
}

// Arguments: n, levels, draws a level.
void BM_NoiseStudy(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int levels = static_cast<int>(state.range(1));
  const int draws = static_cast<int>(state.range(2));
  for (auto _ : state) {
    const NoiseStudyResult r = Study(n, levels, draws);
    benchmark::DoNotOptimize(r.rows.data());
  }
  state.counters["draws"] = static_cast<double>(levels) * draws;
}
BENCHMARK(BM_NoiseStudy)
    ->Args({64, 5, 200})
    ->Args({1000, 1, 1})
    ->Args({1000, 5, 20})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
}  // namespace solva
