// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_CLI_CLI_PROGRESS_H_
#define SOLVA_CLI_CLI_PROGRESS_H_

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "problem/progress.h"

namespace solva {

// Routes SIGINT and SIGTERM to `progress` for the object's lifetime: the
// handler only records the signal and requests the stop, so the calculation
// ends at its next checkpoint. The previous handlers come back afterwards.
class StopSignals {
 public:
  explicit StopSignals(Progress& progress);
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that arrived (0 when none) and its name ("SIGINT").
  static int Received();
  static const char* Name(int signal);

  // Waits until a stop signal has arrived.
  static void Wait();
};

// Points where the tests of the signal handling meet the program.
enum class TestGatePoint {
  kReady,         // the stop signals are handled from here on
  kBeforeRename,  // an output is whole in its new file, not yet renamed
  kStarted,       // a batch has started the run of a line
};

// For the tests of the signal handling, off unless the environment variable
// SOLVA_TEST_GATE is set: "ready" prints "solva-cli: ready" on stderr at
// kReady; "rename" prints that too, and at the first kBeforeRename prints
// "solva-cli: before rename PATH" and waits for a stop signal, so that a
// test can signal at exactly that moment without waiting for time. With
// either, a batch prints "solva-cli: started line N" as it starts a run.
void TestGate(TestGatePoint point, const std::string& path);

// The stop check of an output of the command line about to be renamed into
// place (WriteOutput's `stopped`): the tests' gate at kBeforeRename, then
// whether a stop signal has arrived.
bool OutputStopped(const std::string& path);

// WriteOutput of `bytes` into `path` (`what` names the kind of file) with
// OutputStopped; a refused path or a failed write is printed on stderr as
// "solva-cli: MESSAGE" and gives false. A stop throws Cancelled.
bool WriteCliOutput(const std::string& path, const std::string& bytes, const char* what);

// One progress line on stderr, "Бидиагонализация 12 из 1000   37%   2.1 с",
// redrawn in place five times a second by a thread of its own while the
// object lives, and cleared when it ends. `enabled` false shows nothing.
class ProgressLine {
 public:
  ProgressLine(const Progress& progress, bool enabled);
  ~ProgressLine();  // stops the thread and clears the line
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

 private:
  void Loop();

  const Progress& progress_;
  const std::chrono::steady_clock::time_point start_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool drawn_ = false;
  std::thread thread_;
};

}  // namespace solva

#endif  // SOLVA_CLI_CLI_PROGRESS_H_
