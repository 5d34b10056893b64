// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_PROBLEM_PROGRESS_H_
#define SOLVA_PROBLEM_PROGRESS_H_

#include <atomic>
#include <cstdint>
#include <exception>
#include <string>

namespace solva {

// The phases of one calculation, in the order they run.
enum class CalcPhase : int {
  kStart = 0,   // intake and allocation
  kMatrix,      // the operator matrix and the model problem
  kBidiag,      // the bidiagonal reduction, step k of N
  kSearch,      // the minimum search (AUMINM), one trial per step
  kChords,      // the choice of ALFA (doubling, chords), one trial per step
  kDataWrite,   // the data file written, line k of all
  kDataRead,    // the data file read back for the Gauss step
  kGauss,       // the elimination, step k of N-1
  kStudy,       // the study of the run: the ALFA sweep and the rules (unweighed)
  kDone,
};
inline constexpr int kCalcPhaseCount = static_cast<int>(CalcPhase::kDone) + 1;

// The phase's name as the user reads it, with its step when it has steps:
// "Бидиагонализация 12 из 1000", "Метод Гаусса, шаг 5 из 999".
std::string CalcPhaseText(CalcPhase phase, std::int64_t step, std::int64_t steps);

// Thrown by a checkpoint once a stop was requested. It is not a CalcError:
// a stopped calculation is no fault and is never shown as one.
class Cancelled : public std::exception {
 public:
  const char* what() const noexcept override;
};
inline constexpr const char* kCancelledMessage = "Расчёт остановлен";

// The progress of one calculation, shared between the thread that runs it
// and the threads that watch or stop it. Everything is atomic: the watcher
// reads a consistent-enough snapshot at any moment, and RequestCancel() is
// safe from a signal handler (a lock-free store).
//
// The fraction done is an estimate of the time spent, not of the steps
// taken: Plan(N, M) weighs each phase by its measured cost (the reduction's
// step k costs about (N-k)(M-k), the elimination's (N-k)^2), and a step
// inside a phase counts by the work already done in it.
class Progress {
 public:
  Progress();

  // Sets the sizes of the calculation (after its intake).
  void Plan(int N, int M);

  // Records that `phase` reached step `step` of `steps` (0 when the phase
  // has no counted steps). Never moves the fraction back.
  void Record(CalcPhase phase, std::int64_t step, std::int64_t steps);

  void RequestCancel() { cancel_.store(true, std::memory_order_relaxed); }
  bool CancelRequested() const { return cancel_.load(std::memory_order_relaxed); }

  struct Snapshot {
    CalcPhase phase;
    std::int64_t step;
    std::int64_t steps;
    int permille;  // 0..1000, the fraction of the time done
  };
  Snapshot Read() const;

 private:
  // The work of the phase's first `step` steps, in the model's units.
  long double DoneIn(CalcPhase phase, std::int64_t step, std::int64_t steps) const;

  std::atomic<bool> cancel_{false};
  std::atomic<int> phase_{0};
  std::atomic<std::int64_t> step_{0};
  std::atomic<std::int64_t> steps_{0};
  std::atomic<int> millionths_{0};
  std::atomic<int> trials_{0};  // trials of the searches so far
  // Written by Plan() before the phases start; read only by Record().
  long double N_ = 0.0L, M_ = 0.0L;
  long double weight_[kCalcPhaseCount] = {};
  long double total_ = 0.0L;
};

// The progress of the calculation running on this thread, or nullptr.
inline thread_local Progress* tls_current_progress = nullptr;
inline Progress* CurrentProgress() { return tls_current_progress; }

// Makes `progress` the current one of this thread for its lifetime.
class ScopedProgress {
 public:
  explicit ScopedProgress(Progress* progress);
  ~ScopedProgress();
  ScopedProgress(const ScopedProgress&) = delete;
  ScopedProgress& operator=(const ScopedProgress&) = delete;

 private:
  Progress* saved_;
};

// A checkpoint of a long calculation: records the step in the current
// progress and throws Cancelled when a stop was requested. Without a
// current progress it does nothing. The floating-point flags are kept as
// they were, so a checkpoint neither raises nor hides a fault.
void CheckpointSlow(Progress* progress, CalcPhase phase, std::int64_t step, std::int64_t steps);
inline void Checkpoint(CalcPhase phase, std::int64_t step = 0, std::int64_t steps = 0) {
  if (Progress* p = CurrentProgress()) CheckpointSlow(p, phase, step, steps);
}

}  // namespace solva

#endif  // SOLVA_PROBLEM_PROGRESS_H_
