// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "ui/calcrun.h"

#include <QCoreApplication>
#include <QThread>
#include <new>
#include <utility>

#include "problem/fpfault.h"
#include "problem/messages.h"
#include "run/param_table.h"

namespace solva {

namespace {
// The translation context of this file's texts.
class CalcRunText {
  Q_DECLARE_TR_FUNCTIONS(solva::CalcRun)
};
}  // namespace
namespace {

// The message of a refusal, naming the field the way the window labels it
// ("n="): a message that does not already name it (the floating-point fault
// of a value beyond the 64-bit range) gets the field and its text as a
// second line, the fault's own words left as they are.
QString FieldMessage(const CalcError& e, const ParamTexts& texts) {
  QString message = QString::fromStdString(e.what());
  if (e.field().empty() || !e.reason().empty()) return message;
  const std::string label = e.field() + "=";
  if (std::string(e.what()).find(label) != std::string::npos) return message;
  std::string text;
  for (const auto& row : kProblemTextRows)
    if (e.field() == row.option) text = texts.*row.member;
  return message + CalcRunText::tr("\nЗначение поля %1 \"%2\"")
                       .arg(QString::fromStdString(label), QString::fromStdString(text));
}

}  // namespace

void CalcJob::RequestStop() {
  progress.RequestCancel();
  {
    const std::lock_guard<std::mutex> lock(stopMutex_);
    stopRequested_ = true;
  }
  stopChanged_.notify_all();
}

void CalcJob::WaitForStop() {
  std::unique_lock<std::mutex> lock(stopMutex_);
  stopChanged_.wait(lock, [this] { return stopRequested_; });
}

void RunCalcJob(CalcJob& job) {
  FpInitThread();
  try {
    // The fields' texts are read here, once; the run takes the request.
    const CalcRequest request = ReadRequest(job.texts);
    DOCALC(request, job.state, job.dir, &job.progress);
    if (job.hold) {
      job.hold(job);
      if (job.progress.CancelRequested()) throw Cancelled();
    }
    job.outcome = CalcJob::Outcome::kFinished;
  } catch (const Cancelled&) {
    job.outcome = CalcJob::Outcome::kCancelled;
  } catch (const CalcError& e) {
    job.error = FieldMessage(e, job.texts);
    job.errorField = QString::fromStdString(e.field());
    if (!e.reason().empty()) {
      job.errorReason = QString::fromStdString(e.reason());
      job.errorPosition = e.position();
    }
    job.outcome = CalcJob::Outcome::kFault;
  } catch (const std::bad_alloc&) {
    job.error = QString::fromStdString(Say("Недостаточно памяти"));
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
