// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "problem/progress.h"

#include <fenv.h>

#include <vector>

#include "gtest/gtest.h"

namespace solva {
namespace {

TEST(Checkpoint, DoesNothingWithoutACurrentProgress) {
  ASSERT_EQ(CurrentProgress(), nullptr);
  EXPECT_NO_THROW(Checkpoint(CalcPhase::kBidiag, 1, 10));
}

TEST(Checkpoint, ThrowsOnceAStopWasRequestedAndKeepsTheFlags) {
  Progress progress;
  progress.Plan(10, 10);
  {
    const ScopedProgress current(&progress);
    feclearexcept(FE_ALL_EXCEPT);
    feraiseexcept(FE_DIVBYZERO);
    EXPECT_NO_THROW(Checkpoint(CalcPhase::kBidiag, 3, 10));
    EXPECT_EQ(fetestexcept(FE_ALL_EXCEPT), FE_DIVBYZERO);
    EXPECT_EQ(progress.Read().phase, CalcPhase::kBidiag);
    EXPECT_EQ(progress.Read().step, 3);

    progress.RequestCancel();
    try {
      Checkpoint(CalcPhase::kBidiag, 4, 10);
      ADD_FAILURE() << "no Cancelled";
    } catch (const Cancelled& e) {
      EXPECT_STREQ(e.what(), "Расчёт остановлен");
    }
    feclearexcept(FE_ALL_EXCEPT);
  }
  EXPECT_EQ(CurrentProgress(), nullptr);
}

// The whole course of a run with m = n (every phase) and m > n (no Gauss
// step): the fraction never goes back and ends at 1000.
TEST(Progress, FractionIsMonotoneOverAWholeRun) {
  for (const auto& [N, M] : {std::pair{300, 300}, std::pair{200, 500}}) {
    Progress p;
    p.Plan(N, M);
    std::vector<int> seen;
    auto record = [&](CalcPhase phase, std::int64_t k, std::int64_t steps) {
      p.Record(phase, k, steps);
      seen.push_back(p.Read().permille);
    };
    record(CalcPhase::kStart, 0, 0);
    record(CalcPhase::kMatrix, 0, 0);
    for (int k = 1; k <= N - 2; ++k) record(CalcPhase::kBidiag, k, N);
    for (int t = 0; t < 12; ++t) record(CalcPhase::kSearch, 0, 0);
    for (int t = 0; t < 7; ++t) record(CalcPhase::kChords, 0, 0);
    for (std::int64_t i = 4096; i <= std::int64_t{N} * M; i += 4096)
      record(CalcPhase::kDataWrite, i, std::int64_t{N} * M);
    if (N == M) {
      for (int i = 1; i <= N; ++i) record(CalcPhase::kDataRead, i, N);
      for (int k = 1; k <= N - 1; ++k) record(CalcPhase::kGauss, k, N - 1);
    }
    record(CalcPhase::kDone, 0, 0);
    for (std::size_t i = 1; i < seen.size(); ++i) ASSERT_LE(seen[i - 1], seen[i]) << i;
    EXPECT_EQ(seen.back(), 1000);
  }
}

// The reduction's fraction follows its work, not its steps: after half the
// columns about 7/8 of its work is done.
TEST(Progress, ReductionCountsByWork) {
  const int N = 1000;
  Progress p;
  p.Plan(N, N);
  p.Record(CalcPhase::kBidiag, 0, N);
  const int start = p.Read().permille;
  p.Record(CalcPhase::kBidiag, N, N);
  const int end = p.Read().permille;
  Progress q;
  q.Plan(N, N);
  q.Record(CalcPhase::kBidiag, N / 2, N);
  const double half = static_cast<double>(q.Read().permille - start) / (end - start);
  EXPECT_NEAR(half, 0.875, 0.01);
}

TEST(CalcPhaseText, NamesThePhaseAndItsStep) {
  EXPECT_EQ(CalcPhaseText(CalcPhase::kBidiag, 12, 1000), "Бидиагонализация 12 из 1000");
  EXPECT_EQ(CalcPhaseText(CalcPhase::kGauss, 5, 999), "Метод Гаусса, шаг 5 из 999");
  EXPECT_EQ(CalcPhaseText(CalcPhase::kMatrix, 0, 0), "Матрица оператора");
}

}  // namespace
}  // namespace solva
