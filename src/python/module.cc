// SOLVA - regularized solution of Fredholm integral equations of the first kind.
//
// _solva: the native part of the Python package `solva`. It runs the core's
// DOCALC with the parameter texts built from keyword arguments named as the
// command line's options ('-' becoming '_'), and hands back the same values
// the command line's JSON carries. Every real stays an 80-bit long double:
// vectors become numpy longdouble arrays (on x86-64 Linux numpy's longdouble
// is the x87 extended type), scalars numpy longdouble scalars.
#include <cstdio>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cfenv>
#include <cfloat>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "problem/convert.h"
#include "problem/fpfault.h"
#include "problem/messages.h"
#include "problem/problem.h"
#include "problem/progress.h"
#include "run/docalc.h"
#include "run/matrix_files.h"
#include "run/noise_study.h"
#include "run/param_table.h"
#include "run/problems.h"
#include "study/alfa_curve.h"
#include "study/methods.h"
#include "study/registry.h"

namespace py = pybind11;

namespace solva {
namespace {

static_assert(sizeof(long double) == 16, "x86-64: an 80-bit long double in 16 bytes");

// The bytes of an x87 extended value that carry it: 64-bit mantissa, sign
// and exponent. The other six are padding and are left zero.
constexpr std::size_t kRealBytes = 10;

// A numpy longdouble array of `n` values copied from `values`.
py::array_t<long double> RealArray(const long double* values, std::size_t n) {
  py::array_t<long double> out(static_cast<py::ssize_t>(n));
  auto* bytes = reinterpret_cast<unsigned char*>(out.mutable_data());
  std::memset(bytes, 0, n * sizeof(long double));
  for (std::size_t i = 0; i < n; ++i)
    std::memcpy(bytes + i * sizeof(long double), &values[i], kRealBytes);
  return out;
}

py::object RealVectorOrNone(const RealVector* v, std::int64_t n) {
  if (v == nullptr) return py::none();
  return RealArray(n > 0 ? &(*v)[1] : nullptr, static_cast<std::size_t>(n));
}

// A numpy longdouble scalar holding x exactly.
py::object Real(long double x) { return RealArray(&x, 1).attr("__getitem__")(0); }

py::object OptionalReal(const std::optional<long double>& x) {
  return x ? Real(*x) : py::none();
}

py::str Text(const std::string& s) { return py::str(ToValidUtf8(s)); }

const char* NeedsKey(RuleNeeds needs) {
  switch (needs) {
    case RuleNeeds::kRunValue: return "run-value";
    case RuleNeeds::kNoiseLevel: return "noise-level";
    case RuleNeeds::kNothing: return "nothing";
    case RuleNeeds::kExactSolution: return "exact-solution";
  }
  return "";
}

// ---- Keyword arguments into parameter texts. ----

// The option a keyword names: '_' becomes '-'.
std::string OptionOf(const std::string& keyword) {
  std::string option = keyword;
  for (char& ch : option)
    if (ch == '_') ch = '-';
  return option;
}

// A value as the text the command line would have been given: a str as it
// is, True/False as 1/0, a number by its str() (the shortest text that reads
// back to the same value, for numpy's longdouble as well).
std::string ValueText(const std::string& keyword, const py::handle& value) {
  if (py::isinstance<py::str>(value)) return value.cast<std::string>();
  if (py::isinstance<py::bool_>(value)) return value.cast<bool>() ? "1" : "0";
  const py::module_ numbers = py::module_::import("numbers");
  if (py::isinstance(value, numbers.attr("Number"))) return py::str(value).cast<std::string>();
  throw py::type_error(Say("%1 принимает число или str, а не %2", keyword,
                           py::str(py::type::of(value).attr("__name__")).cast<std::string>()));
}

struct RunRequest {
  ParamTexts texts;
  std::vector<std::string> typed;  // the options given, in order
  std::string dir;                 // "" for a temporary folder
};

// Builds the texts from the defaults and the keywords. `function` names the
// caller in the errors; `own` are the caller's own keywords, skipped here.
RunRequest ReadKeywords(const char* function, const py::kwargs& kwargs,
                        const std::vector<std::string>& own) {
  RunRequest r;
  for (const auto& item : kwargs) {
    const std::string keyword = item.first.cast<std::string>();
    const py::handle value = item.second;
    bool skip = false;
    for (const std::string& o : own) skip = skip || o == keyword;
    if (skip) continue;
    if (keyword == "dir") {
      if (!value.is_none()) r.dir = ValueText(keyword, value);
      continue;
    }
    const std::string option = OptionOf(keyword);
    bool found = false;
    if (keyword.find('-') == std::string::npos) {
      for (const auto& row : kProblemTextRows) {
        if (option != row.option) continue;
        found = true;
        if (!value.is_none()) {
          r.texts.*row.member = ValueText(keyword, value);
          r.typed.push_back(option);
        }
      }
      for (const auto& row : kProblemChoiceRows) {
        if (option != row.option) continue;
        found = true;
        if (value.is_none()) continue;
        // The number K of an exact solution, 1, 2, ...; the run checks it
        // against the chosen problem's count.
        const std::string k = py::isinstance<py::bool_>(value) ? std::string("?")
                                                                : ValueText(keyword, value);
        bool ok = !k.empty() && k.size() <= 6 && k[0] != '0';
        for (const char ch : k) ok = ok && ch >= '0' && ch <= '9';
        if (!ok)
          throw py::value_error(Say("%1 принимает номер точного решения (1, 2, ...), а не '%2'", keyword, k));
        r.texts.*row.member = std::stoi(k) - 1;
        r.typed.push_back(option);
      }
    }
    if (!found)
      throw py::type_error(Say("%1() получила неизвестный именованный аргумент '%2'", function, keyword));
  }
  return r;
}

// ---- Running. ----

// A folder of its own for the data file when none is given, removed after.
class RunFolder {
 public:
  explicit RunFolder(const std::string& dir) : path_(dir) {
    if (!path_.empty()) return;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/solva-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr)
      throw py::value_error(Say("не удалось создать временную папку для файла данных в %1", pattern));
    path_ = buf.data();
    temporary_ = true;
  }
  ~RunFolder() {
    if (!temporary_) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool temporary_ = false;
};

// Where a run stands, shared between the thread that calculates and the
// caller's thread that waits for it.
struct RunOutcome {
  std::mutex mutex;
  std::condition_variable changed;
  bool done = false;
  std::string fault;           // a refusal or a fault of the core
  bool cancelled = false;      // stopped at a checkpoint
  std::exception_ptr other;    // anything else (std::bad_alloc, ...)
};

// The options typed that the chosen problem does not take raise ValueError
// with the command line's messages, one line each.
void RefuseNotApplying(const RunRequest& r) {
  std::vector<std::string> refused;
  try {
    refused = OptionsNotApplying(r.texts, r.typed);
  } catch (const CalcError& e) {
    throw py::value_error(e.what());
  }
  if (!refused.empty()) {
    std::string message;
    for (const std::string& line : refused) message += (message.empty() ? "" : "\n") + line;
    throw py::value_error(message);
  }
}

// How far a run is, read on the waiting thread: the fraction done (0..1) and
// the phase's text.
using RunStatus = std::function<std::pair<double, std::string>()>;

// `work` on a thread of its own (in the x87 state every calculation starts
// in), the caller's thread waiting for it with the GIL released. Every few
// hundredths of a second the waiting thread takes the GIL, runs Python's
// signal handlers (PyErr_CheckSignals: Ctrl-C raises KeyboardInterrupt
// there) and calls `progress(fraction, text)` with `status()` when it has
// changed. An error from either requests a stop of `watch`: the core ends at
// its next checkpoint (an output file is written and renamed whole or not at
// all), the thread is joined, and the Python error is raised. A refusal or a
// fault of the core raises ValueError with the core's message.
void WaitForRun(const std::function<void()>& work, Progress& watch, const py::object& progress,
                const RunStatus& status) {
  RunOutcome outcome;
  std::thread worker([&] {
    FpInitThread();
    try {
      work();
    } catch (const CalcError& e) {
      outcome.fault = e.what();
    } catch (const Cancelled&) {
      outcome.cancelled = true;
    } catch (...) {
      outcome.other = std::current_exception();
    }
    {
      const std::lock_guard<std::mutex> lock(outcome.mutex);
      outcome.done = true;
    }
    outcome.changed.notify_all();
  });

  // A throw from here on stops and joins the thread first.
  struct Joiner {
    std::thread& thread;
    Progress& watch;
    ~Joiner() {
      if (!thread.joinable()) return;
      watch.RequestCancel();
      py::gil_scoped_release release;
      thread.join();
    }
  } joiner{worker, watch};

  std::optional<py::error_already_set> error;  // the Python error that stopped the run
  bool reported = false;
  std::pair<double, std::string> last;
  // Calls progress(fraction, text) when the run has moved on since the last call.
  const auto report = [&] {
    if (progress.is_none()) return;
    const std::pair<double, std::string> now = status();
    if (reported && now == last) return;
    reported = true;
    last = now;
    try {
      progress(py::float_(now.first), Text(now.second));
    } catch (py::error_already_set& e) {
      error.emplace(std::move(e));
    }
  };
  for (;;) {
    bool done = false;
    {
      py::gil_scoped_release release;
      std::unique_lock<std::mutex> lock(outcome.mutex);
      done = outcome.changed.wait_for(lock, std::chrono::milliseconds(20),
                                      [&] { return outcome.done; });
    }
    if (done) break;
    if (error) continue;  // stopping: wait for the checkpoint
    if (PyErr_CheckSignals() != 0) {
      error.emplace();
    } else {
      report();
    }
    if (error) watch.RequestCancel();
  }
  {
    py::gil_scoped_release release;
    worker.join();
  }
  // The last state once more, so that even a short run reports its end.
  if (!error && !outcome.other && !outcome.cancelled && outcome.fault.empty()) report();
  if (error) throw std::move(*error);
  if (outcome.other) std::rethrow_exception(outcome.other);
  if (outcome.cancelled) throw py::value_error(Say("расчёт остановлен"));
  if (!outcome.fault.empty()) throw py::value_error(outcome.fault);
}

// DOCALC of the keywords' texts (WaitForRun), the data file into r.dir or a
// temporary folder removed afterwards; progress as the window shows it.
void Run(const RunRequest& r, CalcState& state, bool study, const py::object& progress) {
  RefuseNotApplying(r);
  RunFolder folder(r.dir);
  Progress watch;
  WaitForRun([&] { DOCALC(r.texts, state, folder.path(), &watch, study); }, watch, progress, [&] {
    const Progress::Snapshot now = watch.Read();
    return std::make_pair(now.permille / 1000.0, CalcPhaseText(now.phase, now.step, now.steps));
  });
}

// Writes `values` (a 1-D array as one column, or a 2-D array) as the
// program's Matrix Market file, 21 significant digits a value.
void WriteMatrixFile(const std::string& path,
                     const py::array_t<long double, py::array::c_style | py::array::forcecast>& values) {
  if (values.ndim() != 1 && values.ndim() != 2)
    throw py::value_error(Say("write_matrix_market принимает одномерный или двумерный массив"));
  const py::ssize_t rows = values.shape(0);
  const py::ssize_t cols = values.ndim() == 2 ? values.shape(1) : 1;
  std::vector<long double> copy(values.data(), values.data() + rows * cols);
  try {
    WriteMatrixMarket(path, static_cast<int>(rows), static_cast<int>(cols), RealView(copy.data()));
  } catch (const CalcError& e) {
    throw py::value_error(e.what());
  }
}

py::dict NoiseDict(const NoiseReport& n) {
  py::dict d;
  d["seed"] = n.seed;
  d["rhs"] = n.rhs;
  if (n.rhs) {
    d["rhsNorm"] = Real(n.rhsNorm);
    d["rhsRealized"] = Real(n.rhsRealized);
  }
  d["operator"] = n.op;
  if (n.op) {
    d["opNorm"] = Real(n.opNorm);
    d["opBound"] = Real(n.opBound);
    d["opIterations"] = n.opIterations;
  }
  return d;
}

py::dict PointDict(long double value, const MethodPoint& p) {
  py::dict d;
  d["value"] = Real(value);
  d["residual"] = Real(p.residual);
  d["norm"] = Real(p.norm);
  d["error"] = p.hasError ? Real(p.error) : py::object(py::none());
  return d;
}

// One method: its curve as arrays (error NaN where the run has no exact
// solution) and its rules by key.
py::dict MethodDict(const MethodResult& r) {
  const std::size_t n = r.curve.size();
  std::vector<long double> column(n);
  py::dict curve;
  const auto put = [&](const char* name, long double MethodPoint::*member) {
    for (std::size_t i = 0; i < n; ++i) column[i] = r.curve[i].*member;
    curve[name] = RealArray(column.data(), n);
  };
  put("parameter", &MethodPoint::parameter);
  put("residual", &MethodPoint::residual);
  put("norm", &MethodPoint::norm);
  for (std::size_t i = 0; i < n; ++i)
    column[i] = r.curve[i].hasError ? r.curve[i].error : __builtin_nanl("");
  curve["error"] = RealArray(column.data(), n);
  put("gcv", &MethodPoint::gcv);
  put("quasi", &MethodPoint::quasi);
  put("curvature", &MethodPoint::curvature);
  put("ncp", &MethodPoint::ncp);
  put("monotone_error", &MethodPoint::monotoneError);
  put("raus_gfrerer", &MethodPoint::rausGfrerer);
  put("hanke_raus", &MethodPoint::hankeRaus);
  put("robust_gcv", &MethodPoint::robustGcv);
  put("rho", &MethodPoint::rho);

  py::dict rules;
  for (const MethodRuleResult& q : r.rules) {
    py::dict d;
    d["defined"] = q.defined;
    if (q.defined) {
      for (auto item : PointDict(q.point.parameter, q.point)) d[item.first] = item.second;
      d["status"] = RuleStatusKey(q.status);
      d["z"] = RealArray(q.z.data(), q.z.size());
    }
    rules[MethodRuleKey(q.rule)] = d;
  }
  py::dict out;
  out["method"] = MethodKey(r.method);
  out["parameter"] = MethodParameter(r.method);
  out["points"] = n;
  out["curve"] = curve;
  out["rules"] = rules;
  return out;
}

py::dict StudyDict(const CalcState& s) {
  const StudyResult& study = *s.study;
  py::dict rules;
  for (const RuleResult& r : study.rules) {
    py::dict d;
    d["name"] = Text(RuleName(r.rule));
    d["alfa"] = Real(r.point.alpha);
    d["residual"] = Real(r.point.residual);
    d["norm"] = Real(r.point.norm);
    d["error"] = r.point.hasError ? Real(r.point.error) : py::object(py::none());
    d["status"] = RuleStatusKey(r.status);
    rules[MethodRuleKey(MethodRuleOf(r.rule))] = d;
  }
  py::dict out;
  out["rules"] = rules;
  out["points"] = study.sweep.size();
  out["from"] = Real(s.studyOptions.range.from);
  out["to"] = Real(s.studyOptions.range.to);
  out["tolerance"] = Real(s.studyOptions.tolerance);
  py::dict methods;
  if (s.methods)
    for (const MethodResult& m : s.methods->methods) methods[MethodKey(m.method)] = MethodDict(m);
  out["methods"] = methods;
  if (s.methods && s.studyPicard) {
    // The Picard plot's rows, as --picard writes them: every column a
    // longdouble array (i too, as the CSV's numbers read back).
    const std::vector<PicardRow>& rows = s.methods->picard;
    const std::size_t n = rows.size();
    std::vector<long double> column(n);
    py::dict picard;
    for (std::size_t k = 0; k < n; ++k) column[k] = static_cast<long double>(rows[k].i);
    picard["i"] = RealArray(column.data(), n);
    const auto put = [&](const char* name, long double PicardRow::*member) {
      for (std::size_t k = 0; k < n; ++k) column[k] = rows[k].*member;
      picard[name] = RealArray(column.data(), n);
    };
    put("sigma", &PicardRow::sigma);
    put("coefficient", &PicardRow::coefficient);
    put("ratio", &PicardRow::ratio);
    out["picard"] = picard;
  }
  return out;
}

// The run's results: the members of the command line's JSON (the errors
// against Z0 always, None where they do not exist) and the report.
py::dict ResultDict(const CalcState& s) {
  const ProblemVars& v = s.vars;
  py::dict d;
  d["problem"] = s.problem;
  d["N"] = v.N;
  d["M"] = v.M;
  d["IERR"] = v.IERR;
  d["ALFA"] = Real(v.ALFA);
  d["AN2"] = Real(v.AN2);
  d["AMU"] = Real(v.AMU);
  d["ALP"] = Real(v.ALP);
  d["GCOND"] = Real(s.gauss.GCOND);
  d["errorZ"] = OptionalReal(s.errorZ);
  d["errorZG"] = OptionalReal(s.errorZG);
  d["noise"] = s.noise ? py::object(NoiseDict(*s.noise)) : py::object(py::none());
  d["Z0"] = RealVectorOrNone(s.curves.Z0, v.N);
  d["Z"] = RealVectorOrNone(s.curves.Z, v.N);
  d["ZG"] = RealVectorOrNone(s.curves.ZG, v.N);
  d["U0"] = RealVectorOrNone(s.u0Ready ? &v.U0 : nullptr, v.M);
  d["Unoisy"] = RealVectorOrNone(s.noise && s.noise->rhs && s.u0Ready ? &s.Unoisy : nullptr, v.M);
  d["U"] = RealVectorOrNone(s.uReady ? &v.U : nullptr, v.M);
  py::list report;
  for (const std::string& line : s.report) report.append(Text(line));
  d["report"] = report;
  d["study"] = s.study ? py::object(StudyDict(s)) : py::object(py::none());
  return d;
}

// The progress= keyword: None or a callable.
py::object ProgressOf(const py::kwargs& kwargs) {
  if (!kwargs.contains("progress")) return py::none();
  py::object p = kwargs["progress"];
  if (!p.is_none() && !PyCallable_Check(p.ptr()))
    throw py::type_error(Say("progress принимает callable(fraction, text) или None"));
  return p;
}

py::dict Calculate(const py::kwargs& kwargs) {
  const RunRequest r = ReadKeywords("calculate", kwargs, {"progress"});
  CalcState state;
  Run(r, state, false, ProgressOf(kwargs));
  return ResultDict(state);
}

// The picard= keyword of study(): True/False (or 1/0).
bool PicardOf(const py::kwargs& kwargs) {
  if (!kwargs.contains("picard") || kwargs["picard"].is_none()) return false;
  const py::handle p = kwargs["picard"];
  if (py::isinstance<py::bool_>(p)) return p.cast<bool>();
  if (py::isinstance<py::int_>(p)) {
    const long v = p.cast<long>();
    if (v == 0 || v == 1) return v == 1;
  }
  throw py::type_error(Say("picard принимает True или False"));
}

// The methods keyword (a str of comma-separated keys or keys) into `out`;
// None or an empty list leaves it empty.
void ReadMethods(const py::handle& m, std::vector<Method>& out) {
  if (m.is_none()) return;
  std::string list;
  if (py::isinstance<py::str>(m)) {
    list = m.cast<std::string>();
  } else {
    for (const py::handle key : m) {
      if (!py::isinstance<py::str>(key)) throw py::type_error(Say("methods принимает ключи методов (str)"));
      list += (list.empty() ? "" : ",") + key.cast<std::string>();
    }
  }
  if (list.empty()) return;
  std::string bad;
  if (!ParseMethods(list, out, bad))
    throw py::value_error("methods: " + Say("'%1' - не метод или задан дважды (%2)", bad,
                                            "tikhonov0, tikhonov1, tikhonov2, tsvd, cgls"));
}

py::dict Study(const py::kwargs& kwargs) {
  const RunRequest r = ReadKeywords("study", kwargs, {"methods", "progress", "picard"});
  CalcState state;
  state.studyPicard = PicardOf(kwargs);
  if (kwargs.contains("methods")) ReadMethods(kwargs["methods"], state.studyMethods);
  Run(r, state, true, ProgressOf(kwargs));
  return ResultDict(state);
}

// WaitForRun of a short step without progress (forming a problem, one
// solution after a run): ValueError with a refusal's or a fault's message,
// Ctrl-C as for any run.
void OnRunThread(const std::function<void()>& work) {
  Progress watch;
  WaitForRun(
      [&] {
        work();
        FpCheck();
      },
      watch, py::none(), [] { return std::make_pair(0.0, std::string()); });
}

// The M x N operator [1..M*N] (row j for the x point j) as a 2-D longdouble array.
py::array_t<long double> MatrixArray(const RealVector& A, std::int64_t M, std::int64_t N) {
  py::array_t<long double> flat = RealArray(&A[1], static_cast<std::size_t>(M * N));
  return flat.reshape({static_cast<py::ssize_t>(M), static_cast<py::ssize_t>(N)});
}

// The grid first + (i-1) * step, i = 1..n, as the problems form it.
py::array_t<long double> GridArray(long double first, long double step, std::int64_t n) {
  std::vector<long double> g(static_cast<std::size_t>(n));
  for (std::int64_t i = 1; i <= n; ++i)
    g[static_cast<std::size_t>(i - 1)] = static_cast<long double>(i - 1) * step + first;
  return RealArray(g.data(), g.size());
}

// problem(**options): the chosen problem as the run forms it (FormProblem),
// without solving it, on a thread in the run's x87 state with the GIL
// released.
py::dict Problem(const py::kwargs& kwargs) {
  const RunRequest r = ReadKeywords("problem", kwargs, {});
  RefuseNotApplying(r);
  std::optional<FormedProblem> formed;
  OnRunThread([&] { formed = FormProblem(ReadRequest(r.texts)); });
  const FormedProblem& f = *formed;
  const ProblemVars& v = f.vars;
  py::dict d;
  d["name"] = ChosenProblemKind(r.texts).name;
  d["N"] = v.N;
  d["M"] = v.M;
  d["HS"] = Real(v.HS);
  d["HX"] = Real(v.HX);
  d["DL"] = Real(v.DL);
  d["H"] = Real(v.H);
  d["s"] = GridArray(v.a, v.HS, v.N);
  d["x"] = GridArray(v.c, v.HX, v.M);
  d["A"] = MatrixArray(f.A, v.M, v.N);
  d["A_exact"] = f.Aexact.size() > 0 ? py::object(MatrixArray(f.Aexact, v.M, v.N)) : py::none();
  d["Z0"] = f.hasExact ? py::object(RealArray(&f.Z0[1], static_cast<std::size_t>(v.N))) : py::none();
  d["U0"] = RealArray(&f.U0[1], static_cast<std::size_t>(v.M));
  d["U"] = RealArray(&f.U[1], static_cast<std::size_t>(v.M));
  d["noise"] = f.noise ? py::object(NoiseDict(*f.noise)) : py::none();
  return d;
}

// A count argument (draws, draws_from, draws_to): a whole number from 1.
int CountArgument(const char* name, const py::handle& value) {
  if (py::isinstance<py::bool_>(value) || !py::isinstance<py::int_>(value))
    throw py::type_error(Say("%1 принимает целое число (int)", name));
  const long long v = value.cast<long long>();
  if (v < 1 || v > 2000000000LL)
    throw py::value_error(std::string(name) + ": " + Say("нужно целое число от 1, а не %1", v));
  return static_cast<int>(v);
}

template <typename T, typename Row, typename F>
py::array_t<T> Column(const std::vector<Row>& rows, F f) {
  py::array_t<T> out(static_cast<py::ssize_t>(rows.size()));
  T* p = out.mutable_data();
  for (const Row& r : rows) *p++ = f(r);
  return out;
}

template <typename Row, typename F>
py::array_t<long double> RealColumn(const std::vector<Row>& rows, F f) {
  std::vector<long double> v;
  v.reserve(rows.size());
  for (const Row& r : rows) v.push_back(f(r));
  return RealArray(v.data(), v.size());
}

template <typename Row, typename F>
py::list TextColumn(const std::vector<Row>& rows, F f) {
  py::list out;
  for (const Row& r : rows) out.append(py::str(f(r)));
  return out;
}

py::dict NoiseStudyDict(const NoiseStudyResult& r) {
  py::dict d;
  d["problem"] = r.problem;
  d["N"] = r.N;
  d["M"] = r.M;
  d["has_exact"] = r.hasExact;
  py::dict identity;
  for (const auto& [key, value] : r.identity) identity[py::str(key)] = Text(value);
  d["options"] = identity;
  py::dict levels;
  levels["de"] = RealColumn(r.levels, [](const NoiseLevel& l) { return l.de; });
  levels["relative"] = RealColumn(r.levels, [](const NoiseLevel& l) { return l.relative; });
  d["levels"] = levels;

  const std::vector<NoiseStudyRow>& rows = r.rows;
  py::dict c;
  c["level"] = Column<int>(rows, [](const NoiseStudyRow& x) { return x.level + 1; });
  c["de"] = RealColumn(rows, [](const NoiseStudyRow& x) { return x.de; });
  c["relative"] = RealColumn(rows, [](const NoiseStudyRow& x) { return x.relative; });
  c["draw"] = Column<int>(rows, [](const NoiseStudyRow& x) { return x.draw; });
  c["seed"] = Column<std::uint64_t>(rows, [](const NoiseStudyRow& x) { return x.seed; });
  c["method"] = TextColumn(rows, [](const NoiseStudyRow& x) { return MethodKey(x.method); });
  c["rule"] = TextColumn(rows, [](const NoiseStudyRow& x) { return MethodRuleKey(x.rule); });
  c["defined"] = Column<bool>(rows, [](const NoiseStudyRow& x) { return x.defined; });
  c["status"] = TextColumn(rows, [](const NoiseStudyRow& x) { return RuleStatusKey(x.status); });
  c["parameter"] = RealColumn(rows, [](const NoiseStudyRow& x) { return x.parameter; });
  c["residual"] = RealColumn(rows, [](const NoiseStudyRow& x) { return x.residual; });
  c["norm"] = RealColumn(rows, [](const NoiseStudyRow& x) { return x.norm; });
  c["error"] = RealColumn(rows, [](const NoiseStudyRow& x) { return x.error; });
  c["inefficiency"] = RealColumn(rows, [](const NoiseStudyRow& x) { return x.inefficiency; });
  c["range_end"] = Column<bool>(rows, [](const NoiseStudyRow& x) { return x.atRangeEnd; });
  d["rows"] = c;

  const std::vector<NoiseSummaryRow>& sum = r.summary;
  py::dict s;
  s["level"] = Column<int>(sum, [](const NoiseSummaryRow& x) { return x.level + 1; });
  s["count"] = Column<int>(sum, [](const NoiseSummaryRow& x) { return x.count; });
  s["defined"] = Column<int>(sum, [](const NoiseSummaryRow& x) { return x.defined; });
  s["range_end"] = Column<int>(sum, [](const NoiseSummaryRow& x) { return x.atRangeEnd; });
  s["de"] = RealColumn(sum, [](const NoiseSummaryRow& x) { return x.de; });
  s["relative"] = RealColumn(sum, [](const NoiseSummaryRow& x) { return x.relative; });
  s["method"] = TextColumn(sum, [](const NoiseSummaryRow& x) { return MethodKey(x.method); });
  s["rule"] = TextColumn(sum, [](const NoiseSummaryRow& x) { return MethodRuleKey(x.rule); });
  const std::pair<const char*, NoiseQuantiles NoiseSummaryRow::*> stats[] = {
      {"error", &NoiseSummaryRow::error}, {"inefficiency", &NoiseSummaryRow::inefficiency}};
  const std::pair<const char*, long double NoiseQuantiles::*> parts[] = {
      {"q10", &NoiseQuantiles::q10},       {"q25", &NoiseQuantiles::q25},
      {"median", &NoiseQuantiles::median}, {"q75", &NoiseQuantiles::q75},
      {"q90", &NoiseQuantiles::q90},       {"worst", &NoiseQuantiles::worst},
      {"mean", &NoiseQuantiles::mean}};
  for (const auto& [stat, member] : stats)
    for (const auto& [part, field] : parts)
      s[py::str(std::string(stat) + "_" + part)] =
          RealColumn(sum, [m = member, f = field](const NoiseSummaryRow& x) { return (x.*m).*f; });
  s["within125"] = RealColumn(sum, [](const NoiseSummaryRow& x) { return x.within125; });
  s["within2"] = RealColumn(sum, [](const NoiseSummaryRow& x) { return x.within2; });
  d["summary"] = s;

  py::dict q;
  q["method"] = TextColumn(r.rates, [](const NoiseRate& x) { return MethodKey(x.method); });
  q["rule"] = TextColumn(r.rates, [](const NoiseRate& x) { return MethodRuleKey(x.rule); });
  q["levels"] = Column<int>(r.rates, [](const NoiseRate& x) { return x.levels; });
  q["slope"] = RealColumn(r.rates, [](const NoiseRate& x) { return x.slope; });
  q["slope_error"] = RealColumn(r.rates, [](const NoiseRate& x) { return x.slopeError; });
  d["rates"] = q;
  return d;
}

// noise_study(levels, draws, methods, draws_from, draws_to, **options): the
// study of solva-cli --noise-study LEVELS --draws K with the same options
// (RunNoiseStudy), progress counted in draws done.
py::dict NoiseStudy(const py::object& levelsArg, const py::object& drawsArg,
                    const py::object& methodsArg, const py::object& fromArg,
                    const py::object& toArg, const py::kwargs& kwargs) {
  if (kwargs.contains("de"))
    throw py::type_error(Say("noise_study() принимает уровни de как levels=, а не de="));
  const RunRequest r = ReadKeywords("noise_study", kwargs, {"progress"});
  RefuseNotApplying(r);
  NoiseStudyOptions options;
  if (py::isinstance<py::str>(levelsArg))
    throw py::type_error(Say("levels принимает последовательность чисел (значений de), а не str"));
  for (const py::handle level : levelsArg) {
    const std::string text = ValueText("levels", level);
    if (!IsRealText(text))
      throw py::value_error("levels: " + Say("'%1' - не число", text));
    options.levelTexts.push_back(text);
  }
  if (options.levelTexts.empty()) throw py::value_error("levels: " + Say("список уровней пуст"));
  options.draws = CountArgument("draws", drawsArg);
  options.drawFrom = fromArg.is_none() ? 1 : CountArgument("draws_from", fromArg);
  options.drawTo = toArg.is_none() ? options.draws : CountArgument("draws_to", toArg);
  ReadMethods(methodsArg, options.methods);
  if (options.methods.empty())
    for (const MethodInfo& m : kMethodTable) options.methods.push_back(m.method);

  ParamTexts texts = r.texts;
  if (texts.noiseSeed.empty()) texts.noiseSeed = std::to_string(kDefaultNoiseStudySeed);
  texts.de = options.levelTexts.front();
  std::optional<NoiseStudyResult> result;
  Progress watch;
  std::atomic<long long> done{0}, total{0};
  WaitForRun(
      [&] {
        FpClear();
        for (const std::string& t : options.levelTexts) options.levels.push_back(STRTOREAL(t));
        FpClear();
        CheckNoiseStudyOptions(options);
        const CalcRequest request = ReadRequest(texts);
        options.seed = request.noise.seed;
        options.operatorNoise = request.noise.op;
        options.study = request.study.options;
        total = static_cast<long long>(options.levels.size()) *
                (options.drawTo - options.drawFrom + 1);
        result = RunNoiseStudy(request, options, &watch, [&](int, int) { ++done; });
      },
      watch, ProgressOf(kwargs), [&] {
        const long long n = done.load();
        const long long t = total;
        return std::make_pair(t > 0 ? static_cast<double>(n) / static_cast<double>(t) : 0.0,
                              "draws done: " + std::to_string(n) + " of " + std::to_string(t));
      });
  return NoiseStudyDict(*result);
}

// A real argument: a str read as the command line reads a number (strtold,
// the whole text), or a number (int, float, numpy longdouble, ...) taken
// exactly as a longdouble.
long double RealArgument(const char* name, const py::handle& value) {
  if (py::isinstance<py::str>(value)) {
    const std::string text = value.cast<std::string>();
    char* end = nullptr;
    const long double x = std::strtold(text.c_str(), &end);
    if (text.empty() || end == nullptr || *end != '\0')
      throw py::value_error(std::string(name) + ": " + Say("'%1' - не число", text));
    return x;
  }
  const py::module_ numbers = py::module_::import("numbers");
  if (py::isinstance<py::bool_>(value) || !py::isinstance(value, numbers.attr("Real")))
    throw py::type_error(Say("%1 принимает вещественное число или str", name));
  const py::module_ np = py::module_::import("numpy");
  const auto a = py::array_t<long double>::ensure(
      np.attr("asarray")(value, py::arg("dtype") = np.attr("longdouble")).attr("reshape")(1));
  if (!a || a.size() != 1) throw py::type_error(Say("%1 принимает вещественное число или str", name));
  long double x = 0.0L;
  std::memcpy(&x, a.data(), kRealBytes);
  return x;
}

// solve(method, rule=None, parameter=None, **options): one method's solution.
// By a rule: the study with that method alone (as study() runs it) and the
// rule's point and solution. At a parameter: the run's own Tikhonov method
// (tikhonov1) evaluated at that ALFA on the run's workspace (AlfaStudy, the
// trial REGSOL makes: at the run's ALFA its Z to the bit). The other methods
// keep no solution but their rules', so they take a rule only.
py::dict Solve(const py::object& methodArg, const py::object& ruleArg,
               const py::object& parameterArg, const py::kwargs& kwargs) {
  if (!py::isinstance<py::str>(methodArg))
    throw py::value_error("method: " + Say("нужен ключ метода (%1)", "tikhonov0, tikhonov1, tikhonov2, tsvd, cgls"));
  const std::string methodKey = methodArg.cast<std::string>();
  const std::optional<Method> method = MethodFromKey(methodKey);
  if (!method)
    throw py::value_error("method: " + Say("'%1' - не метод (%2)", methodKey,
                                           "tikhonov0, tikhonov1, tikhonov2, tsvd, cgls"));
  if (ruleArg.is_none() == parameterArg.is_none())
    throw py::value_error("rule, parameter: " + Say("задайте ровно одно из rule= и parameter="));
  const RunRequest r = ReadKeywords("solve", kwargs, {"progress"});
  CalcState state;
  py::dict out;
  out["method"] = methodKey;
  if (!ruleArg.is_none()) {
    if (!py::isinstance<py::str>(ruleArg)) throw py::value_error("rule: " + Say("нужен ключ правила (solva.rules())"));
    const std::string ruleKey = ruleArg.cast<std::string>();
    const std::optional<MethodRule> rule = RuleFromKey(ruleKey);
    if (!rule) throw py::value_error("rule: " + Say("'%1' - не правило (ключи solva.rules())", ruleKey));
    for (const RuleInfo& info : kRuleTable)
      if (info.rule == *rule && (info.methods & MethodBit(*method)) == 0)
        throw py::value_error("rule: " + Say("'%1' не определено для метода %2", ruleKey, methodKey));
    state.studyMethods = {*method};
    Run(r, state, true, ProgressOf(kwargs));
    const MethodResult* found = nullptr;
    if (state.methods)
      for (const MethodResult& m : state.methods->methods)
        if (m.method == *method) found = &m;
    if (found == nullptr) throw py::value_error("method: " + Say("в исследовании нет результата для %1", methodKey));
    for (const MethodRuleResult& q : found->rules) {
      if (q.rule != *rule) continue;
      if (!q.defined)
        throw py::value_error("rule: " + Say("'%1' не определено для метода %2 в этом расчёте", ruleKey, methodKey));
      out["rule"] = ruleKey;
      out["parameter"] = Real(q.point.parameter);
      out["residual"] = Real(q.point.residual);
      out["norm"] = Real(q.point.norm);
      out["error"] = q.point.hasError ? Real(q.point.error) : py::object(py::none());
      out["status"] = RuleStatusKey(q.status);
      out["z"] = RealArray(q.z.data(), q.z.size());
      return out;
    }
    throw py::value_error("rule: " + Say("в исследовании нет результата для %1", ruleKey));
  }
  const long double value = RealArgument("parameter", parameterArg);
  const bool discrete = *method == Method::kTsvd || *method == Method::kCgls;
  if (discrete) {
    // k or the iteration count: a whole number from 1 to the curve's length.
    if (!(value >= 1.0L) || value > 1e9L || value != truncl(value))
      throw py::value_error("parameter: " + Say("%1 принимает целое %2 >= 1, а не %3", methodKey,
                                                MethodParameter(*method), py::str(Real(value)).cast<std::string>()));
    state.studyMethods = {*method};
    state.studyKeepSolutions = true;
    Run(r, state, true, ProgressOf(kwargs));
    const MethodResult* found = nullptr;
    if (state.methods)
      for (const MethodResult& m : state.methods->methods)
        if (m.method == *method) found = &m;
    if (found == nullptr) throw py::value_error("method: " + Say("в исследовании нет результата для %1", methodKey));
    const std::size_t k = static_cast<std::size_t>(value);
    if (k > found->curve.size())
      throw py::value_error("parameter: " + Say("у %1 в этом расчёте %2 от 1 до %3, а не %4", methodKey,
                                                MethodParameter(*method), found->curve.size(), k));
    const MethodPoint& p = found->curve[k - 1];
    const std::int64_t N = state.vars.N;
    out["rule"] = py::none();
    out["parameter"] = Real(p.parameter);
    out["residual"] = Real(p.residual);
    out["norm"] = Real(p.norm);
    out["error"] = p.hasError ? Real(p.error) : py::object(py::none());
    out["status"] = py::none();
    out["z"] = RealArray(&found->solutions[static_cast<std::int64_t>(k - 1) * N + 1],
                         static_cast<std::size_t>(N));
    return out;
  }
  const long double alfa = value;
  if (!(alfa > 0.0L) || alfa > LDBL_MAX)
    throw py::value_error("parameter: " + Say("ALFA должно быть конечным числом больше 0"));
  // The other Tikhonov orders build their own reduction from the run's
  // operator (as solved) and right-hand side.
  state.keepMatrix = *method != Method::kTikhonov1;
  Run(r, state, false, ProgressOf(kwargs));
  ProblemVars& v = state.vars;
  if (v.IERR == 64 || v.IERR == 71)
    throw py::value_error("parameter: " + Say("расчёт остановился до своего приведения (IERR %1)", v.IERR));
  const RegsolRun run{.WORK = v.WORK, .N = v.N, .M = v.M, .HS = v.HS, .HX = v.HX,
                      .DL = v.DL, .H = v.H, .C1 = v.C1, .C2 = v.C2, .AMU = v.AMU,
                      .ALFA = v.ALFA, .IERR = v.IERR,
                      .Z0 = state.hasExact ? v.Z0.view() : RealView(), .SF = RealView()};
  AlfaPoint p;
  std::vector<long double> Z;
  OnRunThread([&] {
    RealVector WORK, SF;
    RegsolRun own = run;
    if (*method != Method::kTikhonov1) {
      const MethodsInput input{.run = run, .A = state.A,
                               .U = state.Unoisy.size() > 0 ? RealView(state.Unoisy) : RealView(v.U0)};
      WORK = TikhonovWorkspace(input, *method == Method::kTikhonov0 ? 0 : 2, SF);
      own.WORK = WORK;
      own.SF = SF;
    }
    AlfaStudy study(own);
    p = study.Evaluate(alfa, true);
    FpCheck();
    const RealVector& z = study.Z();
    Z.assign(&z[1], &z[1] + v.N);
  });
  out["rule"] = py::none();
  out["parameter"] = Real(p.alpha);
  out["residual"] = Real(p.residual);
  out["norm"] = Real(p.norm);
  out["error"] = p.hasError ? Real(p.error) : py::object(py::none());
  out["status"] = py::none();
  out["z"] = RealArray(Z.data(), Z.size());
  return out;
}

py::list Problems() {
  py::list out;
  for (const ProblemKind& k : ProblemKinds()) {
    py::dict d;
    d["name"] = k.name;
    d["title"] = Text(k.title);
    d["formula"] = Text(k.formula);
    py::list solutions;
    for (const std::string& s : k.solutions) solutions.append(Text(s));
    d["solutions"] = solutions;
    d["size_rule"] = Text(k.sizeRule);
    py::dict uses;
    uses["limits"] = k.uses.limits;
    uses["sizes"] = k.uses.sizes;
    uses["m_follows_n"] = k.uses.mFollowsN;
    uses["exact_choice"] = k.uses.exactChoice;
    uses["formulas"] = k.uses.formulas;
    uses["files"] = k.uses.files;
    d["uses"] = uses;
    out.append(d);
  }
  return out;
}

py::list Methods() {
  py::list out;
  for (const MethodInfo& m : kMethodTable) {
    py::dict d;
    d["key"] = m.key;
    d["name_ru"] = Text(m.nameRu);
    d["name_en"] = Text(m.nameEn);
    d["parameter"] = m.parameterKey;
    d["discrete"] = m.parameter == ParameterKind::kDiscrete;
    d["tikhonov_order"] = m.tikhonovOrder >= 0 ? py::object(py::int_(m.tikhonovOrder)) : py::object(py::none());
    d["norm_space"] = Text(m.normSpace);
    out.append(d);
  }
  return out;
}

py::list Rules() {
  py::list out;
  for (const RuleInfo& r : kRuleTable) {
    py::dict d;
    d["key"] = r.key;
    d["name_ru"] = Text(r.nameRu);
    d["name_en"] = Text(r.nameEn);
    d["needs"] = NeedsKey(r.needs);
    py::list methods;
    for (const MethodInfo& m : kMethodTable)
      if (r.methods & MethodBit(m.method)) methods.append(m.key);
    d["methods"] = methods;
    d["definition"] = Text(r.definition);
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", r.colour.r, r.colour.g, r.colour.b);
    d["colour"] = std::string(colour);  // the charts' colour of the rule
    out.append(d);
  }
  return out;
}

py::dict Defaults() {
  py::dict d;
  const ParamTexts texts;
  for (const auto& row : kProblemTextRows) {
    std::string keyword = row.option;
    for (char& ch : keyword)
      if (ch == '-') ch = '_';
    d[py::str(keyword)] = texts.*row.member;
  }
  for (const auto& row : kProblemChoiceRows) d[py::str(row.option)] = texts.*row.member + 1;
  return d;
}

// The language of the messages and the report, for every later call.
void SetLanguageCode(const std::string& code) {
  Language language;
  if (!ParseLanguage(code, &language))
    throw py::value_error(Say("--lang: «%1» — не язык; нужно ru или en", code).substr(sizeof("--lang: ") - 1));
  SetLanguage(language);
}

std::string LanguageNow() { return LanguageCode(CurrentLanguage()); }

}  // namespace
}  // namespace solva

PYBIND11_MODULE(_solva, m) {
  m.doc() = "SOLVA's core: Fredholm equations of the first kind, Tikhonov regularization and "
            "other methods, every real an 80-bit long double.";
  m.def("calculate", &solva::Calculate, "One calculation; keywords as the command line's options.");
  m.def("study", &solva::Study, "A calculation with its study; methods= the methods side by side.");
  m.def("solve", &solva::Solve, py::arg("method"), py::arg("rule") = py::none(),
        py::arg("parameter") = py::none(),
        "One method's solution by a rule or (tikhonov1) at a given ALFA; keywords as study's.");
  m.def("problems", &solva::Problems, "The table of problems.");
  m.def("noise_study", &solva::NoiseStudy, py::arg("levels"), py::arg("draws"),
        py::arg("methods") = py::none(), py::arg("draws_from") = py::none(),
        py::arg("draws_to") = py::none(),
        "The noise study: the methods' study over noise levels and draws.");
  m.def("problem", &solva::Problem, "The chosen problem formed as the run forms it, not solved.");
  m.def("methods", &solva::Methods, "The regularization methods.");
  m.def("rules", &solva::Rules, "The parameter-choice rules.");
  m.def("write_matrix_market", &solva::WriteMatrixFile, py::arg("path"), py::arg("values"),
        "Writes a 1-D or 2-D array as the program's Matrix Market file (21 significant digits).");
  m.def("defaults", &solva::Defaults, "Every parameter keyword with its default text (z0: its number).");
  m.def("set_language", &solva::SetLanguageCode, py::arg("code"),
        "The language of messages and the report from now on: \"ru\" (the default) or \"en\".");
  m.def("language", &solva::LanguageNow, "The language of messages and the report: \"ru\" or \"en\".");
}
