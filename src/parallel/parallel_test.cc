// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "parallel/parallel.h"

#include <fenv.h>
#include <fpu_control.h>
#include <stdlib.h>

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "gtest/gtest.h"
#include "problem/fpfault.h"

namespace solva {
namespace {

// Restores the thread count, the minimum part work and the caller's x87
// state after each case.
class ParallelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _FPU_GETCW(saved_cw_);
    FpClear();
  }
  void TearDown() override {
    SetThreadCount(0);
    SetMinPartWork(0);
    _FPU_SETCW(saved_cw_);
    FpClear();
  }
  fpu_control_t saved_cw_ = 0;
};

TEST_F(ParallelTest, PartsCoverTheRangeInOrderWithoutGaps) {
  for (std::int64_t len : {0, 1, 2, 3, 7, 100, 1001}) {
    for (int parts = 1; parts <= 5; ++parts) {
      std::int64_t next = 10;
      for (int p = 0; p < parts; ++p) {
        const PartRange r = PartOf(10, 10 + len, p, parts);
        EXPECT_EQ(r.lo, next) << len << " " << parts << " " << p;
        EXPECT_GE(r.hi, r.lo);
        EXPECT_LE(r.hi - r.lo, len / parts + 1);
        next = r.hi;
      }
      EXPECT_EQ(next, 10 + len);
    }
  }
}

TEST_F(ParallelTest, PartsFollowThreadCountItemsAndMinimumWork) {
  const struct {
    int threads;
    std::int64_t min_work, items, work_per_item;
    int parts;
  } cases[] = {
      {1, 1, 1000, 1000, 1},                 // one thread: one part
      {2, 1, 1000, 1000, 2 * kPartsPerThread},
      {4, 1, 3, 1000, 3},                    // no more parts than items
      {4, 1, 0, 1000, 1},                    // nothing to do: one (empty) part
      {2, 5000, 4, 1000, 1},                 // 4000 of work: below two parts' worth
      {2, 5000, 10, 1000, 2},                // 10000: two parts
      {8, 5000, 10, 1000, 2},                // at most work / minimum parts
      {2, 1, 5, 0, 5},                       // an item counts at least 1
  };
  for (const auto& c : cases) {
    SetThreadCount(c.threads);
    SetMinPartWork(c.min_work);
    EXPECT_EQ(PartsFor(c.items, c.work_per_item), c.parts)
        << c.threads << " threads, " << c.items << " items of " << c.work_per_item;
  }
}

TEST_F(ParallelTest, ThreadCountComesFromTheEnvironmentOrTheProcessors) {
  const char* old = getenv("SOLVA_THREADS");
  const std::string saved = old != nullptr ? old : "";
  setenv("SOLVA_THREADS", "3", 1);
  EXPECT_EQ(DefaultThreadCount(), 3);
  SetThreadCount(0);
  EXPECT_EQ(ThreadCount(), 3);
  SetThreadCount(5);
  EXPECT_EQ(ThreadCount(), 5);
  unsetenv("SOLVA_THREADS");
  const int cores = DefaultThreadCount();
  EXPECT_GE(cores, 1);
  for (const char* bad : {"0", "-2", "two", "4x", "100000"}) {
    setenv("SOLVA_THREADS", bad, 1);
    EXPECT_EQ(DefaultThreadCount(), cores) << bad;
  }
  if (old != nullptr) {
    setenv("SOLVA_THREADS", saved.c_str(), 1);
  } else {
    unsetenv("SOLVA_THREADS");
  }
}

// Many loops in a row with part counts that change from loop to loop: a
// thread that comes late for one loop must neither take a part of the next
// nor run one twice.
TEST_F(ParallelTest, EveryPartRunsOnceForAnyThreadCount) {
  for (int threads : {1, 2, 3}) {
    SetThreadCount(threads);
    std::vector<std::atomic<int>> runs(16);
    int wrong = 0;
    for (int loop = 0; loop < 20000 && wrong == 0; ++loop) {
      const int parts = 2 + loop * 7919 % 8;  // 2..9
      for (auto& r : runs) r.store(0);
      ParallelRun(parts, [&](int p) { ++runs[static_cast<std::size_t>(p)]; });
      for (int p = 0; p < 16; ++p) {
        if (runs[static_cast<std::size_t>(p)].load() != (p < parts ? 1 : 0)) {
          ++wrong;
          ADD_FAILURE() << threads << " threads, loop " << loop << " of " << parts << " parts: part "
                        << p << " ran " << runs[static_cast<std::size_t>(p)].load() << " times";
        }
      }
    }
  }
}

TEST_F(ParallelTest, ForSplitsTheRangeAndSkipsAnEmptyOne) {
  SetThreadCount(2);
  SetMinPartWork(1);
  std::vector<int> hits(100, 0);
  ParallelFor(0, 100, 1, [&](std::int64_t lo, std::int64_t hi) {
    for (std::int64_t i = lo; i < hi; ++i) ++hits[static_cast<std::size_t>(i)];
  });
  for (int h : hits) EXPECT_EQ(h, 1);
  bool called = false;
  ParallelFor(5, 5, 1, [&](std::int64_t, std::int64_t) { called = true; });
  EXPECT_FALSE(called);
}

// A loop started inside a part runs all its parts on that thread.
TEST_F(ParallelTest, NestedLoopRunsEveryInnerPart) {
  SetThreadCount(2);
  std::atomic<int> inner{0};
  ParallelRun(2, [&](int) { ParallelRun(3, [&](int) { ++inner; }); });
  EXPECT_EQ(inner.load(), 6);
}

// Runs two parts that wait for each other, so that they run at the same
// time on two threads; fn(on_worker) is called in each.
template <typename F>
void OnTwoThreads(F fn) {
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int> arrived{0};
  ParallelRun(2, [&](int) {
    ++arrived;
    while (arrived.load() < 2) std::this_thread::yield();
    fn(std::this_thread::get_id() != caller);
  });
}

// Whatever the caller's control word, a worker's part runs with 64-bit
// precision, round to nearest, every exception masked and no flags up.
TEST_F(ParallelTest, WorkerRunsWithExtendedPrecisionNearestAndClearFlags) {
  SetThreadCount(2);
  fpu_control_t odd = (_FPU_DEFAULT & ~(_FPU_EXTENDED | _FPU_RC_ZERO)) | _FPU_DOUBLE | _FPU_RC_UP;
  _FPU_SETCW(odd);
  volatile long double big = 1e4000L;
  volatile long double product = big * big;  // overflow flag on the caller
  (void)product;
  fpu_control_t seen = 0;
  int flags = -1;
  long double third = 0;
  OnTwoThreads([&](bool on_worker) {
    if (!on_worker) return;
    flags = fetestexcept(FE_ALL_EXCEPT);
    _FPU_GETCW(seen);
    volatile long double one = 1.0L, three = 3.0L;
    third = one / three;
  });
  EXPECT_EQ(seen, static_cast<fpu_control_t>(_FPU_DEFAULT));
  EXPECT_EQ(flags, 0);
  // One third rounded to nearest at 64 bits (the caller would round up at 53).
  EXPECT_EQ(third, 0xa.aaaaaaaaaaaaaabp-5L);
  fpu_control_t after = 0;
  _FPU_GETCW(after);
  EXPECT_EQ(after, odd);  // the caller's own state is left alone
}

// A fault raised on a worker reaches the caller's next FpCheck with the
// message it would have there, and the workers' flags add to the caller's.
TEST_F(ParallelTest, WorkerFaultSurfacesAsTheSameFpFault) {
  SetThreadCount(2);
  const struct {
    const char* name;
    long double (*op)();
    const char* message;
  } cases[] = {
      {"division", [] { volatile long double z = 0.0L; return 1.0L / z; }, kDivByZeroMessage},
      {"overflow", [] { volatile long double b = 1e4000L; return b * b; }, kOverflowMessage},
      {"invalid", [] { volatile long double z = 0.0L; return z / z; }, kInvalidOpMessage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FpClear();
    OnTwoThreads([&](bool on_worker) {
      if (on_worker) c.op();
    });
    try {
      FpCheck();
      ADD_FAILURE() << "no fault";
    } catch (const FpFault& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    // The same fault checked inside the worker travels as the exception.
    FpClear();
    try {
      OnTwoThreads([&](bool on_worker) {
        if (on_worker) {
          c.op();
          FpCheck();
        }
      });
      ADD_FAILURE() << "no fault";
    } catch (const FpFault& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW) != 0, true);
  }
  // Division on a worker, overflow on the caller: the division is named.
  FpClear();
  OnTwoThreads([&](bool on_worker) { (on_worker ? cases[0] : cases[1]).op(); });
  EXPECT_EQ(fetestexcept(FE_DIVBYZERO | FE_OVERFLOW), FE_DIVBYZERO | FE_OVERFLOW);
  try {
    FpCheck();
    ADD_FAILURE() << "no fault";
  } catch (const FpFault& e) {
    EXPECT_STREQ(e.what(), kDivByZeroMessage);
  }
}

TEST_F(ParallelTest, LowestPartErrorIsRethrownAfterAllParts) {
  SetThreadCount(3);
  std::atomic<int> finished{0};
  try {
    ParallelRun(6, [&](int part) {
      ++finished;
      if (part >= 1 && part % 2 == 1) throw std::runtime_error("part " + std::to_string(part));
    });
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "part 1");
  }
  EXPECT_EQ(finished.load(), 6);
}

}  // namespace
}  // namespace solva
