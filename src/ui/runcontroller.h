// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_UI_RUNCONTROLLER_H_
#define SOLVA_UI_RUNCONTROLLER_H_

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "run/docalc.h"
#include "ui/calcrun.h"
#include "ui/studyrun.h"

class QThread;
class QTimer;

namespace solva {

// The window's background runs: one calculation (CalcJob on its thread,
// calcrun.h) or one study of a finished calculation (StudyJob, studyrun.h)
// at a time. A run that ends within a short wait is finished at once, as a
// calculation always looked; a longer one announces itself (runningChanged),
// reports its progress every tenth of a second, and is handed back when its
// thread ends (calculationFinished, studyFinished), always on the window's
// thread and with nothing running any more.
class RunController : public QObject {
  Q_OBJECT

 public:
  explicit RunController(QObject* parent = nullptr);
  // Stops a run and waits for its thread (its result is dropped).
  ~RunController() override;

  bool calculationRunning() const { return calcThread_ != nullptr; }
  bool studyRunning() const { return studyThread_ != nullptr; }
  bool running() const { return calculationRunning() || studyRunning(); }

  // For tests: every calculation's job gets this hold (see CalcJob::hold).
  void setCalculationHold(std::function<void(CalcJob&)> hold) { hold_ = std::move(hold); }

  // Starts a calculation of `texts` into a fresh state whose problem
  // scalars are `previous`'s (the intake's start). False while a run goes on.
  bool startCalculation(const ParamTexts& texts, const ProblemVars& previous);
  // Starts the study of the finished calculation `state` over `options`.
  // False (with the message in `error`, "" while a run goes on) when it
  // cannot start.
  bool startStudy(const CalcState& state, const StudyOptions& options, QString& error);

  // Asks the run to stop at its next checkpoint.
  void requestStop();
  // Waits for the calculation (or the study) and hands it back.
  void waitForCalculation();
  void waitForStudy();
  // Stops the study and the calculation, waits for them and hands them back.
  void stopAndWait();

 signals:
  // A run goes on beyond the short wait (true), or has ended (false).
  void runningChanged(bool running);
  // The run's progress: the status text and the bar's value (of 1000);
  // `neverBack` when the bar must not move back (a study's estimate).
  void progressed(const QString& text, int permille, bool neverBack);
  // The end of a run (finished, failed or stopped) after `ms` milliseconds.
  void calculationFinished(std::shared_ptr<solva::CalcJob> job, qint64 ms);
  void studyFinished(std::shared_ptr<solva::StudyJob> job, qint64 ms);

 private:
  void FinishCalculation();
  void FinishStudy();
  void Started(QThread* thread);
  void UpdateProgress();

  QThread* calcThread_ = nullptr;
  std::shared_ptr<CalcJob> calcJob_;
  QThread* studyThread_ = nullptr;
  std::shared_ptr<StudyJob> studyJob_;
  std::function<void(CalcJob&)> hold_;
  QTimer* progressTimer_;
  QElapsedTimer clock_;
  bool announced_ = false;
};

}  // namespace solva

#endif  // SOLVA_UI_RUNCONTROLLER_H_
