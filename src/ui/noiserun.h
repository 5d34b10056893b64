// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_UI_NOISERUN_H_
#define SOLVA_UI_NOISERUN_H_

#include <QString>
#include <atomic>
#include <memory>

#include "problem/progress.h"
#include "run/noise_study.h"
#include "run/request.h"

class QThread;

namespace solva {

// One noise study run by a worker thread into a result of its own, so that
// the page keeps showing the previous study until this one has finished.
struct NoiseJob {
  enum class Outcome { kRunning, kFinished, kFault, kCancelled };

  CalcRequest base;            // the window's problem and parameters
  NoiseStudyOptions options;   // levels, draws, seed, methods, sweep
  // Current on the job's threads: its checkpoints stop the study.
  Progress progress;
  // The draws finished (of levels x draws) and the last one that finished:
  // its level (0-based) and draw (1-based). Written by whichever thread ran
  // that draw, read by the page's timer.
  std::atomic<int> done{0};
  std::atomic<int> lastLevel{-1};
  std::atomic<int> lastDraw{0};
  // Asks the study to stop at its next checkpoint.
  void RequestStop() { progress.RequestCancel(); }
  Outcome outcome = Outcome::kRunning;
  QString error;
  NoiseStudyResult result;
};

// RunNoiseJob: in the calling thread, with its x87 unit set up (the draws'
// own threads are set up by the parallel loops): RunNoiseStudy with the
// job's progress, counting the draws as they finish. A stop gives
// kCancelled, a refusal or a fault kFault with its message.
void RunNoiseJob(NoiseJob& job);

// A thread (not yet started) that runs RunNoiseJob(*job).
QThread* StartNoiseThread(std::shared_ptr<NoiseJob> job);

}  // namespace solva

#endif  // SOLVA_UI_NOISERUN_H_
