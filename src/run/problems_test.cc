// SOLVA - regularized solution of Fredholm integral equations of the first kind.
// The table of problems in whole calculations: every problem runs with its
// own grids, the model problem typed as formulas gives the model's results to
// the bit, refusals name what is refused and leave the previous state, and an
// exported problem read back gives the same results.
#include "run/problems.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "problem/fpfault.h"
#include "problem/test_problems.h"
#include "run/datafile.h"
#include "run/docalc.h"
#include "run/own_problems.h"
#include "testing/scoped_language.h"
#include "testing/scoped_temp_dir.h"

namespace solva {
namespace {

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool SameBits(const RealVector& x, const RealVector& y, std::int64_t n) {
  for (std::int64_t i = 1; i <= n; ++i)
    if (std::memcmp(&x[i], &y[i], 10) != 0) return false;
  return true;
}

// The results of two runs agree to the bit: the scalars, Z0, Z, ZG, U0, U
// and the data file.
void ExpectSameRun(const CalcState& x, const std::string& xdir, const CalcState& y,
                   const std::string& ydir) {
  const ProblemVars &a = x.vars, &b = y.vars;
  ASSERT_EQ(a.N, b.N);
  ASSERT_EQ(a.M, b.M);
  EXPECT_EQ(a.IERR, b.IERR);
  for (const auto& [p, q] : {std::pair{a.ALFA, b.ALFA}, {a.AN2, b.AN2}, {a.AMU, b.AMU},
                             {a.ALP, b.ALP}, {x.gauss.GCOND, y.gauss.GCOND}})
    EXPECT_EQ(std::memcmp(&p, &q, 10), 0);
  EXPECT_TRUE(SameBits(a.Z0, b.Z0, a.N));
  EXPECT_TRUE(SameBits(a.Z, b.Z, a.N));
  EXPECT_TRUE(SameBits(a.U0, b.U0, a.M));
  EXPECT_TRUE(SameBits(a.U, b.U, a.M));
  if (a.M == a.N) {
    EXPECT_TRUE(SameBits(x.gauss.ZG, y.gauss.ZG, a.N));
  }
  EXPECT_EQ(Bytes(DataFilePath(xdir)), Bytes(DataFilePath(ydir)));
}

TEST(ProblemTable, HoldsTheModelTheEightTestProblemsAndTheOwnKinds) {
  std::vector<std::string> names;
  for (const ProblemKind& k : ProblemKinds()) names.push_back(k.name);
  EXPECT_EQ(names, (std::vector<std::string>{"model", "shaw", "phillips", "baart", "deriv2",
                                             "foxgood", "gravity", "heat", "wing", "formula",
                                             "data"}));
  EXPECT_EQ(FindProblemKind("model")->solutions.size(), 3u);
  EXPECT_EQ(FindProblemKind("deriv2")->solutions.size(), 3u);
  EXPECT_EQ(FindProblemKind("deriv2")->solutions[1], "f(t) = exp(t)");
  EXPECT_EQ(FindProblemKind("nosuch"), nullptr);
  const std::string list = ProblemListText();
  for (const std::string& name : names) EXPECT_NE(list.find(name + " "), std::string::npos);
}

// Every test problem in a whole run: square with M following N, its own
// grids (midpoints of n cells), U0 the problem's b, Z0 its x, an error.
TEST(ProblemRun, EveryTestProblemRunsOnItsGrids) {
  ScopedTempDir tmp("problems");
  for (const TestProblemInfo& info : TestProblems()) {
    SCOPED_TRACE(info.name);
    ParamTexts t;
    t.problem = info.name;
    t.n = "16";  // m left at its default follows n
    t.equation = info.examples - 1;
    CalcState s;
    FpClear();
    DOCALC(t, s, tmp.path());
    const ProblemVars& v = s.vars;
    ASSERT_EQ(v.N, 16);
    ASSERT_EQ(v.M, 16);
    EXPECT_EQ(s.problem, info.name);
    EXPECT_EQ(v.HS, (info.sTo - info.sFrom) / 16.0L);
    EXPECT_EQ(v.HX, (info.xTo - info.xFrom) / 16.0L);
    EXPECT_EQ(v.a, info.sFrom + v.HS / 2.0L);
    const DiscreteProblem d = info.make(16, info.examples);
    EXPECT_TRUE(SameBits(v.Z0, d.x, 16));
    EXPECT_TRUE(SameBits(v.U0, d.b, 16));
    ASSERT_TRUE(s.errorZ.has_value());
    EXPECT_NE(s.report.at(5).find(info.title), std::string::npos) << s.report.at(5);
    EXPECT_EQ(s.curves.z0, nullptr);
    EXPECT_TRUE(s.curves.z0Set);
  }
}

// Refusals name what is refused; the previous calculation stays.
TEST(ProblemRun, RefusalsNameTheRuleAndKeepThePreviousRun) {
  ScopedTempDir tmp("problems");
  CalcState s;
  DOCALC(ParamTexts{}, s, tmp.path());
  const std::string before = Bytes(DataFilePath(tmp.path()));
  const long double alfa = s.vars.ALFA;
  const struct {
    void (*change)(ParamTexts&);
    const char* message;
  } cases[] = {
      {[](ParamTexts& t) { t.problem = "nosuch"; }, "--problem: нет задачи \"nosuch\""},
      {[](ParamTexts& t) { t.problem = ""; }, "--problem: имя задачи пусто; есть model, shaw"},
      {[](ParamTexts& t) { t.problem = "deriv2"; t.n = "15"; t.equation = 2; },
       "Задача deriv2, n=15: n должно быть чётным для примера 3"},
      {[](ParamTexts& t) { t.problem = "shaw"; t.n = "16"; t.m = "20"; }, "m следует за n"},
      {[](ParamTexts& t) { t.problem = "shaw"; t.n = "15"; }, "n должно быть чётным"},
      {[](ParamTexts& t) { t.problem = "phillips"; t.n = "18"; }, "делиться на 4"},
      {[](ParamTexts& t) { t.problem = "shaw"; t.equation = 1; }, "--z0 от 1 до 1"},
      {[](ParamTexts& t) { t.equation = 3; }, "--z0 от 1 до 3"},
      {[](ParamTexts& t) { t.kernel = "1/((x-s)^2*100+1"; t.exact = "s"; },
       "--kernel: позиция 17: ожидалась ')'"},
      {[](ParamTexts& t) { t.kernel = "x*s"; t.exact = "s+"; }, "--solution: позиция 3"},
      {[](ParamTexts& t) { t.kernel = "x*s"; }, "--solution"},
      {[](ParamTexts& t) { t.kernel = "x*s"; t.exact = "s"; t.rhs = "x"; }, "не оба"},
      {[](ParamTexts& t) { t.problem = "shaw"; t.kernel = "x*s"; t.exact = "s"; },
       "не относятся к задаче shaw"},
      {[](ParamTexts& t) { t.kernel = "1/(x-s)"; t.exact = "1"; t.c = "0"; t.d = "1"; },
       "--kernel: значение не конечно в точке x=0.000000E+0000, s=0.000000E+0000"},
      {[](ParamTexts& t) { t.kernel = "x"; t.exact = "ln(s)"; }, "в точке s=0.000000E+0000"},
      {[](ParamTexts& t) { t.matrix = "/nonexistent/A.npy"; t.rhsFile = "u.txt"; },
       "/nonexistent/A.npy"},
      {[](ParamTexts& t) { t.matrix = "A.npy"; }, "--rhs-file"},
  };
  for (const auto& c : cases) {
    ParamTexts t;
    c.change(t);
    SCOPED_TRACE(c.message);
    try {
      DOCALC(t, s, tmp.path());
      ADD_FAILURE() << "not refused";
    } catch (const CalcError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(Bytes(DataFilePath(tmp.path())), before);
    EXPECT_EQ(s.vars.ALFA, alfa);
  }
}

// The own problems' refusals name their field apart from the message, with
// the reason in the window's words and, for a formula, the position; a data
// file names its own kind of file, in either language.
TEST(ProblemRun, OwnProblemRefusalsCarryTheFieldReasonAndPosition) {
  ScopedTempDir tmp("problems");
  const std::string dir = tmp.path();
  std::ofstream(dir + "/A.txt") << "2 1\n1 2\n";
  std::ofstream(dir + "/u.txt") << "3\n3\n";
  std::ofstream(dir + "/bad.txt") << "3\nx\n";
  const struct {
    void (*change)(ParamTexts&, const std::string&);
    const char *field, *message, *reason;
    int position;
    Language language = Language::kRussian;
  } cases[] = {
      {[](ParamTexts& t, const std::string&) { t.kernel = "1/((x-s)^2*100+1"; t.exact = "s"; },
       "kernel", "--kernel: позиция 17: ожидалась ')'", "позиция 17: ожидалась ')'", 17},
      {[](ParamTexts& t, const std::string&) { t.kernel = "x*s"; t.exact = "s*sinn(s)"; },
       "solution", "--solution: позиция 3: неизвестное имя 'sinn'", "позиция 3: неизвестное имя 'sinn'", 3},
      {[](ParamTexts& t, const std::string& d) { t.matrix = d + "/A.txt"; t.rhsFile = d + "/bad.txt"; },
       "rhs-file", "--rhs-file: Файл правой части \"", "Файл правой части \"", 0},
      {[](ParamTexts& t, const std::string& d) {
         t.matrix = d + "/A.txt";
         t.rhsFile = d + "/u.txt";
         t.exactFile = d + "/none.txt";
       },
       "exact-file", "--exact-file: Не удалось открыть файл точного решения",
       "Не удалось открыть файл точного решения", 0},
      {[](ParamTexts& t, const std::string& d) { t.matrix = d + "/bad.txt"; t.rhsFile = d + "/u.txt"; },
       "matrix", "--matrix: Файл матрицы \"", "Файл матрицы \"", 0},
      {[](ParamTexts& t, const std::string& d) { t.matrix = d + "/A.txt"; t.rhsFile = d + "/bad.txt"; },
       "rhs-file", "--rhs-file: Right-hand side file \"", "Right-hand side file \"", 0, Language::kEnglish},
      {[](ParamTexts& t, const std::string& d) {
         t.matrix = d + "/A.txt";
         t.rhsFile = d + "/u.txt";
         t.exactFile = d + "/none.txt";
       },
       "exact-file", "--exact-file: Cannot open the exact solution file",
       "Cannot open the exact solution file", 0, Language::kEnglish},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const ScopedLanguage language(c.language);
    ParamTexts t;
    c.change(t, dir);
    CalcState s;
    try {
      DOCALC(t, s, dir);
      ADD_FAILURE() << "not refused";
    } catch (const CalcError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
      EXPECT_EQ(e.field(), c.field);
      EXPECT_EQ(e.reason().rfind(c.reason, 0), 0u) << e.reason();
      EXPECT_EQ(e.position(), c.position);
    }
  }
}

// deriv2 takes any n for its first two examples and an even n for the
// third, in its size rule too.
TEST(ProblemRun, Deriv2ThirdExampleTakesAnEvenN) {
  ScopedTempDir tmp("problems");
  EXPECT_EQ(FindProblemKind("deriv2")->sizeRule, "n должно быть чётным для примера 3");
  {
    const ScopedLanguage english(Language::kEnglish);
    EXPECT_EQ(FindProblemKind("deriv2")->sizeRule, "n must be even for example 3");
    EXPECT_NE(ProblemListText().find("size rule: n must be even for example 3; m = n"),
              std::string::npos);
  }
  const struct {
    const char* n;
    int example;
    bool taken;
  } cases[] = {{"15", 1, true}, {"15", 2, true}, {"15", 3, false}, {"3", 3, false},
               {"16", 3, true}, {"2", 3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("n=") + c.n + " example " + std::to_string(c.example));
    ParamTexts t;
    t.problem = "deriv2";
    t.n = c.n;
    t.equation = c.example - 1;
    CalcState s;
    if (c.taken) {
      DOCALC(t, s, tmp.path());
      EXPECT_EQ(s.vars.N, std::stoi(c.n));
      EXPECT_EQ(s.vars.NZ0, c.example);
    } else {
      try {
        DOCALC(t, s, tmp.path());
        ADD_FAILURE() << "not refused";
      } catch (const CalcError& e) {
        EXPECT_EQ(std::string(e.what()), std::string("Задача deriv2, n=") + c.n +
                                             ": n должно быть чётным для примера 3");
      }
    }
  }
}

// Only typed options are checked against the problem; those it does not take
// are named with the problem, those it takes (or that repeat what it uses
// anyway) pass.
TEST(ProblemOptions, TypedOptionsThatDoNotApplyAreNamed) {
  ScopedTempDir tmp("problems");
  const std::string matrix = tmp.path() + "/A.txt";
  std::ofstream(matrix) << "1 0 0\n0 1 0\n0 0 1\n0 0 0\n";  // 4 x 3
  const struct {
    const char* problem;
    std::vector<std::string> typed;  // each typed option's text: see below
    std::vector<std::string> refused;
  } cases[] = {
      // Texts left out (at their defaults, or even changed) are not checked.
      {"shaw", {}, {}},
      {"shaw", {"n", "z0"}, {}},
      {"shaw", {"a", "n", "d"},
       {"--a does not apply to problem shaw (its grid is fixed by the problem)",
        "--d does not apply to problem shaw (its grid is fixed by the problem)"}},
      {"shaw", {"m"}, {"--m does not apply to problem shaw (the problem is square: m = n = 30, not 40)"}},
      {"model", {"a", "b", "c", "d", "n", "m", "z0"}, {}},
      {"model", {"kernel"}, {"--kernel does not apply to problem model (only the problem formula takes formulas)"}},
      {"formula", {"kernel", "a", "z0"}, {"--z0 does not apply to problem formula (it has no list of exact solutions)"}},
      {"data", {"matrix", "n", "m"},
       {"--n does not apply to problem data (the size comes from the matrix file " + matrix +
            ": n = 3, its columns, not 30)",
        "--m does not apply to problem data (the size comes from the matrix file " + matrix +
            ": m = 4, its rows, not 40)"}},
  };
  const ScopedLanguage english(Language::kEnglish);  // the words checked; Russian is the default
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.problem) + " " + std::to_string(c.typed.size()));
    ParamTexts t;
    t.problem = c.problem;
    t.a = "0.5";
    t.d = "3";
    t.m = "40";  // n stays 30
    if (std::string(c.problem) == "formula") {
      t.kernel = "x*s";
      t.exact = "s";
    }
    if (std::string(c.problem) == "data") t.matrix = matrix;
    if (std::string(c.problem) == "model" && !c.typed.empty() && c.typed[0] == "kernel")
      t.kernel = "x*s";
    std::vector<std::string> typed = c.typed;
    typed.insert(typed.begin(), "problem");
    EXPECT_EQ(OptionsNotApplying(t, typed), c.refused);
  }
  // Sizes equal to the file's pass; a name that chooses no problem throws.
  ParamTexts t;
  t.matrix = matrix;
  t.n = "3";
  t.m = "4";
  EXPECT_TRUE(OptionsNotApplying(t, {"matrix", "n", "m"}).empty());
  t.problem = "";
  EXPECT_THROW(OptionsNotApplying(t, {"problem"}), CalcError);
}

// The model problem's kernel and exact solutions typed as formulas in their
// operation order give the model's run to the bit, data file included.
TEST(ProblemRun, ModelTypedAsFormulasGivesTheModelRunToTheBit) {
  ScopedTempDir tmp("problems");
  const std::string model = tmp.path() + "/model", typed = tmp.path() + "/typed";
  std::filesystem::create_directory(model);
  std::filesystem::create_directory(typed);
  const char* const solutions[3] = {
      "(Exp(-(s-0.3)^2/0.03)+Exp(-(s-0.7)^2/0.03))/0.955040800-0.0521309113",
      "EXP(-(s-0.5)^2/0.06)", "1-s^2"};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(solutions[k]);
    ParamTexts t;
    t.equation = k;
    t.noiseSeed = "3";
    t.de = "0.000001";
    CalcState x, y;
    DOCALC(t, x, model, nullptr, true);
    t.kernel = "1/((x-s)^2*100+1)";
    t.exact = solutions[k];
    DOCALC(t, y, typed, nullptr, true);
    EXPECT_EQ(y.problem, "formula");
    ExpectSameRun(x, model, y, typed);
    ASSERT_TRUE(x.study && y.study);
    ASSERT_EQ(x.study->rules.size(), y.study->rules.size());
    for (std::size_t r = 0; r < x.study->rules.size(); ++r)
      EXPECT_EQ(x.study->rules[r].point.alpha, y.study->rules[r].point.alpha);
  }
}

// A right-hand side without an exact solution: no errors, no optimal rule,
// no Z0 curve.
TEST(ProblemRun, RightHandSideWithoutExactSolution) {
  ScopedTempDir tmp("problems");
  ParamTexts t;
  t.kernel = "1/((x-s)^2*100+1)";
  t.rhs = "exp(-x^2)";
  CalcState s;
  DOCALC(t, s, tmp.path(), nullptr, true);
  EXPECT_FALSE(s.hasExact);
  EXPECT_FALSE(s.errorZ.has_value());
  EXPECT_FALSE(s.errorZG.has_value());
  EXPECT_EQ(s.curves.Z0, nullptr);
  ASSERT_TRUE(s.study.has_value());
  EXPECT_EQ(s.study->rules.size(), 5u);
  const long double x3 = -2.0L + 2.0L * (4.0L / 29.0L);
  EXPECT_EQ(s.vars.U0[3], expl(-(x3 * x3)));
}

// Export, then a run from the exported files (each format), gives the
// exported run's results to the bit.
TEST(ProblemRun, ExportedProblemRoundTripsToTheBit) {
  ScopedTempDir tmp("problems");
  const std::string first = tmp.path() + "/first", second = tmp.path() + "/second",
                    out = tmp.path() + "/export";
  std::filesystem::create_directory(first);
  std::filesystem::create_directory(second);
  for (const char* problem : {"model", "gravity"}) {
    SCOPED_TRACE(problem);
    ParamTexts t;
    t.problem = problem;
    t.n = t.m = "24";
    CalcState x;
    x.keepMatrix = true;
    DOCALC(t, x, first);
    ExportProblem(x, out);
    for (const char* ext : {".npy", ".mtx"}) {
      ParamTexts u;
      // The steps of a data problem come from a..d and the sizes.
      u.a = "0";
      u.b = "1";
      u.c = "-2";
      u.d = "2";
      u.n = u.m = "24";
      u.matrix = out + "/A" + ext;
      u.rhsFile = out + "/U0" + ext;
      u.exactFile = out + "/Z0" + ext;
      CalcState y;
      DOCALC(u, y, second);
      EXPECT_EQ(y.problem, "data");
      EXPECT_TRUE(SameBits(x.vars.U0, y.vars.U0, 24));
      EXPECT_TRUE(SameBits(x.vars.Z0, y.vars.Z0, 24));
      if (std::string(problem) == "model") ExpectSameRun(x, first, y, second);
    }
  }
}

TEST(ProblemRun, DataOfTheWrongSizeIsRefusedWithTheReason) {
  ScopedTempDir tmp("problems");
  const std::string dir = tmp.path();
  std::ofstream(dir + "/A.txt") << "1 2\n3 4\n5 6\n";
  std::ofstream(dir + "/u2.txt") << "1\n2\n";
  std::ofstream(dir + "/u3.txt") << "1\n2\n3\n";
  std::ofstream(dir + "/z3.txt") << "1 2 3\n";
  std::ofstream(dir + "/B.txt") << "1 2 3\n4 5 6\n";
  const struct {
    const char *matrix, *rhs, *exact, *message;
  } cases[] = {
      {"A.txt", "u2.txt", "", "--rhs-file: в файле"},
      {"A.txt", "u3.txt", "z3.txt", "--exact-file: в файле"},
      {"A.txt", "A.txt", "", "нужен вектор"},
      {"B.txt", "u2.txt", "", "m=2 меньше числа точек дискретизации интеграла n=3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    ParamTexts t;
    t.matrix = dir + "/" + c.matrix;
    t.rhsFile = dir + "/" + c.rhs;
    if (*c.exact) t.exactFile = dir + "/" + c.exact;
    CalcState s;
    try {
      DOCALC(t, s, dir);
      ADD_FAILURE() << "not refused";
    } catch (const CalcError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(DataFilePath(dir)));
  }
  ParamTexts t;
  t.matrix = dir + "/A.txt";
  t.rhsFile = dir + "/u3.txt";
  CalcState s;
  DOCALC(t, s, dir);
  EXPECT_EQ(s.vars.M, 3);
  EXPECT_EQ(s.vars.N, 2);
  EXPECT_FALSE(s.hasExact);
}

}  // namespace
}  // namespace solva
