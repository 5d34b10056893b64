// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "run/runcalc.h"

#include <cstdint>

#include "problem/convert.h"
#include "problem/fpfault.h"
#include "problem/kernels.h"
#include "problem/messages.h"
#include "run/problems.h"
#include "problem/progress.h"
#include "run/report.h"
#include "solver/regsol.h"
#include "study/noise.h"
#include "study/study_text.h"

namespace solva {
namespace {

std::string R(int width, int decimals, long double x) { return REALTOSTR(width, decimals, x); }

}  // namespace

std::string GaussSkippedLine(int N, int M) {
  return Say("Решение методом Гаусса не строится: оно требует m = n, а здесь m=%1, n=%2",
             IntToStr(M), IntToStr(N));
}

void RUNCALC(const CalcRequest& request, const PreparedProblem& problem, CalcState& state,
             RealVector& A, DataFileWriter& file, bool formed) {
  const ProblemKind& kind = *request.kind;
  const ReportTexts& texts = request.texts;
  const RunNoise& noise = request.noise;
  ProblemVars& v = state.vars;
  ReportLines& r = state.report;
  const long double ALPn = v.ALP;

  // The chosen problem: its operator matrix, its exact solution and the
  // exact right-hand side U0 (A*Z0, or the problem's own).
  Checkpoint(CalcPhase::kMatrix);
  if (!formed) problem.form(v, A, v.Z0, v.U0);
  state.curves.Z0 = problem.hasExact ? &v.Z0 : nullptr;
  state.u0Ready = true;

  // The noise: the disturbed operator A + E replaces the run's A, after U0
  // was formed with the exact one.
  NoiseReport noiseReport;
  noiseReport.seed = noise.seed;
  const long double HX = v.HX;
  if (noise.op) {
    OperatorNoise(noise.seed, v.H, v.HS, HX, v.N, v.M, A, noiseReport);
    FpCheck();
  }

  file.WriteReal(v.a, " - a");
  file.WriteReal(v.b, " - b");
  file.WriteInt(v.N, " - N");
  file.WriteReal(v.C1, " - C1");
  file.WriteReal(v.ALFA, " - ALFAn");
  file.WriteReal(v.H, " - H");
  file.WriteReal(v.DL, " - DL");

  // The right-hand side that is solved: U0, or U0 + e.
  RealView U = v.U0;
  if (noise.rhs) {
    RightHandSideNoise(noise.seed, v.DL, HX, v.M, v.U0, state.Unoisy, noiseReport);
    FpCheck();
    U = state.Unoisy;
  }
  if (noise.rhs || noise.op) state.noise = noiseReport;

  // Header and the parameters as typed.
  REPORT(r, " ");
  REPORT(r, Say("     Отчет программы \"Tavol\", выполняющей регуляризацию"));
  REPORT(r, Say("интегральных уравнений Фредгольма первого рода  методом"));
  REPORT(r, Say("решения уравнения Эйлера."));
  REPORT(r, " ");
  for (const std::string& line : problem.reportLines) REPORT(r, line);
  REPORT(r, "");
  REPORT(r, Say("Начальные параметры:"));
  if (kind.uses.limits) {
    REPORT(r, Say(" Нижний  предел интегрирования:          a=") + texts.a);
    REPORT(r, Say(" Верхний предел интегрирования:          b=") + texts.b);
    REPORT(r, Say(" Левая  граница:                         c=") + texts.c);
    REPORT(r, Say(" Правая граница:                         d=") + texts.d);
  } else {
    REPORT(r, Say(" Узлы s (середины отрезков):   от %1 до %2, шаг %3", R(0, 6, v.a),
                  R(0, 6, v.b), R(0, 6, v.HS)));
    REPORT(r, Say(" Узлы x (середины отрезков):   от %1 до %2, шаг %3", R(0, 6, v.c),
                  R(0, 6, v.d), R(0, 6, v.HX)));
  }
  REPORT(r, Say(" Число точек дискретизации интеграла:    n=") +
                (kind.uses.sizes ? texts.n : IntToStr(v.N)));
  REPORT(r, Say(" Число точек дискретизации правой части: m=") +
                (kind.uses.sizes && !kind.uses.mFollowsN ? texts.m : IntToStr(v.M)));
  REPORT(r, Say(" Погрешность задания правой части:      de=") + texts.de);
  REPORT(r, Say(" Погрешность задания оператора:          h=") + texts.h);
  REPORT(r, Say(" Нач. знач. параметра регуляризации:    al=") + texts.al);
  REPORT(r, Say(" Максимум итераций в методе хорд:     Imax=") + texts.imax);
  REPORT(r, Say(" Режим поиска:                          C1=") + texts.c1);
  if (state.noise) REPORT(r, NoiseLine(*state.noise));
  REPORT(r, std::string(76, '=') + "v");
  REPORT(r, " ");
  REPORT(r, Say("Правая часть, соответствующая точному решению - U0 [1..M]    (A * Z0 = U0 ) :"));
  ReportValues(r, v.U0, v.M);

  // Modes and error levels, with the values before the solve.
  REPORT(r, " ");
  REPORT(r, Say("Начальные параметры:"));
  if (v.C1 > 1.0L) {
    const long double EPS = (v.C1 - 1.0L) * v.DL;
    FpCheck();
    REPORT(r, "  C1   =" + R(12, 9, v.C1) + " > 1.0");
    REPORT(r, " ");
    REPORT(r, Say("       / Работает режим подбора параметра регуляризации"));
    REPORT(r, Say("       в соответствии с принципом обобщенной невязки."));
    REPORT(r, Say("       Точность решения уравнения невязки :"));
    REPORT(r, "       EPS = (C1-1.) * DL = " + R(20, 15, EPS));
    REPORT(r, " ");
    REPORT(r, "  ALFA =" + R(12, 9, v.ALFA) +
                  Say(" - начальное приближение для корня уравнения невязки"));
    REPORT(r, " ");
  } else {
    REPORT(r, "  C1   =" + R(12, 9, v.C1) + " <= 1.0");
    REPORT(r, Say("       / Работает режим поиска экстремали сглаживающего"));
    REPORT(r, Say("       функционала при фиксированном значении парамет-"));
    REPORT(r, Say("       ра регуляризации :"));
    REPORT(r, " ");
    REPORT(r, "  ALFA =" + R(12, 9, v.ALFA));
    REPORT(r, " ");
  }
  if (v.C2 >= 1.0L) {
    REPORT(r, "  C2   =" + R(12, 9, v.C2) + " >= 1.0");
    REPORT(r, " ");
    REPORT(r, Say("       / Программа AUMINM ищет минимум функции"));
    REPORT(r, "         || A * Z(ALFA) - U || + H * || Z(ALFA) ||");
    REPORT(r, Say("        с точностью:  EPSF =") + R(20, 15, v.EPSF));
    REPORT(r, " ");
    REPORT(r, "  ALP  =" + R(12, 9, v.ALP) +
                  Say(" - начальное приближение ALFA для программы AUMINM"));
    REPORT(r, " ");
  }
  REPORT(r, "  H    =" + R(20, 15, v.H) + Say(" - погрешность задания оператора A"));
  REPORT(r, "  DL   =" + R(20, 15, v.DL) + Say(" - погрешность задания правой части"));
  REPORT(r, " ");
  if (problem.hasExact) {
    REPORT(r, Say("Точное решение - Z0 [1..N]    ( A * Z0 = U0 ) :"));
    ReportValues(r, v.Z0, v.N);
  } else {
    REPORT(r, Say("Точное решение не задано."));
  }
  REPORT(r, " ");
  REPORT(r, Say("Приближенное решение - Z [1..N]  ( A * Z ~ U0 ) :"));

  // REGSOL solves with the run's matrix (A + E with operator noise).
  const RegsolProblem solved{.U = ConstRealSpan(U, v.M), .A = A, .HS = v.HS, .HX = v.HX,
                             .N = v.N, .M = v.M};
  const RegsolOptions options{.DL = v.DL, .H = v.H, .C1 = v.C1, .IMAX = v.IMAX, .C2 = v.C2,
                              .EPSF = v.EPSF, .ALFA = v.ALFA, .ALP = v.ALP};
  const RegsolSummary summary = REGSOL(solved, options, v.Z, RealSpan(v.WORK, v.NWORK));
  v.IERR = summary.IERR;
  v.ALFA = summary.ALFA;
  v.AN2 = summary.AN2;
  v.AMU = summary.AMU;
  v.ALP = summary.ALP;
  FpCheck();
  state.curves.Z = &v.Z;

  file.WriteReal(v.ALFA, " - ALFAk");
  file.WriteReal(v.AN2, " - AN2");
  file.WriteReal(v.C2, " - C2");
  file.WriteReal(ALPn, " - ALPn");
  file.WriteReal(v.EPSF, " - EPSF");
  if (v.C2 >= 1.0L) {
    file.WriteReal(v.ALP, " - ALPk");
    file.WriteReal(v.AMU, " - AMU");
  }

  // The solution, into the report and the file in one loop.
  ValueBlock zblock(r);
  for (int i = 1; i <= v.N; ++i) {
    zblock.Add(v.Z[i]);
    file.WriteReal(v.Z[i]);
  }
  zblock.Finish();

  REPORT(r, " ");
  REPORT(r, Say("Правая часть, соответствующая приближенному решению - U [1..M]  ( A * Z = U )"));
  MATVEC(A, v.Z, v.U, v.N, v.M);
  FpCheck();
  state.uReady = true;
  ReportValues(r, v.U, v.M);

  // The results of the solve.
  REPORT(r, " ");
  REPORT(r, Say("Код завершения                          IERR =   ") + IntToStr(v.IERR));
  REPORT(r, Say("Невязка     AN2 = || A * Z - U0 || @  (в L2) =") + R(20, 15, v.AN2));
  REPORT(r, Say("Параметр регуляризации                  ALFA =") + R(20, 15, v.ALFA));
  if (v.C2 >= 1.0L) {
    REPORT(r, " ");
    REPORT(r, Say("Значение минимума функционала"));
    REPORT(r, "|| A * Z(ALFA) - U || + H * || Z(ALFA) || : AMU  =" + R(20, 15, v.AMU));
    REPORT(r, Say("достигается при значении                    ALP  =") + R(20, 15, v.ALP));
  }

  Checkpoint(CalcPhase::kDataWrite);
  file.WriteReals(A, static_cast<std::int64_t>(v.N) * v.M);
  file.WriteReals(U, v.M);
  file.Close();
}

}  // namespace solva
