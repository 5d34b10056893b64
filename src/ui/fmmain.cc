// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "ui/fmmain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QImage>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStringList>
#include <QTabWidget>
#include <QTimer>
#include <new>
#include <string>

#include "problem/convert.h"
#include "problem/fpfault.h"
#include "qtcanvas/qimage_canvas.h"
#include "solver/ierr_text.h"
#include "charts/study_charts.h"
#include "ui/calcrun.h"
#include "ui/fmabout.h"
#include "ui/fmautor.h"
#include "ui/paintbox.h"
#include "ui/parampage.h"
#include "ui/drawsetpage.h"
#include "ui/plotpage.h"
#include "ui/reportpage.h"
#include "ui/secondary.h"

namespace solva {
namespace {

QString Utf8(const std::string& s) { return QString::fromStdString(s); }


}  // namespace

void fmMain::setErrorReporter(ErrorReporter reporter) { reportError_ = std::move(reporter); }

void fmMain::SetPlotShown(bool shown) {
  plotShown_ = shown;
  tsDrawing->setCurvesShown(shown);
  bbBuildGrf->setVisible(shown);
}

namespace {

// A run that ends within this time is waited for: it looks as a calculation
// always has, with no progress shown.
constexpr int kSyncWaitMs = 300;
constexpr int kProgressIntervalMs = 100;

QString Seconds(qint64 ms) {
  return QString::number(ms / 1000) + QLatin1Char(',') +
         QString::number(ms % 1000 / 10).rightJustified(2, QLatin1Char('0'));
}

}  // namespace

void fmMain::bbCalculClick() {
  if (worker_ != nullptr) return;
  pageBeforeRun_ = pcPage->currentWidget();
  pcPage->setCurrentWidget(tsResult);
  // Let the report page appear before the run starts.
  pcPage->repaint();

  // The run goes into a fresh state, with the previous parameters as the
  // intake's start; the window's state and plot stay until it ends.
  job_ = std::make_shared<CalcJob>();
  job_->texts = ReadParamTexts();
  job_->hold = calcHold_;
  // The study page's methods work on the operator the run solved with.
  job_->state.keepMatrix = true;
  CopyProblemScalars(state_.vars, job_->state.vars);
  changedDuringRun_ = false;
  worker_ = StartCalcThread(job_);
  connect(worker_, &QThread::finished, this, &fmMain::FinishCalculation, Qt::QueuedConnection);
  runClock_.start();
  worker_->start();
  if (worker_->wait(QDeadlineTimer(kSyncWaitMs))) {
    FinishCalculation();
    return;
  }
  ShowRunning(true);
}

void fmMain::FinishCalculation() {
  // Also reached by the thread's queued signal after a synchronous finish.
  if (worker_ == nullptr || !worker_->isFinished()) return;
  worker_->deleteLater();
  worker_ = nullptr;
  const std::shared_ptr<CalcJob> job = std::move(job_);
  const qint64 ms = runClock_.elapsed();
  ShowRunning(false);

  if (job->outcome == CalcJob::Outcome::kCancelled) {
    studyAfterCalc_ = false;
    lbStatus->setText(QString::fromUtf8(kCancelledMessage));
    return;
  }
  const bool fault = job->outcome == CalcJob::Outcome::kFault;
  if (fault && job->RefusedBeforeRun()) {
    // A calculation refused before it started keeps every result of the
    // last one; the refused field is marked and shown.
    studyAfterCalc_ = false;
    Refuse(job->error, job->errorField, job->errorReason, job->errorPosition);
    return;
  }
  AdoptCalcState(job->state, state_);
  ShowGreyedValues();
  SetPlotShown(!changedDuringRun_);

  tsResult->ShowReport(state_.report);

  QString status = QStringLiteral("Расчёт занял %1 с").arg(Seconds(ms));
  if (!fault) status += QStringLiteral(". ") + Utf8(IerrText(state_.vars.IERR));
  lbStatus->setText(status);
  tsDrawing->refresh();
  // A study belongs to the calculation it was made of.
  study_.reset();
  tsStudy->ShowStudy(nullptr, SolutionsFromState(state_));
  if (fault) {
    studyAfterCalc_ = false;
    reportError_(job->error);
    return;
  }
  FitPlotToProblem();
  if (studyAfterCalc_) {
    studyAfterCalc_ = false;
    StartStudy();
  }
}

void fmMain::ShowRunning(bool running) {
  bbCalcul->setEnabled(!running);
  StartCalculate1->setEnabled(!running);
  Study1->setEnabled(!running);
  tsStudy->studyButton()->setEnabled(!running);
  bbStop->setVisible(running);
  // The stop button stands in the place of the emblem.
  if (QLabel* emblem = pnPanel->findChild<QLabel*>(QStringLiteral("Image2")))
    emblem->setVisible(!running);
  StopCalculate1->setEnabled(running);
  prProgress->setVisible(running);
  if (running) {
    prProgress->setValue(0);
    UpdateProgress();
    progressTimer_->start(kProgressIntervalMs);
  } else {
    progressTimer_->stop();
  }
}

void fmMain::UpdateProgress() {
  if (studyJob_ != nullptr) {
    const int total = studyJob_->total.load(), done = studyJob_->done.load();
    const int method = studyJob_->method.load();
    QString text;
    long double part = 0.0L;  // of the step running: the reduction's share done
    if (method < 0) {
      const int points = studyJob_->points.load();
      text = QStringLiteral("Исследование: точка %1 из %2").arg(done < points ? done : points).arg(points);
    } else {
      text = method < kMethodCount
                 ? QStringLiteral("Исследование: метод %1 (%2 из %3)")
                       .arg(QString::fromUtf8(MethodKey(static_cast<Method>(method))))
                       .arg(method + 1)
                       .arg(kMethodCount)
                 : QStringLiteral("Исследование: график Пикара");
      const Progress::Snapshot s = studyJob_->progress.Read();
      const int weight = studyJob_->reductionWeight.load();
      if (weight > 0 && s.phase == CalcPhase::kBidiag && s.steps > 0 && s.step <= s.steps) {
        text += QStringLiteral(", ") + Utf8(CalcPhaseText(s.phase, s.step, s.steps));
        // Step k of the reduction costs about (N-k)^2: the work done so far.
        const long double left = 1.0L - static_cast<long double>(s.step) / s.steps;
        part = weight * (1.0L - left * left * left);
      }
    }
    // The bar never moves back (the share of a reduction is an estimate
    // while it runs, and the status of the next step may start lower).
    const int value =
        total > 0 ? static_cast<int>(1000.0L * (static_cast<long double>(done) + part) / total) : 0;
    if (value > prProgress->value()) prProgress->setValue(value);
    lbStatus->setText(text + QStringLiteral("   ") + Seconds(runClock_.elapsed()) +
                      QStringLiteral(" с"));
    return;
  }
  if (job_ == nullptr) return;
  const Progress::Snapshot s = job_->progress.Read();
  prProgress->setValue(s.permille);
  lbStatus->setText(Utf8(CalcPhaseText(s.phase, s.step, s.steps)) + QStringLiteral("   ") +
                    Seconds(runClock_.elapsed()) + QStringLiteral(" с"));
}

void fmMain::StopCalculate1Click() {
  if (job_ != nullptr) job_->RequestStop();
  if (studyJob_ != nullptr) studyJob_->RequestStop();
}

void fmMain::StopAndWait() {
  studyAfterCalc_ = false;
  if (studyWorker_ != nullptr) {
    studyJob_->RequestStop();
    studyWorker_->wait();
    FinishStudy();
  }
  if (worker_ == nullptr) return;
  job_->RequestStop();
  worker_->wait();
  FinishCalculation();
}

void fmMain::waitForCalculation() {
  if (worker_ == nullptr) return;
  worker_->wait();
  FinishCalculation();
}

void fmMain::closeEvent(QCloseEvent* event) {
  if (!ConfirmDiscard()) {
    event->ignore();
    return;
  }
  StopAndWait();
  QSettings(QStringLiteral("SOLVA"), QStringLiteral("solva")).setValue("geometry", saveGeometry());
  QMainWindow::closeEvent(event);
}

void fmMain::bbBuildGrfClick() {
  pcPage->setCurrentWidget(tsDrawing);
  drawPlot();
}

void fmMain::ParameterSettings1Click() { pcPage->setCurrentWidget(tsParamSet); }
void fmMain::ViewResult1Click() { pcPage->setCurrentWidget(tsResult); }
void fmMain::DrawingGraphics1Click() { pcPage->setCurrentWidget(tsDrawing); }
void fmMain::DrawingSettings1Click() { pcPage->setCurrentWidget(tsDrawSet); }

void fmMain::meLimUpChange() {
  SetPlotShown(false);
  if (worker_ != nullptr) changedDuringRun_ = true;
}

void fmMain::About1Click() { ShowToFront(about); }
void fmMain::Autor1Click() { ShowToFront(autor); }
void fmMain::Quit1Click() { close(); }

void fmMain::drawPlot() { tsDrawing->draw(PlotPage::DrawReason::kExplicit); }

const PlotGeometry& fmMain::plotGeometry() const { return tsDrawing->geometry(); }

void fmMain::paintEvent(QPaintEvent* event) {
  QMainWindow::paintEvent(event);
  // The window's own paint (shown, resized, wholly repainted) also draws the
  // plot, so that the settings are read and the size fields follow the
  // area's size whichever page is active. Qt also paints the window beneath
  // a child that repaints itself (a blinking text cursor, say); those
  // partial paints are left out.
  const QRect whole = centralWidget()->geometry();
  if (event->region().intersected(whole) == QRegion(whole)) {
    tsDrawing->draw(PlotPage::DrawReason::kWindowPaint);
  }
}

}  // namespace solva
