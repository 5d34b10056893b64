// SOLVA - regularized solution of Fredholm integral equations of the first kind.
// The cost of each method of the side-by-side study at n = m = 1000 (the
// default problem with noise of level 1e-5, solved once by REGSOL), of the
// Picard plot, and of one NCP, against the bidiagonal reduction that the
// plain calculation spends most of its time on. Run by hand, e.g.
//   build/bench/methods_bench
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "problem/fpfault.h"
#include "problem/kernels.h"
#include "problem/realvec.h"
#include "solver/regsol.h"
#include "study/methods.h"
#include "study/noise.h"
#include "testing/solved_model.h"

namespace solva {
namespace {

using Solved = test::NoisySolvedModel;

MethodsInput Input(const Solved& s) {
  MethodsInput in;
  in.run = s.Run();
  in.A = s.p.A;
  in.U = s.U;
  return in;
}

const Solved& Thousand() {
  static const std::unique_ptr<Solved> solved = std::make_unique<Solved>(1000, 1000, 1e-10L, 2);
  return *solved;
}

// One method's curve and rules (argument: the method's index), or with -1
// the Picard plot alone.
void BM_Method(benchmark::State& state) {
  const Solved& s = Thousand();
  const int index = static_cast<int>(state.range(0));
  std::vector<Method> methods;
  if (index >= 0) methods.push_back(static_cast<Method>(index));
  state.SetLabel(index >= 0 ? MethodKey(static_cast<Method>(index)) : "picard");
  for (auto _ : state) {
    FpClear();
    const MethodsResult r = RunMethods(Input(s), methods, StudyOptions{}, index < 0);
    benchmark::DoNotOptimize(r.methods.data());
  }
}
BENCHMARK(BM_Method)->DenseRange(-1, kMethodCount - 1)->Unit(benchmark::kMillisecond)
    ->UseRealTime()->Iterations(1);

// All five together.
void BM_AllMethods(benchmark::State& state) {
  const Solved& s = Thousand();
  const std::vector<Method> all = {Method::kTikhonov0, Method::kTikhonov1, Method::kTikhonov2,
                                   Method::kTsvd, Method::kCgls};
  for (auto _ : state) {
    FpClear();
    const MethodsResult r = RunMethods(Input(s), all, StudyOptions{}, true);
    benchmark::DoNotOptimize(r.methods.data());
  }
}
BENCHMARK(BM_AllMethods)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// One NCP of a residual of 1000 values.
void BM_Ncp(benchmark::State& state) {
  const Solved& s = Thousand();
  for (auto _ : state) benchmark::DoNotOptimize(NcpDistance(s.U, s.p.M));
}
BENCHMARK(BM_Ncp)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace solva
