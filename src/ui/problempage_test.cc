// SOLVA - regularized solution of Fredholm integral equations of the first kind.
// The page "Задача" of the main window, offscreen: the choice of problem
// drives the parameters page, a run solves the chosen problem, a session
// brings the choice back, and File > Загрузить данные... fills the data files.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QRegularExpression>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>

#include "plot/plot.h"
#include "problem/messages.h"
#include "problem/test_problems.h"
#include "run/param_table.h"
#include "run/problems.h"
#include "ui/find_control.h"
#include "ui/fmmain.h"
#include "ui/paintbox.h"
#include "ui/problempage.h"

using solva::Find;
using solva::fmMain;

class ProblemPageTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void choiceDrivesTheParametersPage_data();
  void choiceDrivesTheParametersPage();
  void runSolvesTheChosenProblem();
  void sessionBringsTheChoiceBack();
  void loadDataFillsTheFiles();
  void studyOfDataWithoutExactSolution();
  void disabledFieldsAreNeverRead();
  void greyedFieldsShowWhatTheProblemUses();
  void dataSizesShowAfterARunAndInItsSession();
  void refusalNamesAndMarksTheField_data();
  void refusalNamesAndMarksTheField();
  void plotWindowFollowsTheProblem_data();
  void plotWindowFollowsTheProblem();

 private:
  QComboBox* Problems() { return window_->findChild<QComboBox*>("cbProblem"); }
  void Choose(const char* name) {
    QVERIFY(window_->problemPage()->choose(name));
    QCOMPARE(window_->problemPage()->kind().name, std::string(name));
  }
  void Calculate(fmMain& w) {
    w.findChild<QAction*>("StartCalculate1")->trigger();
    w.waitForCalculation();
    QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
  }

  QTemporaryDir dir_;
  std::unique_ptr<fmMain> window_;
  QStringList errors_;
};

void ProblemPageTest::initTestCase() {
  QStandardPaths::setTestModeEnabled(true);
  QVERIFY(dir_.isValid());
  QVERIFY(QDir::setCurrent(dir_.path()));
}

void ProblemPageTest::init() {
  errors_.clear();
  window_ = std::make_unique<fmMain>();
  window_->setErrorReporter([this](const QString& message) { errors_ << message; });
}

void ProblemPageTest::cleanup() { window_.reset(); }

void ProblemPageTest::choiceDrivesTheParametersPage_data() {
  QTest::addColumn<QString>("problem");
  QTest::addColumn<bool>("limits");
  QTest::addColumn<bool>("n");
  QTest::addColumn<bool>("m");
  QTest::addColumn<int>("solutions");  // 0: the list is disabled
  QTest::addColumn<bool>("formulas");
  QTest::addColumn<bool>("files");
  QTest::newRow("shaw") << "shaw" << false << true << false << 1 << false << false;
  QTest::newRow("gravity") << "gravity" << false << true << false << 3 << false << false;
  QTest::newRow("formula") << "formula" << true << true << true << 0 << true << false;
  QTest::newRow("data") << "data" << true << false << false << 0 << false << true;
  QTest::newRow("model") << "model" << true << true << true << 3 << false << false;
}

void ProblemPageTest::choiceDrivesTheParametersPage() {
  QFETCH(QString, problem);
  QFETCH(bool, limits);
  QFETCH(bool, n);
  QFETCH(bool, m);
  QFETCH(int, solutions);
  QFETCH(bool, formulas);
  QFETCH(bool, files);
  fmMain& w = *window_;
  QCOMPARE(Find<QTabWidget>(w, "pcPage")->tabText(Find<QTabWidget>(w, "pcPage")->count() - 1), QString("  Задача  "));
  // Away from the model problem first, so that every row is a change.
  Choose(problem == "model" ? "data" : "model");
  Choose(problem.toStdString().c_str());
  for (QLineEdit* field : {Find<QLineEdit>(w, "meLimUp"), Find<QLineEdit>(w, "meLimDn"), Find<QLineEdit>(w, "meLimLf"), Find<QLineEdit>(w, "meLimRt")})
    QCOMPARE(field->isEnabled(), limits);
  QCOMPARE(Find<QLineEdit>(w, "meScoInt")->isEnabled(), n);
  QCOMPARE(Find<QLineEdit>(w, "meScoRig")->isEnabled(), m);
  QCOMPARE(Find<QComboBox>(w, "cbEquatS")->isEnabled(), solutions > 0);
  if (solutions > 0) QCOMPARE(Find<QComboBox>(w, "cbEquatS")->count(), solutions);
  QCOMPARE(w.findChild<QGroupBox*>("gbFormulas")->isEnabled(), formulas);
  QCOMPARE(w.findChild<QGroupBox*>("gbData")->isEnabled(), files);
  if (problem == "model") {
    // Back to the model problem: the list is the original one.
    for (int k = 0; k < 3; ++k)
      QCOMPARE(Find<QComboBox>(w, "cbEquatS")->itemText(k), QString::fromUtf8(solva::kExactSolutionTexts[k]));
  }
}

void ProblemPageTest::runSolvesTheChosenProblem() {
  fmMain& w = *window_;
  Choose("shaw");
  Find<QLineEdit>(w, "meScoInt")->setText("16");
  Find<QLineEdit>(w, "meScoRig")->setText("40");  // disabled: m follows n
  Calculate(w);
  const solva::CalcState& s = w.calcState();
  QCOMPARE(s.problem, std::string("shaw"));
  QCOMPARE(s.vars.N, 16);
  QCOMPARE(s.vars.M, 16);
  QVERIFY(Find<QPlainTextEdit>(w, "mmOtchet")->toPlainText().contains(QString::fromStdString(
      solva::FindProblemKind("shaw")->title)));

  // A size rule is refused with its message; the previous run stays.
  Find<QLineEdit>(w, "meScoInt")->setText("15");
  w.findChild<QAction*>("StartCalculate1")->trigger();
  w.waitForCalculation();
  QCOMPARE(errors_.size(), 1);
  QVERIFY2(errors_.first().contains(QString::fromStdString(solva::SayFromEnglish("n must be even"))),
           qPrintable(errors_.first()));
  QCOMPARE(w.calcState().vars.N, 16);
}

void ProblemPageTest::sessionBringsTheChoiceBack() {
  fmMain& w = *window_;
  Choose("gravity");
  Find<QComboBox>(w, "cbEquatS")->setCurrentIndex(2);
  Find<QLineEdit>(w, "meScoInt")->setText("20");
  w.findChild<QLineEdit*>("edKernel")->setText("x*s");  // kept, though it does not apply
  Calculate(w);
  QCOMPARE(w.calcState().vars.NZ0, 3);
  const QString path = dir_.filePath("gravity.solva.json");
  QVERIFY(w.saveSession(path));

  fmMain other;
  other.setErrorReporter([this](const QString& message) { errors_ << message; });
  QVERIFY(other.loadSession(path));
  QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
  QCOMPARE(other.sessionFields(), w.sessionFields());
  QCOMPARE(other.problemPage()->kind().name, std::string("gravity"));
  QCOMPARE(Find<QComboBox>(other, "cbEquatS")->currentIndex(), 2);
  QVERIFY(!Find<QLineEdit>(other, "meLimUp")->isEnabled());
  QCOMPARE(other.calcState().problem, std::string("gravity"));
  QVERIFY(other.calcState().vars.HX == w.calcState().vars.HX);
  // The plot draws the same picture (the exact solution as a polyline).
  other.resize(w.size());
  w.drawPlot();
  other.drawPlot();
  QCOMPARE(Find<solva::PaintBox>(other, "pbDrawArea")->image(), Find<solva::PaintBox>(w, "pbDrawArea")->image());
}

void ProblemPageTest::loadDataFillsTheFiles() {
  fmMain& w = *window_;
  const QString a = dir_.filePath("A.txt"), u = dir_.filePath("u.txt");
  std::ofstream(a.toStdString()) << "1 0 0\n0 2 0\n0 0 4\n0 0 0\n";
  std::ofstream(u.toStdString()) << "1\n2\n4\n0\n";
  QStringList answers = {a, u, QString()};  // no exact solution
  w.setFileChooser([&answers](bool, const QString&, const QString&, const QString&) {
    return answers.isEmpty() ? QString() : answers.takeFirst();
  });
  w.findChild<QAction*>("LoadData1")->trigger();
  QVERIFY(answers.isEmpty());
  QCOMPARE(w.problemPage()->kind().name, std::string("data"));
  QCOMPARE(w.findChild<QLineEdit*>("edMatrixFile")->text(), a);
  QCOMPARE(w.findChild<QLineEdit*>("edRhsFile")->text(), u);
  Calculate(w);
  const solva::CalcState& s = w.calcState();
  QCOMPARE(s.problem, std::string("data"));
  QCOMPARE(s.vars.N, 3);
  QCOMPARE(s.vars.M, 4);
  QVERIFY(!s.hasExact);
}

void ProblemPageTest::studyOfDataWithoutExactSolution() {
  // The user's data without an exact solution: the study and the five
  // methods run to their end (no error to compare against), every method
  // with its seven rules, the optimal one not defined, and each defined
  // rule with its solution; the methods table says "-" for the errors.
  fmMain& w = *window_;
  const QString a = dir_.filePath("A6.txt"), u = dir_.filePath("u6.txt");
  {
    std::ofstream ma(a.toStdString()), mu(u.toStdString());
    for (int i = 1; i <= 8; ++i) {
      for (int j = 1; j <= 6; ++j) ma << 1.0 / (i + j - 1) << (j < 6 ? " " : "\n");
      mu << 1.0 / i << "\n";
    }
  }
  QStringList answers = {a, u, QString()};
  w.setFileChooser([&answers](bool, const QString&, const QString&, const QString&) {
    return answers.isEmpty() ? QString() : answers.takeFirst();
  });
  w.findChild<QAction*>("LoadData1")->trigger();
  Find<QLineEdit>(w, "meEpsRig")->setText("0.000001");
  QTest::mouseClick(w.findChild<QPushButton*>("bbStudy"), Qt::LeftButton);
  w.waitForStudy();
  QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
  QVERIFY(w.study() != nullptr);
  QVERIFY(!w.calcState().hasExact);
  QVERIFY(w.study()->methods.has_value());
  const auto& methods = w.study()->methods->methods;
  QCOMPARE(static_cast<int>(methods.size()), solva::kMethodCount);
  for (const solva::MethodResult& m : methods) {
    QCOMPARE(static_cast<int>(m.rules.size()), solva::kMethodRuleCount);
    QVERIFY(!m.rules.back().defined);
    for (const solva::MethodRuleResult& q : m.rules) {
      QVERIFY(!q.point.hasError);
      QCOMPARE(q.z.size(), q.defined ? std::size_t{6} : std::size_t{0});
    }
  }
  auto* table = w.findChild<QTableWidget*>("twMethods");
  QVERIFY(!table->item(1, 0)->text().contains('%'));
}

void ProblemPageTest::disabledFieldsAreNeverRead() {
  // Every problem runs whatever its disabled fields hold: texts that would
  // be refused if read (a = b, c = d, an n beyond 64 bits, an m beyond 32).
  fmMain& w = *window_;
  const QString a = dir_.filePath("A2.txt"), u = dir_.filePath("u2.txt");
  std::ofstream(a.toStdString()) << "2 1\n1 2\n";
  std::ofstream(u.toStdString()) << "3\n3\n";
  const std::pair<QLineEdit*, const char*> bad[] = {
      {Find<QLineEdit>(w, "meLimUp"), "1"}, {Find<QLineEdit>(w, "meLimDn"), "1"},     {Find<QLineEdit>(w, "meLimLf"), "1"},
      {Find<QLineEdit>(w, "meLimRt"), "1"}, {Find<QLineEdit>(w, "meScoInt"), "1e400"}, {Find<QLineEdit>(w, "meScoRig"), "1e10"}};
  for (const solva::ProblemKind& kind : solva::ProblemKinds()) {
    Choose(kind.name.c_str());
    Find<QLineEdit>(w, "meLimUp")->setText("0.0");
    Find<QLineEdit>(w, "meLimDn")->setText("1.0");
    Find<QLineEdit>(w, "meLimLf")->setText("-2.0");
    Find<QLineEdit>(w, "meLimRt")->setText("2.0");
    Find<QLineEdit>(w, "meScoInt")->setText("16");
    Find<QLineEdit>(w, "meScoRig")->setText("16");
    Find<QComboBox>(w, "cbEquatS")->setCurrentIndex(Find<QComboBox>(w, "cbEquatS")->count() - 1);
    int disabled = 0;
    for (const auto& [field, text] : bad) {
      if (field->isEnabled()) continue;
      field->setText(text);
      ++disabled;
    }
    w.findChild<QLineEdit*>("edKernel")->setText("1/((x-s)^2*100+1)");
    w.findChild<QLineEdit*>("edExact")->setText("s");
    w.findChild<QLineEdit*>("edMatrixFile")->setText(a);
    w.findChild<QLineEdit*>("edRhsFile")->setText(u);
    Calculate(w);
    QCOMPARE(w.calcState().problem, kind.name);
    QCOMPARE(w.calcState().vars.N, kind.uses.files ? 2 : 16);
    if (kind.uses.exactChoice)
      QCOMPARE(w.calcState().vars.NZ0, static_cast<int>(kind.solutions.size()));
    QCOMPARE(disabled, (kind.uses.limits ? 0 : 4) + (kind.uses.sizes ? 0 : 1) +
                           (kind.uses.sizes && !kind.uses.mFollowsN ? 0 : 1));
  }
}

void ProblemPageTest::greyedFieldsShowWhatTheProblemUses() {
  fmMain& w = *window_;
  // Every field of a parameter says what it is.
  for (QWidget* page : {Find<QWidget>(w, "tsParamSet"), static_cast<QWidget*>(w.problemPage()), static_cast<QWidget*>(w.studyPage())})
    for (const QLineEdit* field : page->findChildren<QLineEdit*>())
      QVERIFY2(field->toolTip().size() > 20, qPrintable(field->objectName()));
  Find<QLineEdit>(w, "meScoInt")->setText("64");
  Choose("shaw");
  // Square: m shows n, and follows it.
  QVERIFY(!Find<QLineEdit>(w, "meScoRig")->isEnabled());
  QCOMPARE(Find<QLineEdit>(w, "meScoRig")->text(), QString("64"));
  Find<QLineEdit>(w, "meScoInt")->setText("32");
  QCOMPARE(Find<QLineEdit>(w, "meScoRig")->text(), QString("32"));
  QVERIFY(Find<QLineEdit>(w, "meScoRig")->toolTip().contains("m = n"));
  // The grids are the problem's: nothing shown, the reason in the tooltip.
  for (const QLineEdit* field : {Find<QLineEdit>(w, "meLimUp"), Find<QLineEdit>(w, "meLimDn"), Find<QLineEdit>(w, "meLimLf"), Find<QLineEdit>(w, "meLimRt")}) {
    QVERIFY(!field->isEnabled());
    QVERIFY(field->text().isEmpty());
    QVERIFY2(field->toolTip().contains("shaw") && field->toolTip().contains("-1.5708"),
             qPrintable(field->toolTip()));
  }
  Calculate(w);
  QCOMPARE(w.calcState().vars.M, 32);
  // Back to the model problem: the texts typed for it come back.
  Choose("model");
  QCOMPARE(Find<QLineEdit>(w, "meScoInt")->text(), QString("32"));
  QCOMPARE(Find<QLineEdit>(w, "meScoRig")->text(), QString("30"));
  QCOMPARE(Find<QLineEdit>(w, "meLimUp")->text(), QString("0.0"));
  QCOMPARE(Find<QLineEdit>(w, "meLimRt")->text(), QString("2.0"));
  QVERIFY(Find<QLineEdit>(w, "meScoRig")->isEnabled());
  QVERIFY(!Find<QLineEdit>(w, "meScoRig")->toolTip().contains("квадратная"));
}

void ProblemPageTest::dataSizesShowAfterARunAndInItsSession() {
  fmMain& w = *window_;
  const QString a = dir_.filePath("A40.txt"), u = dir_.filePath("u40.txt");
  {
    std::ofstream ma(a.toStdString()), mu(u.toStdString());
    for (int i = 1; i <= 40; ++i) {
      for (int j = 1; j <= 40; ++j) ma << 1.0 / (i + j - 1 + (i == j ? 1 : 0)) << (j < 40 ? " " : "\n");
      mu << 1.0 / i << "\n";
    }
  }
  w.problemPage()->setData(a, u, QString());
  // Before a run the sizes are not known: nothing shown, and why.
  for (const QLineEdit* field : {Find<QLineEdit>(w, "meScoInt"), Find<QLineEdit>(w, "meScoRig")}) {
    QVERIFY(!field->isEnabled());
    QVERIFY(field->text().isEmpty());
    QVERIFY(field->toolTip().contains("файл"));
  }
  Calculate(w);
  QCOMPARE(Find<QLineEdit>(w, "meScoInt")->text(), QString("40"));
  QCOMPARE(Find<QLineEdit>(w, "meScoRig")->text(), QString("40"));
  const QString path = dir_.filePath("data40.solva.json");
  QVERIFY(w.saveSession(path));

  fmMain other;
  other.setErrorReporter([this](const QString& message) { errors_ << message; });
  QVERIFY(other.loadSession(path));
  QCOMPARE(Find<QLineEdit>(other, "meScoInt")->text(), QString("40"));
  QCOMPARE(Find<QLineEdit>(other, "meScoRig")->text(), QString("40"));
  QVERIFY(!Find<QLineEdit>(other, "meScoInt")->isEnabled());
  QVERIFY(Find<QLineEdit>(other, "meScoInt")->toolTip().contains("40"));
}

void ProblemPageTest::refusalNamesAndMarksTheField_data() {
  QTest::addColumn<QString>("problem");
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("start");  // the message's start
  QTest::addColumn<int>("cursor");     // where the cursor stands, -1: not checked
  QTest::newRow("kernel") << "formula" << "edKernel" << "exp(x*(s+1)"
                          << "Ядро K(x, s): позиция 12: ожидалась ')'" << 11;
  QTest::newRow("exact") << "formula" << "edExact" << "s*foo(1)"
                         << "Точное решение z(s): позиция 3: неизвестное имя 'foo'" << 2;
  QTest::newRow("rhs") << "formula" << "edRhs" << "x"
                       << "Правая часть u(x): задайте либо точное решение z(s)" << -1;
  QTest::newRow("rhs file") << "data" << "edRhsFile" << "bad.txt"
                            << "Правая часть U: Файл правой части \"bad.txt\"" << -1;
  QTest::newRow("matrix") << "data" << "edMatrixFile" << "none.txt"
                          << "Матрица A (M x N): Не удалось открыть файл матрицы" << -1;
}

void ProblemPageTest::refusalNamesAndMarksTheField() {
  QFETCH(QString, problem);
  QFETCH(QString, field);
  QFETCH(QString, text);
  QFETCH(QString, start);
  QFETCH(int, cursor);
  fmMain& w = *window_;
  std::ofstream(dir_.filePath("A2.txt").toStdString()) << "2 1\n1 2\n";
  std::ofstream(dir_.filePath("u2.txt").toStdString()) << "3\n3\n";
  std::ofstream(dir_.filePath("bad.txt").toStdString()) << "3\nx\n";
  Choose(problem.toStdString().c_str());
  w.findChild<QLineEdit*>("edKernel")->setText("1/((x-s)^2*100+1)");
  w.findChild<QLineEdit*>("edExact")->setText("s");
  w.findChild<QLineEdit*>("edMatrixFile")->setText("A2.txt");
  w.findChild<QLineEdit*>("edRhsFile")->setText("u2.txt");
  auto* edit = w.findChild<QLineEdit*>(field);
  edit->setText(text);
  Find<QTabWidget>(w, "pcPage")->setCurrentWidget(Find<QWidget>(w, "tsParamSet"));
  w.findChild<QAction*>("StartCalculate1")->trigger();
  w.waitForCalculation();
  QCOMPARE(errors_.size(), 1);
  QVERIFY2(errors_[0].startsWith(start), qPrintable(errors_[0]));
  QVERIFY2(!errors_[0].contains("--"), qPrintable(errors_[0]));
  // The field is marked, its page shown, the cursor at the fault.
  QVERIFY(edit->property("refused").toBool());
  QCOMPARE(Find<QTabWidget>(w, "pcPage")->currentWidget(), static_cast<QWidget*>(w.problemPage()));
  if (cursor >= 0) QCOMPARE(edit->cursorPosition(), cursor);
  // The next edit takes the mark off.
  edit->setText(text + " ");
  QVERIFY(!edit->property("refused").toBool());
}

void ProblemPageTest::plotWindowFollowsTheProblem_data() {
  QTest::addColumn<QString>("problem");
  QTest::newRow("shaw") << "shaw";
  QTest::newRow("phillips") << "phillips";
  QTest::newRow("baart") << "baart";
}

void ProblemPageTest::plotWindowFollowsTheProblem() {
  QFETCH(QString, problem);
  fmMain& w = *window_;
  auto settings = [&w] {
    QStringList texts;
    for (const auto& row : solva::kDrawTextRows) texts << w.findChild<QLineEdit*>(row.control)->text();
    return texts;
  };
  QStringList defaults;
  for (const auto& row : solva::kDrawTextRows) defaults << QString::fromStdString(row.DefaultValue());
  // The model problem keeps the defaults.
  Calculate(w);
  QCOMPARE(settings(), defaults);

  Choose(problem.toStdString().c_str());
  Find<QLineEdit>(w, "meScoInt")->setText("64");
  Calculate(w);
  auto value = [&w](const char* name) { return w.findChild<QLineEdit*>(name)->text().toDouble(); };
  const solva::TestProblemInfo* info = solva::FindTestProblem(problem.toStdString());
  QVERIFY(value("edSrXb") <= static_cast<double>(info->sFrom));
  QVERIFY(value("edSrXe") >= static_cast<double>(info->sTo));
  double low = HUGE_VAL, high = -HUGE_VAL;
  const solva::CalcState& s = w.calcState();
  for (int i = 1; i <= s.vars.N; ++i) {
    for (double y : {static_cast<double>(s.vars.Z0[i]), static_cast<double>(s.vars.Z[i])}) {
      low = std::min(low, y);
      high = std::max(high, y);
    }
  }
  QVERIFY(value("edSrYb") <= low);
  QVERIFY(value("edSrYe") >= high);
  // Round numbers: a few digits, the ends half a step beyond whole steps, the axes through 0
  // where the window holds it.
  const QRegularExpression round("^-?\\d+\\.\\d{1,3}$");
  for (const char* name : {"edSrXb", "edSrXe", "edSrYb", "edSrYe", "edSrXc", "edSrYc", "edSrXs", "edSrYs"}) {
    const QString text = w.findChild<QLineEdit*>(name)->text();
    QVERIFY2(round.match(text).hasMatch(), qPrintable(QString(name) + " " + text));
  }
  for (const char* axis : {"X", "Y"}) {
    const double from = value(qPrintable(QString("edSr%1b").arg(axis)));
    const double to = value(qPrintable(QString("edSr%1e").arg(axis)));
    const double step = value(qPrintable(QString("edSr%1s").arg(axis)));
    QVERIFY(std::fabs(from / step + 0.5 - std::round(from / step + 0.5)) < 1e-9);
    QVERIFY((to - from) / step >= 3.5 && (to - from) / step <= 12.5);
    if (from <= 0 && to >= 0) QCOMPARE(value(qPrintable(QString("edSr%1c").arg(axis))), 0.0);
  }
  // The plot page draws in that window.
  w.drawPlot();
  QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
  QCOMPARE(static_cast<double>(w.plotGeometry().SrXb), value("edSrXb"));

  // Back to the model problem: the defaults exactly.
  Choose("model");
  Find<QLineEdit>(w, "meScoInt")->setText("30");
  Calculate(w);
  QCOMPARE(settings(), defaults);
  // A window the user typed stays his.
  w.findChild<QLineEdit*>("edSrXe")->setText("3");
  Choose(problem.toStdString().c_str());
  Find<QLineEdit>(w, "meScoInt")->setText("64");
  Calculate(w);
  QCOMPARE(w.findChild<QLineEdit*>("edSrXe")->text(), QString("3"));
}

QTEST_MAIN(ProblemPageTest)
#include "problempage_test.moc"
