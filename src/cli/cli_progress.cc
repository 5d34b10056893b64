// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "cli/cli_progress.h"

#include <pthread.h>
#include <signal.h>

#include <cstdlib>

#include <cstdio>
#include <string>

#include "problem/fpfault.h"
#include "problem/messages.h"
#include "run/atomic_file.h"

namespace solva {
namespace {

std::atomic<int> g_signal{0};
std::atomic<Progress*> g_progress{nullptr};
struct sigaction g_oldInt, g_oldTerm;
pthread_t g_mainThread;

extern "C" void OnStopSignal(int signal) {
  const bool first = g_signal.exchange(signal) == 0;
  if (Progress* p = g_progress.load()) p->RequestCancel();
  // A signal taken by another thread (the progress line, a worker of the
  // calculation) is passed on once to the thread that installed the
  // handlers, so that a system call it waits in (opening a FIFO, writing to
  // a pipe, waiting for a batch's runs) ends with EINTR.
  if (first && !pthread_equal(pthread_self(), g_mainThread)) pthread_kill(g_mainThread, signal);
}

}  // namespace

StopSignals::StopSignals(Progress& progress) {
  g_signal.store(0);
  g_progress.store(&progress);
  g_mainThread = pthread_self();
  struct sigaction sa = {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, &g_oldInt);
  sigaction(SIGTERM, &sa, &g_oldTerm);
}

StopSignals::~StopSignals() {
  sigaction(SIGINT, &g_oldInt, nullptr);
  sigaction(SIGTERM, &g_oldTerm, nullptr);
  g_progress.store(nullptr);
}

int StopSignals::Received() { return g_signal.load(); }

void StopSignals::Wait() {
  // The handler runs on this thread (see OnStopSignal), which sigsuspend
  // waits for with the signals blocked in between: none is missed.
  sigset_t stops, old;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stops, &old);
  sigset_t open = old;
  sigdelset(&open, SIGINT);
  sigdelset(&open, SIGTERM);
  while (g_signal.load() == 0) sigsuspend(&open);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

void TestGate(TestGatePoint point, const std::string& path) {
  static bool held = false;
  const char* gate = std::getenv("SOLVA_TEST_GATE");
  if (gate == nullptr) return;
  const std::string mode = gate;
  if (point == TestGatePoint::kReady && (mode == "ready" || mode == "rename")) {
    std::fputs("solva-cli: ready\n", stderr);
    std::fflush(stderr);
  } else if (point == TestGatePoint::kStarted) {
    std::fprintf(stderr, "solva-cli: started %s\n", path.c_str());
    std::fflush(stderr);
  } else if (point == TestGatePoint::kBeforeRename && mode == "rename" && !held) {
    held = true;
    std::fprintf(stderr, "solva-cli: before rename %s\n", path.c_str());
    std::fflush(stderr);
    StopSignals::Wait();
  }
}

const char* StopSignals::Name(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    default:
      return "?";
  }
}

ProgressLine::ProgressLine(const Progress& progress, bool enabled)
    : progress_(progress), start_(std::chrono::steady_clock::now()) {
  if (enabled) thread_ = std::thread([this] { Loop(); });
}

ProgressLine::~ProgressLine() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
  if (drawn_) {
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
  }
}

void ProgressLine::Loop() {
  using namespace std::chrono_literals;
  std::unique_lock<std::mutex> lock(mutex_);
  // A run that ends at once draws nothing.
  if (wake_.wait_for(lock, 300ms, [this] { return stop_; })) return;
  do {
    const Progress::Snapshot s = progress_.Read();
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - start_).count();
    const std::string phase = CalcPhaseText(s.phase, s.step, s.steps);
    std::fprintf(stderr, "\r%s   %d.%d%%   %lld.%lld %s\033[K", phase.c_str(), s.permille / 10,
                 s.permille % 10, ms / 1000, (ms / 100) % 10, Say("с").c_str());
    std::fflush(stderr);
    drawn_ = true;
  } while (!wake_.wait_for(lock, 200ms, [this] { return stop_; }));
}

bool OutputStopped(const std::string& path) {
  TestGate(TestGatePoint::kBeforeRename, path);
  return StopSignals::Received() != 0;
}

bool WriteCliOutput(const std::string& path, const std::string& bytes, const char* what) {
  try {
    WriteOutput(path, bytes, what, [&path] { return OutputStopped(path); });
  } catch (const CalcError& e) {
    std::fprintf(stderr, "solva-cli: %s\n", e.what());
    return false;
  }
  return true;
}

}  // namespace solva
