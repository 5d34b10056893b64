// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_PARALLEL_PARALLEL_H_
#define SOLVA_PARALLEL_PARALLEL_H_

#include <cstdint>
#include <type_traits>
#include <utility>

namespace solva {

// A small fixed pool of worker threads for the matrix loops of a calculation.
//
// A loop is cut into parts: contiguous ranges of independent items (columns
// whose sums are formed, rows that are updated). Every sum lies wholly inside
// one part and keeps its order, and every element receives the same operations
// whatever part it falls in and whatever thread runs that part, so the
// results are bit for bit those of the serial loop for any number of threads
// or cores. The cut depends only on the range, the thread count and the
// minimum work of a part, never on timing. The parts are handed out one at a
// time to whichever thread (the caller included) is free, so a thread that
// the system leaves waiting holds up only the part it runs.
//
// Floating-point state: the x87 state is per thread. A worker runs every part
// with the control word set to 64-bit precision, round to nearest and all
// exceptions masked, and with the sticky flags cleared; when the loop returns,
// the flags its parts raised are added to the calling thread's flags. A fault
// inside a worker is thus found by the caller's next FpCheck exactly as if the
// caller had raised it. Parts run on the calling thread run in its own state.
// A C++ exception thrown by a part is rethrown to the caller once every part
// has finished (the one of the lowest part when several throw).
//
// A loop started from inside a part, or while another thread's loop holds the
// pool, runs all its parts one after the other on the calling thread (same
// results). A loop of one part runs the body directly.

// The number of threads the loops use, >= 1. Initially DefaultThreadCount().
int ThreadCount();

// Sets the thread count for the loops that follow; count < 1 restores
// DefaultThreadCount(). Not to be called while a loop runs.
void SetThreadCount(int count);

// The environment variable SOLVA_THREADS when it holds a whole number >= 1
// (at most 256), else the number of processors the process may run on.
int DefaultThreadCount();

// The smallest work (in element operations, as the callers count it) that is
// given a part of its own; a loop with less work runs in fewer parts. Tests
// lower it to 1 so that small problems run split as well.
inline constexpr std::int64_t kDefaultMinPartWork = 4096;
std::int64_t MinPartWork();
void SetMinPartWork(std::int64_t work);  // work < 1 restores the default

// A callable referenced without ownership (the loop bodies are lambdas that
// live on the caller's stack for the whole loop).
template <typename Signature>
class FunctionRef;

template <typename R, typename... Args>
class FunctionRef<R(Args...)> {
 public:
  template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FunctionRef>>>
  FunctionRef(F&& f)  // NOLINT: implicit, as for a plain function argument
      : object_(const_cast<void*>(static_cast<const void*>(&f))),
        call_([](void* object, Args... args) -> R {
          return (*static_cast<std::remove_reference_t<F>*>(object))(std::forward<Args>(args)...);
        }) {}
  R operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }

 private:
  void* object_;
  R (*call_)(void*, Args...);
};

// The part `part` of `parts` of the range [begin, end): [lo, hi) with
// lo = begin + part*len/parts, hi = begin + (part+1)*len/parts, len = end - begin.
struct PartRange {
  std::int64_t lo;
  std::int64_t hi;
};
PartRange PartOf(std::int64_t begin, std::int64_t end, int part, int parts);

// Parts per thread in a loop: more parts than threads let the free threads
// take over the parts of one that is held up.
inline constexpr int kPartsPerThread = 4;

// The number of parts for `items` items of `work_per_item` each: 1 with one
// thread, else ThreadCount() * kPartsPerThread, reduced so that each part has
// at least MinPartWork() of work and at least one item, and at least 1.
int PartsFor(std::int64_t items, std::int64_t work_per_item);

// Runs body(part) for part = 0..parts-1 (parts >= 1), each once, on the
// calling thread and the workers, and returns when all have finished.
void ParallelRun(int parts, FunctionRef<void(int)> body);

// ParallelFor: body(lo, hi) over the parts of [begin, end), cut into
// PartsFor(end - begin, work_per_item) parts (PartOf). Nothing runs when the
// range is empty.
void ParallelFor(std::int64_t begin, std::int64_t end, std::int64_t work_per_item,
                 FunctionRef<void(std::int64_t, std::int64_t)> body);

}  // namespace solva

#endif  // SOLVA_PARALLEL_PARALLEL_H_
