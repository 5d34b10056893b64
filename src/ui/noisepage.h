// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_UI_NOISEPAGE_H_
#define SOLVA_UI_NOISEPAGE_H_

#include <QElapsedTimer>
#include <QJsonObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "run/noise_study.h"
#include "run/request.h"
#include "study/alfa_curve.h"

class QBoxLayout;
class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QThread;
class QTimer;

namespace solva {

struct NoiseJob;

// The page "Статистика шума": the noise study of the window's problem
// (RunNoiseStudy) over noise levels and draws, its charts and its summary.
//
// Inputs (with their objectNames): the levels de (edNoiseLevels, "1e-6,1e-5,
// 1e-4": ascending, comma separated), the draws K a level (sbNoiseDraws),
// the methods (lwNoiseMethods, a checkable item a method of the registry),
// the noise of the operator (cbNoiseOperator, level h of the parameters
// page), the base seed (edNoiseBaseSeed; draw k uses seed + k - 1). The
// problem, its parameters and the sweep of the Tikhonov methods are the
// window's (the request source). "Запустить" (bbNoiseRun) runs the study on a
// worker thread into a fresh result; "Остановить" (bbNoiseStop) stops it at
// its next checkpoint and keeps the study shown before. The progress names
// the last draw finished ("уровень 2 из 5, выборка 7 из 20"); a refusal or a
// fault is a message on the page (lbNoiseMessage), no dialog, and the study
// shown before stays.
//
// Results: the method chooser (cbNoiseMethod), the two charts of the chosen
// method (MakeNoiseErrorChart, MakeNoiseInefficiencyChart: cvNoiseError,
// cvNoiseInefficiency), the summary table (twNoiseSummary, kSummaryColumns;
// a click on a column's title sorts by it; Ctrl+C copies the selected rows
// with the header as tab-separated text, "Копировать всё" every row) and
// the rates below it (teNoiseRates: per method and rule the slope of log
// median error against log relative level, ± its standard error). Exports on
// the page: the charts of the chosen method as one sheet (PNG at pixel
// ratio 2, or SVG) and the long rows as CSV (NoiseStudyCsv). The page
// scrolls below its least size; narrower than kSideBySideWidth, the charts
// stand one above the other.
class NoisePage : public QWidget {
  Q_OBJECT

 public:
  explicit NoisePage(QWidget* parent = nullptr);
  // Stops a running study and waits for its thread.
  ~NoisePage() override;

  // What the page needs of the window: the request of its current problem
  // and parameters (ReadRequest of the window's fields) and the sweep of the
  // study page. "" or the message of the field that cannot be used.
  using RequestSource = std::function<QString(CalcRequest& base, StudyOptions& sweep)>;
  void setRequestSource(RequestSource source) { requestSource_ = std::move(source); }
  // Chooses a file to write for the exports ("" cancels), as the window's.
  using FileChooser = std::function<QString(bool save, const QString& caption,
                                            const QString& filter, const QString& suggested)>;
  void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

  // The inputs as options of a study (levels with their texts, K, all draws,
  // seed, operator noise, methods; the sweep is the caller's): "" or the
  // message naming the field.
  QString ReadOptions(NoiseStudyOptions& options) const;

  // Starts a study (nothing while one runs; a refusal is shown on the page).
  void Run();
  // Asks the running study to stop.
  void Stop();
  bool running() const { return worker_ != nullptr; }
  // Waits for a running study and takes in its end, as the page does when
  // the end arrives.
  void waitForRun();

  // The study shown, or null.
  const NoiseStudyResult* result() const { return result_ ? &*result_ : nullptr; }
  // The method the charts show.
  Method ShownMethod() const;

  // The inputs as a session's object: "levels" (text), "draws" (int),
  // "methods" (array of keys), "operatorNoise" (bool), "seed" (text).
  QJsonObject CollectSettings() const;
  // Checks `settings` (every key optional, an unknown key or a value of the
  // wrong kind refused) and, with `apply`, sets the inputs. "" or the message.
  QString ApplySettings(const QJsonObject& settings, bool apply);
  // The inputs as a new page has them.
  void RestoreDefaults();

  // Tab-separated text of the header and the selected rows / every row, as
  // the table sorts them, the reals with 21 significant digits.
  QString SelectedRowsText() const;
  QString AllRowsText() const;

  // What the page exports, and writing one to `path`: "" or the message.
  enum class ExportKind { kChartsPng, kChartsSvg, kRowsCsv };
  QString exportTo(ExportKind kind, const QString& path);
  // The size of an exported chart (logical pixels; two side by side) and the
  // PNG's pixel ratio.
  static constexpr int kChartWidth = 900, kChartHeight = 600;
  static constexpr qreal kChartPixelRatio = 2.0;

  // The page's least width with the charts side by side (each then 480
  // wide or more); below it they stand one above the other.
  static constexpr int kSideBySideWidth = 1000;

  // The columns of the summary table.
  static constexpr int kSummaryColumns = 12;

 signals:
  // The progress shown changed (a draw finished).
  void progressed();
  // A study ended: finished, stopped or refused.
  void runEnded();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Finish();
  void UpdateProgress();
  void ShowMessage(const QString& message);
  void ShowResult();
  void FillTable();
  void FillRates();
  void RebuildCharts();
  void ExportClick(ExportKind kind);
  QString RowsText(bool selectedOnly) const;

  QLineEdit* edNoiseLevels;
  QSpinBox* sbNoiseDraws;
  QListWidget* lwNoiseMethods;
  QCheckBox* cbNoiseOperator;
  QLineEdit* edNoiseBaseSeed;
  QPushButton* bbNoiseRun;
  QPushButton* bbNoiseStop;
  QProgressBar* prNoise;
  QLabel* lbNoiseProgress;
  QLabel* lbNoiseMessage;
  QComboBox* cbNoiseMethod;
  QChartView* cvNoiseError;
  QChartView* cvNoiseInefficiency;
  QTableWidget* twNoiseSummary;
  QBoxLayout* chartsRow_;
  QPlainTextEdit* teNoiseRates;

  RequestSource requestSource_;
  FileChooser chooseFile_;
  std::optional<NoiseStudyResult> result_;
  QThread* worker_ = nullptr;
  std::shared_ptr<NoiseJob> job_;
  QTimer* progressTimer_ = nullptr;
  int shownDone_ = -1;
  QElapsedTimer runClock_;  // the running study's duration
};

}  // namespace solva

#endif  // SOLVA_UI_NOISEPAGE_H_
