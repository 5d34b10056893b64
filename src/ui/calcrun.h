// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_UI_CALCRUN_H_
#define SOLVA_UI_CALCRUN_H_

#include <QString>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "problem/progress.h"
#include "run/docalc.h"

class QThread;

namespace solva {

// One calculation run by a worker thread into a fresh CalcState, so that the
// window's own state (and its plot) stays untouched until the run ends.
// The worker sets up its x87 unit, runs DOCALC with the job's progress, and
// records how it ended; the window adopts the result only then.
struct CalcJob {
  enum class Outcome { kRunning, kFinished, kFault, kCancelled };

  ParamTexts texts;
  std::string dir = ".";
  CalcState state;  // the scalars of the previous state, no vectors
  Progress progress;
  Outcome outcome = Outcome::kRunning;
  QString error;  // the fault's message (kFault)
  // The refused field's option name ("n", "kernel"; CalcError::field), and
  // for a refusal that tells its reason apart (CalcError::reason) the reason
  // without the field's name and the position in the field's text (1-based;
  // 0 for none).
  QString errorField;
  QString errorReason;
  int errorPosition = 0;
  // For tests: called on the worker after the calculation; a stop requested
  // by then ends the job as stopped. A hold that returns only once the stop
  // is requested (WaitForStop) makes a run that cannot end on its own.
  std::function<void(CalcJob&)> hold;

  // Asks the run to stop at its next checkpoint and wakes WaitForStop.
  void RequestStop();
  // Blocks until RequestStop has been called.
  void WaitForStop();

  // Whether the fault came before the run replaced anything (a refusal, the
  // memory, the data file): DOCALC has then produced no vectors.
  bool RefusedBeforeRun() const { return state.vars.WORK.size() == 0; }

 private:
  std::mutex stopMutex_;
  std::condition_variable stopChanged_;
  bool stopRequested_ = false;
};

// The worker's body: everything of the job in the calling thread.
void RunCalcJob(CalcJob& job);

// A thread (not yet started) that runs RunCalcJob(*job).
QThread* StartCalcThread(std::shared_ptr<CalcJob> job);


// Moves `from` into `to`, pointing the curves at `to`'s own vectors.
void AdoptCalcState(CalcState& from, CalcState& to);

}  // namespace solva

#endif  // SOLVA_UI_CALCRUN_H_
