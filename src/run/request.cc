// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "run/request.h"

#include <climits>

#include "problem/convert.h"
#include "problem/fpfault.h"
#include "problem/messages.h"
#include "run/own_problems.h"
#include "run/problems.h"
#include "study/study_text.h"

namespace solva {
namespace {

// The parameters the run cannot use, refused with the field they concern.
// The routines of the run would divide by zero (n or m below 2, a = b, c = d)
// or write past the matrix (m below n).
void CheckUsable(const ProblemVars& p) {
  if (p.N < 2)
    throw CalcError(Say("Число точек дискретизации интеграла n=%1: нужно не меньше 2", IntToStr(p.N)),
                    "n");
  if (p.M < 2)
    throw CalcError(Say("Число точек дискретизации правой части m=%1: нужно не меньше 2", IntToStr(p.M)),
                    "m");
  if (p.M < p.N)
    throw CalcError(Say("Число точек дискретизации правой части m=%1 меньше числа точек "
                        "дискретизации интеграла n=%2: нужно m >= n",
                        IntToStr(p.M), IntToStr(p.N)),
                    "m");
  if (p.a == p.b)
    throw CalcError(Say("Нижний (a) и верхний (b) пределы интегрирования совпадают: нужно a ≠ b"),
                    "b");
  if (p.c == p.d)
    throw CalcError(Say("Левая (c) и правая (d) границы совпадают: нужно c ≠ d"), "d");
}

// The sweep's number of points: blanks, then decimal digits only (a value
// beyond the range of long long counts as LLONG_MAX).
bool ReadPoints(const std::string& text, long long& points) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == text.size()) return false;
  long long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    const int digit = text[i] - '0';
    value = value > (LLONG_MAX - digit) / 10 ? LLONG_MAX : value * 10 + digit;
  }
  points = value;
  return true;
}

// A well-formed real of the range, or a refusal naming the option.
long double ReadRangeEnd(const std::string& text, long double fallback, const char* option) {
  if (text.empty()) return fallback;
  if (!IsRealText(text)) throw CalcError(std::string(option) + ": " + Say("«%1» — не число", text));
  return STRTOREAL(text);
}

// Reads the noise and study texts into `r`; a refusal throws CalcError with a
// message that starts with the option's name. DL and H are the levels
// PARAMIN read.
void ReadStudyTexts(const ParamTexts& t, CalcRequest& r) {
  RunNoise& noise = r.noise;
  if (!t.noiseSeed.empty()) {
    const std::string message = ParseNoiseSeed(t.noiseSeed, noise.seed);
    if (!message.empty()) throw CalcError(message);
    noise.rhs = true;
  }
  if (t.operatorNoise == "1") {
    if (!noise.rhs)
      throw CalcError(std::string(kOperatorNoiseOption) + ": " +
                      Say("шум в операторе задаётся вместе с шумом в правой части"));
    noise.op = true;
  } else if (!t.operatorNoise.empty() && t.operatorNoise != "0") {
    throw CalcError(std::string(kOperatorNoiseOption) + ": " + Say("нужно 0 или 1, а не «%1»", t.operatorNoise));
  }
  {
    const std::string message = CheckNoiseLevels(noise.rhs, r.params.DL, noise.op, r.params.H);
    if (!message.empty()) throw CalcError(message);
  }

  r.study.run = !t.studyFrom.empty() || !t.studyTo.empty() || !t.studyPoints.empty();
  SweepRange& range = r.study.options.range;
  range.from = ReadRangeEnd(t.studyFrom, range.from, kStudyFromOption);
  range.to = ReadRangeEnd(t.studyTo, range.to, kStudyToOption);
  // An end not given follows the problem (ProblemRange); until then a
  // given end is checked against a stand-in a decade beyond it.
  range.autoFrom = t.studyFrom.empty();
  range.autoTo = t.studyTo.empty();
  if (range.autoFrom && !range.autoTo && range.to > 0.0L) range.from = range.to / 10.0L;
  if (range.autoTo && !range.autoFrom && range.from > 0.0L && range.from < 1e4000L)
    range.to = range.from * 10.0L;
  long long points = range.points;
  if (!t.studyPoints.empty() && !ReadPoints(t.studyPoints, points))
    throw CalcError(std::string(kStudyPointsOption) + ": " + Say("«%1» — не целое число", t.studyPoints));
  const std::string message = CheckStudyRange(range.from, range.to, points);
  if (!message.empty()) throw CalcError(message);
  range.points = static_cast<int>(points);
}

}  // namespace

void ApplyParams(const RequestParams& q, ProblemVars& v) {
  v.NZ0 = q.NZ0;
  v.a = q.a;
  v.b = q.b;
  v.c = q.c;
  v.d = q.d;
  v.N = q.N;
  v.M = q.M;
  v.DL = q.DL;
  v.H = q.H;
  v.IMAX = q.IMAX;
  v.C1 = q.C1;
  v.ALFA = q.ALFA;
  v.ALP = q.ALP;
  v.C2 = q.C2;
  v.EPSF = q.EPSF;
}

PreparedProblem PrepareRequest(const CalcRequest& request, ProblemVars& p) {
  if (request.kind == nullptr) throw CalcError(Say("--problem: задача не выбрана"));
  const ProblemKind& kind = *request.kind;
  PreparedProblem problem = kind.prepare(kind, request, p);
  CheckUsable(p);
  if (kind.uses.limits) {
    // The trapezoid grids of a..d.
    p.HS = (p.b - p.a) / (p.N - 1);
    p.HX = (p.d - p.c) / (static_cast<long double>(p.M) - 1.0L);
    FpCheck();
  }
  return problem;
}

void CheckRequestStudy(const CalcRequest& r) {
  if (r.noise.op && !r.noise.rhs)
    throw CalcError(std::string(kOperatorNoiseOption) + ": " +
                    Say("шум в операторе задаётся вместе с шумом в правой части"));
  std::string message = CheckNoiseLevels(r.noise.rhs, r.params.DL, r.noise.op, r.params.H);
  if (!message.empty()) throw CalcError(message);
  const SweepRange& range = r.study.options.range;
  message = CheckStudyRange(range.from, range.to, range.points);
  if (!message.empty()) throw CalcError(message);
}

CalcRequest ReadRequest(const ParamTexts& texts) {
  FpClear();
  CalcRequest r;
  ProblemVars p;
  PARAMIN(texts, p);
  FpCheck();
  RequestParams& q = r.params;
  q.a = p.a;
  q.b = p.b;
  q.c = p.c;
  q.d = p.d;
  q.N = p.N;
  q.M = p.M;
  q.DL = p.DL;
  q.H = p.H;
  q.ALFA = p.ALFA;
  q.IMAX = p.IMAX;
  q.C1 = p.C1;
  q.ALP = p.ALP;
  q.C2 = p.C2;
  q.EPSF = p.EPSF;
  q.NZ0 = p.NZ0;
  q.mTyped = !(texts.m == ParamTexts().m || texts.m.empty());
  r.texts = ReportTexts{.a = texts.a, .b = texts.b, .c = texts.c, .d = texts.d,
                        .n = texts.n, .m = texts.m, .de = texts.de, .h = texts.h,
                        .al = texts.al, .imax = texts.imax, .c1 = texts.c1};

  const ProblemKind& kind = ChosenProblemKind(texts);
  r.kind = &kind;
  if (kind.uses.formulas) r.formulas = ReadOwnFormulas(texts);
  if (kind.uses.files) r.data = ReadOwnData(texts);
  // The problem's own checks and the run's come before the study's: the
  // problem is made ready once here for them, and again by the run.
  (void)PrepareRequest(r, p);

  ReadStudyTexts(texts, r);
  return r;
}

}  // namespace solva
