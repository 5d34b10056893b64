// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_UI_STUDYPAGE_H_
#define SOLVA_UI_STUDYPAGE_H_

#include <QString>
#include <QWidget>
#include <string>

#include "charts/study_charts.h"
#include "study/alfa_curve.h"
#include "ui/studyrun.h"

class QChartView;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class StudyPageTest;

namespace solva {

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
// button "Исследовать", the rules table and the three charts of a study.
// Controls carry their names as objectName: cbRhsNoise, edNoiseSeed,
// cbOpNoise, edStudyFrom, edStudyTo, edStudyPoints, bbStudy, cbGaussAxis,
// twRules, cvLCurve, cvAlfa, cvSolutions.
class StudyPage : public QWidget {
  Q_OBJECT
  friend class ::StudyPageTest;

 public:
  explicit StudyPage(QWidget* parent = nullptr);

  // The settings as the fields hold them.
  StudyPageSettings ReadStudySettings() const;
  // The sweep's options from the fields; "" or the message of the first
  // field that cannot be used (CheckStudyRange's messages).
  QString ReadStudyOptions(StudyOptions& options) const;

  // Shows a study (nullptr: none) with the calculation's solutions.
  void ShowStudy(const StudyView* study, const SolutionCurves& base);
  // The rule whose solution is drawn (its row in the table), or -1.
  int SelectedRule() const;
  // Tab-separated text of the selected rows (all columns, full precision).
  QString SelectedRowsText() const;

  // The charts, freshly built from what is shown (for export; the caller
  // owns them). Index 0: L-curve, 1: quantities against ALFA, 2: solutions.
  QChart* BuildChart(int which) const;
  static constexpr int kChartCount = 3;
  static const char* ChartFileName(int which);

  QPushButton* studyButton() const { return bbStudy; }

 signals:
  void studyRequested();
  // The noise settings changed: the data of the next calculation differ.
  void noiseChanged();

 private:
  void RebuildCharts();
  void RebuildSolutionChart();
  void FillTable();

  QCheckBox* cbRhsNoise;
  QLineEdit* edNoiseSeed;
  QCheckBox* cbOpNoise;
  QLineEdit* edStudyFrom;
  QLineEdit* edStudyTo;
  QLineEdit* edStudyPoints;
  QPushButton* bbStudy;
  QCheckBox* cbGaussAxis;
  QTableWidget* twRules;
  QChartView* charts_[kChartCount];

  const StudyView* study_ = nullptr;
  SolutionCurves base_;
};

// The rule (index into the rules) whose relative error is the smallest among
// the rules other than the optimal one: the rule closest to the optimum.
// -1 without rules.
int BestRule(const std::vector<RuleResult>& rules);

}  // namespace solva

#endif  // SOLVA_UI_STUDYPAGE_H_
