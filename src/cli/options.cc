// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "cli/options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "problem/convert.h"
#include "run/param_table.h"
#include "study/methods_text.h"

namespace solva {
namespace {

// The options that are not parameters of the calculation or the drawing.
constexpr const char* kDirOption = "dir";
constexpr const char* kJsonOption = "json";
constexpr const char* kPlotOption = "plot";
constexpr const char* kPlotSizeOption = "plot-size";
constexpr const char* kHelpOption = "help";
constexpr const char* kVersionOption = "version";
constexpr const char* kQuietOption = "quiet";
constexpr const char* kLangOption = "lang";
constexpr const char* kResumeOption = "resume";
constexpr const char* kThreadsOption = "threads";
constexpr const char* kStudyOption = "study";
constexpr const char* kStudyPlotOption = "study-plot";
constexpr const char* kStudyPlotSizeOption = "study-plot-size";
constexpr const char* kStudyPlotMethodOption = "study-plot-method";
constexpr const char* kMethodsName = "methods";
constexpr const char* kPicardName = "picard";
constexpr const char* kBatchOption = "batch";
constexpr const char* kBatchOutOption = "batch-out";
constexpr const char* kJobsOption = "jobs";
constexpr const char* kListProblemsOption = "list-problems";
constexpr const char* kExportProblemOption = "export-problem";
constexpr const char* kNoiseStudyOption = "noise-study";
constexpr const char* kDrawsOption = "draws";
constexpr const char* kDrawsFromOption = "draws-from";
constexpr const char* kDrawsToOption = "draws-to";
constexpr const char* kNoiseStudyCsvOption = "noise-study-csv";
constexpr const char* kNoiseSummaryOption = "noise-summary";
constexpr const char* kNoiseStudyPlotOption = "noise-study-plot";
constexpr const char* kNoiseStudyPlotMethodOption = "noise-study-plot-method";
constexpr const char* kNoiseStudyPlotSizeOption = "noise-study-plot-size";

QString Q(const char* s) { return QString::fromUtf8(s); }
std::string S(const QString& s) { return s.toStdString(); }

// One help line: the option and its value name in a column, then the text.
void HelpLine(std::string& help, const std::string& left, const std::string& text, std::size_t column) {
  std::string l = "  " + left;
  if (l.size() < column) l.resize(column, ' ');
  else l += ' ';
  help += l + text + "\n";
}

void AddValueOption(QCommandLineParser& p, const char* name, const char* value_name) {
  p.addOption(QCommandLineOption(Q(name), QString(), Q(value_name)));
}

// The parser with every option; all of them take a value except --help,
// --version and --quiet.
void DefineOptions(QCommandLineParser& p) {
  p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  for (const auto& row : kProblemTextRows) AddValueOption(p, row.option, "TEXT");
  for (const auto& row : kProblemChoiceRows) AddValueOption(p, row.option, "K");
  for (const char* name : {kDirOption, kJsonOption, kPlotOption, kPlotSizeOption, kStudyOption,
                           kStudyPlotOption, kStudyPlotSizeOption, kStudyPlotMethodOption,
                           kMethodsName, kPicardName, kBatchOption, kBatchOutOption, kJobsOption, kThreadsOption,
                           kExportProblemOption, kNoiseStudyOption, kDrawsOption, kDrawsFromOption,
                           kDrawsToOption, kNoiseStudyCsvOption, kNoiseSummaryOption,
                           kNoiseStudyPlotOption, kNoiseStudyPlotMethodOption,
                           kNoiseStudyPlotSizeOption, kLangOption})
    AddValueOption(p, name, "VALUE");
  for (const auto& row : kDrawTextRows) AddValueOption(p, row.option, "TEXT");
  for (const auto& row : kDrawFlagRows) AddValueOption(p, row.option, "0|1");
  p.addOption(QCommandLineOption(Q(kHelpOption)));
  p.addOption(QCommandLineOption(Q(kVersionOption)));
  p.addOption(QCommandLineOption(Q(kQuietOption)));
  p.addOption(QCommandLineOption(Q(kResumeOption)));
  p.addOption(QCommandLineOption(Q(kListProblemsOption)));
}

// The parser's own error text, in the program's words: which option, and
// what is wrong with it.
std::string UsageError(const QCommandLineParser& p, const QStringList& args) {
  const QStringList unknown = p.unknownOptionNames();
  if (!unknown.isEmpty()) return "unknown option --" + S(unknown.first());
  // A value option as the last argument.
  const QString text = p.errorText();
  for (const QString& arg : args) {
    if (arg.startsWith(QLatin1String("-")) && text.contains(QLatin1Char('\'') + arg + QLatin1Char('\'')))
      return "option " + S(arg) + " needs a value";
  }
  return S(text);
}

// The methods' keys, comma-separated, from the registry.
std::string MethodKeys() {
  std::string keys;
  for (const MethodInfo& m : kMethodTable) keys += (keys.empty() ? "" : ", ") + std::string(m.key);
  return keys;
}

// A whole number of draws, 1 to 10^12 (the memory check refuses the too
// many); false when the text is not one.
bool ParseDrawCount(const std::string& text, long long& out) {
  if (text.empty() || text.size() > 13) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  out = std::stoll(text);
  return out >= 1;
}

// --noise-study-plot, its method and its size (a noise study's or a merge's).
bool ParseNoisePlotOptions(const QCommandLineParser& p, CliOptions& o, std::string& error) {
  if (p.isSet(Q(kNoiseStudyPlotOption))) {
    o.noiseStudyPlot = S(p.value(Q(kNoiseStudyPlotOption)));
    const QString suffix = p.value(Q(kNoiseStudyPlotOption)).section(QLatin1Char('.'), -1).toLower();
    if (o.noiseStudyPlot.find('.') == std::string::npos ||
        (suffix != QLatin1String("png") && suffix != QLatin1String("svg"))) {
      error = "--noise-study-plot wants the name of a .png or .svg file, not '" + o.noiseStudyPlot +
              "'";
      return false;
    }
  }
  for (const char* name : {kNoiseStudyPlotMethodOption, kNoiseStudyPlotSizeOption}) {
    if (p.isSet(Q(name)) && o.noiseStudyPlot.empty()) {
      error = "--" + std::string(name) + " needs --noise-study-plot FILE.png|FILE.svg";
      return false;
    }
  }
  if (p.isSet(Q(kNoiseStudyPlotMethodOption))) {
    const std::string key = S(p.value(Q(kNoiseStudyPlotMethodOption)));
    if (key == "all") {
      if (o.noiseStudyPlot.rfind('-', 0) == 0 || o.noiseStudyPlot.rfind("/dev/", 0) == 0) {
        error = "--noise-study-plot-method all writes a file a method beside --noise-study-plot's "
                "name: give a file name, not '" + o.noiseStudyPlot + "'";
        return false;
      }
      o.noiseStudyPlotAll = true;
    } else if (const std::optional<Method> m = MethodFromKey(key)) {
      // Whether the study has it is known once its methods are: a merge's
      // from its parts.
      o.noiseStudyPlotMethod = *m;
    } else {
      error = "--noise-study-plot-method: '" + key + "' is not a method (" + MethodKeys() +
              ") nor all";
      return false;
    }
  }
  if (p.isSet(Q(kNoiseStudyPlotSizeOption))) {
    PlotCliOptions size;
    if (!ParsePlotSize(S(p.value(Q(kNoiseStudyPlotSizeOption))), size, error)) {
      error = "--noise-study-plot-size wants WIDTHxHEIGHT in pixels, each 1 to 4096, not '" +
              S(p.value(Q(kNoiseStudyPlotSizeOption))) + "'";
      return false;
    }
    o.noiseStudyPlotWidth = size.width;
    o.noiseStudyPlotHeight = size.height;
  }
  return true;
}

// The options of the noise study and of the merge of its parts, and the
// options they refuse. Returns false with `error` set.
bool ParseNoiseOptions(const QCommandLineParser& p, CliOptions& o, std::string& error) {
  const bool study = p.isSet(Q(kNoiseStudyOption));
  const bool summary = p.isSet(Q(kNoiseSummaryOption));
  if (study && summary) {
    error = "--noise-summary cannot be given with --noise-study: it merges the CSV files of "
            "studies run before";
    return false;
  }
  if (!summary && !p.positionalArguments().isEmpty()) {
    error = "unexpected argument '" + S(p.positionalArguments().first()) + "'";
    return false;
  }
  if (summary) {
    o.noiseSummary.push_back(S(p.value(Q(kNoiseSummaryOption))));
    for (const QString& part : p.positionalArguments()) o.noiseSummary.push_back(S(part));
    for (const std::string& part : o.noiseSummary) {
      if (part.empty()) {
        error = "--noise-summary needs the names of the parts' CSV files";
        return false;
      }
    }
    for (const QString& name : p.optionNames()) {
      const std::string n = S(name);
      if (n != kNoiseSummaryOption && n != kJsonOption && n != kQuietOption && n != kLangOption &&
          n != kThreadsOption && n != kNoiseStudyPlotOption && n != kNoiseStudyPlotMethodOption &&
          n != kNoiseStudyPlotSizeOption) {
        error = "--" + n + " cannot be given with --noise-summary: the parts' CSV files hold "
                "the whole study (only --json, --noise-study-plot and its method and size, "
                "--quiet and --threads may be given)";
        return false;
      }
    }
    return ParseNoisePlotOptions(p, o, error);
  }
  for (const char* name : {kDrawsOption, kDrawsFromOption, kDrawsToOption, kNoiseStudyCsvOption,
                           kNoiseStudyPlotOption, kNoiseStudyPlotMethodOption,
                           kNoiseStudyPlotSizeOption}) {
    if (!study && p.isSet(Q(name))) {
      error = "--" + std::string(name) + " needs --noise-study LEVELS";
      return false;
    }
  }
  if (!study) return true;
  const std::string levels = S(p.value(Q(kNoiseStudyOption)));
  if (levels.empty()) {
    error = "--noise-study: the list of levels is empty";
    return false;
  }
  std::size_t start = 0;
  for (int k = 1;; ++k) {
    const std::size_t comma = levels.find(',', start);
    const std::string word =
        levels.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!IsRealText(word)) {
      error = "--noise-study: level " + std::to_string(k) + " '" + word + "' is not a number";
      return false;
    }
    o.noiseLevels.push_back(word);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (!p.isSet(Q(kDrawsOption))) {
    error = "--noise-study needs --draws K, the draws of the noise a level";
    return false;
  }
  const std::pair<const char*, long long*> counts[] = {
      {kDrawsOption, &o.draws}, {kDrawsFromOption, &o.drawsFrom}, {kDrawsToOption, &o.drawsTo}};
  for (const auto& [name, value] : counts) {
    if (!p.isSet(Q(name))) continue;
    const std::string text = S(p.value(Q(name)));
    if (!ParseDrawCount(text, *value)) {
      error = "--" + std::string(name) + " wants a whole number from 1, not '" + text + "'";
      return false;
    }
  }
  if (p.isSet(Q(kNoiseStudyCsvOption))) {
    o.noiseStudyCsv = S(p.value(Q(kNoiseStudyCsvOption)));
    if (o.noiseStudyCsv.empty()) {
      error = "--noise-study-csv needs the name of the CSV file to write";
      return false;
    }
  }
  if (!ParseNoisePlotOptions(p, o, error)) return false;
  // What a noise study does not take: it makes no single calculation to
  // draw, plot or export, and its levels stand for de.
  std::vector<std::string> refused = {kStudyOption,  kStudyPlotOption,  kStudyPlotSizeOption,
                                      kStudyPlotMethodOption, kPicardName, kPlotOption,
                                      kPlotSizeOption, kExportProblemOption, "de"};
  for (const auto& row : kDrawTextRows) refused.emplace_back(row.option);
  for (const auto& row : kDrawFlagRows) refused.emplace_back(row.option);
  for (const std::string& n : refused) {
    if (!p.isSet(Q(n.c_str()))) continue;
    error = "--" + n + " cannot be given with --noise-study: " +
            (n == "de" ? std::string("the levels of --noise-study are the values of de")
                       : std::string("the noise study makes no single calculation to draw, plot "
                                     "or export"));
    return false;
  }
  return true;
}

}  // namespace

bool ParseCliArgs(int argc, char** argv, CliOptions& o, std::string& error) {
  QStringList args;
  args.reserve(argc);
  for (int i = 0; i < argc; ++i) args << QString::fromUtf8(argv[i]);

  QCommandLineParser p;
  DefineOptions(p);
  if (!p.parse(args)) {
    error = UsageError(p, args);
    return false;
  }
  if (!ParseNoiseOptions(p, o, error)) return false;
  o.help = p.isSet(Q(kHelpOption));
  o.version = p.isSet(Q(kVersionOption));
  o.quiet = p.isSet(Q(kQuietOption));
  o.resume = p.isSet(Q(kResumeOption));
  o.listProblems = p.isSet(Q(kListProblemsOption));
  if (p.isSet(Q(kExportProblemOption))) {
    o.exportProblem = S(p.value(Q(kExportProblemOption)));
    if (o.exportProblem.empty()) {
      error = "--export-problem needs the name of the folder to write into";
      return false;
    }
  }

  if (p.isSet(Q(kBatchOption))) {
    o.batch = S(p.value(Q(kBatchOption)));
    if (o.batch.empty()) {
      error = "--batch needs the name of the JSON-lines file to read";
      return false;
    }
    for (const QString& name : p.optionNames()) {
      const std::string n = S(name);
      if (n != kBatchOption && n != kBatchOutOption && n != kJobsOption && n != kDirOption &&
          n != kQuietOption && n != kThreadsOption && n != kResumeOption && n != kLangOption) {
        error = "--" + n + " cannot be given with --batch: each line of the batch file holds "
                "the options of its run";
        return false;
      }
    }
  } else {
    for (const char* name : {kBatchOutOption, kJobsOption, kResumeOption}) {
      if (p.isSet(Q(name))) {
        error = "--" + std::string(name) + " needs --batch";
        return false;
      }
    }
  }
  if (p.isSet(Q(kBatchOutOption))) {
    o.batchOut = S(p.value(Q(kBatchOutOption)));
    if (o.batchOut.empty()) {
      error = "--batch-out needs the name of the file to write";
      return false;
    }
  }
  if (o.resume && (o.batchOut.empty() || o.batchOut == "-")) {
    error = "--resume needs --batch-out FILE: the results of an earlier batch into that file";
    return false;
  }
  if (p.isSet(Q(kThreadsOption))) {
    bool ok = false;
    const int threads = p.value(Q(kThreadsOption)).toInt(&ok);
    if (!ok || threads < 1 || threads > 256) {
      error = "--threads wants a whole number from 1 to 256, not '" +
              S(p.value(Q(kThreadsOption))) + "'";
      return false;
    }
    o.threads = threads;
  }
  if (p.isSet(Q(kJobsOption))) {
    bool ok = false;
    const int jobs = p.value(Q(kJobsOption)).toInt(&ok);
    if (!ok || jobs < 1 || jobs > 4096) {
      error = "--jobs wants a whole number from 1 to 4096, not '" + S(p.value(Q(kJobsOption))) + "'";
      return false;
    }
    o.jobs = jobs;
  }
  if (p.isSet(Q(kStudyOption))) {
    o.study = S(p.value(Q(kStudyOption)));
    if (o.study.empty()) {
      error = "--study needs the name of the CSV file to write";
      return false;
    }
  }
  if (p.isSet(Q(kMethodsName))) {
    std::string bad;
    if (!ParseMethods(S(p.value(Q(kMethodsName))), o.methods, bad)) {
      error = std::string(kMethodsOption) + ": '" + bad +
              "' is not a method, or is given twice (" + MethodKeys() + ")";
      return false;
    }
    if (o.study.empty() && o.noiseLevels.empty()) {
      error = std::string(kMethodsOption) + " needs --study FILE.csv (the methods' CSV files go beside it)";
      return false;
    }
  }
  if (p.isSet(Q(kPicardName))) {
    o.picard = S(p.value(Q(kPicardName)));
    if (o.picard.empty()) {
      error = std::string(kPicardOption) + " needs the name of the CSV file to write";
      return false;
    }
  }

  if (p.isSet(Q(kStudyPlotOption))) {
    o.studyPlot = S(p.value(Q(kStudyPlotOption)));
    const QString suffix = p.value(Q(kStudyPlotOption)).section(QLatin1Char('.'), -1).toLower();
    if (o.studyPlot.find('.') == std::string::npos ||
        (suffix != QLatin1String("png") && suffix != QLatin1String("svg"))) {
      error = "--study-plot wants the name of a .png or .svg file, not '" + o.studyPlot + "'";
      return false;
    }
  }
  if (p.isSet(Q(kStudyPlotMethodOption))) {
    const std::string key = S(p.value(Q(kStudyPlotMethodOption)));
    if (o.studyPlot.empty()) {
      error = "--study-plot-method needs --study-plot FILE.png|FILE.svg";
      return false;
    }
    if (key == "all") {
      if (o.studyPlot.rfind('-', 0) == 0 || o.studyPlot.rfind("/dev/", 0) == 0) {
        error = "--study-plot-method all writes a file a method beside --study-plot's name: "
                "give a file name, not '" + o.studyPlot + "'";
        return false;
      }
      o.studyPlotAll = true;
    } else if (const std::optional<Method> m = MethodFromKey(key)) {
      o.studyPlotMethod = *m;
      const bool studied = *m == Method::kTikhonov1 ? o.methods.empty() ||
                                                          std::find(o.methods.begin(), o.methods.end(),
                                                                    *m) != o.methods.end()
                                                    : std::find(o.methods.begin(), o.methods.end(),
                                                                *m) != o.methods.end();
      if (!studied) {
        error = "--study-plot-method: " + key + " is not among the methods studied (--methods)";
        return false;
      }
    } else {
      error = "--study-plot-method: '" + key +
              "' is not a method (" + MethodKeys() + ") nor all";
      return false;
    }
  }
  if (p.isSet(Q(kStudyPlotSizeOption))) {
    PlotCliOptions size;
    if (!ParsePlotSize(S(p.value(Q(kStudyPlotSizeOption))), size, error)) {
      error = "--study-plot-size wants WIDTHxHEIGHT in pixels, each 1 to 4096, not '" +
              S(p.value(Q(kStudyPlotSizeOption))) + "'";
      return false;
    }
    o.studyPlotWidth = size.width;
    o.studyPlotHeight = size.height;
  }

  for (const QString& name : p.optionNames()) {
    const std::string n = S(name);
    bool parameter = false;
    for (const auto& row : kProblemTextRows) parameter = parameter || n == row.option;
    for (const auto& row : kProblemChoiceRows) parameter = parameter || n == row.option;
    if (parameter && std::find(o.typed.begin(), o.typed.end(), n) == o.typed.end())
      o.typed.push_back(n);
  }
  for (const auto& row : kProblemTextRows)
    if (p.isSet(Q(row.option))) o.texts.*row.member = S(p.value(Q(row.option)));
  for (const auto& row : kProblemChoiceRows) {
    if (!p.isSet(Q(row.option))) continue;
    // The number K of an exact solution of the chosen problem; the run
    // checks it against the problem's count.
    const std::string value = S(p.value(Q(row.option)));
    bool ok = !value.empty() && value.size() <= 6 && value[0] != '0';
    for (const char ch : value) ok = ok && ch >= '0' && ch <= '9';
    if (!ok) {
      error = "--" + std::string(row.option) + " takes the number of an exact solution (1, 2, ...), not '" +
              value + "'";
      return false;
    }
    o.texts.*row.member = std::stoi(value) - 1;
  }
  if (p.isSet(Q(kDirOption))) {
    o.dir = S(p.value(Q(kDirOption)));
    o.dirGiven = true;
  }
  if (p.isSet(Q(kJsonOption))) o.json = S(p.value(Q(kJsonOption)));

  if (p.isSet(Q(kPlotOption))) {
    o.plot.file = S(p.value(Q(kPlotOption)));
    if (o.plot.file.empty()) {
      error = "--plot needs the name of the PNG file to write";
      return false;
    }
  }
  if (p.isSet(Q(kPlotSizeOption)) &&
      !ParsePlotSize(S(p.value(Q(kPlotSizeOption))), o.plot, error)) {
    return false;
  }
  // Drawing texts are taken as they stand, like the window's fields: the
  // drawing converts them.
  for (const auto& row : kDrawTextRows)
    if (p.isSet(Q(row.option))) o.plot.settings.*row.member = S(p.value(Q(row.option)));
  for (const auto& row : kDrawFlagRows) {
    if (!p.isSet(Q(row.option))) continue;
    const std::string value = S(p.value(Q(row.option)));
    if (value == "1") {
      o.plot.flags.*row.member = true;
    } else if (value == "0") {
      o.plot.flags.*row.member = false;
    } else {
      error = "--" + std::string(row.option) + " wants 0 or 1, not '" + value + "'";
      return false;
    }
  }
  return true;
}

bool IsRunOption(const std::string& name) {
  for (const auto& row : kProblemTextRows)
    if (name == row.option) return true;
  for (const auto& row : kProblemChoiceRows)
    if (name == row.option) return true;
  for (const auto& row : kDrawTextRows)
    if (name == row.option) return true;
  for (const auto& row : kDrawFlagRows)
    if (name == row.option) return true;
  for (const char* own : {kDirOption, kJsonOption, kPlotOption, kPlotSizeOption, kStudyOption,
                          kStudyPlotOption, kStudyPlotSizeOption, kStudyPlotMethodOption,
                          kExportProblemOption, kMethodsName, kPicardName, kNoiseStudyOption,
                          kDrawsOption, kDrawsFromOption, kDrawsToOption, kNoiseStudyCsvOption,
                          kNoiseStudyPlotOption, kNoiseStudyPlotMethodOption,
                          kNoiseStudyPlotSizeOption})
    if (name == own) return true;
  return false;
}

std::string CliUsage() {
  std::string text =
      "Usage: solva-cli [OPTION VALUE]...\n"
      "Solves the model Fredholm equation of the first kind with the kernel\n"
      "1/(100 (x-s)^2 + 1) by Tikhonov regularization, writes the report (UTF-8)\n"
      "to stdout, the data file dat.dat into a directory, and solves the\n"
      "unregularized system by Gaussian elimination for comparison (m = n only).\n"
      "\n"
      "Parameters (texts as typed into the window's fields; defaults in brackets):\n";
  for (const auto& row : kProblemTextRows) {
    const std::string value = row.DefaultValue();
    HelpLine(text, "--" + std::string(row.option) + " T",
             std::string(row.help) + "  [" + (value.empty() ? "off" : value) + "]", 13);
  }
  for (const auto& row : kProblemChoiceRows) {
    HelpLine(text, "--" + std::string(row.option) + " K",
             std::string(row.help) + "  [" + std::to_string(row.DefaultValue() + 1) + "]", 13);
  }
  text += "               the model problem's: 1, 2, 3 as below; the others': see\n"
          "               --list-problems\n";
  for (int k = 0; k < 3; ++k) {
    text += "               " + std::to_string(k + 1) + ": " + kExactSolutionTexts[k] + "\n";
  }
  text +=
      "A problem takes these options; typed for a problem that does not take\n"
      "them, they are refused as a usage error (exit status 2):\n"
      "  model        a, b, c, d, n, m, z0\n"
      "  shaw, phillips, baart, deriv2, foxgood, gravity, heat, wing\n"
      "               n, z0; m only equal to n (their grids are fixed: no a..d)\n"
      "  formula      a, b, c, d, n, m, kernel, solution, rhs\n"
      "  data         a, b, c, d, matrix, rhs-file, exact-file; n and m only equal\n"
      "               to the matrix file's columns and rows\n"
      "  de, h, al, imax, c1, the noise and the study apply to every problem; an\n"
      "  empty --problem is refused.\n";
  text +=
      "\n"
      "Output:\n"
      "  --dir DIR    directory of dat.dat [.]\n"
      "  --json FILE  the results as JSON: IERR, ALFA, AN2, AMU, ALP, GCOND and the\n"
      "               vectors Z0, Z, ZG, U0, U (null when not produced), each real\n"
      "               with 21 significant digits (enough to restore the 80-bit value\n"
      "               exactly); non-finite values as the strings \"inf\", \"-inf\",\n"
      "               \"nan\". Also written after an abandoned calculation, with its\n"
      "               message in \"error\".\n"
      "               Also \"errorZ\", \"errorZG\": ||Z - Z0|| / ||Z0|| (L2, s grid),\n"
      "               null when not produced; with noise \"noise\" (seed, norms) and\n"
      "               \"Unoisy\" (U0 + e, the right-hand side solved); with a study\n"
      "               \"study\": the rules with ALFA, residual, norm, error, status.\n"
      "               - (or any name of stdout, a FIFO, a device) is written through:\n"
      "               --json - puts the JSON alone on stdout, the report left out\n"
      "  --study FILE.csv  run the study: the ALFA sweep into FILE.csv (alpha,\n"
      "               residual, norm, rho, error, gcv, curvature, quasi) and the rules\n"
      "               for choosing ALFA as a table after the report\n"
      "  --study-plot FILE.png|FILE.svg  run the study and draw its charts on one\n"
      "               sheet, two charts a row: the L-curve with the rules' markers,\n"
      "               residual and norm against ALFA, error (per cent) and GCV\n"
      "               against ALFA, the solutions (exact, the run's, the rule\n"
      "               closest to the optimum, Gauss on its own axis); the window's\n"
      "               File > Export draws the same charts. SVG is vector.\n"
      "  --study-plot-method KEY|all  the method whose charts --study-plot draws\n"
      "               (its curve, its rules, its best rule's solution) [tikhonov1,\n"
      "               the run's own]; a method other than tikhonov1 must be among\n"
      "               --methods. all: every method studied, one sheet each, into\n"
      "               FILE-<method>.png|svg beside FILE (FILE itself not written)\n"
      "  --study-plot-size WxH  the sheet's size in pixels [1800x1200]\n"
      "  --methods LIST  with --study: the methods side by side, a comma-separated\n"
      "               list of:\n@METHODS@"
      "               each curve into FILE-METHOD.csv beside the study's file, the\n"
      "               table methods x rules after the report, and \"methods\" in\n"
      "               the JSON's \"study\" [without: the plain study]. The rules,\n"
      "               each on every method it is defined for (JSON keys):\n@RULES@"
      "  --picard FILE.csv  runs the study and writes the Picard plot's data: i,\n"
      "               sigma, coefficient |u_i^T U|, ratio (W2^1 standard form)\n"
      "  --batch FILE.jsonl  one run a line, each line a JSON object of options\n"
      "               without dashes ({\"n\": 60, \"noise-seed\": 3, \"study\": \"s.csv\"});\n"
      "               run i in DIR/run-i (DIR = --dir, else the file's folder) unless\n"
      "               the line gives \"dir\"; one JSON result a line, in input order\n"
      "  --jobs N     runs of a batch at a time [number of cores]\n"
      "  --batch-out FILE  the batch's results into FILE [stdout]; - is stdout\n"
      "  --resume     run only the lines whose result is not yet complete in the\n"
      "               --batch-out file; the file keeps the others' lines\n"
      "  --noise-study LEVELS  the noise study instead of one calculation: for\n"
      "               each level (comma-separated values of de, ascending, > 0)\n"
      "               and each of K draws the methods' study (--methods, all\n"
      "               methods without it) with --noise-seed S + k - 1 for draw k\n"
      "               (S the base seed [1]; every level scales the same noise);\n"
      "               the row (de, k) equals --de de --noise-seed S+k-1 --methods\n"
      "               ... to the bit. The summary per level, method and rule\n"
      "               (quantiles of the error and of the inefficiency, the error\n"
      "               over the optimal rule's, shares within 1.25x and 2x, range\n"
      "               ends) and the rates (slope of log median error over log\n"
      "               relative level) on stdout, \"noise_study\" in --json.\n"
      "               Without --operator-noise the reductions are made once and\n"
      "               shared by every draw; with it each draw reduces A + E anew.\n"
      "               Takes the problem's options, --methods, --study-*,\n"
      "               --noise-seed, --operator-noise, --h; not --de, --study,\n"
      "               --picard, --plot*, --export-problem\n"
      "  --draws K    draws of the noise a level (with --noise-study)\n"
      "  --draws-from I, --draws-to J  run only the draws I..J (of 1..K) of every\n"
      "               level: a part of the study for another machine\n"
      "  --noise-study-csv FILE  one row a level, draw, method and rule: level,\n"
      "               de, relative, draw, seed, method, rule, defined, status,\n"
      "               parameter, residual, norm, error, inefficiency, range_end;\n"
      "               the study's identity first as '# key: value' lines\n"
      "  --noise-study-plot FILE.png|FILE.svg  the charts of the noise study\n"
      "               (or of merged parts) on one sheet: the error against the\n"
      "               relative level (median, 10-90 % band) and the inefficiency's\n"
      "               box plots, one colour a rule\n"
      "  --noise-study-plot-method KEY|all  the method drawn (the first studied by\n"
      "               default), or all: one sheet a method, FILE-KEY.png\n"
      "  --noise-study-plot-size WxH  the sheet's size in pixels [1400x560]\n"
      "  --noise-summary PART.csv [PART.csv ...]  merge the CSV files of parts\n"
      "               (--draws-from/--draws-to) into the whole study's summary,\n"
      "               table, JSON and charts (only --json, --noise-study-plot*,\n"
      "               --quiet, --threads besides)\n"
      "  --list-problems  the problems with their formulas, size rules and exact\n"
      "               solutions\n"
      "  --export-problem DIR  write the problem's A, U0 (the noisy U with noise)\n"
      "               and Z0 into DIR as .npy (longdouble) and Matrix Market files\n"
      "  --help       this text\n"
      "  --version    the program's name and version\n"
      "  --quiet      no progress line on stderr (shown only when it is a terminal)\n"
      "  --threads N  threads of the calculation (default: SOLVA_THREADS, else all\n"
      "               cores); the results are the same for every count\n"
      "Every option takes its value as the next argument or after \"=\" (--n=40).\n"
      "\n"
      "Plot:\n";
  HelpLine(text, "--plot FILE.png", "draw the plot page after the calculation into a PNG file", 25);
  HelpLine(text, "--plot-size WxH", "image size in pixels (default 408x408)", 25);
  for (const auto& row : kDrawTextRows) {
    HelpLine(text, "--" + std::string(row.option) + " TEXT",
             std::string(row.help) + " (default " + row.DefaultValue() + ")", 25);
  }
  for (const auto& row : kDrawFlagRows) {
    HelpLine(text, "--" + std::string(row.option) + " 0|1",
             std::string(row.help) + " (default " + (row.DefaultValue() ? "1" : "0") + ")", 25);
  }
  text +=
      "\n"
      "Exit status: 0 the calculation finished (whatever IERR is); 1 it was\n"
      "refused or abandoned (message on stderr, the report lines so far on\n"
      "stdout), or a result file could not be written; 2 a usage error.\n"
      "\n"
      "Example: solva-cli --n 40 --m 40 --c1 1 --dir /tmp --json /tmp/result.json\n";
  // The methods and rules from their registries.
  std::string methods, rules;
  for (const MethodInfo& m : kMethodTable)
    methods += std::string("                 ") + m.key + "  " + m.nameEn + " (" + m.parameterKey + ")\n";
  for (const RuleInfo& r : kRuleTable)
    rules += std::string("                 ") + r.key + "  " + r.nameEn + "\n";
  text.replace(text.find("@METHODS@"), 9, methods);
  text.replace(text.find("@RULES@"), 7, rules);
  return text;
}

}  // namespace solva
