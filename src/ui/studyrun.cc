// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "ui/studyrun.h"

#include <QCoreApplication>
#include <QThread>
#include <cfenv>
#include <new>
#include <utility>

#include "problem/fpfault.h"
#include "problem/kernels.h"
#include "problem/messages.h"
#include "study/noise.h"
#include "problem/progress.h"

namespace solva {

namespace {
// The translation context of this file's texts.
class StudyRunText {
  Q_DECLARE_TR_FUNCTIONS(solva::StudyRun)
};
}  // namespace

std::shared_ptr<StudyJob> MakeStudyJob(const CalcState& state, const StudyOptions& options,
                                       QString& error) {
  const ProblemVars& v = state.vars;
  if (v.WORK.size() == 0 || v.Z0.size() < v.N || v.N < 2 || v.M < v.N || v.IERR == 64 ||
      v.IERR == 71) {
    error = StudyRunText::tr("Исследование: нет законченного расчёта");
    return nullptr;
  }
  auto job = std::make_shared<StudyJob>();
  job->WORK = RealVector(v.WORK.size());
  std::copy(v.WORK.view().data(), v.WORK.view().data() + v.WORK.size(), job->WORK.view().data());
  job->Z0 = RealVector(v.Z0.size());
  std::copy(v.Z0.view().data(), v.Z0.view().data() + v.Z0.size(), job->Z0.view().data());
  RegsolRun& r = job->run;
  r.WORK = job->WORK.view();
  r.N = v.N;
  r.M = v.M;
  r.HS = v.HS;
  r.HX = v.HX;
  r.DL = v.DL;
  r.H = v.H;
  r.C1 = v.C1;
  r.C2 = v.C2;
  r.AMU = v.AMU;
  r.ALFA = v.ALFA;
  r.IERR = v.IERR;
  // A problem without an exact solution has no errors and no optimal rule.
  r.Z0 = state.hasExact ? job->Z0.view() : RealView();
  // The operator as the run solved with it (with the noise of the operator
  // when the run had it), kept by the calculation, and the right-hand side
  // it solved; without the operator the methods are not offered.
  const std::int64_t NM = static_cast<std::int64_t>(v.N) * v.M;
  if (state.A.size() >= NM) {
    try {
      job->A = RealVector(NM);
      job->U = RealVector(v.M);
      std::copy(state.A.view().data(), state.A.view().data() + NM, job->A.view().data());
      const bool rhs = state.noise && state.noise->rhs && state.Unoisy.size() >= v.M;
      for (std::int64_t j = 1; j <= v.M; ++j) job->U[j] = rhs ? state.Unoisy[j] : v.U0[j];
    } catch (const std::bad_alloc&) {
      job->A = RealVector();
    }
  }
  job->options = options;
  job->view.options = options;
  return job;
}

int StudyStepWeight(int step, int grid, int N) {
  // The Picard plot (step kMethodCount) and a method of half a sweep's work;
  // a method with a reduction of its own weighs that reduction more.
  if (step == kMethodCount) return grid / 2 + 1;
  const MethodInfo& info = InfoOf(static_cast<Method>(step));
  if (info.halfGrid) return grid / 2 + 1;
  if (info.ownReduction) return grid + ReductionWeight(N);
  return grid;
}

void RunStudyJob(StudyJob& job) {
  FpInitThread();
  const ScopedProgress scoped(&job.progress);
  try {
    FpClear();
    AlfaStudy study(job.run);
    StudyResult& result = job.view.result;
    // An end left empty on the page follows the problem's singular values.
    result.range = ProblemRange(study, job.options.range);
    const std::vector<long double> grid = AlfaGrid(result.range);
    const int points = static_cast<int>(grid.size());
    int methodWork = 0;
    for (int step = 0; step <= kMethodCount && !job.A.empty(); ++step)
      methodWork += StudyStepWeight(step, points, job.run.N);
    job.points.store(points);
    job.total.store(points + methodWork);
    result.sweep.reserve(grid.size());
    for (long double alpha : grid) {
      if (job.progress.CancelRequested()) throw Cancelled();
      // The way back to the s grid only where there is an error to tell.
      result.sweep.push_back(study.Evaluate(alpha, job.run.Z0.data() != nullptr));
      job.done.fetch_add(1);
    }
    if (job.progress.CancelRequested()) throw Cancelled();
    result.rules = ChooseAlfa(study, result.sweep, job.options.tolerance);
    const int N = job.run.N;
    for (const RuleResult& rule : result.rules) {
      if (job.progress.CancelRequested()) throw Cancelled();
      study.Evaluate(rule.point.alpha, true);
      job.view.ruleZ.emplace_back(study.Z().view().data(), study.Z().view().data() + N);
    }
    if (!job.A.empty()) {
      const MethodsInput input{.run = job.run, .A = job.A, .U = job.U};
      MethodsResult methods;
      const int points = static_cast<int>(grid.size());
      job.method.store(kMethodCount);
      methods.picard = RunMethods(input, {}, job.options, true).picard;
      job.done.fetch_add(StudyStepWeight(kMethodCount, points, N));
      for (int m = 0; m < kMethodCount; ++m) {
        if (job.progress.CancelRequested()) throw Cancelled();
        const bool reduces = InfoOf(static_cast<Method>(m)).ownReduction;
        job.reductionWeight.store(reduces ? ReductionWeight(N) : 0);
        job.method.store(m);
        MethodsResult one = RunMethods(input, {static_cast<Method>(m)}, job.options, false);
        methods.methods.push_back(std::move(one.methods.front()));
        job.done.fetch_add(StudyStepWeight(m, points, N));
      }
      job.view.methods = std::move(methods);
    }
    job.outcome = StudyJob::Outcome::kFinished;
  } catch (const Cancelled&) {
    job.outcome = StudyJob::Outcome::kCancelled;
  } catch (const CalcError& e) {
    job.error = QString::fromStdString(e.what());
    job.outcome = StudyJob::Outcome::kFault;
  } catch (const std::bad_alloc&) {
    job.error = QString::fromStdString(Say("Недостаточно памяти"));
    job.outcome = StudyJob::Outcome::kFault;
  } catch (const std::exception& e) {
    job.error = QString::fromStdString(e.what());
    job.outcome = StudyJob::Outcome::kFault;
  }
}

QThread* StartStudyThread(std::shared_ptr<StudyJob> job) {
  return QThread::create([job = std::move(job)] { RunStudyJob(*job); });
}

}  // namespace solva
