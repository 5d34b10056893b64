// SOLVA - regularized solution of Fredholm integral equations of the first kind.
// The request of a calculation: the texts read into values once, refusals
// with their messages in the order of the checks, and a run of a request that
// equals the run of the texts it stands for.
#include "run/request.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "problem/convert.h"
#include "problem/fpfault.h"
#include "run/datafile.h"
#include "run/docalc.h"
#include "run/problems.h"
#include "testing/scoped_temp_dir.h"

namespace solva {
namespace {

bool SameBits(long double x, long double y) { return std::memcmp(&x, &y, 10) == 0; }

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The texts read into values: PARAMIN's reading of every number (a malformed
// text gives the number its leading digits form, sizes rounded halves to
// even), the problem chosen, the texts the report echoes, the noise and the
// study.
TEST(ReadRequest, ReadsTheTextsIntoValues) {
  const CalcRequest d = ReadRequest(ParamTexts{});
  ASSERT_NE(d.kind, nullptr);
  EXPECT_EQ(d.kind->name, "model");
  const ParamTexts t0;
  for (const auto& [value, text] :
       {std::pair{d.params.a, t0.a}, {d.params.b, t0.b}, {d.params.c, t0.c}, {d.params.d, t0.d},
        {d.params.DL, t0.de}, {d.params.H, t0.h}, {d.params.ALFA, t0.al}, {d.params.C1, t0.c1}})
    EXPECT_TRUE(SameBits(value, STRTOREAL(text))) << text;
  EXPECT_EQ(d.params.N, 30);
  EXPECT_EQ(d.params.M, 30);
  EXPECT_EQ(d.params.IMAX, 1000);
  EXPECT_EQ(d.params.NZ0, 1);
  EXPECT_FALSE(d.params.mTyped);
  EXPECT_TRUE(SameBits(d.params.ALP, kFixedALP));
  EXPECT_TRUE(SameBits(d.params.C2, kFixedC2));
  EXPECT_TRUE(SameBits(d.params.EPSF, kFixedEPSF));
  EXPECT_EQ(d.texts.de, "0.00000001");
  EXPECT_EQ(d.texts.c1, "1.001");
  EXPECT_FALSE(d.noise.rhs);
  EXPECT_FALSE(d.noise.op);
  EXPECT_FALSE(d.study.run);
  EXPECT_TRUE(d.study.methods.empty());
  EXPECT_FALSE(d.study.picard);

  const struct {
    const char* what;
    std::function<void(ParamTexts&)> change;
    std::function<void(const CalcRequest&)> check;
  } cases[] = {
      {"a malformed number keeps its leading digits",
       [](ParamTexts& t) { t.b = "1,5"; t.n = "20x"; t.m = "30 "; t.imax = "abc"; },
       [](const CalcRequest& r) {
         EXPECT_TRUE(SameBits(r.params.b, 1.0L));
         EXPECT_EQ(r.params.N, 20);
         EXPECT_EQ(r.params.M, 30);
         EXPECT_EQ(r.params.IMAX, 0);
         EXPECT_EQ(r.texts.b, "1,5");  // the report echoes the text as typed
         EXPECT_TRUE(r.params.mTyped);
       }},
      {"sizes rounded halves to even",
       [](ParamTexts& t) { t.n = "30.5"; t.m = "41.5"; t.imax = "2.5"; t.equation = 2; },
       [](const CalcRequest& r) {
         EXPECT_EQ(r.params.N, 30);
         EXPECT_EQ(r.params.M, 42);
         EXPECT_EQ(r.params.IMAX, 2);
         EXPECT_EQ(r.params.NZ0, 3);
       }},
      {"a test problem, m left to follow n",
       [](ParamTexts& t) { t.problem = "shaw"; t.n = "24"; },
       [](const CalcRequest& r) {
         EXPECT_EQ(r.kind->name, "shaw");
         EXPECT_EQ(r.params.N, 24);
         EXPECT_FALSE(r.params.mTyped);
       }},
      {"own formulas choose the problem formula and are parsed",
       [](ParamTexts& t) { t.kernel = "1/(100*(x-s)^2+1)"; t.rhs = "x"; },
       [](const CalcRequest& r) {
         EXPECT_EQ(r.kind->name, "formula");
         EXPECT_EQ(r.formulas.kernelText, "1/(100*(x-s)^2+1)");
         ASSERT_NE(r.formulas.kernel, nullptr);
         ASSERT_NE(r.formulas.side, nullptr);
         EXPECT_EQ(r.formulas.side->variable_count(), 1);
         EXPECT_TRUE(r.formulas.exactText.empty());
         EXPECT_EQ(r.formulas.rhsText, "x");
       }},
      {"noise of both",
       [](ParamTexts& t) { t.noiseSeed = " 18446744073709551615"; t.operatorNoise = "1"; },
       [](const CalcRequest& r) {
         EXPECT_TRUE(r.noise.rhs);
         EXPECT_TRUE(r.noise.op);
         EXPECT_EQ(r.noise.seed, 18446744073709551615u);
         EXPECT_FALSE(r.study.run);
       }},
      {"a study from a lower end: the upper end a stand-in a decade above",
       [](ParamTexts& t) { t.studyFrom = "1e-10"; t.studyPoints = "21"; },
       [](const CalcRequest& r) {
         EXPECT_TRUE(r.study.run);
         const SweepRange& range = r.study.options.range;
         EXPECT_TRUE(SameBits(range.from, STRTOREAL("1e-10")));
         EXPECT_TRUE(SameBits(range.to, STRTOREAL("1e-10") * 10.0L));
         EXPECT_FALSE(range.autoFrom);
         EXPECT_TRUE(range.autoTo);
         EXPECT_EQ(range.points, 21);
       }},
      {"a study of points only: both ends automatic",
       [](ParamTexts& t) { t.studyPoints = "5"; t.operatorNoise = "0"; },
       [](const CalcRequest& r) {
         EXPECT_TRUE(r.study.run);
         EXPECT_TRUE(r.study.options.range.autoFrom);
         EXPECT_TRUE(r.study.options.range.autoTo);
         EXPECT_EQ(r.study.options.range.points, 5);
         EXPECT_FALSE(r.noise.op);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ParamTexts t;
    c.change(t);
    try {
      c.check(ReadRequest(t));
    } catch (const CalcError& e) {
      ADD_FAILURE() << "refused: " << e.what();
    }
  }
}

// Each refusal with its message and field; where two texts are wrong, the
// first check refuses: the parameters, the problem, its own checks and the
// sizes the run can use, then the noise, then the study.
TEST(ReadRequest, RefusesInTheOrderOfTheChecks) {
  const struct {
    const char* what;
    std::function<void(ParamTexts&)> change;
    std::string message;  // the whole message, or its start ending in "..."
    std::string field;
  } cases[] = {
      {"n below 2, and a bad seed", [](ParamTexts& t) { t.n = "1"; t.noiseSeed = "x"; },
       "Число точек дискретизации интеграла n=1: нужно не меньше 2", "n"},
      {"m beyond 32 bits, and no such problem",
       [](ParamTexts& t) { t.m = "1e10"; t.problem = "nosuch"; },
       "Значение поля m= \"1e10\" выходит за пределы 32-битного целого", "m"},
      {"no such problem, and a = b", [](ParamTexts& t) { t.problem = "nosuch"; t.b = "0"; },
       "--problem: нет задачи \"nosuch\"; есть ...", ""},
      {"the exact solution out of the list, and bad points",
       [](ParamTexts& t) { t.equation = 3; t.studyPoints = "abc"; },
       "Точное решение 4: у задачи model точных решений 3, нужно --z0 от 1 до 3", ""},
      {"a square problem with another m, and a bad seed",
       [](ParamTexts& t) { t.problem = "shaw"; t.n = "16"; t.m = "20"; t.noiseSeed = "-1"; },
       "Задача shaw квадратная, m следует за n: m=20 не равно n=16 (задайте m=n или не "
       "задавайте m)",
       ""},
      {"a kernel that does not parse, and c = d",
       [](ParamTexts& t) { t.kernel = "x*"; t.exact = "s"; t.d = "-2"; }, "--kernel: ...", "kernel"},
      {"c = d, and a bad operator noise", [](ParamTexts& t) { t.d = "-2"; t.operatorNoise = "2"; },
       "Левая (c) и правая (d) границы совпадают: нужно c ≠ d", "d"},
      {"a bad seed, and a bad range", [](ParamTexts& t) { t.noiseSeed = "1e3"; t.studyTo = "x"; },
       "--noise-seed: «1e3» — не целое число от 0 до 18446744073709551615", ""},
      {"operator noise without a seed", [](ParamTexts& t) { t.operatorNoise = "1"; },
       "--operator-noise: шум в операторе задаётся вместе с шумом в правой части", ""},
      {"operator noise neither 0 nor 1", [](ParamTexts& t) { t.operatorNoise = "yes"; },
       "--operator-noise: нужно 0 или 1, а не «yes»", ""},
      {"noise of level 0, and a bad range",
       [](ParamTexts& t) { t.noiseSeed = "1"; t.de = "0"; t.studyFrom = "x"; },
       "--noise-seed: шуму правой части нужна погрешность de больше 0 (на странице параметров), а не ...",
       ""},
      {"a range end that is not a number", [](ParamTexts& t) { t.studyFrom = "1e-3x"; },
       "--study-from: «1e-3x» — не число", ""},
      {"points that are not a whole number, and a reversed range",
       [](ParamTexts& t) { t.studyPoints = "2.5"; t.studyFrom = "1"; t.studyTo = "0.1"; },
       "--study-points: «2.5» — не целое число", ""},
      {"a reversed range", [](ParamTexts& t) { t.studyFrom = "1"; t.studyTo = "0.1"; },
       "--study-to: пустой или обратный диапазон: ...", ""},
      {"one point", [](ParamTexts& t) { t.studyPoints = "1"; },
       "--study-points: нужно не меньше 2 точек, а не 1", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ParamTexts t;
    c.change(t);
    try {
      (void)ReadRequest(t);
      ADD_FAILURE() << "not refused";
    } catch (const CalcError& e) {
      const std::string message = e.what();
      if (c.message.ends_with("...")) {
        EXPECT_EQ(message.rfind(c.message.substr(0, c.message.size() - 3), 0), 0u) << message;
      } else {
        EXPECT_EQ(message, c.message);
      }
      EXPECT_EQ(e.field(), c.field);
    }
  }
}

// One run compared with another: the report, the data file, the scalars and
// the study's sweep.
void ExpectSameRun(const CalcState& x, const std::string& xdir, const CalcState& y,
                   const std::string& ydir) {
  EXPECT_EQ(x.report, y.report);
  EXPECT_EQ(Bytes(DataFilePath(xdir)), Bytes(DataFilePath(ydir)));
  EXPECT_TRUE(SameBits(x.vars.ALFA, y.vars.ALFA));
  EXPECT_TRUE(SameBits(x.vars.AN2, y.vars.AN2));
  ASSERT_EQ(x.study.has_value(), y.study.has_value());
  if (x.study) {
    ASSERT_EQ(x.study->sweep.size(), y.study->sweep.size());
    for (std::size_t k = 0; k < x.study->sweep.size(); ++k)
      EXPECT_TRUE(SameBits(x.study->sweep[k].alpha, y.study->sweep[k].alpha));
  }
  ASSERT_EQ(x.methods.has_value(), y.methods.has_value());
}

// The window's and the command line's way (ReadRequest at the edge, then the
// run of the request) gives what the run of the texts gave, for every kind of
// problem and with noise and a study.
TEST(RequestRun, TheRequestOfTheTextsRunsAsTheTexts) {
  const struct {
    const char* what;
    std::function<void(ParamTexts&)> change;
  } cases[] = {
      {"the defaults", [](ParamTexts&) {}},
      {"m > n, fixed ALFA", [](ParamTexts& t) { t.n = "20"; t.m = "25"; t.c1 = "0.5"; }},
      {"a test problem", [](ParamTexts& t) { t.problem = "shaw"; t.n = "16"; }},
      {"own formulas", [](ParamTexts& t) { t.kernel = "1/(100*(x-s)^2+1)"; t.exact = "s*(1-s)"; }},
      {"noise and a study",
       [](ParamTexts& t) {
         t.noiseSeed = "3";
         t.operatorNoise = "1";
         t.studyPoints = "11";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ParamTexts t;
    c.change(t);
    ScopedTempDir one("request"), two("request");
    CalcState byTexts, byRequest;
    DOCALC(t, byTexts, one.path());
    const CalcRequest request = ReadRequest(t);
    DOCALC(request, byRequest, two.path());
    ExpectSameRun(byTexts, one.path(), byRequest, two.path());
  }
}

// A request whose values are set by hand runs as the texts of those values;
// one the run cannot use is refused as the texts would be, changing nothing.
TEST(RequestRun, AHandMadeRequestRunsAsItsTexts) {
  ParamTexts t;
  t.n = "24";
  t.m = "32";
  t.c1 = "0.5";
  t.al = "1e-6";
  t.equation = 1;
  t.noiseSeed = "11";
  t.studyPoints = "15";
  ScopedTempDir one("request"), two("request");
  CalcState byTexts, byHand;
  DOCALC(t, byTexts, one.path());

  CalcRequest r = ReadRequest(ParamTexts{});
  r.params.N = 24;
  r.params.M = 32;
  r.params.C1 = STRTOREAL("0.5");
  r.params.ALFA = STRTOREAL("1e-6");
  r.params.NZ0 = 2;
  r.texts.n = "24";
  r.texts.m = "32";
  r.texts.c1 = "0.5";
  r.texts.al = "1e-6";
  r.noise.rhs = true;
  r.noise.seed = 11;
  r.study.run = true;
  r.study.options.range.points = 15;
  DOCALC(r, byHand, two.path());
  ExpectSameRun(byTexts, one.path(), byHand, two.path());

  const std::string before = Bytes(DataFilePath(two.path()));
  const struct {
    const char* what;
    std::function<void(CalcRequest&)> change;
    const char* message;
  } refused[] = {
      {"m below n", [](CalcRequest& q) { q.params.M = 20; },
       "Число точек дискретизации правой части m=20 меньше числа точек дискретизации "
       "интеграла n=24: нужно m >= n"},
      {"operator noise without the right-hand side's",
       [](CalcRequest& q) { q.noise.rhs = false; q.noise.op = true; },
       "--operator-noise: шум в операторе задаётся вместе с шумом в правой части"},
      {"one point", [](CalcRequest& q) { q.study.options.range.points = 1; },
       "--study-points: нужно не меньше 2 точек, а не 1"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    CalcRequest q = r;
    c.change(q);
    const long double alfa = byHand.vars.ALFA;
    try {
      DOCALC(q, byHand, two.path());
      ADD_FAILURE() << "not refused";
    } catch (const CalcError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_TRUE(byHand.report.empty());
    EXPECT_TRUE(SameBits(byHand.vars.ALFA, alfa));
    EXPECT_EQ(Bytes(DataFilePath(two.path())), before);
  }
}

}  // namespace
}  // namespace solva
