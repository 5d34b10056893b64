// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "run/problems.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "problem/convert.h"
#include "problem/fpfault.h"
#include "problem/messages.h"
#include "problem/test_problems.h"
#include "run/matrix_files.h"
#include "run/own_problems.h"
#include "run/request.h"

namespace solva {
namespace {

void CheckExample(const ProblemKind& kind, int k) {
  const int count = static_cast<int>(kind.solutions.size());
  if (k < 1 || k > count)
    throw CalcError(count == 1 ? Say("Точное решение %1: у задачи %2 одно точное решение, нужно --z0 от 1 до %3",
                                     IntToStr(k), kind.name, IntToStr(count))
                               : Say("Точное решение %1: у задачи %2 точных решений %3, нужно --z0 от 1 до %3",
                                     IntToStr(k), kind.name, IntToStr(count)));
}

// The model problem: the kernel 1/(100 (x-s)^2 + 1) on the trapezoid grids of
// a..d, one of its three exact solutions, U0 = A Z0.
PreparedProblem PrepareModel(const ProblemKind& kind, const CalcRequest&, ProblemVars& p) {
  CheckExample(kind, p.NZ0);
  PreparedProblem q;
  q.reportLines = {Say("К=1.0/(100.0*(x-s)^2+1.0)"),
                   std::string("z0(s)=") + kExactSolutionTexts[p.NZ0 - 1]};
  q.z0 = Z0FUN(p.NZ0);
  q.form = [](const ProblemVars& v, RealView A, RealView Z0, RealView U0) {
    OPMATR(A, v.a, v.b, v.c, v.d, v.N, v.M);
    FpCheck();
    TABFUN(Z0, Z0FUN(v.NZ0), v.N, v.a, v.HS);
    FpCheck();
    MATVEC(A, Z0, U0, v.N, v.M);
    FpCheck();
  };
  return q;
}

// A classical test problem: square, on its own interval, its grids of step
// h = (to - from)/n at the cell midpoints (heat's data points at the right
// cell ends).
PreparedProblem PrepareTest(const TestProblemInfo& info, const ProblemKind& kind,
                            const CalcRequest& request, ProblemVars& p) {
  CheckExample(kind, p.NZ0);
  // M follows N: an m left at its default text takes n's value.
  if (!request.params.mTyped) {
    p.M = p.N;
  } else if (p.M != p.N) {
    throw CalcError(Say("Задача %1 квадратная, m следует за n: m=%2 не равно n=%3 (задайте m=n или не задавайте m)",
                        kind.name, IntToStr(p.M), IntToStr(p.N)));
  }
  PreparedProblem q;
  q.reportLines = {Say("Задача: %1", Say(info.title)), Say("К: %1", info.formula),
                   "z0: " + kind.solutions[static_cast<std::size_t>(p.NZ0 - 1)] +
                       (info.examples > 1 ? Say(" (пример %1)", IntToStr(p.NZ0)) : std::string())};
  if (p.N < 2) return q;  // refused by the run's size check
  // The size rule, checked on a small order of the same residue modulo 12
  // (any rule "a multiple of 2, 3, 4 or 6" keeps its answer).
  try {
    (void)info.make(p.N % 12 + 12, p.NZ0);
  } catch (const CalcError&) {
    throw CalcError(Say("Задача %1, n=%2: %3", kind.name, IntToStr(p.N), SayFromEnglish(info.sizeRule)));
  }
  const long double n = static_cast<long double>(p.N);
  p.HS = (info.sTo - info.sFrom) / n;
  p.HX = (info.xTo - info.xFrom) / n;
  p.a = info.sFrom + p.HS / 2.0L;
  p.b = info.sTo - p.HS / 2.0L;
  // The data points: the cell midpoints, or the right cell ends (heat).
  p.c = info.dataAtRightEnds ? info.xFrom + p.HX : info.xFrom + p.HX / 2.0L;
  p.d = info.dataAtRightEnds ? info.xTo : info.xTo - p.HX / 2.0L;
  FpCheck();
  const auto make = info.make;
  q.form = [make](const ProblemVars& v, RealView A, RealView Z0, RealView U0) {
    const DiscreteProblem d = make(v.N, v.NZ0);
    FpCheck();
    const std::int64_t nn = static_cast<std::int64_t>(v.N) * v.N;
    for (std::int64_t k = 1; k <= nn; ++k) A[k] = d.A[k];
    for (int i = 1; i <= v.N; ++i) Z0[i] = d.x[i];
    for (int j = 1; j <= v.M; ++j) U0[j] = d.b[j];
  };
  return q;
}

// The texts of a test problem's exact solutions: one text, or "1: ...; 2:
// ...; 3: ..." split at "; k: " (a text that does not follow that form gives
// "пример k").
std::vector<std::string> SplitExamples(const std::string& text, int examples, Language language) {
  if (examples == 1) return {text};
  std::vector<std::string> out;
  std::size_t start = 0;
  for (int k = 1; k <= examples; ++k) {
    const std::string head = std::to_string(k) + ": ";
    if (text.compare(start, head.size(), head) != 0) {
      out.clear();
      break;
    }
    start += head.size();
    const std::string next = "; " + std::to_string(k + 1) + ": ";
    const std::size_t end = k < examples ? text.find(next, start) : text.size();
    if (end == std::string::npos) {
      out.clear();
      break;
    }
    out.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  if (out.empty())
    for (int k = 1; k <= examples; ++k) out.push_back(SayIn(language, "пример") + " " + std::to_string(k));
  return out;
}

// The table with its texts (titles, size rules) in `language`.
std::vector<ProblemKind> MakeTable(Language language) {
  std::vector<ProblemKind> table;
  table.push_back(ProblemKind{
      .name = "model",
      .title = SayIn(language, "Модельная задача"),
      .formula = "K(x, s) = 1/(100 (x - s)^2 + 1), s in [a, b], x in [c, d], trapezoid rule",
      .solutions = {kExactSolutionTexts[0], kExactSolutionTexts[1], kExactSolutionTexts[2]},
      .sizeRule = "m >= n",
      .uses = {.limits = true, .sizes = true, .exactChoice = true},
      .prepare = PrepareModel});
  for (const TestProblemInfo& info : TestProblems()) {
    ProblemKind kind{.name = info.name,
                     .title = SayIn(language, info.title),
                     .formula = info.formula,
                     .solutions = {},
                     .sizeRule = SayFromEnglishIn(language, info.sizeRule),
                     .uses = {.sizes = true, .mFollowsN = true, .exactChoice = true},
                     .prepare = {}};
    kind.solutions = SplitExamples(info.solutions, info.examples, language);
    const TestProblemInfo* entry = &info;
    kind.prepare = [entry](const ProblemKind& k, const CalcRequest& r, ProblemVars& p) {
      return PrepareTest(*entry, k, r, p);
    };
    table.push_back(std::move(kind));
  }
  AddOwnProblemKinds(table, language);
  return table;
}

}  // namespace

const std::vector<ProblemKind>& ProblemKinds() {
  static const std::vector<ProblemKind> russian = MakeTable(Language::kRussian);
  static const std::vector<ProblemKind> english = MakeTable(Language::kEnglish);
  return CurrentLanguage() == Language::kEnglish ? english : russian;
}

const ProblemKind* FindProblemKind(std::string_view name) {
  for (const ProblemKind& kind : ProblemKinds())
    if (name == kind.name) return &kind;
  return nullptr;
}

namespace {

std::string ProblemNames() {
  std::string names;
  for (const ProblemKind& k : ProblemKinds()) names += (names.empty() ? "" : ", ") + k.name;
  return names;
}

// n and m as the run reads them (PARAMIN), or nothing when they cannot be
// read; the floating-point flags stay as they were.
struct TypedSizes {
  std::optional<int> n, m;
};

TypedSizes ReadSizes(const ParamTexts& texts) {
  const FpFlagsKeeper keep;
  TypedSizes sizes;
  for (const bool isN : {true, false}) {
    ParamTexts one;
    one.n = isN ? texts.n : one.n;
    one.m = isN ? one.m : texts.m;
    ProblemVars v;
    try {
      FpClear();
      PARAMIN(one, v);
      FpCheck();
    } catch (const CalcError&) {
      continue;
    }
    (isN ? sizes.n : sizes.m) = isN ? v.N : v.M;
  }
  return sizes;
}

}  // namespace

const ProblemKind& ChosenProblemKind(const ParamTexts& t) {
  if (t.problem.empty())
    throw CalcError(Say("--problem: имя задачи пусто; есть %1", ProblemNames()));
  std::string name = t.problem;
  const bool formulas = !t.kernel.empty() || !t.exact.empty() || !t.rhs.empty();
  const bool files = !t.matrix.empty() || !t.rhsFile.empty() || !t.exactFile.empty();
  if (formulas && files)
    throw CalcError(Say("--kernel/--exact/--rhs и --matrix/--rhs-file/--exact-file "
                        "задают разные задачи: выберите одно"));
  if (name == "model" && formulas) name = "formula";
  if (name == "model" && files) name = "data";
  const ProblemKind* kind = FindProblemKind(name);
  if (kind == nullptr)
    throw CalcError(Say("--problem: нет задачи \"%1\"; есть %2", name, ProblemNames()));
  if (formulas && !kind->uses.formulas)
    throw CalcError(Say("--kernel/--solution/--rhs не относятся к задаче %1", kind->name));
  if (files && !kind->uses.files)
    throw CalcError(Say("--matrix/--rhs-file/--exact-file не относятся к задаче %1", kind->name));
  return *kind;
}

std::vector<std::string> OptionsNotApplying(const ParamTexts& texts,
                                            const std::vector<std::string>& typed) {
  // A problem typed by its name is that problem, whatever else is typed (a
  // "model" typed with formulas or files stays the model problem, which
  // takes neither); else the texts choose it.
  const ProblemKind* kind = nullptr;
  if (std::find(typed.begin(), typed.end(), "problem") != typed.end() && !texts.problem.empty())
    kind = FindProblemKind(texts.problem);
  if (kind == nullptr) kind = &ChosenProblemKind(texts);
  const ProblemUses& uses = kind->uses;
  const TypedSizes sizes = ReadSizes(texts);
  // The data files' sizes, read only when a size is typed against them.
  std::optional<MatrixData> matrix;
  bool matrixRead = false;
  const auto dataMatrix = [&]() -> const MatrixData* {
    if (!matrixRead) {
      matrixRead = true;
      try {
        matrix = ReadMatrixFile(texts.matrix);
      } catch (const CalcError&) {
      }
    }
    return matrix ? &*matrix : nullptr;
  };

  std::vector<std::string> refused;
  for (const std::string& option : typed) {
    const auto refuse = [&](const std::string& why) {
      refused.push_back(Say("--%1 не относится к задаче %2 (%3)", option, kind->name, why));
    };
    if (option == "a" || option == "b" || option == "c" || option == "d") {
      if (!uses.limits) refuse(Say("её сетку задаёт задача"));
    } else if (option == "n" || option == "m") {
      const bool isN = option == "n";
      const std::optional<int> value = isN ? sizes.n : sizes.m;
      if (!value) continue;  // unreadable: the run refuses it
      if (!uses.sizes) {
        const MatrixData* a = dataMatrix();
        if (a == nullptr) continue;  // the run names the file's fault
        const int size = isN ? a->cols : a->rows;
        if (*value != size)
          refuse(Say(isN ? "размер берётся из файла матрицы %1: %2 = %3, число его столбцов, а не %4"
                         : "размер берётся из файла матрицы %1: %2 = %3, число его строк, а не %4",
                     texts.matrix, option, IntToStr(size), IntToStr(*value)));
      } else if (!isN && uses.mFollowsN && sizes.n && *value != *sizes.n) {
        refuse(Say("задача квадратная: m = n = %1, а не %2", IntToStr(*sizes.n), IntToStr(*value)));
      }
    } else if (option == "z0") {
      if (!uses.exactChoice) refuse(Say("у неё нет списка точных решений"));
    } else if (option == "kernel" || option == "solution" || option == "rhs") {
      if (!uses.formulas) refuse(Say("формулы принимает только задача formula"));
    } else if (option == "matrix" || option == "rhs-file" || option == "exact-file") {
      if (!uses.files) refuse(Say("файлы данных читает только задача data"));
    }
  }
  return refused;
}

std::string ProblemListText() {
  std::string text;
  for (const ProblemKind& k : ProblemKinds()) {
    text += k.name + std::string(k.name.size() < 10 ? 10 - k.name.size() : 1, ' ') + k.title +
            "\n";
    text += "          " + k.formula + "\n";
    if (k.uses.exactChoice) {
      text += Say("          точных решений: %1", k.solutions.size()) + "\n";
      for (std::size_t i = 0; i < k.solutions.size(); ++i)
        text += "            " + std::to_string(i + 1) + ": " + k.solutions[i] + "\n";
    }
    text += Say("          правило размера: %1",
                (k.sizeRule.empty() ? (k.uses.mFollowsN ? std::string("m = n") : Say("нет"))
                                    : k.sizeRule + (k.uses.mFollowsN ? "; m = n" : ""))) +
            "\n";
  }
  return text;
}

}  // namespace solva
