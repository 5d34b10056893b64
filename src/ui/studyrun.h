// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_UI_STUDYRUN_H_
#define SOLVA_UI_STUDYRUN_H_

#include <QString>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "problem/progress.h"
#include "run/docalc.h"
#include "study/alfa_curve.h"
#include "study/methods.h"

class QThread;

namespace solva {

// A study as the window shows and saves it: the sweep and the rules, the
// range it ran over, and each rule's solution Z on the s grid (N values a
// rule, in the order of the rules), so that the solutions can be drawn
// without the run's workspace (e.g. after a session is loaded).
struct StudyView {
  StudyResult result;
  StudyOptions options;
  std::vector<std::vector<long double>> ruleZ;
  // The five methods side by side and the Picard plot (RunMethods), when the
  // job could rebuild the run's operator.
  std::optional<MethodsResult> methods;
};

// One study run by a worker thread on copies of what it reads of a finished
// calculation, so that the window's state may change meanwhile.
struct StudyJob {
  enum class Outcome { kRunning, kFinished, kFault, kCancelled };

  RealVector WORK, Z0;  // copies of the calculation's vectors
  RealVector A, U;      // the run's operator (rebuilt, with its noise) and right-hand side
  RegsolRun run;        // views into WORK and Z0
  StudyOptions options;
  // The work done of `total`, in sweep points: the sweep's points, then
  // (with the operator) the Picard plot and the methods one by one, each
  // weighed by StudyStepWeight.
  std::atomic<int> done{0};
  std::atomic<int> total{0};
  std::atomic<int> points{0};  // the sweep's points, the first of the steps
  // The method running (its Method as an int), kMethodCount for the Picard
  // plot, -1 before the methods; the part of its weight that its own
  // reduction takes (0 without one), shown as the reduction goes on.
  std::atomic<int> method{-1};
  std::atomic<int> reductionWeight{0};
  // Current on the job's thread: its checkpoints (inside a method's
  // reduction and sweep) stop the job and tell the reduction's step; the
  // job also looks at its stop between two points and two methods.
  Progress progress;
  // Asks the job to stop at its next checkpoint.
  void RequestStop() { progress.RequestCancel(); }
  Outcome outcome = Outcome::kRunning;
  QString error;
  StudyView view;
};

// The weight of a step of the methods (Method as an int, kMethodCount for
// the Picard plot) in sweep points, roughly its time at N = M = 1000 on a
// `grid` of sweep points: a method's own sweep and ways back to the s grid
// about a grid's worth, CGLS and the Picard plot half of it; the reduction
// of tikhonov0 and tikhonov2 (ReductionWeight) about N/4 more.
int StudyStepWeight(int step, int grid, int N);
inline int ReductionWeight(int N) { return N / 4; }

// MakeStudyJob: a job for the study of `state` (a finished calculation with
// its workspace) over `options`. Returns nullptr and a message in `error`
// when the state holds no usable run.
std::shared_ptr<StudyJob> MakeStudyJob(const CalcState& state, const StudyOptions& options,
                                       QString& error);

// RunStudyJob: in the calling thread, with its x87 unit set up: AlfaStudy,
// the sweep point by point (Evaluate with the error at each value of
// AlfaGrid: the bits of AlfaStudy::Sweep, with a stop between two points),
// ChooseAlfa, then each rule's solution, then the Picard plot and the five
// methods one by one (RunMethods; a stop between two and at the checkpoints
// inside one). A stop gives kCancelled, a fault kFault with its message.
void RunStudyJob(StudyJob& job);

// A thread (not yet started) that runs RunStudyJob(*job).
QThread* StartStudyThread(std::shared_ptr<StudyJob> job);

}  // namespace solva

#endif  // SOLVA_UI_STUDYRUN_H_
