// SOLVA - regularized solution of Fredholm integral equations of the first kind.
//
// A batch runs each line as a child process of this same program rather than
// as a thread: the command line's signal handling and progress line are
// process-wide, a run that fails (out of memory, a fault) cannot touch the
// others, every run's report, JSON and files are written by exactly the code
// of a single run, and its memory is returned when it ends. The cost, one
// process start a run, is nothing next to a calculation.
#include "cli/batch.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <tuple>
#include <thread>

#include "cli/cli_progress.h"
#include "problem/fpfault.h"
#include "problem/messages.h"
#include "run/atomic_file.h"

extern char** environ;

namespace solva {
namespace {

// The whole file into `text`; false (errno set) when it cannot be opened or
// read.
bool ReadWholeFile(const std::string& path, std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  char buf[1 << 16];
  std::size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, got);
  const bool bad = std::ferror(f) != 0;
  const int err = errno;
  std::fclose(f);
  errno = bad ? (err != 0 ? err : EIO) : 0;
  return !bad;
}

constexpr int kExitFinished = 0;
constexpr int kExitAbandoned = 1;
constexpr int kExitUsage = 2;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// One run of the batch: its line, folder, arguments and what came of it.
struct BatchRun {
  long long line = 0;
  std::string dir;
  std::string json;
  std::vector<std::string> args;  // argv[1..]
  int exit = -1;
  std::string result = "null";
  std::string failure;  // why the run could not be started
};

BatchRun MakeRun(long long line, const BatchLine& options, const std::string& batchDir) {
  BatchRun run;
  run.line = line;
  run.dir = batchDir + "/run-" + std::to_string(line);
  for (const auto& [name, value] : options) {
    if (name == "dir") {
      run.dir = value;
    } else if (name == "json") {
      run.json = value;
    } else {
      run.args.push_back("--" + name + "=" + value);
    }
  }
  if (run.json.empty()) run.json = run.dir + "/result.json";
  // The batch's language comes first, so that a line's own "lang" wins.
  run.args.insert(run.args.begin(), {"--quiet", std::string("--lang=") + LanguageCode(CurrentLanguage()),
                                     "--dir=" + run.dir, "--json=" + run.json});
  return run;
}

// Starts the run with the signal mask `mask`; its pid, or -1 with
// run.failure set.
pid_t Start(BatchRun& run, const sigset_t& mask) {
  if (mkdir(run.dir.c_str(), 0777) != 0 && errno != EEXIST) {
    run.failure = "cannot create the folder \"" + run.dir + "\": " + std::strerror(errno);
    return -1;
  }
  // A result left from an earlier batch must not pass for this run's.
  if (unlink(run.json.c_str()) != 0 && errno != ENOENT) {
    run.failure = "cannot remove the old \"" + run.json + "\": " + std::strerror(errno);
    return -1;
  }
  const std::string report = run.dir + "/report.txt";
  const std::string messages = run.dir + "/messages.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, report.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0666);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, messages.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0666);
  std::vector<char*> argv;
  std::string program = "solva-cli";
  argv.push_back(program.data());
  for (std::string& arg : run.args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setsigmask(&attributes, &mask);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  const int err = posix_spawn(&pid, "/proc/self/exe", &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) {
    run.failure = std::string("cannot start the run: ") + std::strerror(err);
    return -1;
  }
  return pid;
}

// Only wakes the batch's wait for its runs.
extern "C" void OnChildEnded(int) {}

// The run's JSON, once it has ended.
void Collect(BatchRun& run, int status) {
  if (WIFEXITED(status)) {
    run.exit = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    run.exit = 128 + WTERMSIG(status);
  }
  std::string text;
  if (ReadWholeFile(run.json, text) && !text.empty()) run.result = CompactJson(text);
}

std::string ResultLine(const BatchRun& run) {
  std::string line = "{\"line\": " + std::to_string(run.line) + ", \"dir\": " + JsonString(run.dir) +
                     ", \"exit\": " + std::to_string(run.exit);
  if (!run.failure.empty()) line += ", \"failure\": " + JsonString(run.failure);
  return line + ", \"result\": " + run.result + "}\n";
}

}  // namespace

bool ReadBatchFile(const std::string& path, std::vector<std::pair<long long, BatchLine>>& lines,
                   std::string& error) {
  lines.clear();
  std::string text;
  if (!ReadWholeFile(path, text)) {
    error = Say("не удалось прочитать файл заданий \"%1\": %2", path, std::strerror(errno));
    return false;
  }
  long long number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    const std::string where = path + ":" + std::to_string(number) + ": ";
    BatchLine options;
    std::string what;
    if (!ParseFlatJsonObject(line, options, what)) {
      error = where + what;
      return false;
    }
    for (const auto& [name, value] : options) {
      if (!IsRunOption(name)) {
        error = where + Say("неизвестный параметр \"%1\"", name);
        return false;
      }
      // A run's stdout is its report.txt: "-" names no output of its own.
      if (value == "-" && (name == "json" || name == "study" || name == "plot")) {
        error = where + Say("\"%1\": \"-\" в задании невозможно (стандартный вывод расчёта - его "
                            "report.txt); назовите файл",
                            name);
        return false;
      }
    }
    lines.emplace_back(number, std::move(options));
  }
  if (lines.empty()) {
    error = Say("в файле заданий \"%1\" нет расчётов", path);
    return false;
  }
  return true;
}

namespace {

// Lines of two runs that would write into one folder (or one JSON file) at
// once: refused before anything runs, naming both lines.
bool CheckSharedFiles(const std::vector<BatchRun>& runs, const std::string& batch,
                      std::string& error) {
  std::map<std::string, long long> dirs, jsons;
  const auto key = [](const std::string& path) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(path, ec);
    std::string normal = (ec ? std::filesystem::path(path) : p).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
  };
  for (const BatchRun& run : runs) {
    for (auto [seen, path, what] :
         {std::tuple{&dirs, run.dir, "%1:%2: папка \"%3\" - также папка строки %4; два расчёта не могут делить её"},
          std::tuple{&jsons, run.json,
                     "%1:%2: файл JSON \"%3\" - также файл JSON строки %4; два расчёта не могут делить его"}}) {
      const auto [it, fresh] = seen->emplace(key(path), run.line);
      if (!fresh) {
        error = Say(what, batch, run.line, path, it->second);
        return false;
      }
    }
  }
  return true;
}

// The result line of `run` as an earlier batch wrote it into `text`, when
// that line is complete: a whole line (ended by a line feed) that starts
// with the run's line number and folder and an exit status other than a
// stop by a signal (130, 143), and ends its object. "" otherwise.
std::string CompleteResult(const std::string& text, const BatchRun& run) {
  const std::string head = "{\"line\": " + std::to_string(run.line) + ", \"dir\": " +
                           JsonString(run.dir) + ", \"exit\": ";
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) break;  // a cut last line
    const std::string_view line(text.data() + start, end - start);
    start = end + 1;
    if (line.substr(0, head.size()) != head || line.back() != '}') continue;
    std::size_t k = head.size();
    int exit = 0;
    while (k < line.size() && line[k] >= '0' && line[k] <= '9' && exit < 1000)
      exit = exit * 10 + (line[k++] - '0');
    if (k == head.size() || k >= line.size() || line[k] != ',') continue;
    if (exit == 130 || exit == 143) continue;
    return std::string(line) + "\n";
  }
  return "";
}

}  // namespace

int RunBatch(const CliOptions& o) {
  std::vector<std::pair<long long, BatchLine>> lines;
  std::string error;
  if (!ReadBatchFile(o.batch, lines, error)) {
    std::fprintf(stderr, "solva-cli: %s\n", error.c_str());
    return kExitUsage;
  }
  const std::string batchDir = o.dirGiven ? o.dir : FolderOf(o.batch);
  std::vector<BatchRun> runs;
  runs.reserve(lines.size());
  for (const auto& [number, options] : lines) runs.push_back(MakeRun(number, options, batchDir));
  if (!CheckSharedFiles(runs, o.batch, error)) {
    std::fprintf(stderr, "solva-cli: %s\n", error.c_str());
    return kExitUsage;
  }

  // The lines an earlier batch finished: taken over as they are.
  std::vector<std::string> kept(runs.size());
  if (o.resume) {
    std::string earlier;
    struct stat st;
    if (stat(o.batchOut.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        !ReadWholeFile(o.batchOut, earlier)) {
      std::fprintf(stderr, "solva-cli: %s\n",
                   Say("не удалось прочитать результаты \"%1\": %2", o.batchOut, std::strerror(errno)).c_str());
      return kExitAbandoned;
    }
    for (std::size_t k = 0; k < runs.size(); ++k) kept[k] = CompleteResult(earlier, runs[k]);
  }

  // The results: to standard output (the default, "-" or a name of it) or
  // a FIFO or device as they come, or into a new file beside --batch-out that
  // replaces it once the batch ends (finished or stopped by a signal).
  OutputTarget target = OutputTarget::kStdout;
  std::optional<AtomicFile> file;
  int outFd = STDOUT_FILENO;
  try {
    if (!o.batchOut.empty()) target = ClassifyOutput(o.batchOut, "файл результатов");
    if (target == OutputTarget::kReplace) {
      file.emplace(o.batchOut, "файл результатов");
      outFd = file->fd();
    } else if (target == OutputTarget::kWriteThrough) {
      outFd = open(o.batchOut.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      if (outFd < 0)
        throw CalcError("Не удалось открыть файл результатов \"" + o.batchOut +
                        "\": " + std::strerror(errno));
    }
  } catch (const CalcError& e) {
    std::fprintf(stderr, "solva-cli: --batch-out: %s\n", e.what());
    return kExitAbandoned;
  }
  int writeError = 0;
  const auto put = [&](const std::string& line) {
    const char* p = line.data();
    std::size_t left = line.size();
    while (left > 0 && writeError == 0) {
      const ssize_t n = write(outFd, p, left);
      if (n < 0) {
        if (errno != EINTR) writeError = errno;
        continue;
      }
      p += n;
      left -= static_cast<std::size_t>(n);
    }
  };

  int jobs = o.jobs;
  if (jobs <= 0) jobs = static_cast<int>(std::thread::hardware_concurrency());
  if (jobs <= 0) jobs = 1;

  // A stop signal is passed to every run going; no run starts after it, the
  // batch waits for those going and writes the line of every run that
  // finished (a run the signal cut has none: --resume runs it again).
  // The stop signals and the end of a run are taken only while the batch
  // waits (sigsuspend): a signal can never slip in between the look at the
  // stop and the wait, which would then wait for the runs to end by
  // themselves.
  Progress unused;
  StopSignals signals(unused);
  struct sigaction onChild = {}, oldChild;
  onChild.sa_handler = OnChildEnded;
  sigemptyset(&onChild.sa_mask);
  sigaction(SIGCHLD, &onChild, &oldChild);
  sigset_t taken, open;
  sigemptyset(&taken);
  sigaddset(&taken, SIGINT);
  sigaddset(&taken, SIGTERM);
  sigaddset(&taken, SIGCHLD);
  sigprocmask(SIG_BLOCK, &taken, &open);
  const sigset_t runMask = open;  // the runs start with the usual mask
  sigdelset(&open, SIGINT);
  sigdelset(&open, SIGTERM);
  sigdelset(&open, SIGCHLD);
  struct RestoreSignals {
    sigset_t mask;
    struct sigaction child;
    ~RestoreSignals() {
      sigprocmask(SIG_SETMASK, &mask, nullptr);
      sigaction(SIGCHLD, &child, nullptr);
    }
  } restore{runMask, oldChild};
  TestGate(TestGatePoint::kReady, "");
  int status = kExitFinished;
  std::size_t next = 0, printed = 0;
  std::vector<bool> done(runs.size(), false);
  for (std::size_t k = 0; k < runs.size(); ++k) done[k] = !kept[k].empty();
  std::map<pid_t, std::size_t> running;
  const auto lineOf = [&](std::size_t k) {
    if (!kept[k].empty()) return kept[k];
    if (runs[k].exit != 0) status = kExitAbandoned;
    return ResultLine(runs[k]);
  };
  const auto emit = [&] {
    while (printed < runs.size() && done[printed]) put(lineOf(printed++));
  };
  int forwarded = 0;
  for (;;) {
    const int signal = StopSignals::Received();
    if (signal != 0 && forwarded == 0) {
      for (const auto& [pid, k] : running) kill(pid, signal);
      forwarded = signal;
    }
    while (signal == 0 && next < runs.size() && static_cast<int>(running.size()) < jobs) {
      if (done[next]) {
        ++next;
        continue;
      }
      const pid_t pid = Start(runs[next], runMask);
      if (pid < 0) {
        done[next] = true;
      } else {
        running[pid] = next;
        TestGate(TestGatePoint::kStarted, "line " + std::to_string(runs[next].line));
      }
      ++next;
    }
    if (signal == 0) emit();
    if (running.empty()) {
      if (signal != 0 || next >= runs.size()) break;
      continue;
    }
    bool ended = false;
    for (;;) {
      int wstatus = 0;
      const pid_t pid = waitpid(-1, &wstatus, WNOHANG);
      if (pid <= 0) break;
      const auto it = running.find(pid);
      if (it == running.end()) continue;
      ended = true;
      BatchRun& run = runs[it->second];
      Collect(run, wstatus);
      // A run the stop cut short has no result.
      done[it->second] = !(forwarded != 0 && (run.exit == 130 || run.exit == 143));
      running.erase(it);
    }
    if (!ended && StopSignals::Received() == forwarded) sigsuspend(&open);
  }
  // In the order of the file: every line that has its result (after a stop
  // some lines between them have none).
  for (; printed < runs.size(); ++printed)
    if (done[printed]) put(lineOf(printed));
  for (const BatchRun& run : runs) {
    if (!run.failure.empty())
      std::fprintf(stderr, "solva-cli: %s\n", Say("строка %1: %2", run.line, run.failure).c_str());
  }
  if (target == OutputTarget::kWriteThrough && close(outFd) != 0 && writeError == 0 &&
      errno != EINTR)
    writeError = errno;
  if (writeError != 0) {
    std::fprintf(stderr, "solva-cli: %s\n",
                 Say("не удалось записать результаты в %1: %2", o.batchOut.empty() ? "stdout" : o.batchOut.c_str(),
                     std::strerror(writeError)).c_str());
    return kExitAbandoned;
  }
  if (file) {
    try {
      file->Commit();
    } catch (const CalcError& e) {
      std::fprintf(stderr, "solva-cli: %s\n", e.what());
      return kExitAbandoned;
    }
  }
  if (const int signal = StopSignals::Received()) {
    std::fprintf(stderr, "solva-cli: остановлено сигналом %s\n", StopSignals::Name(signal));
    return 128 + signal;
  }
  return status;
}

}  // namespace solva
