// SOLVA - regularized solution of Fredholm integral equations of the first kind.
//
// Runs the built solva-cli in a temporary directory and checks its exit
// status, its output streams and its files.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "testing/comma_locale.h"
#include "testing/scoped_temp_dir.h"
#include "problem/fpfault.h"
#include "run/docalc.h"
#include "run/runcalc.h"
#include "study/registry.h"

namespace solva {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Quote(const std::string& arg) {
  std::string q = "'";
  for (char ch : arg) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return q + "'";
}

class Cli : public ::testing::Test {
 protected:
  ScopedTempDir tmp_{"cli"};
  const std::string dir_ = tmp_.path();


  // Runs the program in the temporary directory; returns its exit status.
  int Run(const std::vector<std::string>& args) {
    std::string command = "cd " + Quote(dir_) + " && " + Quote(SOLVA_CLI_PATH);
    for (const std::string& a : args) command += " " + Quote(a);
    command += " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    out_ = Slurp(dir_ + "/out.txt");
    err_ = Slurp(dir_ + "/err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string out_, err_;
};

// A run of the program as a child process, its stderr (and, when asked, its
// stdout) through pipes, so that a test can wait for a line it writes.
class Child {
 public:
  // `out`: a path to open as its stdout, or "" for a pipe. `env`: extra
  // environment entries ("NAME=value").
  Child(std::vector<std::string> args, const std::string& out = "",
        const std::vector<std::string>& env = {}) {
    args.insert(args.begin(), SOLVA_CLI_PATH);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText = env;
    for (char** e = environ; *e != nullptr; ++e) envText.push_back(*e);
    std::vector<char*> envp;
    for (std::string& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    int errPipe[2], outPipe[2] = {-1, -1};
    EXPECT_EQ(pipe2(errPipe, O_CLOEXEC), 0);
    if (out.empty()) {
      EXPECT_EQ(pipe2(outPipe, O_CLOEXEC), 0);
    }
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (out.empty())
      posix_spawn_file_actions_adddup2(&files, outPipe[1], 1);
    else
      posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_NOCTTY, 0);
    posix_spawn_file_actions_adddup2(&files, errPipe[1], 2);
    EXPECT_EQ(posix_spawn(&pid_, SOLVA_CLI_PATH, &files, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&files);
    close(errPipe[1]);
    err_ = errPipe[0];
    if (out.empty()) {
      close(outPipe[1]);
      out_ = outPipe[0];
    }
  }
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (err_ >= 0) close(err_);
    if (out_ >= 0) close(out_);
  }

  // Reads stderr until a whole line that starts with `prefix` has come (true)
  // or stderr ends (false). Everything read is kept in errText().
  bool WaitForLine(const std::string& prefix) {
    for (;;) {
      for (std::size_t start = 0, end; (end = errText_.find('\n', start)) != std::string::npos;
           start = end + 1) {
        if (errText_.compare(start, prefix.size(), prefix) == 0) return true;
      }
      if (!ReadSome(err_, errText_)) return false;
    }
  }
  // The whole stdout (a pipe), to its end.
  std::string ReadOut() {
    std::string text;
    while (ReadSome(out_, text)) {
    }
    return text;
  }
  // Waits for the end; the exit status, or 128 + the signal that ended it.
  int Wait() {
    while (ReadSome(err_, errText_)) {
    }
    int status = 0;
    EXPECT_EQ(waitpid(pid_, &status, 0), pid_);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  }
  pid_t pid() const { return pid_; }
  const std::string& errText() const { return errText_; }

 private:
  static bool ReadSome(int fd, std::string& text) {
    if (fd < 0) return false;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) < 0 && errno == EINTR) {
    }
    if (n <= 0) return false;
    text.append(buf, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int err_ = -1, out_ = -1;
  std::string errText_;
};

// The names in `dir` that start with a dot: temporary files left behind.
std::vector<std::string> HiddenFiles(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string()[0] == '.') names.push_back(entry.path().filename());
  return names;
}

std::size_t CountLines(const std::string& text, const char* end) {
  std::size_t count = 0;
  for (std::size_t pos = 0; (pos = text.find(end, pos)) != std::string::npos; pos += 1) ++count;
  return count;
}

TEST_F(Cli, DefaultRunPrintsTheReportAndWritesTheDataFile) {
  ASSERT_EQ(Run({}), 0) << err_;
  EXPECT_EQ(out_.rfind(" \n     Отчет программы \"Tavol\"", 0), 0u);
  EXPECT_NE(out_.find("\nКод завершения                          IERR =   "), std::string::npos);
  EXPECT_TRUE(err_.empty()) << err_;
  const std::string data = Slurp(dir_ + "/dat.dat");
  EXPECT_EQ(CountLines(data, "\r\n"), 974u);
  EXPECT_EQ(CountLines(data, "\n"), 974u);  // no bare line feed
}

TEST_F(Cli, ExitStatusAndMessages) {
  std::filesystem::create_directory(dir_ + "/out");
  std::ofstream(dir_ + "/file") << "x";
  const struct {
    std::vector<std::string> args;
    int status;
    const char* in_stdout;  // "" to require empty output
    const char* in_stderr;
  } cases[] = {
      {{"--n", "1"}, 1, "", "--n: Число точек дискретизации интеграла n=1"},
      // Every refusal of a value names its option, the fault beyond the
      // 64-bit range too.
      {{"--n", "1e400"}, 1, "", "solva-cli: --n: Invalid floating point operation\n"},
      {{"--imax", "1e10"}, 1, "", "solva-cli: --imax: Значение поля imax="},
      {{"--m", "-1e30"}, 1, "", "solva-cli: --m: Invalid floating point operation\n"},
      {{"--m", "20"}, 1, "", "m=20"},
      {{"--de", "-1e-8"}, 1, "Приближенное решение - Z [1..N]", kInvalidOpMessage},
      {{"--dir", "file/sub"}, 1, "", "file/sub/dat.dat"},
      {{"--m", "40", "--dir", "out"}, 0, "Решение методом Гаусса не строится", ""},
      {{"--n=20", "--m=20", "--z0", "3", "--c1", "1"}, 0, "z0(s)=1-s^2", ""},
      {{"--bogus", "1"}, 2, "", "неизвестный параметр --bogus"},
      {{"--z0", "4"}, 1, "", "--z0 от 1 до 3"},
      {{"--z0", "x"}, 2, "", "--z0"},
      {{"--list-problems"}, 0, "wing      ", ""},
      {{"--problem", "shaw", "--n", "16", "--m", "20"}, 2, "", "--m не относится к задаче shaw"},
      {{"--problem", "heat", "--n", "16", "--z0", "1"}, 0, "Задача: ", ""},
      {{"--kernel", "x*s", "--solution", "s+"}, 1, "", "--solution: позиция 3"},
      {{"--threads", "0"}, 2, "", "--threads"},
      {{"--n"}, 2, "", "нужно значение"},
      {{"stray"}, 2, "", "stray"},
      {{"--help"}, 0, "--json FILE", ""},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    EXPECT_EQ(Run(c.args), c.status) << err_;
    if (*c.in_stdout == '\0')
      EXPECT_TRUE(out_.empty()) << out_;
    else
      EXPECT_NE(out_.find(c.in_stdout), std::string::npos) << out_;
    if (*c.in_stderr == '\0')
      EXPECT_TRUE(err_.empty()) << err_;
    else
      EXPECT_NE(err_.find(c.in_stderr), std::string::npos) << err_;
  }
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/out/dat.dat"));
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// An option typed for a problem that does not take it is a usage error that
// names the option and the problem, before anything runs or is written; the
// same options are taken where they apply, and so is a value equal to what
// the problem uses anyway.
TEST_F(Cli, OptionsThatDoNotApplyToTheProblemAreRefused) {
  // Own data of 12 x 12: a tridiagonal matrix, its right-hand side and its
  // exact solution.
  {
    std::ofstream a(dir_ + "/A.txt"), u(dir_ + "/u.txt"), z(dir_ + "/z.txt");
    for (int i = 0; i < 12; ++i) {
      for (int j = 0; j < 12; ++j) a << (i == j ? "4 " : (i - j == 1 || j - i == 1) ? "1 " : "0 ");
      a << "\n";
      u << (i == 0 || i == 11 ? 5 : 6) << "\n";
      z << 1 << "\n";
    }
  }
  const std::vector<std::string> data = {"--matrix", "A.txt", "--rhs-file", "u.txt"};
  const auto with = [](std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  const struct {
    std::vector<std::string> args;
    int status;
    const char* in_stderr;
  } refused[] = {
      {{"--problem", "shaw", "--a", "0.5"}, 2,
       "solva-cli: --a does not apply to problem shaw (its grid is fixed by the problem)\n"},
      // Every option refused is named, in the order typed.
      {{"--problem", "gravity", "--d", "3", "--n", "16", "--c", "0"}, 2,
       "--d does not apply to problem gravity (its grid is fixed by the problem)\n"
       "solva-cli: --c does not apply to problem gravity"},
      {{"--problem", "heat", "--n", "16", "--m", "20"}, 2,
       "--m does not apply to problem heat (the problem is square: m = n = 16, not 20)"},
      // An m typed as its default text counts as typed.
      {{"--problem", "wing", "--m", "30", "--n", "16"}, 2, "m = n = 16, not 30"},
      {with(data, {"--z0", "2"}), 2,
       "--z0 does not apply to problem data (it has no list of exact solutions)"},
      {{"--kernel", "x*s", "--solution", "s", "--z0", "1"}, 2,
       "--z0 does not apply to problem formula"},
      {with(data, {"--n", "10"}), 2,
       "--n does not apply to problem data (the size comes from the matrix file A.txt: n = 12, "
       "its columns, not 10)"},
      {with(data, {"--m", "10"}), 2, "the matrix file A.txt: m = 12, its rows, not 10)"},
      {{"--problem", "shaw", "--kernel", "x*s"}, 2,
       "--kernel does not apply to problem shaw (only the problem formula takes formulas)"},
      {{"--problem", "baart", "--exact-file", "z.txt"}, 2,
       "--exact-file does not apply to problem baart (only the problem data reads data files)"},
      // A "model" typed with formulas stays the model problem.
      {{"--problem", "model", "--kernel", "x*s", "--solution", "s"}, 2,
       "--kernel does not apply to problem model"},
      {{"--problem", "formula", "--kernel", "x*s", "--rhs-file", "u.txt"}, 2,
       "--rhs-file does not apply to problem formula (only the problem data reads data files)"},
      {with(data, {"--kernel", "x*s"}), 2, "choose different problems"},
      {{"--problem", ""}, 2, "solva-cli: --problem: the problem's name is empty; there are model, shaw"},
      {{"--problem", "nosuch"}, 2, "--problem: no problem \"nosuch\""},
  };
  // (In English, the words checked here; Russian is the default.)
  for (const auto& c : refused) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    EXPECT_EQ(Run(with(c.args, {"--json", "r.json", "--plot", "p.png", "--lang=en"})), c.status) << err_;
    EXPECT_NE(err_.find(c.in_stderr), std::string::npos) << err_;
    EXPECT_NE(err_.find("Try 'solva-cli --help'."), std::string::npos) << err_;
    EXPECT_TRUE(out_.empty()) << out_;
    for (const char* file : {"dat.dat", "r.json", "p.png"})
      EXPECT_FALSE(std::filesystem::exists(dir_ + "/" + file)) << file;
  }

  const std::vector<std::string> taken[] = {
      {"--a", "0.5", "--d", "1.5", "--z0", "3"},
      {"--problem", "model", "--a", "0.5", "--m", "40"},
      {"--problem", "shaw", "--n", "16"},
      {"--problem", "shaw", "--n", "16", "--m", "16"},
      {"--problem", "deriv2", "--n", "16", "--z0", "3"},
      {"--kernel", "x*s+1", "--solution", "s", "--a", "0", "--n", "20", "--m", "25"},
      with(data, {"--n", "12", "--m", "12", "--exact-file", "z.txt", "--a", "0"}),
  };
  for (const auto& args : taken) {
    std::string joined;
    for (const std::string& a : args) joined += a + " ";
    SCOPED_TRACE(joined);
    EXPECT_EQ(Run(with(args, {"--json", "r.json"})), 0) << err_;
    EXPECT_TRUE(err_.empty()) << err_;
    EXPECT_NE(out_.find("Отчет программы"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir_ + "/r.json"));
    std::filesystem::remove(dir_ + "/r.json");
    EXPECT_TRUE(std::filesystem::remove(dir_ + "/dat.dat"));
  }

  // A batch line goes through the same options: its run is refused alone.
  std::ofstream(dir_ + "/b.jsonl") << "{\"problem\": \"shaw\", \"a\": 0.5}\n"
                                   << "{\"problem\": \"shaw\", \"n\": 16}\n";
  EXPECT_EQ(Run({"--lang=en", "--batch", "b.jsonl", "--jobs", "1"}), 1) << err_;
  const std::vector<std::string> lines = SplitLines(out_);
  ASSERT_EQ(lines.size(), 2u) << out_;
  EXPECT_EQ(lines[0].rfind("{\"line\": 1, \"dir\": \"./run-1\", \"exit\": 2,", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("{\"line\": 2, \"dir\": \"./run-2\", \"exit\": 0,", 0), 0u) << lines[1];
  EXPECT_NE(Slurp(dir_ + "/run-1/messages.txt")
                .find("--a does not apply to problem shaw (its grid is fixed by the problem)"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/run-1/dat.dat"));
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/run-2/dat.dat"));
}

// The numbers of --json are those of the same calculation in memory, to the
// last bit.
TEST_F(Cli, JsonRoundTripsEveryValue) {
  ASSERT_EQ(Run({"--n", "12", "--m", "12", "--json", "r.json"}), 0) << err_;
  const std::string json = Slurp(dir_ + "/r.json");

  CalcState state;
  ParamTexts t;
  t.n = t.m = "12";
  DOCALC(t, state, dir_);

  auto scalar = [&](const std::string& name) {
    const std::size_t pos = json.find("\"" + name + "\": ");
    EXPECT_NE(pos, std::string::npos) << name;
    return strtold(json.c_str() + pos + name.size() + 4, nullptr);
  };
  auto vector = [&](const std::string& name) {
    std::vector<long double> values;
    std::size_t pos = json.find("\"" + name + "\": [");
    EXPECT_NE(pos, std::string::npos) << name;
    const char* p = json.c_str() + pos + name.size() + 5;
    while (*p != ']') {
      char* end;
      values.push_back(strtold(p, &end));
      p = end;
      while (*p == ',' || *p == ' ') ++p;
    }
    return values;
  };
  EXPECT_EQ(scalar("IERR"), state.vars.IERR);
  EXPECT_EQ(scalar("ALFA"), state.vars.ALFA);
  EXPECT_EQ(scalar("AN2"), state.vars.AN2);
  EXPECT_EQ(scalar("AMU"), state.vars.AMU);
  EXPECT_EQ(scalar("ALP"), state.vars.ALP);
  EXPECT_EQ(scalar("GCOND"), state.gauss.GCOND);
  const struct {
    const char* name;
    const RealVector& v;
  } vectors[] = {{"Z0", state.vars.Z0}, {"Z", state.vars.Z}, {"ZG", state.gauss.ZG},
                 {"U0", state.vars.U0}, {"U", state.vars.U}};
  for (const auto& vec : vectors) {
    const std::vector<long double> values = vector(vec.name);
    ASSERT_EQ(values.size(), 12u) << vec.name;
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(values[i - 1], vec.v[i]) << vec.name << i;
  }
  EXPECT_NE(json.find("\"error\": null"), std::string::npos);
}

// Hostile conditions: each row prepares the folder (or the shell around the
// program), runs it, and checks that it either succeeds with its own numbers
// or fails with exit 1 and a message - never a silent 0 after a failed write,
// never a cut or foreign file.
TEST_F(Cli, HostileConditionsFailLoudlyAndLoseNothing) {
  const std::string previous = "previous run\r\n";
  auto plant_previous = [&] { std::ofstream(dir_ + "/dat.dat", std::ios::binary) << previous; };
  auto no_temporary_files = [&] {
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
  };
  const struct {
    const char* name;
    std::function<void()> prepare;
    std::string shell;  // wraps the command: %s stands for it
    std::vector<std::string> args;
    int status;
    const char* in_stderr;
    std::function<void()> check;
  } cases[] = {
      {"link at dat.dat is replaced, its target untouched",
       [&] {
         std::ofstream(dir_ + "/victim") << "keep";
         std::filesystem::create_symlink(dir_ + "/victim", dir_ + "/dat.dat");
       },
       "%s", {}, 0, "",
       [&] {
         EXPECT_EQ(Slurp(dir_ + "/victim"), "keep");
         EXPECT_FALSE(std::filesystem::is_symlink(dir_ + "/dat.dat"));
         EXPECT_EQ(CountLines(Slurp(dir_ + "/dat.dat"), "\r\n"), 974u);
       }},
      {"FIFO at dat.dat is refused at once, never waited on",
       [&] { ASSERT_EQ(mkfifo((dir_ + "/dat.dat").c_str(), 0600), 0); },
       "timeout 60 %s", {}, 1, "не обычный файл",
       [&] { EXPECT_TRUE(std::filesystem::is_fifo(dir_ + "/dat.dat")); }},
      {"full disk: the data file fails, the previous one stays", plant_previous,
       "ulimit -f 8; %s", {}, 1, "dat.dat",
       [&] { EXPECT_EQ(Slurp(dir_ + "/dat.dat"), previous); }},
      {"plot onto a device", nullptr, "%s", {"--plot", "/dev/full"}, 1, "/dev/full", nullptr},
      {"report onto a full device", nullptr, "%s >/dev/full", {}, 1, "stdout", nullptr},
      {"stdout closed", nullptr, "%s >&-", {}, 1, "stdout", nullptr},
      {"no display, an unusable platform named", nullptr,
       "DISPLAY= QT_QPA_PLATFORM=xcb %s", {"--plot", "p.png"}, 0, "",
       [&] { EXPECT_GT(std::filesystem::file_size(dir_ + "/p.png"), 100u); }},
      {"refused run writes no picture and no data file", plant_previous, "%s",
       {"--n", "1", "--plot", "p.png", "--json", "r.json"}, 1, "n=1",
       [&] {
         EXPECT_FALSE(std::filesystem::exists(dir_ + "/p.png"));
         EXPECT_EQ(Slurp(dir_ + "/dat.dat"), previous);
         EXPECT_NE(Slurp(dir_ + "/r.json").find("\"error\": \"Число точек"), std::string::npos);
       }},
      {"drawing error reaches the JSON", nullptr, "%s",
       {"--lang=en", "--x-step", "0", "--plot", "p.png", "--json", "r.json"}, 1, "cannot draw the plot",
       [&] {
         EXPECT_FALSE(std::filesystem::exists(dir_ + "/p.png"));
         EXPECT_NE(Slurp(dir_ + "/r.json").find("\"error\": \"cannot draw the plot: Floating"),
                   std::string::npos);
       }},
      {"infinite C1 is written and read back", nullptr, "%s", {"--c1", "1e5000"}, 0, "",
       [&] { EXPECT_NE(Slurp(dir_ + "/dat.dat").find("+Inf - C1"), std::string::npos); }},
      {"invalid UTF-8 gives valid JSON", nullptr, "%s",
       {"--n", "99999999999\xff", "--json", "r.json"}, 1, "n=",
       [&] { EXPECT_NE(Slurp(dir_ + "/r.json").find("99999999999\xEF\xBF\xBD\\\""), std::string::npos); }},
      {"target accuracy 0 with a huge limit ends at once", nullptr, "timeout 60 %s",
       {"--de", "0", "--imax", "2147483647"}, 0, "",
       [&] { EXPECT_NE(out_.find("IERR =   67"), std::string::npos); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      std::filesystem::remove_all(entry.path());
    if (c.prepare) c.prepare();
    std::string command = Quote(SOLVA_CLI_PATH);
    for (const std::string& a : c.args) command += " " + Quote(a);
    std::string shell = c.shell;
    shell.replace(shell.find("%s"), 2, command);
    const std::string full = "cd " + Quote(dir_) + " && (" + shell + ") 2>err.txt" +
                             (c.shell.find('>') == std::string::npos ? " >out.txt" : "");
    const int status = std::system(("bash -c " + Quote(full)).c_str());
    out_ = Slurp(dir_ + "/out.txt");
    err_ = Slurp(dir_ + "/err.txt");
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.status) << err_;
    if (*c.in_stderr == '\0') EXPECT_TRUE(err_.empty()) << err_;
    else EXPECT_NE(err_.find(c.in_stderr), std::string::npos) << err_;
    if (c.check) c.check();
    no_temporary_files();
  }
}

// The thread count changes nothing of the results.
TEST_F(Cli, ThreadCountLeavesEveryByteAlone) {
  std::string one, two;
  for (const char* threads : {"1", "2"}) {
    ASSERT_EQ(Run({"--threads", threads, "--n", "90", "--m", "90", "--json", "r.json"}), 0) << err_;
    (std::string(threads) == "1" ? one : two) =
        Slurp(dir_ + "/r.json") + Slurp(dir_ + "/dat.dat") + out_;
  }
  EXPECT_EQ(one, two);
}

// Two runs in one folder each get their own Gauss solution (it is read from
// the run's own file), and dat.dat is always one whole file of one of them.
TEST_F(Cli, TwoRunsInOneFolderKeepTheirOwnNumbers) {
  const std::string cli = Quote(SOLVA_CLI_PATH);
  const std::string command = "cd " + Quote(dir_) + " && (" + cli +
                              " --n 120 --m 120 --z0 1 --json a.json >/dev/null & " + cli +
                              " --n 120 --m 120 --z0 3 --json b.json >/dev/null; wait)";
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const auto& [file, z0] : {std::pair{"a.json", 0}, std::pair{"b.json", 2}}) {
      CalcState alone;
      ParamTexts t;
      t.n = t.m = "120";
      t.equation = z0;
      ScopedTempDir own("cli_alone");
      DOCALC(t, alone, own.path());
      const std::string json = Slurp(dir_ + "/" + file);
      const std::size_t pos = json.find("\"ZG\": [");
      ASSERT_NE(pos, std::string::npos) << file;
      EXPECT_EQ(strtold(json.c_str() + pos + 7, nullptr), alone.gauss.ZG[1]) << file;
    }
    EXPECT_EQ(CountLines(Slurp(dir_ + "/dat.dat"), "\r\n"), 14u + 120u + 120u * 120u + 120u);
  }
}

// A signal in the middle of a long run stops it at the next checkpoint: the
// exit status tells the signal, one line on stderr names it, no JSON is
// written, the previous data file is left as it was and no other file is left
// in the directory.
TEST_F(Cli, SignalStopsALongRun) {
  const struct {
    int signal;
    int status;
    const char* name;
  } cases[] = {{SIGINT, 130, "SIGINT"}, {SIGTERM, 143, "SIGTERM"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string json = dir_ + "/r.json";
    const std::string previous = "previous run\r\n";
    std::ofstream(dir_ + "/dat.dat", std::ios::binary) << previous;
    // The child says when its handlers are in place; a run of this size
    // cannot end in the moment between that line and the signal.
    Child child({"--n", "2000", "--m", "2000", "--dir", dir_, "--json", json}, "/dev/null",
                {"SOLVA_TEST_GATE=ready"});
    ASSERT_TRUE(child.WaitForLine("solva-cli: ready")) << child.errText();
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_EQ(kill(child.pid(), c.signal), 0);
    EXPECT_EQ(child.Wait(), c.status);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - sent).count();
    std::printf("[ info ] %s: exited %lld ms after the signal\n", c.name,
                static_cast<long long>(ms));
    EXPECT_EQ(child.errText(), std::string("solva-cli: ready\nsolva-cli: остановлено сигналом ") +
                                   c.name + "\n");
    EXPECT_FALSE(std::filesystem::exists(json));
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      EXPECT_EQ(entry.path().filename(), "dat.dat");
    EXPECT_EQ(Slurp(dir_ + "/dat.dat"), previous);
  }
}


// An output on standard output ("-" or any name of it) or on a FIFO or a
// device through a link is written there, never replaced by a regular file:
// the link, the FIFO and the device stay what they were. With an output on
// stdout the report stays off it, so stdout holds that output alone.
TEST_F(Cli, OutputsGoThroughStandardOutputLinksFifosAndDevices) {
  ASSERT_EQ(Run({"--study-points", "5", "--json", "r.json", "--study", "s.csv"}), 0) << err_;
  const std::string json = Slurp(dir_ + "/r.json"), csv = Slurp(dir_ + "/s.csv");
  ASSERT_EQ(mkfifo((dir_ + "/fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink(dir_ + "/fifo", dir_ + "/to-fifo");
  std::filesystem::create_symlink("/dev/null", dir_ + "/to-null");
  const struct {
    const char* name;
    std::vector<std::string> args;
    const std::string& on_stdout;
  } cases[] = {
      {"--json -", {"--json", "-"}, json},
      {"--json /dev/stdout", {"--json", "/dev/stdout"}, json},
      {"--study -", {"--study", "-", "--json", "to-null"}, csv},
      {"--study /dev/fd/1", {"--study", "/dev/fd/1"}, csv},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"--dir", dir_, "--study-points", "5"};
    for (const std::string& a : c.args)
      args.push_back(a.rfind("to-", 0) == 0 ? dir_ + "/" + a : a);
    Child child(args);
    EXPECT_EQ(child.ReadOut(), c.on_stdout);
    EXPECT_EQ(child.Wait(), 0) << child.errText();
  }
  EXPECT_TRUE(std::filesystem::is_symlink("/dev/stdout"));

  // Through a link to a FIFO, read by another thread.
  std::string got;
  std::thread reader([&] { got = Slurp(dir_ + "/fifo"); });
  EXPECT_EQ(Run({"--json", "to-fifo", "--study-points", "5"}), 0) << err_;
  reader.join();
  EXPECT_EQ(got, json);
  EXPECT_FALSE(out_.empty());  // the report, on stdout as always
  EXPECT_TRUE(std::filesystem::is_symlink(dir_ + "/to-fifo"));
  EXPECT_TRUE(std::filesystem::is_fifo(dir_ + "/fifo"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir_ + "/to-null"));
  EXPECT_TRUE(std::filesystem::is_character_file(dir_ + "/to-null"));
  EXPECT_TRUE(HiddenFiles(dir_).empty());
}

// Outputs that cannot be written are refused before anything runs: two
// outputs on stdout, a folder, a PNG onto a terminal.
TEST_F(Cli, UnwritableOutputsAreRefusedBeforeTheRun) {
  std::filesystem::create_directory(dir_ + "/folder");
  const struct {
    std::vector<std::string> args;
    int status;
    const char* in_stderr;
  } cases[] = {
      {{"--json", "-", "--study", "/dev/stdout"}, 2, "--json и --study не могут оба идти"},
      {{"--json", "folder"}, 1, "--json: Не удалось создать файл JSON \"folder\": это папка"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in_stderr);
    EXPECT_EQ(Run(c.args), c.status);
    EXPECT_NE(err_.find(c.in_stderr), std::string::npos) << err_;
    EXPECT_TRUE(out_.empty()) << out_;
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/dat.dat"));
  }
  // A terminal as stdout: a pseudo-terminal's other side.
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  Child child({"--lang", "en", "--dir", dir_, "--plot", "-"}, ptsname(master));
  EXPECT_EQ(child.Wait(), 2);
  EXPECT_NE(child.errText().find("--plot: standard output is a terminal"), std::string::npos)
      << child.errText();
  close(master);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/dat.dat"));
}

// A signal while the outputs are written stops the program there, with the
// signal's status: the output not yet renamed is removed, nothing is left
// half-written, and a write into a FIFO nobody reads ends too.
TEST_F(Cli, SignalWhileWritingLeavesNoTemporaryFile) {
  ASSERT_EQ(mkfifo((dir_ + "/fifo").c_str(), 0600), 0);
  const struct {
    int signal;
    int status;
    const char* name;
    const char* json;
    const char* wait_for;
  } cases[] = {
      {SIGTERM, 143, "SIGTERM", "r.json", "solva-cli: before rename"},
      {SIGINT, 130, "SIGINT", "r.json", "solva-cli: before rename"},
      {SIGTERM, 143, "SIGTERM", "fifo", "solva-cli: ready"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.json);
    Child child({"--dir", dir_, "--json", dir_ + "/" + c.json, "--study", dir_ + "/s.csv"},
                "/dev/null", {"SOLVA_TEST_GATE=rename"});
    ASSERT_TRUE(child.WaitForLine(c.wait_for)) << child.errText();
    if (std::string(c.json) == "fifo") {
      // Past the run (the data file is whole) and asleep: waiting for the
      // FIFO's reader.
      const auto asleep = [&] {
        const std::string stat = Slurp("/proc/" + std::to_string(child.pid()) + "/stat");
        const std::size_t paren = stat.rfind(')');
        return paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] == 'S';
      };
      for (long k = 0; k < 10000000 && !(std::filesystem::exists(dir_ + "/dat.dat") && asleep());
           ++k)
        std::this_thread::yield();
    }
    ASSERT_EQ(kill(child.pid(), c.signal), 0);
    EXPECT_EQ(child.Wait(), c.status) << child.errText();
    EXPECT_NE(child.errText().find(std::string("остановлено сигналом ") + c.name),
              std::string::npos) << child.errText();
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/r.json"));
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/s.csv"));
    EXPECT_TRUE(HiddenFiles(dir_).empty());
    std::filesystem::remove(dir_ + "/dat.dat");
  }
}


// The user's locale changes nothing the program writes: under a locale with
// a decimal comma (which Qt takes over when the plot starts it) the report,
// the data file, the JSON and the CSV are byte for byte those of the C
// locale, in a single run and in a batch's run.
TEST_F(Cli, CommaLocaleChangesNoByteWritten) {
  ScopedTempDir locales("locale");
  ASSERT_TRUE(test::MakeCommaLocale(locales.path()))
      << "localedef could not compile " << test::kCommaLocale << " (Debian package locales)";
  const std::vector<std::string> args = {"--study-points", "5", "--plot", "p.png",
                                         "--json", "r.json", "--study", "s.csv"};
  std::string bytes[2];
  for (int k = 0; k < 2; ++k) {
    const std::string env =
        k == 0 ? "LC_ALL=C"
               : "LOCPATH=" + Quote(locales.path()) + " LC_ALL=" + test::kCommaLocale;
    std::string command = "cd " + Quote(dir_) + " && " + env + " " + Quote(SOLVA_CLI_PATH);
    for (const std::string& a : args) command += " " + Quote(a);
    ASSERT_EQ(std::system((command + " >out.txt 2>err.txt").c_str()), 0) << Slurp(dir_ + "/err.txt");
    bytes[k] = Slurp(dir_ + "/out.txt") + Slurp(dir_ + "/dat.dat") + Slurp(dir_ + "/r.json") +
               Slurp(dir_ + "/s.csv");
    std::ofstream(dir_ + "/b.jsonl") << "{\"study-points\": 5, \"plot\": \"p.png\"}\n";
    ASSERT_EQ(std::system(("cd " + Quote(dir_) + " && " + env + " " + Quote(SOLVA_CLI_PATH) +
                           " --batch b.jsonl --batch-out b.out 2>err.txt").c_str()),
              0);
    bytes[k] += Slurp(dir_ + "/run-1/result.json");
  }
  EXPECT_NE(bytes[0].find("\"ALFA\": 5.3"), std::string::npos);
  EXPECT_EQ(bytes[0], bytes[1]);
}

// The text of a member `"name": value` of the JSON, up to the comma or line end.
std::string JsonMember(const std::string& json, const std::string& name) {
  const std::string key = "\"" + name + "\": ";
  const std::size_t at = json.find(key);
  if (at == std::string::npos) return "<missing " + name + ">";
  const std::size_t start = at + key.size();
  return json.substr(start, json.find_first_of(",\n}", start) - start);
}

// --study: the sweep's CSV, whose first point is the run's own ALFA here
// (a fixed ALFA and the range starting at it): its error there is the run's
// errorZ to the last digit, so the study's Z is the run's; the rules table
// follows the report and the JSON has the rules.
TEST_F(Cli, StudyWritesTheSweepAndTheRules) {
  ASSERT_EQ(Run({"--c1", "1", "--study-from", "0.0004", "--study-points", "5", "--study", "s.csv",
                 "--json", "r.json"}),
            0)
      << err_;
  const std::vector<std::string> csv = SplitLines(Slurp(dir_ + "/s.csv"));
  ASSERT_EQ(csv.size(), 6u);
  EXPECT_EQ(csv[0], "alpha,residual,norm,rho,error,gcv,curvature,quasi");
  std::vector<std::string> first;
  std::istringstream cells(csv[1]);
  for (std::string cell; std::getline(cells, cell, ',');) first.push_back(cell);
  ASSERT_EQ(first.size(), 8u);
  const std::string json = Slurp(dir_ + "/r.json");
  EXPECT_EQ(first[0], JsonMember(json, "ALFA"));
  EXPECT_EQ(first[4], JsonMember(json, "errorZ"));
  EXPECT_NE(json.find("\"study\": {\"rules\": [{\"rule\": \"generalized-discrepancy\""),
            std::string::npos);
  EXPECT_NE(json.find("\"points\": 5"), std::string::npos);
  EXPECT_NE(out_.find("\nПравило                        ALFA        Невязка         Ошибка\n"
                      "Обобщённая невязка   4.000000E-0004"),
            std::string::npos)
      << out_;
  EXPECT_EQ(json.find("\"noise\""), std::string::npos);

  // Without the study's options the JSON is a plain run's: no study, no
  // errors, no table.
  ASSERT_EQ(Run({"--json", "plain.json"}), 0) << err_;
  const std::string plain = Slurp(dir_ + "/plain.json");
  EXPECT_EQ(plain.find("\"study\""), std::string::npos);
  EXPECT_EQ(plain.find("\"Unoisy\""), std::string::npos);
  EXPECT_EQ(plain.find("\"errorZG\": "), std::string::npos);
  EXPECT_EQ(out_.find("Правило"), std::string::npos);
}

// Every bad option of the study is refused before anything is written, with
// a message that names the option.
TEST_F(Cli, BadStudyOptionsWriteNothing) {
  const struct {
    std::vector<std::string> args;
    const char* option;
  } cases[] = {
      {{"--noise-seed", "-1"}, "--noise-seed"},
      {{"--noise-seed", "18446744073709551616"}, "--noise-seed"},
      {{"--noise-seed", "1", "--de", "0"}, "--noise-seed"},
      {{"--operator-noise", "1"}, "--operator-noise"},
      {{"--operator-noise", "2", "--noise-seed", "1"}, "--operator-noise"},
      {{"--noise-seed", "1", "--operator-noise", "1", "--h", "0"}, "--operator-noise"},
      {{"--study-from", "0"}, "--study-from"},
      {{"--study-from", "x"}, "--study-from"},
      {{"--study-from", "1", "--study-to", "0.5"}, "--study-to"},
      {{"--study-points", "1"}, "--study-points"},
      {{"--study-points", "100001"}, "--study-points"},
      {{"--study-points", "2.5"}, "--study-points"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--study", "s.csv"});
    SCOPED_TRACE(args[0] + " " + args[1]);
    EXPECT_EQ(Run(args), 1);
    EXPECT_EQ(err_.rfind(std::string("solva-cli: ") + c.option + ":", 0), 0u) << err_;
    EXPECT_TRUE(out_.empty()) << out_;
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/dat.dat"));
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/s.csv"));
  }
}

// The methods side by side: one CSV per method beside the study's, the
// Picard plot's CSV, the table after the report and the JSON's methods.
TEST_F(Cli, MethodsWriteTheirCurvesAndTable) {
  ASSERT_EQ(Run({"--noise-seed", "1", "--de", "0.00001", "--methods", "tsvd,cgls,tikhonov2",
                 "--study", "s.csv", "--picard", "p.csv", "--json", "r.json"}),
            0)
      << err_;
  const struct {
    const char* file;
    const char* header;
  } files[] = {
      {"s-tsvd.csv", "k,residual,norm,error,gcv,quasi,curvature,ncp,monotone-error,raus-gfrerer,hanke-raus,robust-gcv"},
      {"s-cgls.csv", "iterations,residual,norm,error,gcv,quasi,curvature,ncp,monotone-error,raus-gfrerer,hanke-raus,robust-gcv"},
      {"s-tikhonov2.csv", "alpha,residual,norm,error,gcv,quasi,curvature,ncp,monotone-error,raus-gfrerer,hanke-raus,robust-gcv"},
      {"p.csv", "i,sigma,coefficient,ratio"},
      {"s.csv", "alpha,residual,norm,rho,error,gcv,curvature,quasi"},
  };
  for (const auto& f : files) {
    const std::vector<std::string> csv = SplitLines(Slurp(dir_ + "/" + f.file));
    ASSERT_GE(csv.size(), 3u) << f.file;
    EXPECT_EQ(csv[0], f.header);
  }
  EXPECT_EQ(SplitLines(Slurp(dir_ + "/p.csv")).size(), 31u);  // n = 30 rows
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/s-tikhonov1.csv"));
  const std::string json = Slurp(dir_ + "/r.json");
  EXPECT_NE(json.find("\"methods\": [{\"method\": \"tsvd\", \"parameter\": \"k\""),
            std::string::npos);
  EXPECT_NE(json.find("{\"rule\": \"generalized-discrepancy\", \"defined\": false}"),
            std::string::npos);
  EXPECT_NE(out_.find("Методы и правила выбора параметра"), std::string::npos);
  EXPECT_NE(out_.find("tikhonov2"), std::string::npos);
  // Every rule of the registry: in each method's JSON in the registry's
  // order, and a row of the report's table (both blocks).
  for (const char* method : {"tsvd", "cgls", "tikhonov2"}) {
    SCOPED_TRACE(method);
    std::size_t at = json.find(std::string("{\"method\": \"") + method + "\"");
    ASSERT_NE(at, std::string::npos);
    for (const solva::RuleInfo& rule : solva::kRuleTable) {
      at = json.find(std::string("{\"rule\": \"") + rule.key + "\", \"defined\": " +
                         (solva::RuleApplies(rule.rule, *solva::MethodFromKey(method)) ? "true"
                                                                                         : "false"),
                     at);
      EXPECT_NE(at, std::string::npos) << rule.key;
    }
  }
  const std::string table = out_.substr(out_.find("Методы и правила выбора параметра"));
  for (const solva::RuleInfo& rule : solva::kRuleTable)
    EXPECT_EQ(CountLines(table, (std::string("\n") + rule.nameRu + " ").c_str()), 2u) << rule.key;

  // A bad list is a usage error naming the option; nothing runs.
  for (const char* list : {"tsvd,svd", "cgls,cgls", ""}) {
    SCOPED_TRACE(list);
    std::filesystem::remove(dir_ + "/dat.dat");
    EXPECT_EQ(Run({"--methods", list, "--study", "t.csv"}), 2);
    EXPECT_EQ(err_.rfind("solva-cli: --methods", 0), 0u) << err_;
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/dat.dat"));
  }
  // A study on standard output leaves the methods' files no folder: refused
  // before the run, and no file named after "-" appears.
  std::filesystem::remove(dir_ + "/dat.dat");
  EXPECT_EQ(Run({"--methods", "tsvd", "--study", "-"}), 2);
  EXPECT_EQ(err_.rfind("solva-cli: --methods", 0), 0u) << err_;
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/dat.dat"));
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/--tsvd"));
}

// The user's own matrix and right-hand side without an exact solution: the
// methods run to their end (no crash in the errors they cannot have), the
// error column says nan, the JSON's errors are null and the table's errors
// "-".
TEST_F(Cli, MethodsWithoutAnExactSolution) {
  ASSERT_EQ(Run({"--export-problem", "ex"}), 0) << err_;
  ASSERT_EQ(Run({"--matrix", "ex/A.mtx", "--rhs-file", "ex/U0.mtx", "--de", "0.00001",
                 "--noise-seed", "1", "--methods", "tikhonov0,tsvd,cgls", "--study", "s.csv",
                 "--json", "r.json"}),
            0)
      << err_;
  const std::vector<std::string> csv = SplitLines(Slurp(dir_ + "/s-tsvd.csv"));
  ASSERT_GE(csv.size(), 2u);
  EXPECT_NE(csv[1].find(",nan,"), std::string::npos) << csv[1];
  const std::string json = Slurp(dir_ + "/r.json");
  EXPECT_NE(json.find("\"error\": null"), std::string::npos);
  EXPECT_NE(json.find("{\"rule\": \"optimal\", \"defined\": false}"), std::string::npos);
  const std::size_t errors = out_.find("Относительная ошибка");
  ASSERT_NE(errors, std::string::npos);
  EXPECT_EQ(out_.find("e-", errors), std::string::npos) << out_.substr(errors);
}

// The result of a line of a batch: what follows "result": up to the closing
// brace of the line's object.
std::string BatchResult(const std::string& line) {
  const std::string key = "\"result\": ";
  const std::size_t at = line.find(key);
  if (at == std::string::npos || line.empty() || line.back() != '}') return "<bad line " + line + ">";
  return line.substr(at + key.size(), line.size() - 1 - (at + key.size()));
}

std::string OneLine(const std::string& json) {
  std::string out;
  for (std::size_t i = 0; i < json.size(); ++i) {
    if (json[i] != '\n') {
      out += json[i];
      continue;
    }
    while (i + 1 < json.size() && json[i + 1] == ' ') ++i;
  }
  return out;
}

// A batch of three lines gives three results in the order of the file, each
// the JSON of the same run made alone; a bad line stops the batch before it
// starts, naming the line.
TEST_F(Cli, PartlyReadTextsAreToldAndUsedAsRead) {
  struct Case {
    const char* option;
    const char* typed;
    const char* read;  // the value the calculation uses
  };
  const Case cases[] = {{"--de", "abc", "0"}, {"--n", "30,5", "30"}};
  for (const Case& c : cases) {
    ASSERT_EQ(Run({"--lang", "en", c.option, c.read, "--json", "read.json"}), 0) << err_;
    EXPECT_EQ(err_.find("read as"), std::string::npos) << err_;
    ASSERT_EQ(Run({"--lang", "en", c.option, c.typed, "--json", "typed.json"}), 0) << err_;
    EXPECT_NE(err_.find(std::string(c.option) + ": '" + c.typed + "' read as " + c.read), std::string::npos)
        << err_;
    // The calculation is the one of the value read.
    EXPECT_EQ(Slurp(dir_ + "/typed.json"), Slurp(dir_ + "/read.json"));
  }
}

// The PNG's size from its header (IHDR: width and height, big-endian).
std::pair<unsigned, unsigned> PngSize(const std::string& png) {
  if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
  auto be = [&png](std::size_t at) {
    unsigned v = 0;
    for (std::size_t k = 0; k < 4; ++k) v = v << 8 | static_cast<unsigned char>(png[at + k]);
    return v;
  };
  return {be(16), be(20)};
}

TEST_F(Cli, StudyPlotDrawsTheChartsOnOneSheet) {
  const std::vector<std::string> study = {"--de", "0.000001", "--noise-seed", "1", "--study-points", "41"};
  std::vector<std::string> args = study;
  for (const char* a : {"--study-plot", "sheet.png", "--study-plot-size", "1000x700"}) args.push_back(a);
  ASSERT_EQ(Run(args), 0) << err_;
  EXPECT_EQ(PngSize(Slurp(dir_ + "/sheet.png")), (std::pair<unsigned, unsigned>{1000, 700}));
  // The report is the plain run's: the table of the rules comes with --study only.
  EXPECT_EQ(out_.find("Правило"), std::string::npos);

  args = study;
  for (const char* a : {"--study-plot", "sheet.svg"}) args.push_back(a);
  ASSERT_EQ(Run(args), 0) << err_;
  const std::string svg = Slurp(dir_ + "/sheet.svg");
  EXPECT_NE(svg.find("viewBox=\"0 0 1800 1200\""), std::string::npos);
  EXPECT_EQ(svg.find("<image"), std::string::npos);
  EXPECT_GT(CountLines(svg, "<path") + CountLines(svg, "<polyline"), 20u);
  for (const char* text : {"Оптимальный", "Квазиоптимальность", "Ошибка", "Точное"})
    EXPECT_NE(svg.find(text), std::string::npos) << text;

  // A name of another kind or a bad size is a usage error; nothing is written.
  struct Bad {
    std::vector<std::string> args;
    const char* message;
  };
  const Bad bad[] = {
      {{"--study-plot", "sheet.pdf"}, "--study-plot wants"},
      {{"--study-plot", "x.png", "--study-plot-size", "0x5"}, "--study-plot-size wants"},
      {{"--study-plot", "x.png", "--study-plot-method", "tsvd"}, "not among the methods studied"},
      {{"--study-plot", "x.png", "--study-plot-method", "svd"}, "is not a method"},
      {{"--study-plot-method", "all"}, "needs --study-plot"},
  };
  // (In English, the words checked here; Russian is the default.)
  for (const Bad& b : bad) {
    std::vector<std::string> args = {"--lang=en"};
    args.insert(args.end(), b.args.begin(), b.args.end());
    EXPECT_EQ(Run(args), 2);
    EXPECT_NE(err_.find(b.message), std::string::npos) << err_;
  }
  EXPECT_TRUE(Slurp(dir_ + "/sheet.pdf").empty());
  EXPECT_TRUE(Slurp(dir_ + "/x.png").empty());
}

// --study-plot-method: one method's charts, or a sheet a method studied
// named after it; the chosen method's rules are on its L-curve. (The SVG
// holds its texts a word or so at a time.)
TEST_F(Cli, StudyPlotDrawsTheChosenMethodOrEach) {
  const std::vector<std::string> study = {"--de", "0.000001", "--noise-seed", "1", "--study-points", "41",
                                          "--methods", "tikhonov1,tsvd", "--study", "s.csv"};
  std::vector<std::string> args = study;
  for (const char* a : {"--study-plot", "one.svg", "--study-plot-method", "tsvd"}) args.push_back(a);
  ASSERT_EQ(Run(args), 0) << err_;
  const std::string one = Slurp(dir_ + "/one.svg");
  for (const char* text : {">tsvd)<", "Монотонная ошибка", "Ханке-Раус", "Робастная"})
    EXPECT_NE(one.find(text), std::string::npos) << text;

  args = study;
  for (const char* a : {"--study-plot", "all.svg", "--study-plot-method", "all"}) args.push_back(a);
  ASSERT_EQ(Run(args), 0) << err_;
  EXPECT_TRUE(Slurp(dir_ + "/all.svg").empty());
  const std::string t1 = Slurp(dir_ + "/all-tikhonov1.svg");
  const std::string tsvd = Slurp(dir_ + "/all-tsvd.svg");
  EXPECT_NE(t1.find("Обобщённая невязка"), std::string::npos);
  EXPECT_NE(t1.find("|RHO|"), std::string::npos);
  EXPECT_EQ(tsvd.find("Обобщённая невязка"), std::string::npos);
  EXPECT_NE(tsvd.find(">tsvd)<"), std::string::npos);
}

TEST_F(Cli, BatchGivesEachLineItsSingleRun) {
  const std::vector<std::vector<std::string>> single = {
      {"--n", "20", "--m", "20", "--noise-seed", "3", "--de", "1e-6"},
      {"--c1", "1", "--study-points", "11", "--study", "s2.csv"},
      {"--z0", "2", "--noise-seed", "5", "--operator-noise", "1", "--h", "1e-8", "--m", "35"},
  };
  std::vector<std::string> expected;
  for (std::size_t k = 0; k < single.size(); ++k) {
    const std::string dir = "single" + std::to_string(k);
    std::filesystem::create_directory(dir_ + "/" + dir);
    std::vector<std::string> args = single[k];
    args.insert(args.end(), {"--dir", dir, "--json", dir + "/r.json"});
    ASSERT_EQ(Run(args), 0) << err_;
    expected.push_back(OneLine(Slurp(dir_ + "/" + dir + "/r.json")));
  }
  const std::string csv = Slurp(dir_ + "/s2.csv");
  std::filesystem::remove(dir_ + "/s2.csv");

  std::ofstream(dir_ + "/b.jsonl")
      << "{\"n\": \"20\", \"m\": 20, \"noise-seed\": 3, \"de\": 1e-6}\n"
      << "\n"
      << "{\"c1\": 1, \"study-points\": 11, \"study\": \"s2.csv\"}\r\n"
      << "{\"z0\": 2, \"noise-seed\": \"5\", \"operator-noise\": true, \"h\": \"1e-8\", "
         "\"m\": 35, \"dir\": \"own\"}\n";
  ASSERT_EQ(Run({"--batch", "b.jsonl", "--jobs", "2"}), 0) << err_;
  const std::vector<std::string> lines = SplitLines(out_);
  ASSERT_EQ(lines.size(), 3u) << out_;
  const char* starts[] = {"{\"line\": 1, \"dir\": \"./run-1\", \"exit\": 0,",
                          "{\"line\": 3, \"dir\": \"./run-3\", \"exit\": 0,",
                          "{\"line\": 4, \"dir\": \"own\", \"exit\": 0,"};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(lines[k].rfind(starts[k], 0), 0u) << lines[k];
    EXPECT_EQ(BatchResult(lines[k]), expected[k]) << k;
  }
  EXPECT_EQ(Slurp(dir_ + "/s2.csv"), csv);
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/run-1/dat.dat"));
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/own/dat.dat"));
  EXPECT_NE(Slurp(dir_ + "/run-3/report.txt").find("Правило"), std::string::npos);

  std::ofstream(dir_ + "/bad.jsonl") << "{\"n\": 20}\n{\"nn\": 20}\n";
  EXPECT_EQ(Run({"--lang=en", "--batch", "bad.jsonl"}), 2);
  EXPECT_NE(err_.find("bad.jsonl:2: unknown option \"nn\""), std::string::npos) << err_;
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/run-1/result.json.tmp"));
  std::ofstream(dir_ + "/bad2.jsonl") << "{\"n\": [20]}\n";
  EXPECT_EQ(Run({"--lang=en", "--batch", "bad2.jsonl"}), 2);
  EXPECT_NE(err_.find("bad2.jsonl:1: the value of \"n\""), std::string::npos) << err_;
  EXPECT_EQ(Run({"--batch", "b.jsonl", "--n", "20"}), 2);

  // Lines that would share a folder or a JSON file, or ask for stdout, are
  // refused before anything runs, naming both lines.
  const struct {
    const char* text;
    const char* in_stderr;
  } refused[] = {
      {"{\"n\": 20, \"dir\": \"x\"}\n{\"n\": 30}\n{\"dir\": \"./x/\"}\n",
       "same.jsonl:3: the folder \"./x/\" is also the folder of line 1"},
      {"{\"n\": 20}\n{\"dir\": \"y\", \"json\": \"run-1/result.json\"}\n",
       "same.jsonl:2: the JSON file \"run-1/result.json\" is also the JSON file of line 1"},
      {"{\"json\": \"-\"}\n", "same.jsonl:1: \"json\": \"-\" is not possible in a batch"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.text);
    std::filesystem::remove_all(dir_ + "/run-1");
    std::ofstream(dir_ + "/same.jsonl") << c.text;
    EXPECT_EQ(Run({"--lang=en", "--batch", "same.jsonl"}), 2);
    EXPECT_NE(err_.find(c.in_stderr), std::string::npos) << err_;
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/x"));
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/run-1"));
  }
}

// A stop signal to a batch reaches its runs; the batch waits for them,
// writes the line of every finished run and exits with the signal's status.
// --resume then runs only the line that was cut, and the output is again one
// whole line a run in the order of the file.
TEST_F(Cli, StoppedBatchKeepsFinishedLinesAndResumes) {
  const std::string quick = "{\"n\": 12, \"m\": 12, \"al\": \"0.001\"}\n";
  std::ofstream(dir_ + "/b.jsonl") << quick << quick << quick
                                    << "{\"n\": 2000, \"m\": 2000}\n";
  const std::string out = dir_ + "/out.jsonl";
  {
    Child batch({"--batch", dir_ + "/b.jsonl", "--batch-out", out, "--jobs", "1"}, "/dev/null",
                {"SOLVA_TEST_GATE=ready"});
    ASSERT_TRUE(batch.WaitForLine("solva-cli: started line 4")) << batch.errText();
    ASSERT_EQ(kill(batch.pid(), SIGTERM), 0);
    EXPECT_EQ(batch.Wait(), 143) << batch.errText();
  }
  std::vector<std::string> lines = SplitLines(Slurp(out));
  ASSERT_EQ(lines.size(), 3u);
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(lines[k].rfind("{\"line\": " + std::to_string(k + 1) + ", \"dir\": ", 0), 0u);
  // The cut run wrote no result and left no file of its own behind.
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/run-4/result.json"));
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/run-4/dat.dat"));
  EXPECT_TRUE(HiddenFiles(dir_ + "/run-4").empty());
  EXPECT_TRUE(HiddenFiles(dir_).empty());

  // A line cut in the middle of a write counts as not done; the line of the
  // cut run comes with a quick run of the same folder here.
  std::ofstream(out, std::ios::app) << "{\"line\": 4, \"dir\": \"" << dir_ << "/run-4\", \"exi";
  std::ofstream(dir_ + "/b.jsonl") << quick << quick << quick << quick;
  std::filesystem::remove(dir_ + "/run-2/report.txt");
  ASSERT_EQ(Run({"--batch", dir_ + "/b.jsonl", "--batch-out", out, "--resume"}), 0) << err_;
  const std::vector<std::string> resumed = SplitLines(Slurp(out));
  ASSERT_EQ(resumed.size(), 4u);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(resumed[k], lines[k]);
  EXPECT_EQ(resumed[3].rfind("{\"line\": 4, \"dir\": ", 0), 0u);
  EXPECT_EQ(BatchResult(resumed[3]).rfind("{\"error\": null,\"N\": 12,", 0), 0u) << resumed[3];
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/run-2/report.txt"));  // not run again

  EXPECT_EQ(Run({"--lang=en", "--batch", "b.jsonl", "--resume"}), 2);
  EXPECT_NE(err_.find("--resume needs --batch-out"), std::string::npos) << err_;
}

}  // namespace
}  // namespace solva

namespace solva {
namespace {

// The noise study: parts run apart (out of order, one on one thread, one on
// two) merge into the whole study's table and JSON byte for byte, and a
// batch line with the same keys gives the whole study's JSON.
TEST_F(Cli, NoiseStudyPartsMergeIntoTheWholeStudy) {
  const std::vector<std::string> study = {"--problem", "shaw", "--n", "16", "--noise-study",
                                          "1e-6,1e-5,1e-4", "--draws", "5", "--methods",
                                          "tikhonov1,tsvd", "--noise-seed", "7"};
  auto with = [&study](std::vector<std::string> more) {
    std::vector<std::string> args = study;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  ASSERT_EQ(Run(with({"--json", "w.json", "--noise-study-csv", "w.csv", "--threads", "2"})), 0)
      << err_;
  const std::string table = out_;
  EXPECT_NE(table.find("Метод tsvd"), std::string::npos) << table;
  const std::string csv = Slurp(dir_ + "/w.csv");
  EXPECT_EQ(CountLines(csv, "\n"), 24 + 1 + 3 * 5 * 2 * kMethodRuleCount + 0u);
  ASSERT_EQ(Run(with({"--draws-from", "4", "--draws-to", "5", "--noise-study-csv", "late.csv",
                      "--threads", "1"})), 0) << err_;
  ASSERT_EQ(Run(with({"--draws-to", "3", "--noise-study-csv", "early.csv", "--threads", "2"})), 0)
      << err_;
  ASSERT_EQ(Run({"--noise-summary", "late.csv", "early.csv", "--json", "m.json"}), 0) << err_;
  EXPECT_EQ(out_, table);
  EXPECT_EQ(Slurp(dir_ + "/m.json"), Slurp(dir_ + "/w.json"));

  // The charts: of the whole study and of the merged parts the same sheet
  // (SVG, byte for byte); "all" one sheet a method studied.
  ASSERT_EQ(Run(with({"--noise-study-plot", "w.svg", "--noise-study-plot-method", "tsvd"})), 0)
      << err_;
  ASSERT_EQ(Run({"--noise-summary", "late.csv", "early.csv", "--noise-study-plot", "m.svg",
                 "--noise-study-plot-method", "tsvd"}), 0) << err_;
  const std::string sheet = Slurp(dir_ + "/w.svg");
  EXPECT_NE(sheet.find("tsvd"), std::string::npos);
  EXPECT_EQ(Slurp(dir_ + "/m.svg"), sheet);
  ASSERT_EQ(Run(with({"--noise-study-plot", "all.png", "--noise-study-plot-method", "all",
                      "--noise-study-plot-size", "700x300"})), 0) << err_;
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/all.png"));
  for (const char* name : {"/all-tikhonov1.png", "/all-tsvd.png"})
    EXPECT_EQ(Slurp(dir_ + name).compare(0, 8, "\x89PNG\r\n\x1a\n"), 0) << name;

  std::ofstream(dir_ + "/b.jsonl")
      << "{\"problem\": \"shaw\", \"n\": 16, \"noise-study\": \"1e-6,1e-5,1e-4\", \"draws\": 5, "
         "\"methods\": \"tikhonov1,tsvd\", \"noise-seed\": 7}\n";
  ASSERT_EQ(Run({"--batch", "b.jsonl"}), 0) << err_;
  EXPECT_EQ(BatchResult(SplitLines(out_)[0]), OneLine(Slurp(dir_ + "/w.json")));

  // Parts of two studies, a draw twice, draws missing: refused, nothing written.
  ASSERT_EQ(Run({"--problem", "shaw", "--n", "16", "--noise-study", "1e-6,1e-5,1e-4", "--draws",
                 "5", "--methods", "tikhonov1,tsvd", "--noise-seed", "8", "--draws-from", "4",
                 "--noise-study-csv", "other.csv"}), 0) << err_;
  const struct {
    std::vector<std::string> parts;
    const char* message;
  } merges[] = {
      {{"early.csv", "other.csv"}, "other.csv is a part of another study than early.csv: seed"},
      {{"early.csv", "late.csv", "early.csv"}, "draw 1 of level 1 is given twice"},
      {{"late.csv"}, "9 draws are missing or incomplete: draw 1 of level 1"},
      {{"early.csv", "absent.csv"}, "absent.csv"},
  };
  for (const auto& c : merges) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args = {"--lang=en", "--noise-summary"};
    args.insert(args.end(), c.parts.begin(), c.parts.end());
    args.insert(args.end(), {"--json", "bad.json"});
    EXPECT_EQ(Run(args), 2);
    EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
    EXPECT_TRUE(out_.empty()) << out_;
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/bad.json"));
  }
}

// A signal stops a long noise study at a draw's next checkpoint: status
// 130, nothing written.
TEST_F(Cli, SignalStopsANoiseStudy) {
  Child child({"--n", "64", "--m", "64", "--noise-study", "1e-6", "--draws", "20000", "--methods",
               "tsvd", "--dir", dir_, "--json", dir_ + "/n.json", "--noise-study-csv",
               dir_ + "/n.csv"},
              "/dev/null", {"SOLVA_TEST_GATE=ready"});
  ASSERT_TRUE(child.WaitForLine("solva-cli: ready")) << child.errText();
  ASSERT_EQ(kill(child.pid(), SIGINT), 0);
  EXPECT_EQ(child.Wait(), 130);
  EXPECT_EQ(child.errText(), "solva-cli: ready\nsolva-cli: остановлено сигналом SIGINT\n");
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

// What the noise study refuses: usage errors with status 2, naming the
// option, nothing written.
TEST_F(Cli, NoiseStudyRefusals) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--noise-study", "", "--draws", "2"}, "--noise-study: the list of levels is empty"},
      {{"--noise-study", "1e-4,1e-6", "--draws", "2"}, "--noise-study: the levels must ascend"},
      {{"--noise-study", "1e-6,x", "--draws", "2"}, "--noise-study: level 2 'x' is not a number"},
      {{"--noise-study", "-1e-6", "--draws", "2"}, "--noise-study: level 1 is not a positive"},
      {{"--noise-study", "1e-6"}, "--noise-study needs --draws K"},
      {{"--noise-study", "1e-6", "--draws", "0"}, "--draws wants a whole number from 1"},
      {{"--noise-study", "1e-6", "--draws", "1000000000000"}, "--draws: 1000000000000 draws"},
      {{"--noise-study", "1e-6", "--draws", "2000000000"}, "--draws: 2000000000 draws of 1 levels"},
      {{"--noise-study", "1e-6", "--draws", "3", "--draws-from", "4"}, "--draws-from: 4 is outside 1..3"},
      {{"--noise-study", "1e-6", "--draws", "3", "--draws-to", "4"}, "--draws-to: 4 is outside 1..3"},
      {{"--noise-study", "1e-6", "--draws", "3", "--draws-from", "3", "--draws-to", "2"},
       "--draws-from: 3 is above --draws-to 2"},
      {{"--draws", "3"}, "--draws needs --noise-study LEVELS"},
      {{"--noise-study", "1e-6", "--draws", "3", "--de", "1e-4"}, "--de cannot be given with --noise-study"},
      {{"--noise-study", "1e-6", "--draws", "3", "--study", "s.csv"}, "--study cannot be given with --noise-study"},
      {{"--noise-study", "1e-6", "--draws", "3", "--plot", "p.png"}, "--plot cannot be given with --noise-study"},
      {{"--noise-study", "1e-6", "--draws", "3", "--methods", "tsvd,svd"}, "--methods: 'svd'"},
      {{"--problem", "shaw", "--a", "1", "--noise-study", "1e-6", "--draws", "3"}, "--a does not apply to problem shaw"},
      {{"--noise-summary", "a.csv", "--n", "20"}, "--n cannot be given with --noise-summary"},
      {{"--noise-summary", "a.csv", "--noise-study", "1e-6"}, "--noise-summary cannot be given with --noise-study"},
      {{"--noise-study", "1e-6", "--draws", "3", "stray"}, "unexpected argument 'stray'"},
      {{"--noise-study", "1e-6", "--draws", "3", "--methods", "tsvd", "--noise-study-plot", "p.png",
        "--noise-study-plot-method", "cgls"},
       "--noise-study-plot-method: cgls is not among the methods studied"},
      {{"--noise-study", "1e-6", "--draws", "3", "--noise-study-plot-method", "tsvd"},
       "--noise-study-plot-method needs --noise-study-plot"},
      {{"--noise-study", "1e-6", "--draws", "3", "--noise-study-plot", "p.jpg"},
       "--noise-study-plot wants the name of a .png or .svg file"},
      {{"--noise-study", "1e-6", "--draws", "3", "--noise-study-plot", "p.png",
        "--noise-study-plot-size", "0x10"},
       "--noise-study-plot-size wants WIDTHxHEIGHT"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--noise-study-csv", "n.csv", "--json", "n.json", "--lang=en"});
    SCOPED_TRACE(c.message);
    std::filesystem::remove(dir_ + "/n.csv");
    std::filesystem::remove(dir_ + "/n.json");
    EXPECT_EQ(Run(args), 2);
    EXPECT_NE(err_.find(std::string("solva-cli: ") + c.message), std::string::npos) << err_;
    EXPECT_TRUE(out_.empty()) << out_;
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/n.csv"));
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/n.json"));
  }
}


// Cyrillic letters in UTF-8 start with the bytes 0xD0 or 0xD1.
bool HasCyrillic(const std::string& text) {
  for (char ch : text)
    if (static_cast<unsigned char>(ch) == 0xD0 || static_cast<unsigned char>(ch) == 0xD1) return true;
  return false;
}

// --lang en: every message, the report, the tables and the help in English;
// without it the same runs speak Russian. The user's own texts (a file
// name in Russian) pass as typed.
TEST_F(Cli, EnglishSaysNothingInRussian) {
  const struct {
    const char* what;
    std::vector<std::string> args;
    int status;
    const char* english;  // a piece of stdout + stderr under --lang en
    const char* russian;  // the same piece under the default
    const char* file = nullptr;  // a file written whose text counts as said
  } cases[] = {
      {"help", {"--help"}, 0, "Usage: solva-cli", "Использование: solva-cli"},
      {"a bad number", {"--study-points", "abc"}, 1, "'abc' is not a whole number",
       "«abc» — не целое число"},
      {"a bad formula", {"--kernel", "x*", "--solution", "s"}, 1, "--kernel: at 3: number expected",
       "--kernel: позиция 3: ожидалось число"},
      {"a missing file", {"--matrix", "нет.npy", "--rhs-file", "u.txt"}, 1,
       "Cannot open the matrix file \"нет.npy\"", "Не удалось открыть файл матрицы \"нет.npy\""},
      {"an unknown option", {"--bogus", "1"}, 2, "unknown option --bogus\nTry 'solva-cli --help'.",
       "неизвестный параметр --bogus\nПопробуйте 'solva-cli --help'."},
      {"a bad language", {"--lang", "de"}, 2, "--lang: 'de' is not a language", "--lang: «de» — не язык"},
      {"a refused size", {"--n", "1"}, 1, "Points discretizing the integral n=1",
       "Число точек дискретизации интеграла n=1"},
      {"a report", {"--n", "12", "--m", "12"}, 0, "Approximate solution - Z [1..N]",
       "Приближенное решение - Z [1..N]"},
      {"a study's table", {"--n", "12", "--m", "12", "--study", "s.csv", "--study-points", "5"}, 0,
       "Rule", "Правило"},
      {"a noise study's summary",
       {"--problem", "shaw", "--n", "16", "--noise-study", "1e-6", "--draws", "2", "--methods",
        "tikhonov1"},
       0, "Noise study: 2 draws a level", "Исследование шума: 2 реализаций на уровень"},
      {"a bad matrix file", {"--matrix", "bad.txt", "--rhs-file", "bad.txt"}, 1,
       "Matrix file \"bad.txt\": line 2: 'x' is not a number",
       "Файл матрицы \"bad.txt\": строка 2: неверное число 'x'"},
      {"a test problem's size rule", {"--problem", "shaw", "--n", "15"}, 1,
       "Problem shaw, n=15: n must be even", "Задача shaw, n=15: n должно быть чётным"},
      {"a bad batch line", {"--batch", "bad.jsonl"}, 2, "bad.jsonl:2: unknown option \"nn\"",
       "bad.jsonl:2: неизвестный параметр \"nn\""},
      {"a study's sheet of charts",
       {"--n", "12", "--m", "12", "--study", "s.csv", "--study-points", "5", "--study-plot", "sheet.svg"}, 0,
       "Residual and norm against", "Невязка и норма от", "sheet.svg"},
  };
  // The files of the bad cases: a matrix with a number that is not one, a
  // batch whose second line names no option.
  {
    std::ofstream bad(dir_ + "/bad.txt");
    bad << "1 2\n3 x\n";
    std::ofstream batch(dir_ + "/bad.jsonl");
    batch << "{\"n\": 20}\n{\"nn\": 20}\n";
    ASSERT_TRUE(bad.good() && batch.good());
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto said_by_run = [&] { return out_ + err_ + (c.file != nullptr ? Slurp(dir_ + "/" + c.file) : ""); };
    // --lang acts wherever it stands: first here, last below.
    std::vector<std::string> english = {"--lang", "en"};
    english.insert(english.end(), c.args.begin(), c.args.end());
    if (c.args.front() != "--lang") {
      EXPECT_EQ(Run(english), c.status) << err_;
      std::string said = said_by_run();
      EXPECT_NE(said.find(c.english), std::string::npos) << said;
      const std::string own = "нет.npy";
      for (std::size_t at; (at = said.find(own)) != std::string::npos;) said.erase(at, own.size());
      EXPECT_FALSE(HasCyrillic(said)) << said;
      std::vector<std::string> last = c.args;
      last.insert(last.end(), {"--lang=en"});
      EXPECT_EQ(Run(last), c.status) << err_;
      EXPECT_NE(said_by_run().find(c.english), std::string::npos) << out_ + err_;
    } else {
      EXPECT_EQ(Run({"--lang=en", "--lang", "de"}), c.status) << err_;
      EXPECT_NE(err_.find(c.english), std::string::npos) << err_;
    }
    EXPECT_EQ(Run(c.args), c.status) << err_;
    EXPECT_NE(said_by_run().find(c.russian), std::string::npos) << out_ + err_;
  }
}

// The files meant for programs are the same in both languages, byte for
// byte; the report has the same lines with the same numbers.
TEST_F(Cli, LanguageChangesNoFileWritten) {
  const std::vector<std::string> run = {"--n", "12", "--m", "12", "--study-points", "5",
                                        "--methods", "tikhonov1,tsvd"};
  std::string files[2][3];
  std::string reports[2];
  const char* const languages[] = {"ru", "en"};
  for (int k = 0; k < 2; ++k) {
    std::vector<std::string> args = run;
    const std::string sub = languages[k];
    std::filesystem::create_directory(dir_ + "/" + sub);
    args.insert(args.end(), {"--lang", sub, "--dir", sub, "--json", sub + "/r.json", "--study",
                             sub + "/s.csv"});
    ASSERT_EQ(Run(args), 0) << err_;
    reports[k] = out_;
    files[k][0] = Slurp(dir_ + "/" + sub + "/dat.dat");
    files[k][1] = Slurp(dir_ + "/" + sub + "/r.json");
    files[k][2] = Slurp(dir_ + "/" + sub + "/s.csv") + Slurp(dir_ + "/" + sub + "/s-tsvd.csv");
  }
  for (int f = 0; f < 3; ++f) {
    EXPECT_FALSE(files[0][f].empty()) << f;
    EXPECT_EQ(files[0][f], files[1][f]) << f;
  }
  // The default report is the Russian one, byte for byte.
  std::vector<std::string> plain = run;
  plain.insert(plain.end(), {"--study", "s.csv"});
  ASSERT_EQ(Run(plain), 0) << err_;
  EXPECT_EQ(out_, reports[0]);
  const auto count = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
  EXPECT_EQ(count(reports[0]), count(reports[1]));
  EXPECT_NE(reports[0], reports[1]);
}

}  // namespace
}  // namespace solva
