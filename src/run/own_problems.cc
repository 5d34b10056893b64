// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "run/own_problems.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "parallel/parallel.h"
#include "problem/convert.h"
#include "problem/formula.h"
#include "problem/fpfault.h"
#include "problem/messages.h"
#include "run/matrix_files.h"

namespace solva {
namespace {

// RealToSci's fixed-width text is stripped of its leading spaces for use inside messages.
std::string Num(long double x) {
  const std::string text = RealToSci(15, x);
  return text.substr(text.find_first_not_of(' '));
}

// A refusal of the field of option `option` (without dashes): the command
// line reads "--option: <message>", the window the field's caption and
// `reason` (the message when empty), with the cursor at `position`.
[[noreturn]] void Refuse(const char* option, const std::string& message,
                         const std::string& reason = std::string(), int position = 0) {
  // The command line gets "--option: message", while the window gets the option, the reason (the
  // message itself when none is given) and the cursor position.
  throw CalcError("--" + std::string(option) + ": " + message, option,
                  reason.empty() ? message : reason, position);
}

// Returns the parsed formula. Any FormulaError becomes a refusal of option whose text follows the
// current language and whose cursor is at the error's position.
Formula ParseOption(const char* option, const std::string& text,
                    const std::vector<std::string>& variables) {
  try {
    return Formula::Parse(text, variables);
  } catch (const FormulaError& e) {
    // The formula's reader words its refusal in both languages ("at 3: ...",
    // "позиция 3: ..."); the reason the window shows stays the Russian one.
    const std::string russian = "позиция " + std::to_string(e.position) + ": " + e.russian;
    const std::string said = CurrentLanguage() == Language::kEnglish ? std::string(e.what()) : russian;
    // Refuse never returns, so the catch block needs no return.
    Refuse(option, said, said, e.position);
  }
}

// A data file read for option `option`: `what` names its kind ("файл
// правой части") where it cannot be opened, `fileMessage` where its content
// is refused ("Файл правой части \"%1\": %2", given the path and the
// reader's reason); both are texts of the message catalogue.
struct DataFileKind {
  const char* what;
  const char* fileMessage;
};
constexpr DataFileKind kMatrixFile{"файл матрицы", "Файл матрицы \"%1\": %2"};
constexpr DataFileKind kRhsFile{"файл правой части", "Файл правой части \"%1\": %2"};
constexpr DataFileKind kExactFile{"файл точного решения", "Файл точного решения \"%1\": %2"};

// A CalcError with no reason is passed on with its own text. Otherwise the reader's reason is
// wrapped in kind.fileMessage with the path.
MatrixData ReadDataFile(const char* option, const std::string& path, const DataFileKind& kind) {
  try {
    return ReadMatrixFile(path, kind.what);
  } catch (const CalcError& e) {
    Refuse(option, e.reason().empty() ? std::string(e.what()) : Say(kind.fileMessage, path, e.reason()));
  }
}

// The user's kernel and exact solution (or right-hand side) as formulas,
// discretized like the model problem: the trapezoid rule on the a..d grids.
PreparedProblem PrepareFormula(const ProblemKind&, const CalcRequest& r, ProblemVars&) {
  const OwnFormulas& f = r.formulas;
  // Both the kernel and the side formula are required. ReadOwnFormulas sets side to z(s) when an
  // exact text is given and to u(x) otherwise.
  if (f.kernel == nullptr || f.side == nullptr)
    Refuse("kernel", Say("нужна формула ядра K(x, s) (с --solution или --rhs)"),
           Say("нужна формула ядра K(x, s) (с точным решением z(s) или правой частью u(x))"));
  const std::shared_ptr<const Formula> kernel = f.kernel, side = f.side;
  const bool hasExact = !f.exactText.empty();

  PreparedProblem q;
  q.formFirst = true;
  q.hasExact = hasExact;
  q.reportLines = {Say("К(x,s)=%1", f.kernelText),
                   hasExact ? "z0(s)=" + f.exactText : "u(x)=" + f.rhsText};
  // The lambda holds its own shared_ptr copies of the formulas, so they stay alive for as long as
  // q.form does.
  q.form = [kernel, side, hasExact](const ProblemVars& v, RealView A, RealView Z0, RealView U0) {
    const int N = v.N, M = v.M;
    const long double a = v.a, c = v.c;
    // The steps and points exactly as OPMATR forms them.
    const long double hs = (v.b - a) / (static_cast<long double>(N) - 1.0L);
    const long double hx = (v.d - c) / (static_cast<long double>(M) - 1.0L);
    // Rows j = 1..M are split into ranges [lo, hi). Each row writes only its own N entries of A,
    // so the ranges never write to the same place.
    ParallelFor(1, static_cast<std::int64_t>(M) + 1, N, [&](std::int64_t lo, std::int64_t hi) {
      for (std::int64_t j = lo; j < hi; ++j) {
        const long double xj = static_cast<long double>(j - 1) * hx + c;
        // A is 1-based and stored row after row: entry (j, i) is at (j - 1) * N + i.
        const std::int64_t row = (j - 1) * N;
        for (std::int64_t i = 1; i <= N; ++i) {
          const long double point[2] = {xj, static_cast<long double>(i - 1) * hs + a};
          long double entry = kernel->Eval(point) * hs;
          // Trapezoid weights: each point gets hs, and the two end points half of it. N = 3 and hs
          // = 0.5 give 0.25, 0.5 and 0.25.
          if (i == 1 || i == N) entry = entry / 2.0L;
          A[row + i] = entry;
        }
      }
    });
    // Finiteness is checked serially after the parallel loop, so the refusal is thrown outside the
    // workers and names the first bad point in row order.
    for (std::int64_t j = 1; j <= M; ++j) {
      for (std::int64_t i = 1; i <= N; ++i) {
        if (!std::isfinite(A[(j - 1) * N + i]))
          Refuse("kernel", Say("значение не конечно в точке x=%1, s=%2", Num(static_cast<long double>(j - 1) * hx + c),
                               Num(static_cast<long double>(i - 1) * hs + a)));
      }
    }
    FpCheck();
    if (hasExact) {
      for (int i = 1; i <= N; ++i) {
        const long double s = static_cast<long double>(i - 1) * v.HS + a;
        Z0[i] = side->Eval(&s);
        if (!std::isfinite(Z0[i]))
          Refuse("solution", Say("значение не конечно в точке s=%1", Num(s)));
      }
      FpCheck();
      // With an exact solution, U0 is formed from A and Z0 by MATVEC rather than from a formula.
      MATVEC(A, Z0, U0, N, M);
    } else {
      // With only a right-hand side, Z0 is zeroed, and q.hasExact stays false to mark it as
      // absent.
      for (int i = 1; i <= N; ++i) Z0[i] = 0.0L;
      for (int j = 1; j <= M; ++j) {
        const long double x = static_cast<long double>(j - 1) * v.HX + c;
        U0[j] = side->Eval(&x);
        if (!std::isfinite(U0[j]))
          Refuse("rhs", Say("значение не конечно в точке x=%1", Num(x)));
      }
    }
    FpCheck();
  };
  return q;
}

// A vector from a file: one row or one column of `count` values.
std::shared_ptr<MatrixData> ReadVector(const char* option, const std::string& path,
                                       const DataFileKind& kind, int count, const char* what) {
  auto data = std::make_shared<MatrixData>(ReadDataFile(option, path, kind));
  if (data->rows != 1 && data->cols != 1)
    Refuse(option, Say("в файле %1 матрица %2 x %3, а нужен вектор (одна строка или один столбец)", path,
                       IntToStr(data->rows), IntToStr(data->cols)));
  const long long n = static_cast<long long>(data->rows) * data->cols;
  if (n != count)
    Refuse(option, Say("в файле %1 %2 значений, а нужно %3 (%4)", path, IntToStr(n), IntToStr(count), what));
  return data;
}

// The user's matrix, right-hand side and exact solution from files; the
// steps of the norms from a..d with the sizes of the files.
PreparedProblem PrepareData(const ProblemKind&, const CalcRequest& r, ProblemVars& p) {
  const OwnData& data = r.data;
  if (data.matrix == nullptr) Refuse("matrix", Say("нужен файл матрицы A (M x N)"));
  if (data.rhs == nullptr) Refuse("rhs-file", Say("нужен файл правой части (M значений)"));
  const std::shared_ptr<const MatrixData> A = data.matrix, u = data.rhs, z = data.exact;
  // The sizes come from the matrix file and overwrite p.M and p.N, which is why p is taken by
  // non-const reference.
  p.M = A->rows;
  p.N = A->cols;
  // The vector lengths are checked again against the matrix, as products of rows and columns, so a
  // vector given as a row or as a column both pass.
  if (static_cast<long long>(u->rows) * u->cols != p.M ||
      (z && static_cast<long long>(z->rows) * z->cols != p.N))
    Refuse("matrix", Say("размеры векторов не соответствуют матрице %1", data.matrixPath));

  PreparedProblem q;
  q.hasExact = z != nullptr;
  q.reportLines = {Say("Матрица A (%1 x %2) из файла %3", IntToStr(p.M), IntToStr(p.N),
                       data.matrixPath),
                   Say("Правая часть U0 из файла %1", data.rhsPath),
                   z ? Say("Точное решение Z0 из файла %1", data.exactPath)
                     : Say("Точное решение не задано")};
  q.form = [A, u, z](const ProblemVars& v, RealView MA, RealView Z0, RealView U0) {
    const std::int64_t mn = static_cast<std::int64_t>(v.M) * v.N;
    // Values are copied index for index from 1, matching the 1-based views.
    for (std::int64_t k = 1; k <= mn; ++k) MA[k] = A->values[k];
    for (int j = 1; j <= v.M; ++j) U0[j] = u->values[j];
    for (int i = 1; i <= v.N; ++i) Z0[i] = z ? z->values[i] : 0.0L;
  };
  return q;
}

}  // namespace

OwnFormulas ReadOwnFormulas(const ParamTexts& t) {
  if (t.kernel.empty())
    Refuse("kernel", Say("нужна формула ядра K(x, s) (с --solution или --rhs)"),
           Say("нужна формула ядра K(x, s) (с точным решением z(s) или правой частью u(x))"));
  // Exactly one of the exact solution and the right-hand side must be given; the next check
  // refuses both.
  if (t.exact.empty() && t.rhs.empty())
    Refuse("solution", Say("нужна формула точного решения z(s) или правой части --rhs u(x)"),
           Say("нужна формула точного решения z(s) или правой части u(x)"));
  if (!t.exact.empty() && !t.rhs.empty())
    Refuse("rhs", Say("задайте либо точное решение --solution, либо правую часть --rhs, но не оба"),
           Say("задайте либо точное решение z(s), либо правую часть u(x), но не оба"));
  OwnFormulas f;
  f.kernelText = t.kernel;
  f.exactText = t.exact;
  f.rhsText = t.rhs;
  // The kernel reads the variables x then s; the side reads only s for z(s) or only x for u(x).
  f.kernel = std::make_shared<const Formula>(ParseOption("kernel", t.kernel, {"x", "s"}));
  f.side = std::make_shared<const Formula>(!t.exact.empty() ? ParseOption("solution", t.exact, {"s"})
                                                            : ParseOption("rhs", t.rhs, {"x"}));
  return f;
}

OwnData ReadOwnData(const ParamTexts& t) {
  if (t.matrix.empty()) Refuse("matrix", Say("нужен файл матрицы A (M x N)"));
  if (t.rhsFile.empty()) Refuse("rhs-file", Say("нужен файл правой части (M значений)"));
  OwnData data;
  data.matrixPath = t.matrix;
  data.rhsPath = t.rhsFile;
  data.exactPath = t.exactFile;
  // The matrix is read first because its row and column counts fix the lengths required of the
  // vectors.
  auto A = std::make_shared<const MatrixData>(ReadDataFile("matrix", t.matrix, kMatrixFile));
  data.matrix = A;
  data.rhs = ReadVector("rhs-file", t.rhsFile, kRhsFile, A->rows,
                        Say("по числу строк матрицы %1", t.matrix).c_str());
  if (!t.exactFile.empty())
    data.exact = ReadVector("exact-file", t.exactFile, kExactFile, A->cols,
                            Say("по числу столбцов матрицы %1", t.matrix).c_str());
  return data;
}

// Appends two kinds to the table, each naming the prepare function above that builds its problem.
void AddOwnProblemKinds(std::vector<ProblemKind>& table, Language language) {
  table.push_back(ProblemKind{
      .name = "formula",
      .title = SayIn(language, "Своё ядро и точное решение (или правая часть) формулами"),
      .formula = "--kernel K(x, s) with --solution z(s) or --rhs u(x); trapezoid rule on a..d",
      .solutions = {},
      .sizeRule = "m >= n",
      .uses = {.limits = true, .sizes = true, .formulas = true},
      .prepare = PrepareFormula});
  table.push_back(ProblemKind{
      .name = "data",
      .title = SayIn(language, "Свои данные: матрица, правая часть, точное решение из файлов"),
      .formula = "--matrix A (M x N) --rhs-file U (M) [--exact-file Z (N)]; steps from a..d",
      .solutions = {},
      .sizeRule = SayFromEnglishIn(language, "M >= N (the sizes of the files)"),
      .uses = {.limits = true, .files = true},
      .prepare = PrepareData});
}

void ExportProblem(const CalcState& s, const std::string& dir) {
  const ProblemVars& v = s.vars;
  // Refuses unless A holds at least M * N values and U0 has been built.
  if (s.A.size() < static_cast<std::int64_t>(v.M) * v.N || !s.u0Ready)
    throw CalcError("--export-problem: задача не построена");
  // An existing directory is accepted; a new one gets 0777 minus the process umask.
  if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST)
    throw CalcError("--export-problem: не удаётся создать папку " + dir + ": " +
                    std::strerror(errno));
  // A matrix as a two-dimensional array, a vector as numpy's vector (shape
  // (n,)); Matrix Market writes both as arrays of one or more columns.
  const auto both = [&dir](const char* name, int rows, int cols, RealView values) {
    if (cols == 1) {
      WriteNpyVector(dir + "/" + name + ".npy", rows, values);
    } else {
      WriteNpy(dir + "/" + name + ".npy", rows, cols, values);
    }
    WriteMatrixMarket(dir + "/" + name + ".mtx", rows, cols, values);
  };
  both("A", v.M, v.N, s.A);
  // When noise was applied to the right-hand side, the noisy vector is exported as U; otherwise
  // the clean U0 is exported.
  if (s.noise && s.noise->rhs) {
    both("U", v.M, 1, s.Unoisy);
  } else {
    both("U0", v.M, 1, v.U0);
  }
  // Z0 is written only when the problem has an exact solution.
  if (s.hasExact) both("Z0", v.N, 1, v.Z0);
}

}  // namespace solva
