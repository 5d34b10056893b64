// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "run/docalc.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#include "problem/convert.h"
#include "problem/fpfault.h"
#include "problem/messages.h"
#include "problem/progress.h"
#include "run/datafile.h"
#include "run/gaussref.h"
#include "run/problems.h"
#include "run/report.h"
#include "run/runcalc.h"

namespace solva {
namespace {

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

// The bytes the calculation holds at its peak, counted generously: the run's
// six vectors, and the Gauss step's matrix and vectors (m = n only); with
// noise the noisy right-hand side and the operator noise's work (its normal
// values for the whole matrix); a study's sweep of 2*N reals a point.
unsigned __int128 MemoryNeed(const ProblemVars& p, std::int64_t NWORK, const CalcRequest& q) {
  using u128 = unsigned __int128;
  const u128 n = static_cast<u128>(p.N), m = static_cast<u128>(p.M);
  u128 reals = 2 * m + 2 * n + static_cast<u128>(NWORK) + n * m;
  if (p.M == p.N) reals += n * n + 3 * n;
  if (q.noise.rhs) reals += m;
  if (q.noise.op) reals += n * m + 7 * n + m;
  if (q.study.run) reals += 9 * n + 2 * n * static_cast<u128>(q.study.options.range.points);
  return reals * sizeof(long double) + n * sizeof(int);
}

std::string OutOfMemory(const ProblemVars& p) {
  return Say("Недостаточно памяти для задачи с n=%1, m=%2", IntToStr(p.N), IntToStr(p.M));
}

}  // namespace

void DOCALC(const CalcRequest& request, CalcState& state, const std::string& dir,
            Progress* progress) {
  if (progress == nullptr) progress = CurrentProgress();
  const ScopedProgress current(progress);
  state.report.clear();
  FpClear();

  // The problem is made ready in a copy: a request that is refused changes
  // nothing.
  ProblemVars p;
  CopyProblemScalars(state.vars, p);
  ApplyParams(request.params, p);
  const PreparedProblem problem = PrepareRequest(request, p);
  const ProblemKind& kind = *request.kind;
  CheckRequestStudy(request);
  if (progress != nullptr) progress->Plan(p.N, p.M);
  Checkpoint(CalcPhase::kStart);

  const std::int64_t N = p.N, M = p.M;
  const std::int64_t NWORK = N * M + 10 * N + 2 * M;
  const unsigned __int128 need = MemoryNeed(p, NWORK, request), limit = MemoryLimitBytes();
  if (need > limit)
    throw CalcError(Say("Задача с n=%1, m=%2 требует %3 МБ памяти, а допустимо не более %4 МБ "
                        "(половина физической памяти): уменьшите n или m",
                        IntToStr(N), IntToStr(M), Megabytes(need), Megabytes(limit)));

  // The new vectors, in the order of the run, then the data file; only then
  // are the previous results given up.
  RealVector U0, Z0, WORK, Z, A, U, Unoisy;
  try {
    U0 = RealVector(M);
    Z0 = RealVector(N);
    WORK = RealVector(NWORK);
    Z = RealVector(N);
    A = RealVector(N * M);
    U = RealVector(M);
    if (request.noise.rhs) Unoisy = RealVector(M);
  } catch (const std::bad_alloc&) {
    throw CalcError(OutOfMemory(p));
  }
  // A problem that may be refused while it is formed (a formula's value
  // that is not finite) is formed before anything is written.
  if (problem.formFirst) {
    problem.form(p, A, Z0, U0);
  }
  DataFileWriter file(DataFilePath(dir));

  ProblemVars& v = state.vars;
  CopyProblemScalars(p, v);
  v.NWORK = NWORK;
  v.U0 = std::move(U0);
  v.Z0 = std::move(Z0);
  v.WORK = std::move(WORK);
  v.Z = std::move(Z);
  v.U = std::move(U);
  state.gauss.ZG = RealVector();
  state.gauss.GCOND = 0.0L;
  state.curves = CurveSource{v.a, v.b, v.N, v.NZ0, nullptr, nullptr, nullptr};
  state.problem = kind.name;
  state.A = RealVector();
  state.curves.z0 = problem.z0;
  state.curves.z0Set = true;
  state.u0Ready = false;
  state.uReady = false;
  state.noise.reset();
  state.Unoisy = std::move(Unoisy);
  state.errorZ.reset();
  state.errorZG.reset();
  state.study.reset();
  state.methods.reset();
  state.studyOptions = request.study.options;
  state.studyMethods = request.study.methods;
  state.studyPicard = request.study.picard;

  try {
    RUNCALC(request, problem, state, A, file, problem.formFirst);
    // The run's matrix is not used after the run, except by the methods of a
    // study, or when kept for an export.
    const bool methods =
        request.study.run && (!state.studyMethods.empty() || state.studyPicard);
    if (state.keepMatrix && methods) {
      state.A = RealVector(A.size());
      std::copy(A.view().data(), A.view().data() + A.size(), state.A.view().data());
    } else if (state.keepMatrix) {
      state.A = std::move(A);
    }
    if (!methods) A = RealVector();
    state.hasExact = problem.hasExact;
    if (problem.hasExact) {
      state.errorZ = RelativeError(v.Z, v.Z0, v.N, v.HS);
      FpCheck();
    }

    // The Gauss step needs a square system: with m > n the file holds other
    // numbers where it expects the matrix and the right-hand side.
    // It reads the run's own file, which replaces dat.dat only after it: a
    // reader of dat.dat sees a whole file of one run, and two runs in one
    // folder never read each other's numbers.
    if (v.M == v.N) {
      try {
        GAUSSREF(file.written_path(), state.gauss, state.report, v.N);
        state.curves.ZG = &state.gauss.ZG;
        if (problem.hasExact) {
          state.errorZG = RelativeError(state.gauss.ZG, v.Z0, v.N, v.HS);
          FpCheck();
        }
      } catch (const FpFault&) {
        // The data file is whole; only the step on it failed.
        file.Commit();
        throw;
      }
    } else {
      REPORT(state.report, GaussSkippedLine(v.N, v.M));
    }

    // The study reads REGSOL's workspace as REGSOL left it: nothing after
    // REGSOL writes v.WORK (the run's U = A*Z uses its own matrix A, the
    // Gauss step its own).
    if (request.study.run) {
      Checkpoint(CalcPhase::kStudy);
      const RegsolRun run{.WORK = v.WORK, .N = v.N, .M = v.M, .HS = v.HS, .HX = v.HX,
                          .DL = v.DL, .H = v.H, .C1 = v.C1, .C2 = v.C2, .AMU = v.AMU,
                          .ALFA = v.ALFA, .IERR = v.IERR,
                          .Z0 = problem.hasExact ? v.Z0.view() : RealView(), .SF = RealView()};
      try {
        if (methods) {
          const MethodsInput input{
              .run = run, .A = A, .U = request.noise.rhs ? RealView(state.Unoisy) : RealView(v.U0)};
          state.methods =
              RunMethods(input, state.studyMethods, request.study.options, state.studyPicard);
          if (state.methods->study) {
            state.study = std::move(state.methods->study);
            state.methods->study.reset();
          }
        }
        if (!state.study) state.study = RunStudy(run, request.study.options);
        state.studyOptions.range = state.study->range;
        FpCheck();
      } catch (const FpFault&) {
        file.Commit();
        throw;
      }
    }
    Checkpoint(CalcPhase::kDone);
    file.Commit();
  } catch (const std::bad_alloc&) {
    throw CalcError(OutOfMemory(p));
  }
}

void DOCALC(const ParamTexts& texts, CalcState& state, const std::string& dir,
            Progress* progress, bool study) {
  // A refusal of the texts leaves an empty report, as one of the run does.
  state.report.clear();
  CalcRequest request = ReadRequest(texts);
  request.study.run = request.study.run || study;
  request.study.methods = state.studyMethods;
  request.study.picard = state.studyPicard;
  request.study.options.keepSolutions = state.studyKeepSolutions;
  DOCALC(request, state, dir, progress);
}

FormedProblem FormProblem(const CalcRequest& request) {
  FormedProblem out;
  ProblemVars& p = out.vars;
  ApplyParams(request.params, p);
  const PreparedProblem problem = PrepareRequest(request, p);
  CheckRequestStudy(request);
  const std::int64_t N = p.N, M = p.M;
  // The run's own need less its work array and the Gauss step, plus the
  // exact operator kept beside a disturbed one.
  CalcRequest bare = request;
  bare.study = StudyRequest();
  unsigned __int128 need = MemoryNeed(p, 0, bare);
  if (request.noise.op) need += static_cast<unsigned __int128>(N * M) * sizeof(long double);
  if (need > MemoryLimitBytes())
    throw CalcError(Say("Задача с n=%1, m=%2 требует %3 МБ памяти, а допустимо не более %4 МБ "
                        "(половина физической памяти): уменьшите n или m",
                        IntToStr(N), IntToStr(M), Megabytes(need), Megabytes(MemoryLimitBytes())));
  try {
    out.A = RealVector(N * M);
    out.Z0 = RealVector(N);
    out.U0 = RealVector(M);
    out.U = RealVector(M);
  } catch (const std::bad_alloc&) {
    throw CalcError(OutOfMemory(p));
  }
  for (std::int64_t i = 1; i <= N; ++i) out.Z0[i] = 0.0L;
  problem.form(p, out.A, out.Z0, out.U0);
  FpCheck();
  out.hasExact = problem.hasExact;
  const RunNoise& noise = request.noise;
  NoiseReport report;
  report.seed = noise.seed;
  if (noise.op) {
    try {
      out.Aexact = RealVector(N * M);
    } catch (const std::bad_alloc&) {
      throw CalcError(OutOfMemory(p));
    }
    std::copy(out.A.view().data(), out.A.view().data() + N * M, out.Aexact.view().data());
    OperatorNoise(noise.seed, p.H, p.HS, p.HX, p.N, p.M, out.A, report);
    FpCheck();
  }
  if (noise.rhs) {
    RightHandSideNoise(noise.seed, p.DL, p.HX, p.M, out.U0, out.U, report);
    FpCheck();
  } else {
    std::copy(out.U0.view().data(), out.U0.view().data() + M, out.U.view().data());
  }
  if (noise.rhs || noise.op) out.noise = report;
  return out;
}

}  // namespace solva
