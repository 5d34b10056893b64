// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "ui/calcrun.h"

#include <QThread>
#include <new>
#include <utility>

#include "problem/fpfault.h"

namespace solva {

void RunCalcJob(CalcJob& job) {
  FpInitThread();
  try {
    DOCALC(job.texts, job.state, job.dir, &job.progress);
    job.outcome = CalcJob::Outcome::kFinished;
  } catch (const Cancelled&) {
    job.outcome = CalcJob::Outcome::kCancelled;
  } catch (const CalcError& e) {
    job.error = QString::fromStdString(e.what());
    job.outcome = CalcJob::Outcome::kFault;
  } catch (const std::bad_alloc&) {
    job.error = QStringLiteral("Out of memory");
    job.outcome = CalcJob::Outcome::kFault;
  } catch (const std::exception& e) {
    job.error = QString::fromStdString(e.what());
    job.outcome = CalcJob::Outcome::kFault;
  }
}

QThread* StartCalcThread(std::shared_ptr<CalcJob> job) {
  return QThread::create([job = std::move(job)] { RunCalcJob(*job); });
}

void AdoptCalcState(CalcState& from, CalcState& to) {
  const CurveSource curves = from.curves;
  to = std::move(from);
  to.curves = curves;
  if (curves.Z0 != nullptr) to.curves.Z0 = &to.vars.Z0;
  if (curves.Z != nullptr) to.curves.Z = &to.vars.Z;
  if (curves.ZG != nullptr) to.curves.ZG = &to.gauss.ZG;
}

}  // namespace solva
