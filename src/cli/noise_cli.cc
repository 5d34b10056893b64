// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "cli/noise_cli.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "cli/cli_progress.h"
#include "cli/json.h"
#include "cli/noise_plot.h"
#include "cli/study_plot.h"
#include "problem/convert.h"
#include "problem/fpfault.h"
#include "problem/messages.h"
#include "run/atomic_file.h"
#include "run/noise_study_text.h"
#include "run/request.h"

namespace solva {
namespace {

// Exit statuses of this file: 0 when the study finished, 1 when an output or the study failed, 2
// for a usage error; a stop signal gives 128 plus its number instead (see Stopped).
constexpr int kExitFinished = 0;
constexpr int kExitAbandoned = 1;
constexpr int kExitUsage = 2;

// One set of order statistics as a JSON object: the five quantiles, the worst value and the mean,
// each written by JsonReal.
std::string JsonQuantiles(const NoiseQuantiles& q) {
  return "{\"q10\": " + JsonReal(q.q10) + ", \"q25\": " + JsonReal(q.q25) + ", \"median\": " +
         JsonReal(q.median) + ", \"q75\": " + JsonReal(q.q75) + ", \"q90\": " + JsonReal(q.q90) +
         ", \"worst\": " + JsonReal(q.worst) + ", \"mean\": " + JsonReal(q.mean) + "}";
}

// Builds the "noise_study" member: the study's identity pairs as string-valued options in their
// stored order, then the levels, the summary rows and the rates, each as a JSON array.
std::string JsonNoiseStudy(const NoiseStudyResult& r) {
  std::string out = "{\"options\": {";
  for (std::size_t k = 0; k < r.identity.size(); ++k) {
    if (k > 0) out += ", ";
    out += JsonString(r.identity[k].first) + ": " + JsonString(r.identity[k].second);
  }
  out += "}, \"quantiles\": \"type 7 (linear interpolation)\", \"levels\": [";
  for (std::size_t l = 0; l < r.levels.size(); ++l) {
    if (l > 0) out += ", ";
    out += "{\"de\": " + JsonReal(r.levels[l].de) + ", \"relative\": " +
           JsonReal(r.levels[l].relative) + "}";
  }
  out += "], \"summary\": [";
  for (std::size_t k = 0; k < r.summary.size(); ++k) {
    const NoiseSummaryRow& s = r.summary[k];
    if (k > 0) out += ", ";
    // Levels are numbered from 1 here, so the row of r.levels[0] says "level": 1; "defined",
    // "count" and "rangeEnd" go through std::to_string and so come out as numbers.
    out += "{\"level\": " + std::to_string(s.level + 1) + ", \"method\": \"" + MethodKey(s.method) +
           "\", \"rule\": \"" + MethodRuleKey(s.rule) + "\", \"defined\": " +
           std::to_string(s.defined) + ", \"count\": " + std::to_string(s.count) +
           ", \"error\": " + JsonQuantiles(s.error) + ", \"inefficiency\": " +
           JsonQuantiles(s.inefficiency) + ", \"within125\": " + JsonReal(s.within125) +
           ", \"within2\": " + JsonReal(s.within2) + ", \"rangeEnd\": " +
           std::to_string(s.atRangeEnd) + "}";
  }
  out += "], \"rates\": [";
  for (std::size_t k = 0; k < r.rates.size(); ++k) {
    const NoiseRate& q = r.rates[k];
    if (k > 0) out += ", ";
    out += std::string("{\"method\": \"") + MethodKey(q.method) + "\", \"rule\": \"" +
           MethodRuleKey(q.rule) + "\", \"levels\": " + std::to_string(q.levels) +
           ", \"slope\": " + JsonReal(q.slope) + ", \"slopeError\": " + JsonReal(q.slopeError) + "}";
  }
  return out + "]}";
}

// The outputs of a study, settled before it runs: a refused path writes
// nothing. Returns the option whose output goes to stdout (or nullptr), or
// sets `status`.
struct Output {
  // The path as typed, which may name standard output.
  std::string path;
  // The option named in messages about this output.
  const char* option;
  // The kind of file, passed to ClassifyOutput for its messages.
  const char* what;
};

// A path ClassifyOutput refuses ends the settling with status 1; a second output aimed at stdout
// ends it with status 2. onStdout keeps the first option that claims stdout, so Finish leaves the
// table out.
bool SettleOutputs(const std::vector<Output>& outputs, const char*& onStdout, int& status) {
  onStdout = nullptr;
  for (const Output& out : outputs) {
    OutputTarget target;
    try {
      target = ClassifyOutput(out.path, out.what);
    } catch (const CalcError& e) {
      std::fprintf(stderr, "solva-cli: %s: %s\n", out.option, e.what());
      status = kExitAbandoned;
      return false;
    }
    // Only outputs that go to standard output need the one-at-a-time check.
    if (target != OutputTarget::kStdout) continue;
    if (onStdout != nullptr) {
      std::fprintf(stderr, "solva-cli: %s\n",
                   Say("%1 и %2 не могут оба идти в стандартный вывод", onStdout, out.option).c_str());
      status = kExitUsage;
      return false;
    }
    onStdout = out.option;
  }
  return true;
}

// A received stop signal becomes the status 128 plus its number, e.g. 2 gives 130, after one line
// on stderr; 0 when none arrived.
int Stopped() {
  if (const int signal = StopSignals::Received()) {
    std::fprintf(stderr, "solva-cli: %s\n", Say("остановлено сигналом %1", StopSignals::Name(signal)).c_str());
    return 128 + signal;
  }
  return 0;
}

// The method of --noise-study-plot-method, or the study's first: "" when the
// study has it, else the refusal.
std::string CheckPlotMethod(const CliOptions& o, const std::vector<Method>& studied) {
  // Nothing to check without a plot, with one sheet per method, or when no method is named, since
  // the first studied method is used then.
  if (o.noiseStudyPlot.empty() || o.noiseStudyPlotAll || !o.noiseStudyPlotMethod) return "";
  if (std::find(studied.begin(), studied.end(), *o.noiseStudyPlotMethod) != studied.end()) return "";
  return "--noise-study-plot-method: " + Say("%1 нет среди исследуемых методов (--methods)", MethodKey(*o.noiseStudyPlotMethod));
}

// The charts of --noise-study-plot: one sheet, or one a method studied.
void WritePlots(const NoiseStudyResult& result, const CliOptions& o, int& status) {
  // Without --noise-study-plot-all one sheet is drawn, at the path as given, for the named method
  // or the first studied one. With it, each studied method gets its own path from
  // NoiseStudyPlotPath. The first failing sheet sets status 1 and stops the rest.
  if (o.noiseStudyPlot.empty() || result.options.methods.empty()) return;
  std::vector<Method> methods = {o.noiseStudyPlotMethod.value_or(result.options.methods.front())};
  if (o.noiseStudyPlotAll) methods = result.options.methods;
  for (Method m : methods) {
    const std::string path = o.noiseStudyPlotAll ? NoiseStudyPlotPath(o.noiseStudyPlot, m)
                                                 : o.noiseStudyPlot;
    const std::string message =
        WriteNoiseStudyPlot(result, path, o.noiseStudyPlotWidth, o.noiseStudyPlotHeight, m,
                            [&path] { return OutputStopped(path); });
    if (!message.empty()) {
      std::fprintf(stderr, "solva-cli: --noise-study-plot: %s\n", message.c_str());
      status = kExitAbandoned;
      return;
    }
  }
}

// Prints the table, writes the CSV (when asked and there is a result), the
// JSON and the charts (with a result); the exit status.
int Finish(const NoiseStudyResult* result, const std::string& fault, const char* onStdout,
           const std::string& csv, const std::string& json, int status, const CliOptions& o) {
  // The table goes to stdout only when no output has claimed it and there is a result to tabulate.
  if (onStdout == nullptr && result != nullptr) {
    for (const std::string& line : NoiseSummaryTable(*result)) {
      std::fputs(line.c_str(), stdout);
      std::fputc('\n', stdout);
    }
  }
  // The flush is checked even when nothing was printed. A signal that arrived meanwhile takes
  // precedence over the write error and its status.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    if (const int s = Stopped()) return s;
    std::fprintf(stderr, "solva-cli: %s\n",
                 Say("не удалось записать таблицу в стандартный вывод: %1", std::strerror(errno != 0 ? errno : EIO)).c_str());
    status = kExitAbandoned;
  }
  const auto write = [&status](const std::string& path, const std::string& bytes, const char* what) {
    if (!WriteCliOutput(path, bytes, what)) status = kExitAbandoned;
  };
  // Writes go in this order: CSV, JSON, then the charts, and the charts only for a study without
  // fault. A Cancelled thrown while writing is swallowed here, and Stopped below turns it into the
  // signal's status.
  try {
    if (!csv.empty() && result != nullptr) write(csv, NoiseStudyCsv(*result), "файл CSV");
    if (!json.empty()) write(json, NoiseStudyJsonText(result, fault), "файл JSON");
    if (result != nullptr && fault.empty()) WritePlots(*result, o, status);
  } catch (const Cancelled&) {
  }
  if (const int s = Stopped()) return s;
  return status;
}

// Reads the whole file in 64 KiB blocks and retries reads interrupted by a signal. On a read error
// the descriptor is closed and a CalcError naming --noise-summary is thrown.
std::string ReadPartFile(const std::string& path) {
  const int fd = OpenRegularFileForReading(path, "файл CSV");
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      close(fd);
      throw CalcError("--noise-summary: " + Say("не удалось прочитать \"%1\": %2", path, std::strerror(err)));
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return bytes;
}

}  // namespace

// "error" is null when fault is empty and "noise_study" is null without a result, so a failed run
// still writes a well-formed document.
std::string NoiseStudyJsonText(const NoiseStudyResult* result, const std::string& fault) {
  FpFlagsKeeper keep;
  std::string out = "{\n  \"error\": ";
  out += fault.empty() ? std::string("null") : JsonString(fault);
  out += ",\n  \"noise_study\": ";
  out += result != nullptr ? JsonNoiseStudy(*result) : std::string("null");
  return out + "\n}\n";
}

// Settles the outputs first, then builds and checks the study's options, reads the problem's
// request and runs the study. Refusals before the run write nothing and exit with 2; everything
// after the run goes through Finish.
int RunNoiseStudyCli(const CliOptions& o) {
  int status = kExitFinished;
  const char* onStdout = nullptr;
  std::vector<Output> outputs;
  if (!o.json.empty()) outputs.push_back({o.json, "--json", "файл JSON"});
  if (!o.noiseStudyCsv.empty()) outputs.push_back({o.noiseStudyCsv, "--noise-study-csv", "файл CSV"});
  // With --noise-study-plot-all the path is only a base for one name per method, so it is not
  // settled as a single output.
  if (!o.noiseStudyPlot.empty() && !o.noiseStudyPlotAll)
    outputs.push_back({o.noiseStudyPlot, "--noise-study-plot", "файл рисунка"});
  if (!SettleOutputs(outputs, onStdout, status)) return status;
  // The charts need Qt Widgets, made before any other Qt object.
  if (!o.noiseStudyPlot.empty()) EnsureWidgetsApplication();
  std::string fault;

  // The options of the study first: a refusal writes nothing.
  NoiseStudyOptions options;
  options.levelTexts = o.noiseLevels;
  // The level texts are kept as typed beside their parsed values.
  for (const std::string& t : o.noiseLevels) options.levels.push_back(STRTOREAL(t));
  FpClear();
  // Caps a count at 2000000000 so that it fits an int, e.g. 3000000000 becomes 2000000000. Too
  // many draws are refused below, so the cap matters for the draw range.
  const auto clamp = [](long long v) {
    return static_cast<int>(v > 2000000000LL ? 2000000000LL : v);
  };
  options.draws = clamp(o.draws);
  // The draws run from 1 to the draw count unless --draws-from or --draws-to narrows them; the
  // range is inclusive.
  options.drawFrom = o.drawsFrom > 0 ? clamp(o.drawsFrom) : 1;
  options.drawTo = o.drawsTo > 0 ? clamp(o.drawsTo) : options.draws;
  options.methods = o.methods;
  // Without --methods, every method of kMethodTable is studied.
  if (options.methods.empty()) {
    for (const MethodInfo& m : kMethodTable) options.methods.push_back(m.method);
  }
  if (const std::string refused = CheckPlotMethod(o, options.methods); !refused.empty()) {
    std::fprintf(stderr, "solva-cli: %s\n%s\n", refused.c_str(), Say("Попробуйте 'solva-cli --help'.").c_str());
    return kExitUsage;
  }
  try {
    if (o.draws > 2000000000LL)
      throw CalcError("--draws: " + Say("%1 реализаций - больше, чем вмещает исследование", o.draws));
    CheckNoiseStudyOptions(options);
  } catch (const CalcError& e) {
    std::fprintf(stderr, "solva-cli: %s\n%s\n", e.what(), Say("Попробуйте 'solva-cli --help'.").c_str());
    return kExitUsage;
  }

  // The request of the problem: the base seed given or the default one (the
  // operator noise's check needs a seed).
  ParamTexts texts = o.texts;
  // ReadRequest reads the problem at the first noise level, with the default seed when none was
  // typed.
  if (texts.noiseSeed.empty()) texts.noiseSeed = std::to_string(kDefaultNoiseStudySeed);
  texts.de = o.noiseLevels.front();
  CalcRequest request;
  try {
    request = ReadRequest(texts);
  } catch (const CalcError& e) {
    fault = e.what();
    std::string field;
    // The option is named before the message unless the message already starts with one.
    if (!e.field().empty() && fault.rfind("--", 0) != 0) field = "--" + e.field() + ": ";
    std::fprintf(stderr, "solva-cli: %s%s\n", field.c_str(), fault.c_str());
    // No result exists yet, so Finish prints no table and writes no CSV or charts; only the JSON,
    // when asked for, carries the error.
    return Finish(nullptr, fault, onStdout, "", o.json, kExitAbandoned, o);
  }
  options.seed = request.noise.seed;
  options.operatorNoise = request.noise.op;
  options.study = request.study.options;

  Progress progress;
  StopSignals signals(progress);
  TestGate(TestGatePoint::kReady, "");
  const bool show = !o.quiet && isatty(STDERR_FILENO) == 1;
  // The number of progress calls expected is the levels times the draws in range, e.g. 3 levels
  // with draws 5 to 10 give 3 × 6 = 18.
  const long long total = static_cast<long long>(options.levels.size()) *
                          (options.drawTo - options.drawFrom + 1);
  long long done = 0;
  std::optional<NoiseStudyResult> result;
  try {
    result = RunNoiseStudy(request, options, &progress, [&](int, int) {
      ++done;
      if (show) std::fprintf(stderr, "\r%s", Say("Исследование шума: %1 из %2", done, total).c_str());
    });
  } catch (const CalcError& e) {
    fault = e.what();
  } catch (const Cancelled&) {
  }
  // Returns the cursor to the start of the line and erases the progress text with an ANSI escape.
  if (show) std::fputs("\r\033[K", stderr);
  if (const int s = Stopped()) return s;
  if (!fault.empty()) {
    std::fprintf(stderr, "solva-cli: %s\n", fault.c_str());
    status = kExitAbandoned;
  }
  // After a fault the CSV path is passed empty, so no CSV is written from a partial study.
  return Finish(result ? &*result : nullptr, fault, onStdout, fault.empty() ? o.noiseStudyCsv : "",
                o.json, status, o);
}

// Merges the CSV parts named by --noise-summary into one result, then prints its table and writes
// the JSON and the charts. This mode has no CSV output, and a part that cannot be read or merged
// is a usage error.
int RunNoiseSummaryCli(const CliOptions& o) {
  int status = kExitFinished;
  const char* onStdout = nullptr;
  std::vector<Output> outputs;
  if (!o.json.empty()) outputs.push_back({o.json, "--json", "файл JSON"});
  if (!o.noiseStudyPlot.empty() && !o.noiseStudyPlotAll)
    outputs.push_back({o.noiseStudyPlot, "--noise-study-plot", "файл рисунка"});
  if (!SettleOutputs(outputs, onStdout, status)) return status;
  if (!o.noiseStudyPlot.empty()) EnsureWidgetsApplication();
  std::optional<NoiseStudyResult> result;
  try {
    std::vector<std::string> texts;
    for (const std::string& path : o.noiseSummary) texts.push_back(ReadPartFile(path));
    result = MergeNoiseStudyCsv(texts, o.noiseSummary);
  } catch (const CalcError& e) {
    std::fprintf(stderr, "solva-cli: %s\n", e.what());
    return kExitUsage;
  }
  Progress progress;
  StopSignals signals(progress);
  // The plot method can be checked only now, against the methods the merged parts contain.
  if (const std::string refused = CheckPlotMethod(o, result->options.methods); !refused.empty()) {
    std::fprintf(stderr, "solva-cli: %s\n", refused.c_str());
    return kExitUsage;
  }
  return Finish(&*result, "", onStdout, "", o.json, status, o);
}

}  // namespace solva
