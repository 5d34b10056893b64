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
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <thread>

#include "problem/fpfault.h"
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
  run.args.insert(run.args.begin(), {"--quiet", "--dir=" + run.dir, "--json=" + run.json});
  return run;
}

// Starts the run; its pid, or -1 with run.failure set.
pid_t Start(BatchRun& run) {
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
  pid_t pid = -1;
  const int err = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) {
    run.failure = std::string("cannot start the run: ") + std::strerror(err);
    return -1;
  }
  return pid;
}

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
    error = "cannot read the batch file \"" + path + "\": " + std::strerror(errno);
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
        error = where + "unknown option \"" + name + "\"";
        return false;
      }
    }
    lines.emplace_back(number, std::move(options));
  }
  if (lines.empty()) {
    error = "the batch file \"" + path + "\" holds no runs";
    return false;
  }
  return true;
}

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

  int jobs = o.jobs;
  if (jobs <= 0) jobs = static_cast<int>(std::thread::hardware_concurrency());
  if (jobs <= 0) jobs = 1;

  // Results go out in the order of the file: to stdout as soon as all runs
  // before them are done, to --batch-out all at once at the end.
  std::string collected;
  int status = kExitFinished;
  bool stdoutFailed = false;
  std::size_t next = 0, printed = 0;
  std::vector<bool> done(runs.size(), false);
  std::map<pid_t, std::size_t> running;
  const auto emit = [&] {
    while (printed < runs.size() && done[printed]) {
      const std::string line = ResultLine(runs[printed]);
      if (runs[printed].exit != 0) status = kExitAbandoned;
      if (o.batchOut.empty()) {
        if (std::fputs(line.c_str(), stdout) < 0 || std::fflush(stdout) != 0) stdoutFailed = true;
      } else {
        collected += line;
      }
      ++printed;
    }
  };
  while (printed < runs.size()) {
    while (next < runs.size() && static_cast<int>(running.size()) < jobs) {
      const pid_t pid = Start(runs[next]);
      if (pid < 0) {
        done[next] = true;
      } else {
        running[pid] = next;
      }
      ++next;
    }
    emit();
    if (running.empty()) continue;
    int wstatus = 0;
    const pid_t pid = waitpid(-1, &wstatus, 0);
    if (pid < 0) {
      if (errno == EINTR) continue;
      std::fprintf(stderr, "solva-cli: waiting for the runs failed: %s\n", std::strerror(errno));
      return kExitAbandoned;
    }
    const auto it = running.find(pid);
    if (it == running.end()) continue;
    Collect(runs[it->second], wstatus);
    done[it->second] = true;
    running.erase(it);
    emit();
  }
  for (const BatchRun& run : runs) {
    if (!run.failure.empty())
      std::fprintf(stderr, "solva-cli: line %lld: %s\n", run.line, run.failure.c_str());
  }
  if (stdoutFailed) {
    std::fprintf(stderr, "solva-cli: cannot write the results to stdout\n");
    return kExitAbandoned;
  }
  if (!o.batchOut.empty()) {
    try {
      WriteFileAtomically(o.batchOut, collected, "файл результатов");
    } catch (const CalcError& e) {
      std::fprintf(stderr, "solva-cli: %s\n", e.what());
      return kExitAbandoned;
    }
  }
  return status;
}

}  // namespace solva
