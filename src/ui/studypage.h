// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_UI_STUDYPAGE_H_
#define SOLVA_UI_STUDYPAGE_H_

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "charts/study_charts.h"
#include "study/alfa_curve.h"
#include "ui/studyrun.h"

class QChartView;
class QLabel;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTableWidget;

namespace solva {

class ZoomChartView;

// The settings of the study page as texts, the way the parameter table
// carries them: the seed text is "" when no noise is asked for, the
// operator's switch "0" or "1".
struct StudyPageSettings {
  std::string noiseSeed;      // edNoiseSeed, "" with cbRhsNoise off
  std::string operatorNoise;  // cbOpNoise: "1" or "0"
  std::string studyFrom;      // edStudyFrom
  std::string studyTo;        // edStudyTo
  std::string studyPoints;    // edStudyPoints
};

// The page "Исследование": the data group (noise of the right-hand side with
// its seed, noise of the operator), the sweep group (from, to, points), the
// button "Исследовать", the rules table and the charts of a study (kCharts:
// the first row holds the charts of the sweep, the second the solutions and
// the table; a chart is added by a row of kCharts and its builder).
// Controls carry their names as objectName: cbRhsNoise, edNoiseSeed,
// cbOpNoise, edStudyFrom, edStudyTo, edStudyPoints, bbStudy, cbGaussAxis,
// bbResetZoom, twRules and the charts' views (kCharts[i].objectName). The
// rows and their parts stand in splitters (CollectLayout); every chart
// exports itself and opens over the whole page (Enlarge); both tables copy
// with their header and export CSV (AddTableActions).
//
// The rules table: the rule with its marker (shape and colour as in the
// charts), ALFA, residual, norm, the error in per cent and a note (the run's
// ALFA, or an answer at an end of the sweep's range, as the command line
// marks it). A click on a column's title sorts by it (the error's column
// first ascending). The row of the rule closest to the optimum is bold; the
// selected rule's solution is drawn in its colour.
class StudyPage : public QWidget {
  Q_OBJECT

 public:
  explicit StudyPage(QWidget* parent = nullptr);

  // The settings as the fields hold them.
  StudyPageSettings ReadStudySettings() const;
  // The sweep's options from the fields; "" or the message of the first
  // field that cannot be used (CheckStudyRange's messages).
  QString ReadStudyOptions(StudyOptions& options) const;

  // Shows a study (nullptr: none) with the calculation's solutions.
  void ShowStudy(const StudyView* study, const SolutionCurves& base);
  // The rule whose solution is drawn (its row in the table), as its index in
  // the registry (and in the shown method's rules), or -1.
  int SelectedRule() const;
  // Tab-separated text of the selected rows (all columns, full precision)
  // under the columns' titles (TableText).
  QString SelectedRowsText() const;

  // The charts, freshly built from what is shown (for export; the caller
  // owns them), by their index in kCharts.
  enum ChartIndex { kLCurveChart, kAlfaChart, kErrorChart, kSolutionChart, kChartCount };
  QChart* BuildChart(int which) const;
  // The chart's part of an exported file name ("l-curve", "alfa", "error",
  // "solutions") and its view's objectName.
  static const char* ChartFileName(int which);
  static const char* ChartViewName(int which);
  // Every chart, freshly built (MakeStudyCharts), for a sheet of
  // kStudySheetColumns columns.
  std::vector<QChart*> BuildCharts() const;

  QPushButton* studyButton() const { return bbStudy; }

  // How the page asks for a file to write (save, caption, filter,
  // suggested name; "" cancels) and tells a failure; without them, the
  // dialogs of Qt.
  using FileChooser = std::function<QString(bool save, const QString& caption, const QString& filter,
                                            const QString& suggested)>;
  void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
  void setErrorReporter(std::function<void(const QString&)> reporter) { reportError_ = std::move(reporter); }

  // The page's splitters (spStudy: the three rows; spStudySweep: the
  // sweep's charts; spStudyResult: the solutions and the rules table;
  // spMethods: the methods table, curve and Picard plot) as
  // {name: [sizes]}, for the session; ApplyLayout checks (apply false) or
  // sets them back, "" or the message of a name or sizes it cannot use.
  QJsonObject CollectLayout() const;
  QString ApplyLayout(const QJsonObject& layout, bool apply);

  // The chart shown over the whole page, or nullptr: the page as it is.
  // Enlarge(view) shows `view` alone (the controls and the other parts
  // hidden); Enlarge(nullptr) brings the page back.
  void Enlarge(ZoomChartView* view);
  ZoomChartView* enlarged() const { return enlarged_; }

 signals:
  void studyRequested();
  // The noise settings changed: the data of the next calculation differ.
  void noiseChanged();

 private:
  void RebuildCharts();
  void RebuildSolutionChart();
  void FillTable();
  // The solutions drawn: the calculation's and the selected rule's (of the
  // chosen method when ShownMethod is not null).
  SolutionCurves ShownSolutions() const;
  // The method the table and the charts show: the one chosen in the methods
  // panel, or without methods the plain study as tikhonov1's result
  // (PlainStudyMethod); null without a study.
  const MethodResult* ShownMethod() const;
  // A method or rule chosen in the methods panel: the table shows that
  // method's rules with the rule's row selected, the charts follow.
  void MethodChosen();
  // The panel marks the rule the table shows.
  void MarkTableRule();
  QString ChooseCsv(const QString& suggested);
  void Report(const QString& message);
  QList<QSplitter*> Splitters() const;

  QCheckBox* cbRhsNoise;
  QLineEdit* edNoiseSeed;
  QCheckBox* cbOpNoise;
  QLineEdit* edStudyFrom;
  QLineEdit* edStudyTo;
  QLineEdit* edStudyPoints;
  QPushButton* bbStudy;
  QCheckBox* cbGaussAxis;
  QPushButton* bbResetZoom;
  QTableWidget* twRules;
  QChartView* charts_[kChartCount];
  QWidget* topBox_ = nullptr;  // the controls above the charts
  QSplitter* spStudy_ = nullptr;
  QSplitter* spSweep_ = nullptr;
  QSplitter* spResult_ = nullptr;
  std::vector<ZoomChartView*> views_;  // every chart of the page, the panel's too
  ZoomChartView* enlarged_ = nullptr;
  QList<QPointer<QWidget>> hidden_;  // what Enlarge hid
  QList<QList<int>> enlargedSizes_;  // the splitters' sizes before
  FileChooser chooseFile_;
  std::function<void(const QString&)> reportError_;
  class MethodsPanel* methods_ = nullptr;  // the methods side by side
  // The row of the table sorted by, and whether descending.
  int sortColumn_ = -1;
  bool sortDescending_ = false;

  const StudyView* study_ = nullptr;
  MethodResult plain_;  // the study as tikhonov1's result, for a study without methods
  SolutionCurves base_;
};

}  // namespace solva

#endif  // SOLVA_UI_STUDYPAGE_H_
