// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "problem/progress.h"

#include "problem/messages.h"

#include <fenv.h>

#include "problem/convert.h"

namespace solva {
namespace {

// The model of the time each phase takes, in nanoseconds per unit of its
// work, measured with solva-cli at N = M = 1000 (only the ratios matter).
constexpr long double kMatrixPerElement = 300.0L;  // three OPMATR and two MATVEC
constexpr long double kBidiagPerUnit = 21.0L;      // step k: (N-k)(M-k) units
constexpr long double kTrialPerPoint = 700.0L;     // one trial: N points
constexpr long double kExpectedTrials = 30.0L;     // trials of a typical search
constexpr long double kWritePerLine = 1100.0L;     // a line of the data file
constexpr long double kReadPerLine = 800.0L;       // a line read back
constexpr long double kGaussPerUnit = 7.5L;        // step k: (N-k)^2 units

int Index(CalcPhase phase) { return static_cast<int>(phase); }

// Sum over j = 1..k of (n-j)(m-j).
long double ReductionDone(long double n, long double m, long double k) {
  return k * n * m - (n + m) * k * (k + 1.0L) / 2.0L + k * (k + 1.0L) * (2.0L * k + 1.0L) / 6.0L;
}

}  // namespace

std::string CalcPhaseText(CalcPhase phase, std::int64_t step, std::int64_t steps) {
  const std::string of = Say("%1 из %2", IntToStr(step), IntToStr(steps));
  switch (phase) {
    case CalcPhase::kStart:
      return Say("Подготовка");
    case CalcPhase::kMatrix:
      return Say("Матрица оператора");
    case CalcPhase::kBidiag:
      return Say("Бидиагонализация ") + of;
    case CalcPhase::kSearch:
      return Say("Поиск минимума");
    case CalcPhase::kChords:
      return Say("Метод хорд");
    case CalcPhase::kDataWrite:
      return Say("Файл данных");
    case CalcPhase::kDataRead:
      return Say("Чтение файла данных");
    case CalcPhase::kGauss:
      return Say("Метод Гаусса, шаг ") + of;
    case CalcPhase::kStudy:
      return Say("Выбор параметра регуляризации");
    case CalcPhase::kDone:
      return Say("Готово");
  }
  return {};
}

const char* Cancelled::what() const noexcept { return kCancelledMessage; }

Progress::Progress() = default;

void Progress::Plan(int N, int M) {
  N_ = N;
  M_ = M;
  const long double n = N_, m = M_;
  for (long double& w : weight_) w = 0.0L;
  weight_[Index(CalcPhase::kMatrix)] = kMatrixPerElement * n * m;
  weight_[Index(CalcPhase::kBidiag)] = kBidiagPerUnit * ReductionDone(n, m, n);
  weight_[Index(CalcPhase::kSearch)] = kTrialPerPoint * n * kExpectedTrials;
  weight_[Index(CalcPhase::kChords)] = kTrialPerPoint * n * kExpectedTrials;
  weight_[Index(CalcPhase::kDataWrite)] = kWritePerLine * (n * m + n + m);
  if (N == M) {
    weight_[Index(CalcPhase::kDataRead)] = kReadPerLine * (n * n + 2.0L * n);
    weight_[Index(CalcPhase::kGauss)] = kGaussPerUnit * ReductionDone(n, n, n - 1.0L);
  }
  total_ = 0.0L;
  for (const long double w : weight_) total_ = total_ + w;
}

long double Progress::DoneIn(CalcPhase phase, std::int64_t step, std::int64_t steps) const {
  const long double w = weight_[Index(phase)];
  const long double k = static_cast<long double>(step);
  switch (phase) {
    case CalcPhase::kBidiag:
      return kBidiagPerUnit * ReductionDone(N_, M_, k);
    case CalcPhase::kGauss:
      return kGaussPerUnit * ReductionDone(N_, N_, k);
    case CalcPhase::kSearch:
    case CalcPhase::kChords: {
      // The number of trials is not known ahead: approach the phase's end.
      const long double t = static_cast<long double>(trials_.load(std::memory_order_relaxed));
      return w * t / (t + kExpectedTrials);
    }
    default:
      if (steps <= 0) return 0.0L;
      return w * k / static_cast<long double>(steps);
  }
}

void Progress::Record(CalcPhase phase, std::int64_t step, std::int64_t steps) {
  const int index = Index(phase);
  if (index != phase_.load(std::memory_order_relaxed)) {
    trials_.store(0, std::memory_order_relaxed);
    phase_.store(index, std::memory_order_relaxed);
  }
  if (phase == CalcPhase::kSearch || phase == CalcPhase::kChords)
    trials_.fetch_add(1, std::memory_order_relaxed);
  step_.store(step, std::memory_order_relaxed);
  steps_.store(steps, std::memory_order_relaxed);
  if (total_ <= 0.0L) return;

  int millionths = 1000000;
  if (phase != CalcPhase::kDone) {
    long double done = 0.0L;
    for (int i = 0; i < index; ++i) done = done + weight_[i];
    long double inside = DoneIn(phase, step, steps);
    if (inside > weight_[index]) inside = weight_[index];
    millionths = static_cast<int>((done + inside) / total_ * 1000000.0L);
  }
  if (millionths > 1000000) millionths = 1000000;
  // Never back: a phase may be entered again (the searches alternate).
  int old = millionths_.load(std::memory_order_relaxed);
  while (millionths > old &&
         !millionths_.compare_exchange_weak(old, millionths, std::memory_order_relaxed)) {
  }
}

Progress::Snapshot Progress::Read() const {
  return Snapshot{static_cast<CalcPhase>(phase_.load(std::memory_order_relaxed)),
                  step_.load(std::memory_order_relaxed), steps_.load(std::memory_order_relaxed),
                  millionths_.load(std::memory_order_relaxed) / 1000};
}

ScopedProgress::ScopedProgress(Progress* progress) : saved_(tls_current_progress) {
  tls_current_progress = progress;
}

ScopedProgress::~ScopedProgress() { tls_current_progress = saved_; }

void CheckpointSlow(Progress* progress, CalcPhase phase, std::int64_t step, std::int64_t steps) {
  if (progress->CancelRequested()) throw Cancelled();
  fexcept_t flags;
  fegetexceptflag(&flags, FE_ALL_EXCEPT);
  progress->Record(phase, step, steps);
  fesetexceptflag(&flags, FE_ALL_EXCEPT);
}

}  // namespace solva
