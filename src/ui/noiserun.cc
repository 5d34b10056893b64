// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "ui/noiserun.h"

#include <QThread>
#include <new>
#include <utility>

#include "problem/fpfault.h"
#include "problem/messages.h"

namespace solva {

// The study runs on the calling thread, so the caller blocks until it ends; outcome stays kRunning
// until one of the assignments below.
void RunNoiseJob(NoiseJob& job) {
  FpInitThread();
  const ScopedProgress scoped(&job.progress);
  try {
    FpClear();
    // The callback runs once per finished draw, possibly from several threads at once; the three
    // stores are separate, so a reader may see a level and draw taken from two different draws.
    job.result = RunNoiseStudy(job.base, job.options, &job.progress, [&job](int level, int draw) {
      job.lastLevel.store(level);
      job.lastDraw.store(draw);
      job.done.fetch_add(1);
    });
    job.outcome = NoiseJob::Outcome::kFinished;
  } catch (const Cancelled&) {
    job.outcome = NoiseJob::Outcome::kCancelled;
  } catch (const CalcError& e) {
    job.error = QString::fromStdString(e.what());
    job.outcome = NoiseJob::Outcome::kFault;
  } catch (const std::bad_alloc&) {
    job.error = QString::fromStdString(Say("Недостаточно памяти"));
    job.outcome = NoiseJob::Outcome::kFault;
  } catch (const std::exception& e) {
    job.error = QString::fromStdString(e.what());
    job.outcome = NoiseJob::Outcome::kFault;
  }
}

QThread* StartNoiseThread(std::shared_ptr<NoiseJob> job) {
  // The lambda owns a copy of the shared pointer, so the job lives as long as the thread's
  // function.
  return QThread::create([job = std::move(job)] { RunNoiseJob(*job); });
}

}  // namespace solva
