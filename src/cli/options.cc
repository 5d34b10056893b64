// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "cli/options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "problem/convert.h"
#include "problem/messages.h"
#include "run/param_table.h"
#include "study/methods_text.h"

namespace solva {
namespace {

// The options that are not parameters of the calculation or the drawing.
constexpr const char* kDirOption = "dir";
// Option names as the parser knows them, without dashes; messages add "--" themselves.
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
// These hold the bare names for the parser; the dashed spellings used in messages are
// kMethodsOption and kPicardOption.
constexpr const char* kMethodsName = "methods";
constexpr const char* kPicardName = "picard";
constexpr const char* kBatchOption = "batch";
constexpr const char* kBatchOutOption = "batch-out";
constexpr const char* kJobsOption = "jobs";
constexpr const char* kListProblemsOption = "list-problems";
constexpr const char* kExportProblemOption = "export-problem";
// The noise study's options. kNoiseSummaryOption starts a different run, which merges the CSV
// parts of earlier studies.
constexpr const char* kNoiseStudyOption = "noise-study";
constexpr const char* kDrawsOption = "draws";
constexpr const char* kDrawsFromOption = "draws-from";
constexpr const char* kDrawsToOption = "draws-to";
constexpr const char* kNoiseStudyCsvOption = "noise-study-csv";
constexpr const char* kNoiseSummaryOption = "noise-summary";
constexpr const char* kNoiseStudyPlotOption = "noise-study-plot";
constexpr const char* kNoiseStudyPlotMethodOption = "noise-study-plot-method";
constexpr const char* kNoiseStudyPlotSizeOption = "noise-study-plot-size";

// Both conversions are UTF-8, so Cyrillic file names and values survive the trip through Qt.
QString Q(const char* s) { return QString::fromUtf8(s); }
std::string S(const QString& s) { return s.toStdString(); }

// One help line: the option and its value name in a column, then the text.
void HelpLine(std::string& help, const std::string& left, const std::string& text, std::size_t column) {
  // The option is padded to `column` characters, or followed by one space when it is already that
  // long. With column 13, "  --n T" (7 characters) gets 6 spaces before its text.
  std::string l = "  " + left;
  if (l.size() < column) l.resize(column, ' ');
  else l += ' ';
  help += l + text + "\n";
}

void AddValueOption(QCommandLineParser& p, const char* name, const char* value_name) {
  // The option gets no description of its own: the help text is composed separately by CliUsage.
  p.addOption(QCommandLineOption(Q(name), QString(), Q(value_name)));
}

// The parser with every option; all of them take a value except --help,
// --version and --quiet.
void DefineOptions(QCommandLineParser& p) {
  // With long-option mode, "-n 40" is read as "--n 40" rather than as the short flags n, then a
  // value.
  p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  // Each problem parameter and each exact-solution choice from the parameter tables becomes a
  // value option under its table name.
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
  // These five are flags without a value; every other option requires one.
  p.addOption(QCommandLineOption(Q(kHelpOption)));
  p.addOption(QCommandLineOption(Q(kVersionOption)));
  p.addOption(QCommandLineOption(Q(kQuietOption)));
  p.addOption(QCommandLineOption(Q(kResumeOption)));
  p.addOption(QCommandLineOption(Q(kListProblemsOption)));
}

// The parser's own error text, in the program's words: which option, and
// what is wrong with it.
std::string UsageError(const QCommandLineParser& p, const QStringList& args) {
  // Only the first unknown name is reported, even when several were given.
  const QStringList unknown = p.unknownOptionNames();
  if (!unknown.isEmpty()) return Say("неизвестный параметр --%1", S(unknown.first()));
  // A value option as the last argument.
  const QString text = p.errorText();
  for (const QString& arg : args) {
    if (arg.startsWith(QLatin1String("-")) && text.contains(QLatin1Char('\'') + arg + QLatin1Char('\'')))
      return Say("параметру %1 нужно значение", S(arg));
  }
  // Any other parser error is passed on in Qt's own words.
  return S(text);
}

// The methods' keys, comma-separated, from the registry.
std::string MethodKeys() {
  std::string keys;
  // Keys are joined in registry order, e.g. "a, b, c" for three methods.
  for (const MethodInfo& m : kMethodTable) keys += (keys.empty() ? "" : ", ") + std::string(m.key);
  return keys;
}

// A whole number of draws, 1 to 10^12 (the memory check refuses the too
// many); false when the text is not one.
bool ParseDrawCount(const std::string& text, long long& out) {
  // Digits only, at most 13 of them, which keeps std::stoll far from overflow. Leading zeros are
  // accepted ("007" gives 7), while "0", "-1" and "" are refused.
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
    // The suffix is what follows the last dot, in any case: "Sheet.PNG" passes.
    const QString suffix = p.value(Q(kNoiseStudyPlotOption)).section(QLatin1Char('.'), -1).toLower();
    // The dot test refuses a bare name such as "png", whose section(-1) would otherwise equal
    // "png".
    if (o.noiseStudyPlot.find('.') == std::string::npos ||
        (suffix != QLatin1String("png") && suffix != QLatin1String("svg"))) {
      error = Say("%1: нужно имя файла .png или .svg, а не '%2'", "--noise-study-plot", o.noiseStudyPlot);
      return false;
    }
  }
  // This must follow the block above: noiseStudyPlot is filled there, and the method and size
  // options are refused without it.
  for (const char* name : {kNoiseStudyPlotMethodOption, kNoiseStudyPlotSizeOption}) {
    if (p.isSet(Q(name)) && o.noiseStudyPlot.empty()) {
      error = Say("--%1 задаётся вместе с %2", name, "--noise-study-plot FILE.png|FILE.svg");
      return false;
    }
  }
  if (p.isSet(Q(kNoiseStudyPlotMethodOption))) {
    const std::string key = S(p.value(Q(kNoiseStudyPlotMethodOption)));
    // "all" derives one name per method from the given name, so a stream such as "-" or a
    // "/dev/..." device cannot stand for all of them.
    if (key == "all") {
      // rfind(x, 0) == 0 is a prefix test: it only looks for x at position 0.
      if (o.noiseStudyPlot.rfind('-', 0) == 0 || o.noiseStudyPlot.rfind("/dev/", 0) == 0) {
        error = Say("%1 all пишет по файлу на метод рядом с именем %2: задайте имя файла, а не '%3'",
                    "--noise-study-plot-method", "--noise-study-plot", o.noiseStudyPlot);
        return false;
      }
      o.noiseStudyPlotAll = true;
    } else if (const std::optional<Method> m = MethodFromKey(key)) {
      // Whether the study has it is known once its methods are: a merge's
      // from its parts.
      o.noiseStudyPlotMethod = *m;
    } else {
      error = "--noise-study-plot-method: " + Say("'%1' - не метод (%2) и не all", key, MethodKeys());
      return false;
    }
  }
  if (p.isSet(Q(kNoiseStudyPlotSizeOption))) {
    // The size is parsed into a temporary. ParsePlotSize's own message is replaced by one that
    // names this option.
    PlotCliOptions size;
    if (!ParsePlotSize(S(p.value(Q(kNoiseStudyPlotSizeOption))), size, error)) {
      error = Say("%1: нужно ШИРИНАxВЫСОТА в пикселях, каждое от 1 до 4096, а не '%2'", "--noise-study-plot-size",
                  S(p.value(Q(kNoiseStudyPlotSizeOption))));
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
  // A summary merges finished CSV parts, so it cannot also run a study.
  if (study && summary) {
    error = Say("--noise-summary не задаётся вместе с --noise-study: он сводит файлы CSV исследований, "
                "проведённых раньше");
    return false;
  }
  // Bare arguments are taken only as the further parts of --noise-summary; anywhere else the first
  // one is reported.
  if (!summary && !p.positionalArguments().isEmpty()) {
    error = Say("лишний аргумент '%1'", S(p.positionalArguments().first()));
    return false;
  }
  if (summary) {
    // The option's value is the first part, and the positional arguments follow in order:
    // "--noise-summary a.csv b.csv" gives {"a.csv", "b.csv"}.
    o.noiseSummary.push_back(S(p.value(Q(kNoiseSummaryOption))));
    for (const QString& part : p.positionalArguments()) o.noiseSummary.push_back(S(part));
    for (const std::string& part : o.noiseSummary) {
      // An empty name, as from "--noise-summary=", is refused before any file is opened.
      if (part.empty()) {
        error = Say("--noise-summary нужны имена файлов CSV частей");
        return false;
      }
    }
    // Only the listed options may accompany a summary. Every other option found on the command
    // line is refused by name, because the parts already carry the whole study's settings.
    for (const QString& name : p.optionNames()) {
      const std::string n = S(name);
      if (n != kNoiseSummaryOption && n != kJsonOption && n != kQuietOption && n != kLangOption &&
          n != kThreadsOption && n != kNoiseStudyPlotOption && n != kNoiseStudyPlotMethodOption &&
          n != kNoiseStudyPlotSizeOption) {
        error = Say("--%1 не задаётся вместе с --noise-summary: файлы CSV частей содержат всё исследование "
                    "(можно задать только --json, --noise-study-plot с его методом и размером, --quiet и --threads)",
                    n);
        return false;
      }
    }
    // A summary skips the study checks below; only its plot options remain to be parsed.
    return ParseNoisePlotOptions(p, o, error);
  }
  // Without --noise-study, its own options are refused. The noise plot options are among them, so
  // outside a summary they need a study too.
  for (const char* name : {kDrawsOption, kDrawsFromOption, kDrawsToOption, kNoiseStudyCsvOption,
                           kNoiseStudyPlotOption, kNoiseStudyPlotMethodOption,
                           kNoiseStudyPlotSizeOption}) {
    if (!study && p.isSet(Q(name))) {
      error = Say("--%1 задаётся вместе с %2", name, "--noise-study LEVELS");
      return false;
    }
  }
  if (!study) return true;
  // The levels are a comma-separated list, e.g. "1e-6,1e-4", which gives two words. Each word must
  // be a real number; k numbers the words from 1 for the message.
  const std::string levels = S(p.value(Q(kNoiseStudyOption)));
  if (levels.empty()) {
    error = "--noise-study: " + Say("список уровней пуст");
    return false;
  }
  std::size_t start = 0;
  for (int k = 1;; ++k) {
    const std::size_t comma = levels.find(',', start);
    // For the last word (no comma) the substring runs to the end; otherwise it stops just before
    // the comma.
    const std::string word =
        levels.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!IsRealText(word)) {
      error = "--noise-study: " + Say("уровень %1 '%2' - не число", k, word);
      return false;
    }
    // Levels are kept as written; the increasing, positive order the help asks for is not checked
    // here.
    o.noiseLevels.push_back(word);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // The number of draws is required; --draws-from and --draws-to are optional. How they relate to
  // each other and to K is not checked here.
  if (!p.isSet(Q(kDrawsOption))) {
    error = Say("--noise-study задаётся вместе с --draws K, числом реализаций шума на уровень");
    return false;
  }
  // The table pairs each option with its field, so one loop parses all three by the same rule.
  const std::pair<const char*, long long*> counts[] = {
      {kDrawsOption, &o.draws}, {kDrawsFromOption, &o.drawsFrom}, {kDrawsToOption, &o.drawsTo}};
  for (const auto& [name, value] : counts) {
    if (!p.isSet(Q(name))) continue;
    const std::string text = S(p.value(Q(name)));
    if (!ParseDrawCount(text, *value)) {
      error = Say("--%1: нужно целое число от 1, а не '%2'", name, text);
      return false;
    }
  }
  // An empty CSV name is refused; an unset option leaves noiseStudyCsv empty.
  if (p.isSet(Q(kNoiseStudyCsvOption))) {
    o.noiseStudyCsv = S(p.value(Q(kNoiseStudyCsvOption)));
    if (o.noiseStudyCsv.empty()) {
      error = Say("%1: нужно имя файла CSV для записи", "--noise-study-csv");
      return false;
    }
  }
  // Plot options are checked only after levels and draws have been accepted.
  if (!ParseNoisePlotOptions(p, o, error)) return false;
  // What a noise study does not take: it makes no single calculation to
  // draw, plot or export, and its levels stand for de.
  std::vector<std::string> refused = {kStudyOption,  kStudyPlotOption,  kStudyPlotSizeOption,
                                      kStudyPlotMethodOption, kPicardName, kPlotOption,
                                      kPlotSizeOption, kExportProblemOption, "de"};
  // Every drawing option from the tables is refused too; the first one set is the one reported.
  for (const auto& row : kDrawTextRows) refused.emplace_back(row.option);
  for (const auto& row : kDrawFlagRows) refused.emplace_back(row.option);
  for (const std::string& n : refused) {
    if (!p.isSet(Q(n.c_str()))) continue;
    error = Say("--%1 не задаётся вместе с --noise-study: %2", n,
                n == "de" ? Say("уровни --noise-study и есть значения de")
                          : Say("исследование шума не делает одного расчёта, который можно нарисовать, "
                                "вывести на график или выгрузить"));
    return false;
  }
  return true;
}

}  // namespace

// Fields of `o` are assigned only when their option is set, so the caller passes a default
// CliOptions. The first problem found stops parsing, with `error` set.
bool ParseCliArgs(int argc, char** argv, CliOptions& o, std::string& error) {
  QStringList args;
  args.reserve(argc);
  // argv[0] is kept, since QCommandLineParser::parse takes the program name as the first element.
  for (int i = 0; i < argc; ++i) args << QString::fromUtf8(argv[i]);

  QCommandLineParser p;
  DefineOptions(p);
  // The parse fails on an unknown option or on a value option with no value; UsageError rewords
  // Qt's message.
  if (!p.parse(args)) {
    error = UsageError(p, args);
    return false;
  }
  // The noise options go first. Their conflicts are reported before any other option's, and
  // o.noiseLevels is filled before the --methods check below reads it.
  if (!ParseNoiseOptions(p, o, error)) return false;
  o.help = p.isSet(Q(kHelpOption));
  o.version = p.isSet(Q(kVersionOption));
  o.quiet = p.isSet(Q(kQuietOption));
  o.resume = p.isSet(Q(kResumeOption));
  o.listProblems = p.isSet(Q(kListProblemsOption));
  if (p.isSet(Q(kExportProblemOption))) {
    o.exportProblem = S(p.value(Q(kExportProblemOption)));
    // An empty folder name, as from "--export-problem=", is refused.
    if (o.exportProblem.empty()) {
      error = Say("--export-problem: нужно имя папки для записи");
      return false;
    }
  }

  if (p.isSet(Q(kBatchOption))) {
    o.batch = S(p.value(Q(kBatchOption)));
    if (o.batch.empty()) {
      error = Say("--batch: нужно имя файла JSON-строк для чтения");
      return false;
    }
    // In a batch each line carries its own parameters. Only the listed run-wide options may be
    // given with it; any other is refused by name.
    for (const QString& name : p.optionNames()) {
      const std::string n = S(name);
      if (n != kBatchOption && n != kBatchOutOption && n != kJobsOption && n != kDirOption &&
          n != kQuietOption && n != kThreadsOption && n != kResumeOption && n != kLangOption) {
        error = Say("--%1 не задаётся вместе с --batch: каждая строка файла заданий содержит параметры своего расчёта",
                    n);
        return false;
      }
    }
  } else {
    // These three mean something only for a batch, so without --batch they are refused.
    for (const char* name : {kBatchOutOption, kJobsOption, kResumeOption}) {
      if (p.isSet(Q(name))) {
        error = Say("--%1 задаётся вместе с %2", name, "--batch");
        return false;
      }
    }
  }
  // Thanks to the checks above, this is reached with a value only when --batch is also set.
  if (p.isSet(Q(kBatchOutOption))) {
    o.batchOut = S(p.value(Q(kBatchOutOption)));
    if (o.batchOut.empty()) {
      error = Say("--batch-out: нужно имя файла для записи");
      return false;
    }
  }
  // Resuming reads earlier results back from the output file, so it needs a real file: neither an
  // unset --batch-out nor "-" (stdout) will do.
  if (o.resume && (o.batchOut.empty() || o.batchOut == "-")) {
    error = Say("--resume задаётся вместе с --batch-out FILE: результаты прежних заданий в этом файле");
    return false;
  }
  if (p.isSet(Q(kThreadsOption))) {
    bool ok = false;
    // toInt fails on non-digits, spaces or overflow; the accepted range is 1 to 256.
    const int threads = p.value(Q(kThreadsOption)).toInt(&ok);
    if (!ok || threads < 1 || threads > 256) {
      error = Say("--%1: нужно целое число от 1 до %2, а не '%3'", "threads", 256, S(p.value(Q(kThreadsOption))));
      return false;
    }
    o.threads = threads;
  }
  if (p.isSet(Q(kJobsOption))) {
    bool ok = false;
    // The accepted range is 1 to 4096, checked like --threads.
    const int jobs = p.value(Q(kJobsOption)).toInt(&ok);
    if (!ok || jobs < 1 || jobs > 4096) {
      error = Say("--%1: нужно целое число от 1 до %2, а не '%3'", "jobs", 4096, S(p.value(Q(kJobsOption))));
      return false;
    }
    o.jobs = jobs;
  }
  if (p.isSet(Q(kStudyOption))) {
    o.study = S(p.value(Q(kStudyOption)));
    if (o.study.empty()) {
      error = Say("%1: нужно имя файла CSV для записи", "--study");
      return false;
    }
  }
  if (p.isSet(Q(kMethodsName))) {
    std::string bad;
    // ParseMethods fills o.methods and, on failure, puts the offending word into `bad`, which is
    // either unknown or repeated.
    if (!ParseMethods(S(p.value(Q(kMethodsName))), o.methods, bad)) {
      error = std::string(kMethodsOption) + ": " + Say("'%1' - не метод или задан дважды (%2)", bad, MethodKeys());
      return false;
    }
    // A method list needs a study to compare in: --study, or a noise study, whose levels were read
    // above.
    if (o.study.empty() && o.noiseLevels.empty()) {
      error = Say("%1 задаётся вместе с --study FILE.csv (файлы CSV методов пишутся рядом с ним)", kMethodsOption);
      return false;
    }
  }
  if (p.isSet(Q(kPicardName))) {
    o.picard = S(p.value(Q(kPicardName)));
    if (o.picard.empty()) {
      error = Say("%1: нужно имя файла CSV для записи", kPicardOption);
      return false;
    }
  }

  if (p.isSet(Q(kStudyPlotOption))) {
    o.studyPlot = S(p.value(Q(kStudyPlotOption)));
    // The same suffix rule as --noise-study-plot: one of png/svg in any case, after a dot.
    const QString suffix = p.value(Q(kStudyPlotOption)).section(QLatin1Char('.'), -1).toLower();
    if (o.studyPlot.find('.') == std::string::npos ||
        (suffix != QLatin1String("png") && suffix != QLatin1String("svg"))) {
      error = Say("%1: нужно имя файла .png или .svg, а не '%2'", "--study-plot", o.studyPlot);
      return false;
    }
  }
  if (p.isSet(Q(kStudyPlotMethodOption))) {
    const std::string key = S(p.value(Q(kStudyPlotMethodOption)));
    // The method alone has nothing to draw; --study-plot must be set, and it was parsed just
    // above.
    if (o.studyPlot.empty()) {
      error = Say("--%1 задаётся вместе с %2", "study-plot-method", "--study-plot FILE.png|FILE.svg");
      return false;
    }
    if (key == "all") {
      // As for the noise plot, "all" needs a real name to place the per-method files beside it.
      if (o.studyPlot.rfind('-', 0) == 0 || o.studyPlot.rfind("/dev/", 0) == 0) {
        error = Say("%1 all пишет по файлу на метод рядом с именем %2: задайте имя файла, а не '%3'",
                    "--study-plot-method", "--study-plot", o.studyPlot);
        return false;
      }
      o.studyPlotAll = true;
    } else if (const std::optional<Method> m = MethodFromKey(key)) {
      o.studyPlotMethod = *m;
      // tikhonov1 counts as studied when no --methods were given (the simple study) or when it is
      // listed; any other method must be listed. For example, "--study-plot-method tsvd" without
      // --methods is refused. This depends on --methods having been parsed above.
      const bool studied = *m == Method::kTikhonov1 ? o.methods.empty() ||
                                                          std::find(o.methods.begin(), o.methods.end(),
                                                                    *m) != o.methods.end()
                                                    : std::find(o.methods.begin(), o.methods.end(),
                                                                *m) != o.methods.end();
      if (!studied) {
        error = "--study-plot-method: " + Say("%1 нет среди исследуемых методов (--methods)", key);
        return false;
      }
    } else {
      error = "--study-plot-method: " + Say("'%1' - не метод (%2) и не all", key, MethodKeys());
      return false;
    }
  }
  if (p.isSet(Q(kStudyPlotSizeOption))) {
    PlotCliOptions size;
    // ParsePlotSize fills a temporary; its message is replaced by one that names
    // --study-plot-size.
    if (!ParsePlotSize(S(p.value(Q(kStudyPlotSizeOption))), size, error)) {
      error = Say("%1: нужно ШИРИНАxВЫСОТА в пикселях, каждое от 1 до 4096, а не '%2'", "--study-plot-size",
                  S(p.value(Q(kStudyPlotSizeOption))));
      return false;
    }
    o.studyPlotWidth = size.width;
    o.studyPlotHeight = size.height;
  }

  // o.typed records each problem parameter the user named, once, in the order the parser lists
  // them, keeping entries already present in `o`.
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
    // K is 1 to 6 digits with no leading zero, so "0" and "01" are refused. It is stored
    // zero-based: "3" stores 2.
    bool ok = !value.empty() && value.size() <= 6 && value[0] != '0';
    for (const char ch : value) ok = ok && ch >= '0' && ch <= '9';
    if (!ok) {
      error = Say("%1 принимает номер точного решения (1, 2, ...), а не '%2'", "--" + std::string(row.option), value);
      return false;
    }
    o.texts.*row.member = std::stoi(value) - 1;
  }
  if (p.isSet(Q(kDirOption))) {
    o.dir = S(p.value(Q(kDirOption)));
    // dirGiven tells an explicit --dir apart from the default folder, even when the two are the
    // same path.
    o.dirGiven = true;
  }
  // The JSON target is stored as given; "-" and other stream names are handled where it is
  // written.
  if (p.isSet(Q(kJsonOption))) o.json = S(p.value(Q(kJsonOption)));

  if (p.isSet(Q(kPlotOption))) {
    o.plot.file = S(p.value(Q(kPlotOption)));
    // The image name itself is required, but unlike --study-plot its suffix is not checked here.
    if (o.plot.file.empty()) {
      error = Say("--plot: нужно имя файла PNG для записи");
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
  // Drawing flags take exactly "0" or "1"; "true" or "yes" is refused.
  for (const auto& row : kDrawFlagRows) {
    if (!p.isSet(Q(row.option))) continue;
    const std::string value = S(p.value(Q(row.option)));
    if (value == "1") {
      o.plot.flags.*row.member = true;
    } else if (value == "0") {
      o.plot.flags.*row.member = false;
    } else {
      error = Say("--%1: нужно 0 или 1, а не «%2»", row.option, value);
      return false;
    }
  }
  return true;
}

// True for the options that configure one calculation or its outputs. It is false for the run-wide
// ones such as --help, --version, --quiet, --lang, --threads, --list-problems and the batch and
// --noise-summary options.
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
  // The text passes through Say, so it comes out in the current language. The translation must
  // keep the @METHODS@ and @RULES@ markers, which are filled in at the end.
  std::string text = Say(
      "Использование: solva-cli [ПАРАМЕТР ЗНАЧЕНИЕ]...\n"
      "Решает модельное уравнение Фредгольма первого рода с ядром\n"
      "1/(100 (x-s)^2 + 1) методом регуляризации Тихонова, пишет отчёт (UTF-8)\n"
      "в stdout, файл данных dat.dat в папку и для сравнения решает\n"
      "нерегуляризованную систему методом Гаусса (только при m = n).\n"
      "\n"
      "Параметры (тексты, как в полях окна; в скобках — значения по умолчанию):\n");
  for (const auto& row : kProblemTextRows) {
    // An empty default shows the translated word for "off" instead of empty brackets.
    const std::string value = row.DefaultValue();
    HelpLine(text, "--" + std::string(row.option) + " T",
             SayFromEnglish(row.help) + "  [" + (value.empty() ? Say("выкл") : value) + "]", 13);
  }
  for (const auto& row : kProblemChoiceRows) {
    HelpLine(text, "--" + std::string(row.option) + " K",
             SayFromEnglish(row.help) + "  [" + std::to_string(row.DefaultValue() + 1) + "]", 13);
  }
  text += Say("               у модельной задачи: 1, 2, 3, как ниже; у остальных: см.\n"
              "               --list-problems\n");
  // Exactly the first three entries of kExactSolutionTexts are listed, those of the model problem.
  for (int k = 0; k < 3; ++k) {
    text += "               " + std::to_string(k + 1) + ": " + kExactSolutionTexts[k] + "\n";
  }
  text += Say(
      "Задача принимает эти параметры; заданные для задачи, которая их не\n"
      "принимает, они отвергаются как ошибка вызова (код выхода 2):\n"
      "  model        a, b, c, d, n, m, z0\n"
      "  shaw, phillips, baart, deriv2, foxgood, gravity, heat, wing\n"
      "               n, z0; m только равное n (их сетки заданы: без a..d)\n"
      "  formula      a, b, c, d, n, m, kernel, solution, rhs\n"
      "  data         a, b, c, d, matrix, rhs-file, exact-file; n и m только равные\n"
      "               числу столбцов и строк файла матрицы\n"
      "  de, h, al, imax, c1, шум и исследование применимы к любой задаче; пустой\n"
      "  --problem отвергается.\n");
  text += Say(
      "\n"
      "Вывод:\n"
      "  --dir DIR    папка файла dat.dat [.]\n"
      "  --json FILE  результаты в JSON: IERR, ALFA, AN2, AMU, ALP, GCOND и\n"
      "               векторы Z0, Z, ZG, U0, U (null, если не получены), каждое\n"
      "               вещественное с 21 значащей цифрой (достаточно, чтобы точно\n"
      "               восстановить 80-битное значение); неконечные значения — строками\n"
      "               \"inf\", \"-inf\", \"nan\". Пишется и после прерванного расчёта,\n"
      "               с его сообщением в \"error\".\n"
      "               Также \"errorZ\", \"errorZG\": ||Z - Z0|| / ||Z0|| (L2, сетка s),\n"
      "               null, если не получены; с шумом \"noise\" (seed, нормы) и\n"
      "               \"Unoisy\" (U0 + e, решаемая правая часть); с исследованием\n"
      "               \"study\": правила с ALFA, невязкой, нормой, ошибкой, статусом.\n"
      "               - (или любое имя stdout, FIFO, устройство) пишется напрямую:\n"
      "               --json - выводит в stdout только JSON, без отчёта\n"
      "  --study FILE.csv  провести исследование: перебор ALFA в FILE.csv (alpha,\n"
      "               residual, norm, rho, error, gcv, curvature, quasi) и правила\n"
      "               выбора ALFA таблицей после отчёта\n"
      "  --study-plot FILE.png|FILE.svg  провести исследование и нарисовать его\n"
      "               графики на одном листе, по два в ряд: L-кривая с метками правил,\n"
      "               невязка и норма от ALFA, ошибка (в процентах) и GCV от ALFA,\n"
      "               решения (точное, расчёта, правила, ближайшего к оптимуму,\n"
      "               Гаусса на своей оси); «Файл > Экспорт» окна рисует те же\n"
      "               графики. SVG — векторный.\n"
      "  --study-plot-method KEY|all  метод, графики которого рисует --study-plot\n"
      "               (его кривая, его правила, решение его лучшего правила)\n"
      "               [tikhonov1, собственный метод расчёта]; метод, отличный от\n"
      "               tikhonov1, должен быть среди --methods. all: каждый\n"
      "               исследованный метод на своём листе, в FILE-<метод>.png|svg\n"
      "               рядом с FILE (сам FILE не пишется)\n"
      "  --study-plot-size WxH  размер листа в пикселях [1800x1200]\n"
      "  --methods LIST  с --study: методы рядом, список через запятую из:\n"
      "@METHODS@"
      "               каждая кривая в FILE-METHOD.csv рядом с файлом исследования,\n"
      "               таблица методы x правила после отчёта и \"methods\" в \"study\"\n"
      "               JSON [без него: простое исследование]. Правила, каждое на\n"
      "               каждом методе, для которого оно определено (ключи JSON):\n"
      "@RULES@"
      "  --picard FILE.csv  проводит исследование и пишет данные графика Пикара: i,\n"
      "               sigma, коэффициент |u_i^T U|, отношение (стандартная форма W2^1)\n"
      "  --batch FILE.jsonl  один расчёт на строку, каждая строка — JSON-объект\n"
      "               параметров без дефисов ({\"n\": 60, \"noise-seed\": 3, \"study\": \"s.csv\"});\n"
      "               расчёт i в DIR/run-i (DIR = --dir, иначе папка файла), если\n"
      "               строка не задаёт \"dir\"; по одному JSON-результату на строку в\n"
      "               порядке входа\n"
      "  --jobs N     одновременных расчётов пакета [число ядер]\n"
      "  --batch-out FILE  результаты пакета в FILE [stdout]; - — это stdout\n"
      "  --resume     выполнить только строки, результат которых в файле\n"
      "               --batch-out ещё не полон; строки остальных в файле остаются\n"
      "  --noise-study LEVELS  исследование шума вместо одного расчёта: для\n"
      "               каждого уровня (значения de через запятую, по возрастанию, > 0)\n"
      "               и каждой из K реализаций — исследование методов (--methods,\n"
      "               без него все методы) с --noise-seed S + k - 1 для реализации k\n"
      "               (S — базовый seed [1]; все уровни масштабируют один шум);\n"
      "               строка (de, k) до бита равна --de de --noise-seed S+k-1\n"
      "               --methods .... Сводка по уровню, методу и правилу (квантили\n"
      "               ошибки и неэффективности, ошибка относительно оптимального\n"
      "               правила, доли в пределах 1.25x и 2x, концы диапазона) и\n"
      "               скорости (наклон логарифма медианной ошибки по логарифму\n"
      "               относительного уровня) в stdout, \"noise_study\" в --json.\n"
      "               Без --operator-noise разложения делаются один раз и общие\n"
      "               для всех реализаций; с ним каждая раскладывает A + E заново.\n"
      "               Принимает параметры задачи, --methods, --study-*,\n"
      "               --noise-seed, --operator-noise, --h; не --de, --study,\n"
      "               --picard, --plot*, --export-problem\n"
      "  --draws K    реализаций шума на уровень (с --noise-study)\n"
      "  --draws-from I, --draws-to J  выполнить только реализации I..J (из 1..K)\n"
      "               каждого уровня: часть исследования для другой машины\n"
      "  --noise-study-csv FILE  строка на уровень, реализацию, метод и правило: level,\n"
      "               de, relative, draw, seed, method, rule, defined, status,\n"
      "               parameter, residual, norm, error, inefficiency, range_end;\n"
      "               сначала описание исследования строками '# key: value'\n"
      "  --noise-study-plot FILE.png|FILE.svg  графики исследования шума\n"
      "               (или объединённых частей) на одном листе: ошибка от\n"
      "               относительного уровня (медиана, полоса 10-90 %) и диаграммы\n"
      "               размаха неэффективности, по цвету на правило\n"
      "  --noise-study-plot-method KEY|all  рисуемый метод (по умолчанию первый\n"
      "               исследованный) или all: лист на метод, FILE-KEY.png\n"
      "  --noise-study-plot-size WxH  размер листа в пикселях [1400x560]\n"
      "  --noise-summary PART.csv [PART.csv ...]  объединить CSV-файлы частей\n"
      "               (--draws-from/--draws-to) в сводку, таблицу, JSON и графики\n"
      "               всего исследования (кроме него только --json,\n"
      "               --noise-study-plot*, --quiet, --threads)\n"
      "  --list-problems  задачи с их формулами, правилами размера и точными\n"
      "               решениями\n"
      "  --export-problem DIR  записать A, U0 задачи (зашумлённую U при шуме)\n"
      "               и Z0 в DIR как .npy (longdouble) и файлы Matrix Market\n"
      "  --help       этот текст\n"
      "  --version    имя и версия программы\n"
      "  --quiet      без строки хода расчёта в stderr (она видна, только если это\n"
      "               терминал)\n"
      "  --threads N  потоков расчёта (по умолчанию: SOLVA_THREADS, иначе все\n"
      "               ядра); результаты одинаковы при любом числе\n"
      "  --lang ru|en  язык сообщений, отчёта, таблиц и справки [ru]; файлы\n"
      "               dat.dat, CSV и JSON от языка не зависят\n"
      "Каждый параметр принимает значение следующим аргументом или после \"=\" (--n=40).\n"
      "\n"
      "График:\n");
  // The plot section's option column is 25 wide, to fit "--plot-size WxH" and the drawing options'
  // longer names.
  HelpLine(text, "--plot FILE.png", Say("нарисовать страницу графика после расчёта в PNG-файл"), 25);
  HelpLine(text, "--plot-size WxH", Say("размер изображения в пикселях (по умолчанию 408x408)"), 25);
  for (const auto& row : kDrawTextRows) {
    HelpLine(text, "--" + std::string(row.option) + " TEXT",
             SayFromEnglish(row.help) + Say(" (по умолчанию %1)", row.DefaultValue()), 25);
  }
  for (const auto& row : kDrawFlagRows) {
    HelpLine(text, "--" + std::string(row.option) + " 0|1",
             SayFromEnglish(row.help) + Say(" (по умолчанию %1)", row.DefaultValue() ? "1" : "0"), 25);
  }
  text += Say(
      "\n"
      "Код выхода: 0 расчёт завершён (каким бы ни был IERR); 1 он отвергнут\n"
      "или прерван (сообщение в stderr, строки отчёта, выведенные до того, в\n"
      "stdout) или файл результата не удалось записать; 2 ошибка вызова.\n"
      "\n"
      "Пример: solva-cli --n 40 --m 40 --c1 1 --dir /tmp --json /tmp/result.json\n");
  // The methods and rules from their registries.
  const bool english = CurrentLanguage() == Language::kEnglish;
  // The method and rule lines come from their registries, in the current language, so the help
  // follows any change to the tables.
  std::string methods, rules;
  for (const MethodInfo& m : kMethodTable)
    methods += std::string("                 ") + m.key + "  " + (english ? m.nameEn : m.nameRu) + " (" +
               m.parameterKey + ")\n";
  for (const RuleInfo& r : kRuleTable)
    rules += std::string("                 ") + r.key + "  " + (english ? r.nameEn : r.nameRu) + "\n";
  // The lengths 9 and 7 are those of "@METHODS@" and "@RULES@". If a translation dropped a marker,
  // find would return npos and replace would throw std::out_of_range.
  text.replace(text.find("@METHODS@"), 9, methods);
  text.replace(text.find("@RULES@"), 7, rules);
  return text;
}

}  // namespace solva
