// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "parallel/parallel.h"

#include <fenv.h>
#include <fpu_control.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace solva {
namespace {

constexpr int kMaxThreads = 256;

// How long a waiting thread keeps polling before it sleeps: the serial
// stretches between the loops of one reduction step are a few microseconds,
// and waking a sleeping thread costs more than that.
constexpr auto kSpinTime = std::chrono::microseconds(200);

inline void CpuRelax() { __builtin_ia32_pause(); }

// Polls `value` until it differs from `old`, for kSpinTime, then sleeps on it.
template <typename T>
T WaitWhileEqual(const std::atomic<T>& value, T old) {
  T now = value.load(std::memory_order_acquire);
  if (now != old) return now;
  const auto until = std::chrono::steady_clock::now() + kSpinTime;
  for (int spins = 0;; ++spins) {
    CpuRelax();
    now = value.load(std::memory_order_acquire);
    if (now != old) return now;
    if ((spins & 63) == 63 && std::chrono::steady_clock::now() >= until) break;
  }
  for (;;) {
    value.wait(old, std::memory_order_acquire);
    now = value.load(std::memory_order_acquire);
    if (now != old) return now;
  }
}

// The x87 state every part starts with on a worker: 64-bit precision, round
// to nearest, every exception masked (the default control word), no flags.
void EnterWorkerFpState() {
  fpu_control_t cw = _FPU_DEFAULT;
  _FPU_SETCW(cw);
  feclearexcept(FE_ALL_EXCEPT);
}

thread_local bool t_inside_part = false;

// What one part leaves for the caller.
struct PartResult {
  int raised = 0;        // FE_* flags the part raised
  fexcept_t flags{};     // their saved representation
  std::exception_ptr error;
};

class Pool {
 public:
  Pool() = default;
  ~Pool() { Resize(0); }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // Runs parts 0..parts-1 with part 0 on the caller; false (nothing run) when
  // the pool is held by another thread.
  bool TryRun(int parts, FunctionRef<void(int)> body) {
    std::unique_lock<std::mutex> lock(run_mutex_, std::try_to_lock);
    if (!lock.owns_lock()) return false;
    // Enough workers for the parts, and no idle ones beyond the thread count.
    const int needed = parts - 1;
    const int kept = needed > ThreadCount() - 1 ? needed : ThreadCount() - 1;
    const int have = static_cast<int>(workers_.size());
    if (have < needed || have > kept) Resize(kept);

    body_ = &body;
    parts_ = parts;
    results_.assign(static_cast<std::size_t>(parts), PartResult{});
    pending_.store(parts - 1, std::memory_order_relaxed);
    generation_.fetch_add(1, std::memory_order_release);
    generation_.notify_all();

    // Part 0 on this thread, in the caller's floating-point state.
    t_inside_part = true;
    try {
      body(0);
    } catch (...) {
      results_[0].error = std::current_exception();
    }
    t_inside_part = false;

    int left = pending_.load(std::memory_order_acquire);
    while (left != 0) left = WaitWhileEqual(pending_, left);
    body_ = nullptr;

    // The workers' flags join the caller's, then the first error is rethrown.
    for (int p = 1; p < parts; ++p) {
      const PartResult& r = results_[static_cast<std::size_t>(p)];
      if (r.raised != 0) fesetexceptflag(&r.flags, r.raised);
    }
    for (const PartResult& r : results_)
      if (r.error) std::rethrow_exception(r.error);
    return true;
  }

 private:
  // Stops every worker, then starts `count` new ones. Called with run_mutex_
  // held (or from the destructor).
  void Resize(int count) {
    stop_.store(true, std::memory_order_relaxed);
    generation_.fetch_add(1, std::memory_order_release);
    generation_.notify_all();
    workers_.clear();  // joins
    stop_.store(false, std::memory_order_relaxed);
    // A worker waits for the first generation after this one, even if it
    // starts only after the next loop has been posted.
    const std::uint64_t start = generation_.load(std::memory_order_acquire);
    for (int w = 1; w <= count; ++w)
      workers_.emplace_back([this, w, start] { WorkerLoop(w, start); });
  }

  void WorkerLoop(int index, std::uint64_t seen) {
    for (;;) {
      seen = WaitWhileEqual(generation_, seen);
      if (stop_.load(std::memory_order_relaxed)) return;
      if (index < parts_) {
        PartResult& r = results_[static_cast<std::size_t>(index)];
        EnterWorkerFpState();
        t_inside_part = true;
        try {
          (*body_)(index);
        } catch (...) {
          r.error = std::current_exception();
        }
        t_inside_part = false;
        r.raised = fetestexcept(FE_ALL_EXCEPT);
        fegetexceptflag(&r.flags, FE_ALL_EXCEPT);
        if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) pending_.notify_one();
      }
    }
  }

  std::mutex run_mutex_;
  std::vector<std::jthread> workers_;
  std::atomic<std::uint64_t> generation_{0};
  std::atomic<int> pending_{0};
  std::atomic<bool> stop_{false};
  const FunctionRef<void(int)>* body_ = nullptr;
  int parts_ = 0;
  std::vector<PartResult> results_;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

int ProcessorCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count >= 1) return count;
  }
  const unsigned hw = std::thread::hardware_concurrency();
  return hw >= 1 ? static_cast<int>(hw) : 1;
}

std::atomic<int> g_thread_count{0};  // 0: not yet set
std::atomic<std::int64_t> g_min_part_work{kDefaultMinPartWork};

}  // namespace

int DefaultThreadCount() {
  const char* text = std::getenv("SOLVA_THREADS");
  if (text != nullptr && *text != '\0') {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end == '\0' && value >= 1 && value <= kMaxThreads) return static_cast<int>(value);
  }
  const int cores = ProcessorCount();
  return cores < kMaxThreads ? cores : kMaxThreads;
}

int ThreadCount() {
  int count = g_thread_count.load(std::memory_order_relaxed);
  if (count == 0) {
    count = DefaultThreadCount();
    g_thread_count.store(count, std::memory_order_relaxed);
  }
  return count;
}

void SetThreadCount(int count) {
  g_thread_count.store(count < 1 ? DefaultThreadCount() : (count > kMaxThreads ? kMaxThreads : count),
                       std::memory_order_relaxed);
}

std::int64_t MinPartWork() { return g_min_part_work.load(std::memory_order_relaxed); }

void SetMinPartWork(std::int64_t work) {
  g_min_part_work.store(work < 1 ? kDefaultMinPartWork : work, std::memory_order_relaxed);
}

PartRange PartOf(std::int64_t begin, std::int64_t end, int part, int parts) {
  const std::int64_t len = end - begin;
  return {begin + len * part / parts, begin + len * (part + 1) / parts};
}

int PartsFor(std::int64_t items, std::int64_t work_per_item) {
  if (items <= 1) return 1;
  std::int64_t parts = ThreadCount();
  if (parts > items) parts = items;
  const std::int64_t per_item = work_per_item < 1 ? 1 : work_per_item;
  const std::int64_t by_work = items * per_item / MinPartWork();  // parts with enough work
  if (parts > by_work) parts = by_work;
  return parts < 1 ? 1 : static_cast<int>(parts);
}

void ParallelRun(int parts, FunctionRef<void(int)> body) {
  if (parts <= 1) {
    if (parts == 1) body(0);
    return;
  }
  if (!t_inside_part && ThePool().TryRun(parts, body)) return;
  for (int p = 0; p < parts; ++p) body(p);
}

void ParallelFor(std::int64_t begin, std::int64_t end, std::int64_t work_per_item,
                 FunctionRef<void(std::int64_t, std::int64_t)> body) {
  if (end <= begin) return;
  const int parts = PartsFor(end - begin, work_per_item);
  if (parts == 1) {
    body(begin, end);
    return;
  }
  ParallelRun(parts, [&](int part) {
    const PartRange r = PartOf(begin, end, part, parts);
    body(r.lo, r.hi);
  });
}

}  // namespace solva
