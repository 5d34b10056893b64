// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "cli/study_plot.h"

#include <QApplication>
#include <clocale>
#include <QChart>
#include <QTranslator>
#include <memory>
#include <vector>

#include "charts/study_charts.h"
#include "cli/plot_cli.h"
#include "problem/fpfault.h"
#include "problem/messages.h"
#include "study/alfa_curve.h"
#include "study/methods.h"
#include "study/methods_text.h"

namespace solva {

void EnsureWidgetsApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  UseOffscreenPlatform();
  QuietQtRuntimeNotice();
  static int argc = 1;
  static char name[] = "solva-cli";
  static char* argv[] = {name, nullptr};
  // Never deleted, as the plot's application: it must outlive every drawing.
  new QApplication(argc, argv);
  // The charts' texts in English under --lang en: the window's translation
  // of them, built into this program's resources. Without it they stay in
  // Russian, the language of their sources.
  if (CurrentLanguage() == Language::kEnglish) {
    auto* charts = new QTranslator(QCoreApplication::instance());
    if (charts->load(QStringLiteral(":/i18n/solva_en.qm"))) QCoreApplication::installTranslator(charts);
  }
  // Qt has set the C locale from the environment: numbers written from here
  // on (the JSON, the CSV) keep their decimal point.
  setlocale(LC_NUMERIC, "C");
}

std::string WriteStudyPlot(const CalcState& state, const std::string& path, int width, int height,
                           Method method) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
    return Say("графики исследования не нарисовать: программа работает без Qt Widgets");
  if (!state.study) return Say("графикам исследования нужно законченное исследование");
  const StudyResult& study = *state.study;
  SolutionCurves curves = SolutionsFromState(state);
  const MethodResult* chosen = nullptr;
  if (state.methods) {
    for (const MethodResult& m : state.methods->methods)
      if (m.method == method) chosen = &m;
  }
  MethodResult plain;
  if (chosen == nullptr) {
    if (method != Method::kTikhonov1) return Say("метод %1 не исследовался", MethodKey(method));
    // The plain study: the rule the window selects first, its solution
    // evaluated as the window's study does, on the run's workspace.
    std::vector<std::vector<long double>> ruleZ(study.rules.size());
    const int best = BestRule(study.rules);
    const ProblemVars& v = state.vars;
    if (best >= 0 && v.WORK.size() > 0) {
      const RegsolRun run{.WORK = v.WORK, .N = v.N, .M = v.M, .HS = v.HS, .HX = v.HX,
                          .DL = v.DL, .H = v.H, .C1 = v.C1, .C2 = v.C2,
                          .AMU = v.AMU, .ALFA = v.ALFA, .IERR = v.IERR,
                          .Z0 = state.hasExact ? v.Z0.view() : RealView(), .SF = RealView()};
      try {
        FpClear();
        AlfaStudy rules(run);
        rules.Evaluate(study.rules[best].point.alpha, true);
        FpCheck();
        ruleZ[static_cast<std::size_t>(best)].assign(rules.Z().view().data(),
                                                     rules.Z().view().data() + v.N);
      } catch (const CalcError& e) {
        return e.what();
      }
    }
    plain = PlainStudyMethod(study, &ruleZ);
    chosen = &plain;
  }
  SetMethodRuleSolution(curves, *chosen, BestMethodRule(chosen->rules));
  std::vector<QChart*> charts = MakeStudyCharts(*chosen, curves, true);
  std::vector<std::unique_ptr<QChart>> owned;
  for (QChart* chart : charts) owned.emplace_back(chart);
  return SaveStudySheet(charts, QString::fromStdString(path), QSize(width, height)).toStdString();
}

std::string StudyPlotPath(const std::string& path, Method method) {
  return MethodCsvPath(path, method);
}

}  // namespace solva
