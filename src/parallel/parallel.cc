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
constexpr int kMaxParts = 0xffff;  // the parts of one loop the ticket can count

// How long a waiting thread keeps polling before it sleeps: the serial
// stretches between the loops of one reduction step are a few microseconds,
// and waking a sleeping thread costs more than that. After a short busy spell
// the poll yields the processor, so that on a machine with more threads than
// processors the thread being waited for can run.
constexpr auto kSpinTime = std::chrono::microseconds(200);
constexpr int kBusyPolls = 256;

inline void CpuRelax() { __builtin_ia32_pause(); }

// Polls `value` until it differs from `old`, for kSpinTime, then sleeps on it.
template <typename T>
T WaitWhileEqual(const std::atomic<T>& value, T old) {
  T now = value.load(std::memory_order_acquire);
  if (now != old) return now;
  for (int polls = 0; polls < kBusyPolls; ++polls) {
    CpuRelax();
    now = value.load(std::memory_order_acquire);
    if (now != old) return now;
  }
  const auto until = std::chrono::steady_clock::now() + kSpinTime;
  do {
    std::this_thread::yield();
    now = value.load(std::memory_order_acquire);
    if (now != old) return now;
  } while (std::chrono::steady_clock::now() < until);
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
  int raised = 0;     // FE_* flags the part raised on a worker (0 on the caller)
  fexcept_t flags{};  // their saved representation
  std::exception_ptr error;
};

// The parts of a loop are handed out one at a time to whichever thread asks
// first (the caller included), so a worker that the system does not schedule
// holds up only the part it is running. Which thread runs a part never
// changes its result.
class Pool {
 public:
  Pool() = default;
  ~Pool() { Resize(0); }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // Runs parts 0..parts-1 on the caller and the workers; false (nothing run)
  // when the pool is held by another thread.
  bool TryRun(int parts, FunctionRef<void(int)> body) {
    std::unique_lock<std::mutex> lock(run_mutex_, std::try_to_lock);
    if (!lock.owns_lock()) return false;
    const int wanted = ThreadCount() - 1;
    if (static_cast<int>(workers_.size()) != wanted) Resize(wanted);

    body_ = &body;
    results_.assign(static_cast<std::size_t>(parts), PartResult{});
    done_.store(0, std::memory_order_relaxed);
    const std::uint64_t generation = generation_.load(std::memory_order_relaxed) + 1;
    ticket_.store(generation << 32 | static_cast<std::uint64_t>(parts) << 16,
                  std::memory_order_release);
    generation_.store(generation, std::memory_order_release);
    generation_.notify_all();

    // The caller takes parts too, in its own floating-point state.
    t_inside_part = true;
    RunParts(generation, false);
    t_inside_part = false;

    int done = done_.load(std::memory_order_acquire);
    while (done != parts) done = WaitWhileEqual(done_, done);
    body_ = nullptr;

    // The workers' flags join the caller's, then the first error is rethrown.
    for (const PartResult& r : results_)
      if (r.raised != 0) fesetexceptflag(&r.flags, r.raised);
    for (const PartResult& r : results_)
      if (r.error) std::rethrow_exception(r.error);
    return true;
  }

 private:
  // Takes parts of loop `generation` until none is left. The ticket holds
  // the loop's generation, its number of parts and the next part in one
  // word, and a part is taken by advancing it with one atomic exchange: a
  // thread that comes late for a finished loop can take nothing, not even
  // while the next loop is being posted.
  void RunParts(std::uint64_t generation, bool on_worker) {
    std::uint64_t ticket = ticket_.load(std::memory_order_acquire);
    const std::uint64_t tag = generation & 0xffffffffu;
    for (;;) {
      if ((ticket >> 32) != tag) return;
      const int parts = static_cast<int>((ticket >> 16) & 0xffffu);
      const int part = static_cast<int>(ticket & 0xffffu);
      if (part >= parts) return;
      if (!ticket_.compare_exchange_weak(ticket, ticket + 1, std::memory_order_acq_rel,
                                         std::memory_order_acquire))
        continue;
      PartResult& r = results_[static_cast<std::size_t>(part)];
      if (on_worker) EnterWorkerFpState();
      try {
        (*body_)(part);
      } catch (...) {
        r.error = std::current_exception();
      }
      if (on_worker) {
        r.raised = fetestexcept(FE_ALL_EXCEPT);
        fegetexceptflag(&r.flags, FE_ALL_EXCEPT);
      }
      if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == parts) done_.notify_one();
      ticket = ticket_.load(std::memory_order_acquire);
    }
  }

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
    for (int w = 1; w <= count; ++w) workers_.emplace_back([this, start] { WorkerLoop(start); });
  }

  void WorkerLoop(std::uint64_t seen) {
    t_inside_part = true;
    for (;;) {
      seen = WaitWhileEqual(generation_, seen);
      if (stop_.load(std::memory_order_relaxed)) return;
      RunParts(seen, true);
    }
  }

  std::mutex run_mutex_;
  std::vector<std::jthread> workers_;
  std::atomic<std::uint64_t> generation_{0};
  // generation << 32 | parts << 16 | next part
  std::atomic<std::uint64_t> ticket_{0};
  std::atomic<int> done_{0};
  std::atomic<bool> stop_{false};
  const FunctionRef<void(int)>* body_ = nullptr;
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
  const int clamped = count > kMaxThreads ? kMaxThreads : count;
  g_thread_count.store(count < 1 ? DefaultThreadCount() : clamped, std::memory_order_relaxed);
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
  if (items <= 1 || ThreadCount() == 1) return 1;
  std::int64_t parts = static_cast<std::int64_t>(ThreadCount()) * kPartsPerThread;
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
  if (!t_inside_part && parts <= kMaxParts && ThePool().TryRun(parts, body)) return;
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
