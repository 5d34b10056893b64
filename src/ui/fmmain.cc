// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "ui/fmmain.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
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
#include "ui/language.h"
#include "ui/paintbox.h"
#include "ui/parampage.h"
#include "ui/drawsetpage.h"
#include "ui/plotpage.h"
#include "ui/reportpage.h"
#include "ui/runcontroller.h"
#include "ui/secondary.h"

namespace solva {
namespace {

QString Utf8(const std::string& s) { return QString::fromStdString(s); }


}  // namespace

void fmMain::setErrorReporter(ErrorReporter reporter) { reportError_ = std::move(reporter); }
void fmMain::setInfoReporter(ErrorReporter reporter) { inform_ = std::move(reporter); }

void fmMain::LanguageChosen(Language language) {
  // Said in both languages: the user may not read the one shown now. The
  // window's own language is remembered without a word: nothing changes.
  const bool remembered = RememberLanguage(language);
  if (remembered && language == CurrentLanguage()) return;
  if (!remembered) {
    // Not remembered: the menu shows the language of the window again.
    const char* current = CurrentLanguage() == Language::kEnglish ? "LanguageEn1" : "LanguageRu1";
    if (QAction* item = menuBar()->findChild<QAction*>(QLatin1String(current))) item->setChecked(true);
    reportError_(QStringLiteral("Не удалось сохранить выбор языка интерфейса.\n"
                                "The choice of the interface language could not be saved."));
    return;
  }
  inform_(QStringLiteral("Язык интерфейса сменится при следующем запуске.\n"
                         "The interface language changes at the next start."));
}

void fmMain::SetPlotShown(bool shown) {
  plotShown_ = shown;
  tsDrawing->setCurvesShown(shown);
  bbBuildGrf->setVisible(shown);
}

bool fmMain::calculationRunning() const { return runs_->calculationRunning(); }
bool fmMain::studyRunning() const { return runs_->studyRunning(); }
void fmMain::setCalculationHold(std::function<void(CalcJob&)> hold) {
  runs_->setCalculationHold(std::move(hold));
}

void fmMain::bbCalculClick() {
  if (runs_->running()) return;
  pageBeforeRun_ = pcPage->currentWidget();
  pcPage->setCurrentWidget(tsResult);
  // Let the report page appear before the run starts.
  pcPage->repaint();
  // The run goes into a fresh state, with the previous parameters as the
  // intake's start; the window's state and plot stay until it ends.
  changedDuringRun_ = false;
  runs_->startCalculation(ReadParamTexts(), state_.vars);
}

void fmMain::FinishCalculation(std::shared_ptr<CalcJob> job, qint64 ms) {
  if (job->outcome == CalcJob::Outcome::kCancelled) {
    studyAfterCalc_ = false;
    lbStatus->setText(tr("Расчёт остановлен"));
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

  // Seconds and hundredths, with the language's decimal separator.
  QString status = tr("Расчёт занял %1,%2 с")
                       .arg(ms / 1000)
                       .arg(QString::number(ms % 1000 / 10).rightJustified(2, QLatin1Char('0')));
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
  if (running) prProgress->setValue(0);
}

void fmMain::ShowProgress(const QString& text, int permille, bool neverBack) {
  if (!neverBack || permille > prProgress->value()) prProgress->setValue(permille);
  lbStatus->setText(text);
}

void fmMain::StopCalculate1Click() { runs_->requestStop(); }

void fmMain::StopAndWait() {
  studyAfterCalc_ = false;
  runs_->stopAndWait();
}

void fmMain::waitForCalculation() { runs_->waitForCalculation(); }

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
  if (runs_->calculationRunning()) changedDuringRun_ = true;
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
