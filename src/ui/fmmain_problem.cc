// SOLVA - regularized solution of Fredholm integral equations of the first kind.
// The window's side of the choice of problem: the parameters page follows the
// chosen problem, and File > Загрузить данные... fills the page's data files.
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <algorithm>
#include <cstdio>

#include "plot/fit_window.h"
#include "problem/test_problems.h"
#include "run/param_table.h"
#include "run/problems.h"
#include "ui/fmmain.h"
#include "ui/parampage.h"
#include "ui/drawsetpage.h"
#include "ui/plotpage.h"
#include "ui/problempage.h"

namespace solva {
namespace {

// What each field of a parameter holds: its meaning, unit and range (the
// field's tooltip while it applies).
struct FieldAbout {
  const char* field;
  const char* about;
};
const FieldAbout kFieldAbout[] = {
    {"meLimUp", QT_TRANSLATE_NOOP("solva::fmMain", "a — нижний предел интегрирования: левый конец отрезка s, на котором ищется "
                "решение z(s). Единицы s; любое конечное число, a ≠ b.")},
    {"meLimDn", QT_TRANSLATE_NOOP("solva::fmMain", "b — верхний предел интегрирования: правый конец отрезка s. Единицы s; любое "
                "конечное число, b ≠ a.")},
    {"meLimLf", QT_TRANSLATE_NOOP("solva::fmMain", "c — левый конец отрезка x, на котором задана правая часть u(x). Единицы x; "
                "любое конечное число, c ≠ d.")},
    {"meLimRt", QT_TRANSLATE_NOOP("solva::fmMain", "d — правый конец отрезка x правой части. Единицы x; любое конечное число, d ≠ c.")},
    {"meScoInt", QT_TRANSLATE_NOOP("solva::fmMain", "n — число точек сетки по s (и неизвестных решения). Целое, от 2; сверху "
                 "ограничено памятью (у тестовых задач — их правилом на n).")},
    {"meScoRig", QT_TRANSLATE_NOOP("solva::fmMain", "m — число точек сетки по x (уравнений). Целое, m ≥ n; у квадратных задач m = n.")},
    {"meEpsRig", QT_TRANSLATE_NOOP("solva::fmMain", "de — погрешность правой части: квадрат нормы отклонения u от точной, "
                 "в единицах u². Число ≥ 0 (для шума правой части — больше 0).")},
    {"meEpsOpr", QT_TRANSLATE_NOOP("solva::fmMain", "h — погрешность оператора: квадрат нормы отклонения A от точного, "
                 "в единицах A². Число ≥ 0 (для шума в операторе — больше 0).")},
    {"meBegPar", QT_TRANSLATE_NOOP("solva::fmMain", "al — начальное значение параметра регуляризации ALFA, безразмерное. Число > 0.")},
    {"meScoItr", QT_TRANSLATE_NOOP("solva::fmMain", "imax — наибольшее число итераций в поиске ALFA (метод хорд). Целое ≥ 1.")},
    {"meRejim", QT_TRANSLATE_NOOP("solva::fmMain", "C1 — режим поиска, безразмерный: C1 ≤ 1 — ALFA не ищется, берётся al; "
                "C1 > 1 — ALFA по обобщённому принципу невязки.")},
    {"meNevArg", QT_TRANSLATE_NOOP("solva::fmMain", "Точность минимума невязки по аргументу. Расчёт её не читает; сохраняется в сеансе.")},
    {"meNevFun", QT_TRANSLATE_NOOP("solva::fmMain", "Точность минимума невязки по функции. Расчёт её не читает; сохраняется в сеансе.")},
    {"meBegArg", QT_TRANSLATE_NOOP("solva::fmMain", "Начальное приближение по аргументу. Расчёт его не читает; сохраняется в сеансе.")},
    // The page "Задача".
    {"edKernel", QT_TRANSLATE_NOOP("solva::fmMain", "Ядро K(x, s) — формула от x и s (задача formula); сетки и шаги из a, b, c, d, "
                 "n, m. Значения в узлах должны быть конечны.")},
    {"edExact", QT_TRANSLATE_NOOP("solva::fmMain", "Точное решение z(s) — формула от s на отрезке [a, b]; задаётся оно или правая "
                "часть u(x).")},
    {"edRhs", QT_TRANSLATE_NOOP("solva::fmMain", "Правая часть u(x) — формула от x на отрезке [c, d], вместо точного решения.")},
    {"edMatrixFile", QT_TRANSLATE_NOOP("solva::fmMain", "Матрица A (M x N) из файла: .npy, Matrix Market или текст; M ≥ N, не больше "
                     "67108864 значений.")},
    {"edRhsFile", QT_TRANSLATE_NOOP("solva::fmMain", "Правая часть U из файла: M значений (одна строка или один столбец).")},
    {"edExactFile", QT_TRANSLATE_NOOP("solva::fmMain", "Точное решение Z0 из файла: N значений; не обязательно.")},
    // The study page.
    {"edNoiseSeed", QT_TRANSLATE_NOOP("solva::fmMain", "Seed шума правой части: целое от 0 до 18446744073709551615; уровень шума — de "
                    "на странице параметров.")},
    {"edStudyFrom", QT_TRANSLATE_NOOP("solva::fmMain", "Наименьшее ALFA перебора: число > 0, меньше «до»; пусто — по сингулярным "
                    "числам задачи.")},
    {"edStudyTo", QT_TRANSLATE_NOOP("solva::fmMain", "Наибольшее ALFA перебора: конечное число больше «от»; пусто — по сингулярным "
                  "числам задачи.")},
    {"edStudyPoints", QT_TRANSLATE_NOOP("solva::fmMain", "Число точек перебора, равномерно по log10 ALFA: целое от 2 до 100000.")},
};

}  // namespace

// Walks kFieldAbout and looks each field up by object name; a name with no matching QLineEdit is
// skipped, so the table may name fields the window lacks. Each text is stored twice: as the
// tooltip, and as the "about" property that Refuse's one-shot handler reads back once a refused
// field is edited. A field that never got the property would be left with an empty tooltip.
void fmMain::SetFieldTips() {
  for (const FieldAbout& f : kFieldAbout) {
    auto* field = findChild<QLineEdit*>(f.field);
    if (field == nullptr) continue;
    // tr here uses the same context the table's strings were marked under with QT_TRANSLATE_NOOP,
    // so the marked text and its translation match.
    field->setProperty("about", tr(f.about));
    field->setToolTip(tr(f.about));
  }
}

// Hands the chosen problem's kind and the current state to the parameters page. ProblemChanged
// calls this, and so does loadSession after a session's fields are applied.
void fmMain::ShowGreyedValues() { tsParamSet->ShowProblem(tsProblem->kind(), state_); }

namespace {

// Compares only the members listed in kDrawTextRows, through their member pointers, so a member
// missing from that table never counts as a difference. FitPlotToProblem compares against
// DrawSettingsTexts{} to tell settings still at their defaults.
bool SameSettings(const DrawSettingsTexts& x, const DrawSettingsTexts& y) {
  for (const auto& row : kDrawTextRows)
    if (x.*row.member != y.*row.member) return false;
  return true;
}

}  // namespace

// Gives no fit for the model problem, or when SolutionRange finds no range; FitPlotToProblem then
// shows the defaults.
std::optional<DrawSettingsTexts> fmMain::FittedSettings(const CalcState& state) const {
  // The model problem keeps the window's defaults.
  if (state.problem == "model") return std::nullopt;
  long double low = 0.0L, high = 0.0L;
  // SolutionRange fills low and high; on false they are not used.
  if (!SolutionRange(state.curves, low, high)) return std::nullopt;
  // The problem's whole s interval (a test problem's grid is its cells'
  // midpoints), else the grid's ends.
  long double from = state.curves.a, to = state.curves.b;
  // A test problem's interval only widens the grid's ends, never narrows them. Example: grid
  // midpoints a = 0.05 and b = 0.95 with sFrom = 0 and sTo = 1 give the interval 0..1.
  if (const TestProblemInfo* test = FindTestProblem(state.problem)) {
    from = std::min(from, test->sFrom);
    to = std::max(to, test->sTo);
  }
  // min and max keep the interval ordered even when a > b. Example: a = 1 and b = 0 are passed as
  // 0..1.
  return FitDrawSettings(std::min(from, to), std::max(from, to), low, high);
}

// Replaces the drawing settings only while they still equal the defaults or the last fit this
// window made. Example: if the user typed a new upper limit, neither comparison matches, and the
// settings stay as typed.
void fmMain::FitPlotToProblem() {
  // Settings the user typed stay; the defaults and the window's own fit
  // follow the problem.
  const DrawSettingsTexts current = tsDrawSet->ReadSettings();
  const bool followed = SameSettings(current, DrawSettingsTexts{}) ||
                        (fittedDraw_ && SameSettings(current, *fittedDraw_));
  if (!followed) return;
  // Stored before it is shown, so the next call recognises the shown settings as the window's own
  // fit.
  fittedDraw_ = FittedSettings(state_);
  const DrawSettingsTexts wanted = fittedDraw_ ? *fittedDraw_ : DrawSettingsTexts{};
  tsDrawSet->ShowSettings(wanted);
  // The settings have just changed, so the drawing's remembered error is dropped.
  tsDrawing->forgetError();
}

// Order: first the greyed values, then the exact solutions, both for the new kind. Then
// meLimUpChange, the handler that also follows a parameter or noise change and hides the plot of
// the last calculation.
void fmMain::ProblemChanged() {
  const ProblemKind& k = tsProblem->kind();
  ShowGreyedValues();
  // The exact solutions are the chosen problem's.
  tsParamSet->ShowSolutions(k);
  // A new problem invalidates the last result just as an edited parameter does.
  meLimUpChange();
}

// Asks for three files in turn. Cancelling the matrix or the right-hand side leaves the problem
// page untouched. Cancelling the exact solution passes an empty path, which the dialog's caption
// offers as loading without it.
void fmMain::LoadData1Click() {
  const QString filter = tr("Матрицы (*.npy *.mtx *.txt *.csv *.dat);;Все файлы (*)");
  const QString matrix = ChooseFile(false, tr("Матрица A (M x N)"), filter, QString());
  if (matrix.isEmpty()) return;
  const QString rhs = ChooseFile(false, tr("Правая часть U (M значений)"), filter, QString());
  if (rhs.isEmpty()) return;
  const QString exact = ChooseFile(
      false, tr("Точное решение Z0 (N значений; отмена — без него)"), filter, QString());
  tsProblem->setData(matrix, rhs, exact);
  // The problem page is brought forward, so the loaded files are visible.
  pcPage->setCurrentWidget(tsProblem);
}

}  // namespace solva
