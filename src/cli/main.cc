// SOLVA - regularized solution of Fredholm integral equations of the first kind.
//
// solva-cli: one calculation from the command line, with the parameters the
// window's fields take, the report on stdout and the data file in a directory.
#include <locale.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_progress.h"
#include "cli/options.h"
#include "parallel/parallel.h"
#include "cli/plot_cli.h"
#include "cli/study_plot.h"
#include "run/atomic_file.h"
#include "problem/convert.h"
#include "problem/fpfault.h"
#include "problem/messages.h"
#include "cli/batch.h"
#include "cli/json.h"
#include "cli/noise_cli.h"
#include "run/docalc.h"
#include "run/own_problems.h"
#include "run/problems.h"
#include "run/param_table.h"
#include "study/methods_text.h"
#include "study/study_text.h"

namespace solva {
namespace {

constexpr int kExitFinished = 0;
constexpr int kExitAbandoned = 1;
constexpr int kExitUsage = 2;

std::string TryHelp() { return Say("Попробуйте 'solva-cli --help'."); }

// JSON output ----------------------------------------------------------------

std::string JsonVector(const RealVector* v, std::int64_t n) {
  if (v == nullptr) return "null";
  std::string out = "[";
  for (std::int64_t i = 1; i <= n; ++i) {
    if (i > 1) out += ", ";
    out += JsonReal((*v)[i]);
  }
  return out + ']';
}

std::string JsonOptional(const std::optional<long double>& x) {
  return x ? JsonReal(*x) : std::string("null");
}


std::string JsonNoise(const NoiseReport& n) {
  std::string out = "{\"seed\": " + std::to_string(n.seed);
  out += std::string(", \"rhs\": ") + (n.rhs ? "true" : "false");
  if (n.rhs) out += ", \"rhsNorm\": " + JsonReal(n.rhsNorm) + ", \"rhsRealized\": " + JsonReal(n.rhsRealized);
  out += std::string(", \"operator\": ") + (n.op ? "true" : "false");
  if (n.op) {
    out += ", \"opNorm\": " + JsonReal(n.opNorm) + ", \"opBound\": " + JsonReal(n.opBound) +
           ", \"opIterations\": " + std::to_string(n.opIterations);
  }
  return out + "}";
}

// The methods side by side: [{method, parameter, rules: [...]}], a rule that
// does not apply to a method with "defined": false.
std::string JsonMethods(const MethodsResult& methods) {
  std::string out = "[";
  for (std::size_t m = 0; m < methods.methods.size(); ++m) {
    const MethodResult& r = methods.methods[m];
    if (m > 0) out += ", ";
    out += std::string("{\"method\": \"") + MethodKey(r.method) + "\", \"parameter\": \"" +
           MethodParameter(r.method) + "\", \"points\": " + std::to_string(r.curve.size()) +
           ", \"rules\": [";
    for (std::size_t k = 0; k < r.rules.size(); ++k) {
      const MethodRuleResult& q = r.rules[k];
      if (k > 0) out += ", ";
      out += std::string("{\"rule\": \"") + MethodRuleKey(q.rule) + "\", \"defined\": " +
             (q.defined ? "true" : "false");
      if (q.defined) {
        out += ", \"value\": " + JsonReal(q.point.parameter) + ", \"residual\": " +
               JsonReal(q.point.residual) + ", \"norm\": " + JsonReal(q.point.norm) +
               ", \"error\": " + (q.point.hasError ? JsonReal(q.point.error) : std::string("null")) +
               ", \"status\": \"" +
               RuleStatusKey(q.status) + "\"";
      }
      out += "}";
    }
    out += "]}";
  }
  return out + "]";
}

std::string JsonStudy(const StudyResult& study, const StudyOptions& options,
                      const MethodsResult* methods) {
  std::string out = "{\"rules\": [";
  bool first = true;
  for (const RuleResult& r : study.rules) {
    if (!first) out += ", ";
    first = false;
    out += std::string("{\"rule\": \"") + MethodRuleKey(MethodRuleOf(r.rule)) + "\", \"name\": " +
           JsonString(RuleName(r.rule)) + ", \"alfa\": " + JsonReal(r.point.alpha) +
           ", \"residual\": " + JsonReal(r.point.residual) + ", \"norm\": " +
           JsonReal(r.point.norm) + ", \"error\": " + (r.point.hasError ? JsonReal(r.point.error) : std::string("null")) +
           ", \"status\": \"" + RuleStatusKey(r.status) + "\"}";
  }
  out += "], \"points\": " + std::to_string(study.sweep.size());
  out += ", \"from\": " + JsonReal(options.range.from) + ", \"to\": " + JsonReal(options.range.to) +
         ", \"tolerance\": " + JsonReal(options.tolerance);
  if (methods != nullptr && !methods->methods.empty()) out += ", \"methods\": " + JsonMethods(*methods);
  return out + "}";
}

// The results as JSON text: one member a line. The members of the noise and
// the study, and the errors against the exact solution, are there only when
// the run had noise or a study.
std::string JsonText(const CalcState& s, const std::string& fault) {
  const ProblemVars& v = s.vars;
  std::vector<std::pair<std::string, std::string>> members;
  members.emplace_back("error", fault.empty() ? std::string("null") : JsonString(fault));
  members.emplace_back("N", std::to_string(v.N));
  members.emplace_back("M", std::to_string(v.M));
  members.emplace_back("IERR", std::to_string(v.IERR));
  // The problem, when it is not the model problem (whose JSON stays as it was).
  if (s.problem != "model") members.emplace_back("problem", JsonString(s.problem));
  const std::pair<const char*, long double> scalars[] = {
      {"ALFA", v.ALFA}, {"AN2", v.AN2}, {"AMU", v.AMU}, {"ALP", v.ALP}, {"GCOND", s.gauss.GCOND}};
  for (const auto& [name, x] : scalars) members.emplace_back(name, JsonReal(x));
  // The errors against the exact solution belong to a study: a plain run's
  // JSON stays as it always was.
  if (s.noise || s.study) {
    members.emplace_back("errorZ", JsonOptional(s.errorZ));
    members.emplace_back("errorZG", JsonOptional(s.errorZG));
  }
  if (s.noise) members.emplace_back("noise", JsonNoise(*s.noise));
  if (s.study) members.emplace_back("study", JsonStudy(*s.study, s.studyOptions,
                                                       s.methods ? &*s.methods : nullptr));
  members.emplace_back("Z0", JsonVector(s.curves.Z0, v.N));
  members.emplace_back("Z", JsonVector(s.curves.Z, v.N));
  members.emplace_back("ZG", JsonVector(s.curves.ZG, v.N));
  members.emplace_back("U0", JsonVector(s.u0Ready ? &v.U0 : nullptr, v.M));
  if (s.noise && s.noise->rhs)
    members.emplace_back("Unoisy", JsonVector(s.u0Ready ? &s.Unoisy : nullptr, v.M));
  members.emplace_back("U", JsonVector(s.uReady ? &v.U : nullptr, v.M));
  std::string out = "{\n";
  for (std::size_t k = 0; k < members.size(); ++k) {
    out += "  \"" + members[k].first + "\": " + members[k].second;
    out += k + 1 < members.size() ? ",\n" : "\n";
  }
  return out + "}\n";
}

// The lines printed after the report with --study: the rules table and the
// errors of the run's two solutions.
std::vector<std::string> StudySummary(const CalcState& s) {
  std::vector<std::string> lines{" "};
  for (std::string& line : RuleTable(s.study->rules, s.studyOptions.range, s.studyOptions.tolerance))
    lines.push_back(std::move(line));
  const auto error = [](const std::optional<long double>& x) {
    return x ? RealToSci(15, *x) : Say(" не строится");
  };
  lines.push_back(" ");
  lines.push_back(Say("Ошибка решения Z  (ALFA из расчёта):  ") + error(s.errorZ));
  lines.push_back(Say("Ошибка решения ZG (метод Гаусса):     ") + error(s.errorZG));
  if (s.methods && !s.methods->methods.empty()) {
    lines.push_back(" ");
    for (std::string& line : MethodsTable(s.methods->methods)) lines.push_back(std::move(line));
  }
  return lines;
}

// A parameter text that is read only in part (the fields' reading: "1,5" is
// 1, "abc" is 0) is told on stderr with the value the calculation uses; the
// calculation goes on with it, as the window's does. The study's texts are
// read strictly and refused instead.
void TellPartlyRead(const ParamTexts& texts) {
  // The numbers of the intake, read as the window reads them; the problem's
  // names, formulas and files and the study's settings are read strictly.
  static const char* const kIntakeNumbers[] = {"a", "b", "c", "d", "n", "m",
                                               "de", "h", "al", "imax", "c1"};
  for (const auto& row : kProblemTextRows) {
    if (std::find_if(std::begin(kIntakeNumbers), std::end(kIntakeNumbers), [&row](const char* o) {
          return std::strcmp(o, row.option) == 0;
        }) == std::end(kIntakeNumbers))
      continue;
    const std::string option = std::string("--") + row.option;
    const std::string& text = texts.*row.member;
    FpFlagsKeeper keep;
    const RealReading reading = ReadRealText(text);
    if (!reading.whole)
      std::fprintf(stderr, "solva-cli: %s\n",
                   Say("%1: «%2» прочитано как %3", option, text, reading.shown).c_str());
  }
}

// The language of every text that follows, from the last --lang on the line
// wherever it stands (before or after --help too). False, with the message
// told in the language of the good --lang values, for a value that is no
// language.
bool TakeLanguage(int argc, char** argv) {
  std::optional<std::string> bad;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    std::string code;
    if (arg == "--lang" || arg == "-lang") {
      if (i + 1 >= argc) break;  // the parser tells that the value is missing
      code = argv[++i];
    } else if (arg.starts_with("--lang=") || arg.starts_with("-lang=")) {
      code = std::string(arg.substr(arg.find('=') + 1));
    } else {
      continue;
    }
    Language language;
    if (ParseLanguage(code, &language))
      SetLanguage(language);
    else if (!bad)
      bad = code;
  }
  if (!bad) return true;
  std::fprintf(stderr, "solva-cli: %s\n%s\n", Say("--lang: «%1» — не язык; нужно ru или en", *bad).c_str(),
               TryHelp().c_str());
  return false;
}

int Run(int argc, char** argv) {
  if (!TakeLanguage(argc, argv)) return kExitUsage;
  CliOptions o;
  std::string error;
  if (!ParseCliArgs(argc, argv, o, error)) {
    std::fprintf(stderr, "solva-cli: %s\n%s\n", error.c_str(), TryHelp().c_str());
    return kExitUsage;
  }
  if (o.help) {
    std::fputs(CliUsage().c_str(), stdout);
    return kExitFinished;
  }
  if (o.version) {
    std::fputs("solva-cli " SOLVA_VERSION "\n", stdout);
    return kExitFinished;
  }
  if (o.threads > 0) {
    // The batch's runs inherit the count through the environment.
    SetThreadCount(o.threads);
    setenv("SOLVA_THREADS", std::to_string(o.threads).c_str(), 1);
  }
  if (o.listProblems) {
    std::fputs(ProblemListText().c_str(), stdout);
    return std::fflush(stdout) == 0 ? kExitFinished : kExitAbandoned;
  }
  if (!o.batch.empty()) return RunBatch(o);
  if (!o.noiseSummary.empty()) return RunNoiseSummaryCli(o);
  // The problem the texts choose and the options typed for it: a name that
  // chooses none, and an option the problem does not take, are usage errors,
  // refused before anything is written.
  try {
    const std::vector<std::string> refused = OptionsNotApplying(o.texts, o.typed);
    if (!refused.empty()) {
      for (const std::string& message : refused)
        std::fprintf(stderr, "solva-cli: %s\n", message.c_str());
      std::fprintf(stderr, "%s\n", TryHelp().c_str());
      return kExitUsage;
    }
  } catch (const CalcError& e) {
    std::fprintf(stderr, "solva-cli: %s\n%s\n", e.what(), TryHelp().c_str());
    return kExitUsage;
  }
  TellPartlyRead(o.texts);
  if (!o.noiseLevels.empty()) return RunNoiseStudyCli(o);
  // The study's charts need Qt Widgets, made before any other Qt object.
  if (!o.studyPlot.empty()) EnsureWidgetsApplication();

  // Where each output goes, settled before anything runs: a refused path
  // writes nothing at all. "-" and every other name of standard output put
  // that output on stdout in place of the report; only one output can.
  struct Output {
    std::string path;
    const char* option;
    std::string what;
  };
  std::vector<Output> outputs;
  if (!o.json.empty()) outputs.push_back({o.json, "--json", Say("файл JSON")});
  if (!o.study.empty()) outputs.push_back({o.study, "--study", Say("файл CSV")});
  if (!o.plot.file.empty()) outputs.push_back({o.plot.file, "--plot", Say("файл PNG")});
  if (!o.picard.empty()) outputs.push_back({o.picard, "--picard", Say("файл CSV")});
  const char* onStdout = nullptr;
  for (const Output& out : outputs) {
    OutputTarget target;
    try {
      target = ClassifyOutput(out.path, out.what);
    } catch (const CalcError& e) {
      std::fprintf(stderr, "solva-cli: %s: %s\n", out.option, e.what());
      return kExitAbandoned;
    }
    // The methods' CSV files are named after the study's file, beside it: a
    // study written to standard output, a FIFO or a device has no such place.
    if (std::strcmp(out.option, "--study") == 0 && !o.methods.empty() &&
        target != OutputTarget::kReplace) {
      std::fprintf(stderr, "solva-cli: %s\n",
                   Say("--methods: CSV-файлы методов пишутся рядом с файлом --study, поэтому "
                       "--study должен называть обычный файл, а не «%1»",
                       out.path)
                       .c_str());
      return kExitUsage;
    }
    if (target != OutputTarget::kStdout) continue;
    if (onStdout != nullptr) {
      std::fprintf(stderr, "solva-cli: %s\n",
                   Say("%1 и %2 не могут оба идти в стандартный вывод", onStdout, out.option).c_str());
      return kExitUsage;
    }
    if (std::strcmp(out.option, "--plot") == 0 && isatty(STDOUT_FILENO) == 1) {
      std::fprintf(stderr, "solva-cli: %s\n",
                   Say("--plot: стандартный вывод — терминал; назовите PNG-файл или перенаправьте вывод")
                       .c_str());
      return kExitUsage;
    }
    onStdout = out.option;
  }

  CalcState state;
  state.keepMatrix = !o.exportProblem.empty();
  std::string fault, faultField;
  // A signal stops the run at its next checkpoint, and the writing of the
  // outputs before the next one is renamed into place: the handlers stay
  // until the last output is whole, and a file not yet renamed is removed.
  Progress progress;
  StopSignals signals(progress);
  const auto stopped = [] {
    if (const int signal = StopSignals::Received()) {
      std::fprintf(stderr, "solva-cli: %s\n", Say("остановлено сигналом %1", StopSignals::Name(signal)).c_str());
      return 128 + signal;
    }
    return 0;
  };
  TestGate(TestGatePoint::kReady, "");
  try {
    ProgressLine line(progress, !o.quiet && isatty(STDERR_FILENO) == 1);
    // The options' texts are read here, once; the run takes the request.
    CalcRequest request = ReadRequest(o.texts);
    if (!o.study.empty() || !o.studyPlot.empty() || !o.picard.empty()) request.study.run = true;
    request.study.methods = o.methods;
    request.study.picard = !o.picard.empty();
    DOCALC(request, state, o.dir, &progress);
  } catch (const CalcError& e) {
    fault = e.what();
    // A refused value names its option on stderr; the message itself (the
    // JSON's "error") stays the calculation's own.
    if (!e.field().empty() && fault.rfind("--", 0) != 0) faultField = "--" + e.field() + ": ";
  } catch (const Cancelled&) {
  }
  if (const int status = stopped()) return status;

  // The report goes to stdout unless an output does.
  if (onStdout == nullptr) {
    for (const std::string& line : state.report) {
      std::fputs(line.c_str(), stdout);
      std::fputc('\n', stdout);
    }
    if (!o.study.empty() && state.study && fault.empty()) {
      for (const std::string& line : StudySummary(state)) {
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
      }
    }
  }
  int status = kExitFinished;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    if (const int s = stopped()) return s;
    std::fprintf(stderr, "solva-cli: %s\n",
                 Say("не удаётся записать отчёт в stdout: %1", std::strerror(errno != 0 ? errno : EIO)).c_str());
    status = kExitAbandoned;
  }
  if (!fault.empty()) {
    std::fprintf(stderr, "solva-cli: %s%s\n", faultField.c_str(), fault.c_str());
    status = kExitAbandoned;
  }

  // The picture is drawn before the JSON is written, so that a drawing error
  // is the JSON's error too; a refused or abandoned calculation draws none.
  std::string png;
  if (!o.plot.file.empty() && fault.empty()) {
    try {
      png = RenderPlotPng(o.plot, true, state.curves);
    } catch (const CalcError& e) {
      fault = e.what();
      std::fprintf(stderr, "solva-cli: %s\n", fault.c_str());
      status = kExitAbandoned;
    }
  }
  if (const int s = stopped()) return s;
  const auto write = [&status](const std::string& path, const std::string& bytes, const std::string& what) {
    if (!WriteCliOutput(path, bytes, what.c_str())) status = kExitAbandoned;
  };
  try {
    if (!o.json.empty()) write(o.json, JsonText(state, fault), Say("файл JSON"));
    if (!o.study.empty() && state.study && fault.empty())
      write(o.study, SweepCsv(state.study->sweep), Say("файл CSV"));
    if (!o.study.empty() && state.methods && fault.empty()) {
      for (const MethodResult& m : state.methods->methods)
        write(MethodCsvPath(o.study, m.method), MethodCsv(m), Say("файл CSV"));
    }
    if (!o.picard.empty() && state.methods && fault.empty())
      write(o.picard, PicardCsv(state.methods->picard), Say("файл CSV"));
    if (!png.empty()) write(o.plot.file, png, Say("файл PNG"));
  } catch (const Cancelled&) {
  }
  if (const int s = stopped()) return s;
  if (!o.studyPlot.empty() && state.study && fault.empty()) {
    std::vector<std::pair<std::string, Method>> sheets;
    if (o.studyPlotAll) {
      if (state.methods && !state.methods->methods.empty()) {
        for (const MethodResult& m : state.methods->methods)
          sheets.emplace_back(StudyPlotPath(o.studyPlot, m.method), m.method);
      } else {
        sheets.emplace_back(StudyPlotPath(o.studyPlot, Method::kTikhonov1), Method::kTikhonov1);
      }
    } else {
      sheets.emplace_back(o.studyPlot, o.studyPlotMethod);
    }
    for (const auto& [path, method] : sheets) {
      const std::string message =
          WriteStudyPlot(state, path, o.studyPlotWidth, o.studyPlotHeight, method);
      if (!message.empty()) {
        std::fprintf(stderr, "solva-cli: %s\n", message.c_str());
        status = kExitAbandoned;
        break;
      }
    }
  }
  if (!o.exportProblem.empty() && fault.empty()) {
    try {
      ExportProblem(state, o.exportProblem);
    } catch (const CalcError& e) {
      std::fprintf(stderr, "solva-cli: %s\n", e.what());
      status = kExitAbandoned;
    }
  }
  return status;
}

}  // namespace
}  // namespace solva

int main(int argc, char** argv) {
  // Numbers are printed with a decimal point whatever the environment says.
  setlocale(LC_ALL, "C");
  // A write beyond the file size limit fails with its error, reported like
  // any other, instead of ending the process.
  std::signal(SIGXFSZ, SIG_IGN);
  solva::UseOffscreenPlatform();
  try {
    return solva::Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "solva-cli: %s\n", e.what());
    return 1;
  }
}
