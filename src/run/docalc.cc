// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "run/docalc.h"

#include <unistd.h>

#include <cstdint>
#include <new>
#include <utility>

#include "problem/convert.h"
#include "problem/fpfault.h"
#include "problem/progress.h"
#include "run/datafile.h"
#include "run/gaussref.h"
#include "run/report.h"
#include "run/runcalc.h"

namespace solva {
namespace {

// Every scalar of the problem variables; the vectors stay where they are.
void CopyScalars(const ProblemVars& from, ProblemVars& to) {
  to.a = from.a;
  to.b = from.b;
  to.c = from.c;
  to.d = from.d;
  to.DL = from.DL;
  to.H = from.H;
  to.C1 = from.C1;
  to.ALFA = from.ALFA;
  to.HS = from.HS;
  to.AN2 = from.AN2;
  to.ALP = from.ALP;
  to.C2 = from.C2;
  to.EPSF = from.EPSF;
  to.AMU = from.AMU;
  to.M = from.M;
  to.N = from.N;
  to.NWORK = from.NWORK;
  to.IMAX = from.IMAX;
  to.IERR = from.IERR;
  to.NZ0 = from.NZ0;
}

// The memory a calculation may take: half the physical memory, so that a
// size the machine cannot hold is refused instead of driving it into swap.
unsigned __int128 MemoryLimitBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page_size <= 0) return static_cast<unsigned __int128>(2) << 30;
  return static_cast<unsigned __int128>(pages) * static_cast<unsigned __int128>(page_size) / 2;
}

std::string Megabytes(unsigned __int128 bytes) {
  return IntToStr(static_cast<long long>((bytes + (1 << 20) - 1) >> 20));
}

// The parameters the run cannot use, refused with the field they concern.
// The routines of the run would divide by zero (n or m below 2, a = b, c = d)
// or write past the matrix (m below n).
void CheckUsable(const ProblemVars& p) {
  if (p.N < 2)
    throw CalcError("Число точек дискретизации интеграла n=" + IntToStr(p.N) +
                    ": нужно не меньше 2");
  if (p.M < 2)
    throw CalcError("Число точек дискретизации правой части m=" + IntToStr(p.M) +
                    ": нужно не меньше 2");
  if (p.M < p.N)
    throw CalcError("Число точек дискретизации правой части m=" + IntToStr(p.M) +
                    " меньше числа точек дискретизации интеграла n=" + IntToStr(p.N) +
                    ": нужно m >= n");
  if (p.a == p.b)
    throw CalcError("Нижний (a) и верхний (b) пределы интегрирования совпадают: "
                    "нужно a ≠ b");
  if (p.c == p.d)
    throw CalcError("Левая (c) и правая (d) границы совпадают: нужно c ≠ d");
}

// The bytes the calculation holds at its peak, counted generously: the run's
// six vectors, and the Gauss step's matrix and vectors (m = n only).
unsigned __int128 MemoryNeed(const ProblemVars& p, std::int64_t NWORK) {
  using u128 = unsigned __int128;
  const u128 n = static_cast<u128>(p.N), m = static_cast<u128>(p.M);
  u128 reals = 2 * m + 2 * n + static_cast<u128>(NWORK) + n * m;
  if (p.M == p.N) reals += n * n + 3 * n;
  return reals * sizeof(long double) + n * sizeof(int);
}

std::string OutOfMemory(const ProblemVars& p) {
  return "Недостаточно памяти для задачи с n=" + IntToStr(p.N) + ", m=" + IntToStr(p.M);
}

}  // namespace

void DOCALC(const ParamTexts& texts, CalcState& state, const std::string& dir,
            Progress* progress) {
  if (progress == nullptr) progress = CurrentProgress();
  const ScopedProgress current(progress);
  state.report.clear();
  FpClear();

  // The intake goes into a copy: parameters that are refused change nothing.
  ProblemVars p;
  CopyScalars(state.vars, p);
  PARAMIN(texts, p);
  FpCheck();
  CheckUsable(p);
  if (progress != nullptr) progress->Plan(p.N, p.M);
  Checkpoint(CalcPhase::kStart);

  const std::int64_t N = p.N, M = p.M;
  const std::int64_t NWORK = N * M + 10 * N + 2 * M;
  const unsigned __int128 need = MemoryNeed(p, NWORK), limit = MemoryLimitBytes();
  if (need > limit)
    throw CalcError("Задача с n=" + IntToStr(N) + ", m=" + IntToStr(M) + " требует " +
                    Megabytes(need) + " МБ памяти, а допустимо не более " + Megabytes(limit) +
                    " МБ (половина физической памяти): уменьшите n или m");

  // The new vectors, in the order of the run, then the data file; only then
  // are the previous results given up.
  RealVector U0, Z0, WORK, Z, A, U;
  try {
    U0 = RealVector(M);
    Z0 = RealVector(N);
    WORK = RealVector(NWORK);
    Z = RealVector(N);
    A = RealVector(N * M);
    U = RealVector(M);
  } catch (const std::bad_alloc&) {
    throw CalcError(OutOfMemory(p));
  }
  DataFileWriter file(DataFilePath(dir));

  ProblemVars& v = state.vars;
  CopyScalars(p, v);
  v.NWORK = NWORK;
  v.U0 = std::move(U0);
  v.Z0 = std::move(Z0);
  v.WORK = std::move(WORK);
  v.Z = std::move(Z);
  v.U = std::move(U);
  state.gauss.ZG = RealVector();
  state.gauss.GCOND = 0.0L;
  state.curves = CurveSource{v.a, v.b, v.N, v.NZ0, nullptr, nullptr, nullptr};
  state.u0Ready = false;
  state.uReady = false;

  try {
    RUNCALC(texts, state, A, file);
    A = RealVector();  // the run's matrix is not used after the run

    // The Gauss step needs a square system: with m > n the file holds other
    // numbers where it expects the matrix and the right-hand side.
    // It reads the run's own file, which replaces dat.dat only after it: a
    // reader of dat.dat sees a whole file of one run, and two runs in one
    // folder never read each other's numbers.
    if (v.M == v.N) {
      try {
        GAUSSREF(file.written_path(), state.gauss, state.report, v.N);
      } catch (const FpFault&) {
        // The data file is whole; only the step on it failed.
        file.Commit();
        throw;
      }
      state.curves.ZG = &state.gauss.ZG;
    } else {
      REPORT(state.report, GaussSkippedLine(v.N, v.M));
    }
    Checkpoint(CalcPhase::kDone);
    file.Commit();
  } catch (const std::bad_alloc&) {
    throw CalcError(OutOfMemory(p));
  }
}

}  // namespace solva
