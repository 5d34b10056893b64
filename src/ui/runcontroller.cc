// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "ui/runcontroller.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>
#include <string>

#include "problem/problem.h"
#include "problem/progress.h"
#include "study/methods.h"

namespace solva {
namespace {

// A run that ends within this time is waited for: it looks as a calculation
// always has, with no progress shown.
constexpr int kSyncWaitMs = 300;
constexpr int kProgressIntervalMs = 100;

QString Seconds(qint64 ms) {
  return QString::number(ms / 1000) + RunController::tr(",", "decimal separator of the seconds") +
         QString::number(ms % 1000 / 10).rightJustified(2, QLatin1Char('0'));
}

}  // namespace

RunController::RunController(QObject* parent) : QObject(parent) {
  progressTimer_ = new QTimer(this);
  connect(progressTimer_, &QTimer::timeout, this, &RunController::UpdateProgress);
}

RunController::~RunController() {
  // Nothing is handed back any more: the window goes.
  blockSignals(true);
  stopAndWait();
}

bool RunController::startCalculation(const ParamTexts& texts, const ProblemVars& previous) {
  if (running()) return false;
  calcJob_ = std::make_shared<CalcJob>();
  calcJob_->texts = texts;
  calcJob_->hold = hold_;
  // The study page's methods work on the operator the run solved with.
  calcJob_->state.keepMatrix = true;
  CopyProblemScalars(previous, calcJob_->state.vars);
  calcThread_ = StartCalcThread(calcJob_);
  connect(calcThread_, &QThread::finished, this, &RunController::FinishCalculation,
          Qt::QueuedConnection);
  Started(calcThread_);
  return true;
}

bool RunController::startStudy(const CalcState& state, const StudyOptions& options,
                                QString& error) {
  error.clear();
  if (running()) return false;
  std::shared_ptr<StudyJob> job = MakeStudyJob(state, options, error);
  if (job == nullptr) return false;
  studyJob_ = job;
  studyThread_ = StartStudyThread(job);
  connect(studyThread_, &QThread::finished, this, &RunController::FinishStudy,
          Qt::QueuedConnection);
  Started(studyThread_);
  return true;
}

void RunController::Started(QThread* thread) {
  clock_.start();
  thread->start();
  if (thread->wait(QDeadlineTimer(kSyncWaitMs))) {
    if (thread == calcThread_) FinishCalculation(); else FinishStudy();
    return;
  }
  announced_ = true;
  emit runningChanged(true);
  UpdateProgress();
  progressTimer_->start(kProgressIntervalMs);
}

void RunController::FinishCalculation() {
  // Also reached by the thread's queued signal after a synchronous finish.
  if (calcThread_ == nullptr || !calcThread_->isFinished()) return;
  calcThread_->deleteLater();
  calcThread_ = nullptr;
  const std::shared_ptr<CalcJob> job = std::move(calcJob_);
  const qint64 ms = clock_.elapsed();
  progressTimer_->stop();
  announced_ = false;
  emit runningChanged(false);
  emit calculationFinished(job, ms);
}

void RunController::FinishStudy() {
  if (studyThread_ == nullptr || !studyThread_->isFinished()) return;
  studyThread_->deleteLater();
  studyThread_ = nullptr;
  const std::shared_ptr<StudyJob> job = std::move(studyJob_);
  progressTimer_->stop();
  announced_ = false;
  emit runningChanged(false);
  emit studyFinished(job, clock_.elapsed());
}

void RunController::UpdateProgress() {
  if (studyJob_ != nullptr) {
    const int total = studyJob_->total.load(), done = studyJob_->done.load();
    const int method = studyJob_->method.load();
    QString text;
    long double part = 0.0L;  // of the step running: the reduction's share done
    if (method < 0) {
      const int points = studyJob_->points.load();
      text = tr("Исследование: точка %1 из %2").arg(done < points ? done : points).arg(points);
    } else {
      text = method < kMethodCount
                 ? tr("Исследование: метод %1 (%2 из %3)")
                       .arg(QString::fromUtf8(MethodKey(static_cast<Method>(method))))
                       .arg(method + 1)
                       .arg(kMethodCount)
                 : tr("Исследование: график Пикара");
      const Progress::Snapshot s = studyJob_->progress.Read();
      const int weight = studyJob_->reductionWeight.load();
      if (weight > 0 && s.phase == CalcPhase::kBidiag && s.steps > 0 && s.step <= s.steps) {
        text += QStringLiteral(", ") + QString::fromStdString(CalcPhaseText(s.phase, s.step, s.steps));
        // Step k of the reduction costs about (N-k)^2: the work done so far.
        const long double left = 1.0L - static_cast<long double>(s.step) / s.steps;
        part = weight * (1.0L - left * left * left);
      }
    }
    // The bar never moves back (the share of a reduction is an estimate
    // while it runs, and the status of the next step may start lower).
    const int value =
        total > 0 ? static_cast<int>(1000.0L * (static_cast<long double>(done) + part) / total) : 0;
    emit progressed(text + QStringLiteral("   ") + Seconds(clock_.elapsed()) + tr(" с"), value, true);
    return;
  }
  if (calcJob_ == nullptr) return;
  const Progress::Snapshot s = calcJob_->progress.Read();
  emit progressed(QString::fromStdString(CalcPhaseText(s.phase, s.step, s.steps)) +
                      QStringLiteral("   ") + Seconds(clock_.elapsed()) + tr(" с"),
                  s.permille, false);
}

void RunController::requestStop() {
  if (calcJob_ != nullptr) calcJob_->RequestStop();
  if (studyJob_ != nullptr) studyJob_->RequestStop();
}

void RunController::waitForCalculation() {
  if (calcThread_ == nullptr) return;
  calcThread_->wait();
  FinishCalculation();
}

void RunController::waitForStudy() {
  waitForCalculation();
  if (studyThread_ == nullptr) return;
  studyThread_->wait();
  FinishStudy();
}

void RunController::stopAndWait() {
  if (studyThread_ != nullptr) {
    studyJob_->RequestStop();
    studyThread_->wait();
    FinishStudy();
  }
  if (calcThread_ == nullptr) return;
  calcJob_->RequestStop();
  calcThread_->wait();
  FinishCalculation();
}

}  // namespace solva
