// SOLVA - regularized solution of Fredholm integral equations of the first kind.
//
// solva-cli: one calculation from the command line, with the parameters the
// window's fields take, the report on stdout and the data file in a directory.
#include <locale.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "cli/plot_cli.h"
#include "problem/fpfault.h"
#include "run/docalc.h"

namespace solva {
namespace {

constexpr int kExitFinished = 0;
constexpr int kExitAbandoned = 1;
constexpr int kExitUsage = 2;

std::string Usage() {
  ParamTexts d;
  std::string text =
      "Usage: solva-cli [OPTION VALUE]...\n"
      "Solves the model Fredholm equation of the first kind with the kernel\n"
      "1/(100 (x-s)^2 + 1) by Tikhonov regularization, writes the report (UTF-8)\n"
      "to stdout, the data file dat.dat into a directory, and solves the\n"
      "unregularized system by Gaussian elimination for comparison (m = n only).\n"
      "\n"
      "Parameters (texts as typed into the window's fields; defaults in brackets):\n"
      "  --a T      lower limit of integration a   [" + d.a + "]\n"
      "  --b T      upper limit of integration b   [" + d.b + "]\n"
      "  --c T      left end of the x range c      [" + d.c + "]\n"
      "  --d T      right end of the x range d     [" + d.d + "]\n"
      "  --n T      points of the s grid n         [" + d.n + "]\n"
      "  --m T      points of the x grid m (>= n)  [" + d.m + "]\n"
      "  --de T     error level of the right-hand side (a square)  [" + d.de + "]\n"
      "  --h T      error level of the operator (a square)         [" + d.h + "]\n"
      "  --al T     initial regularization parameter ALFA          [" + d.al + "]\n"
      "  --imax T   iteration limit of the searches                [" + d.imax + "]\n"
      "  --c1 T     <= 1: fixed ALFA; > 1: discrepancy principle   [" + d.c1 + "]\n"
      "  --z0 K     exact solution 1, 2 or 3                       [1]\n"
      "               1: (Exp(-(s-0.3)^2/0.03)+Exp(-(s-0.7)^2/0.03))/0.955040800-0.0521309113\n"
      "               2: EXP(-(s-0.5)^2/0.06)\n"
      "               3: 1-s^2\n"
      "\n"
      "Output:\n"
      "  --dir DIR    directory of dat.dat [.]\n"
      "  --json FILE  the results as JSON: IERR, ALFA, AN2, AMU, ALP, GCOND and the\n"
      "               vectors Z0, Z, ZG, U0, U (null when not produced), each real\n"
      "               with 21 significant digits (enough to restore the 80-bit value\n"
      "               exactly); non-finite values as the strings \"inf\", \"-inf\",\n"
      "               \"nan\". Also written after an abandoned calculation, with its\n"
      "               message in \"error\".\n"
      "  --help       this text\n"
      "  --version    the program's name and version\n"
      "Every option takes its value as the next argument or after \"=\" (--n=40).\n";
  const std::string plot = PlotOptionsHelp();
  if (!plot.empty()) text += "\nPlot:\n" + plot + (plot.back() == '\n' ? "" : "\n");
  text +=
      "\n"
      "Exit status: 0 the calculation finished (whatever IERR is); 1 it was\n"
      "refused or abandoned (message on stderr, the report lines so far on\n"
      "stdout), or a result file could not be written; 2 a usage error.\n"
      "\n"
      "Example: solva-cli --n 40 --m 40 --c1 1 --dir /tmp --json /tmp/result.json\n";
  return text;
}

struct Options {
  ParamTexts texts;
  std::string dir = ".";
  std::string json;
  PlotCliOptions plot;
  bool help = false;
  bool version = false;
};

// Reads the options; false with `error` set on a usage error.
bool ParseArgs(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i];
    if (name == "--help") {
      o.help = true;
      continue;
    }
    if (name == "--version") {
      o.version = true;
      continue;
    }
    if (name.rfind("--", 0) != 0) {
      error = "unexpected argument '" + name + "'";
      return false;
    }
    std::string value;
    bool has_value = false;
    const std::size_t eq = name.find('=');
    if (eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
      has_value = true;
    } else if (i + 1 < argc) {
      value = argv[++i];
      has_value = true;
    }

    std::string* field = nullptr;
    ParamTexts& t = o.texts;
    if (name == "--a") field = &t.a;
    else if (name == "--b") field = &t.b;
    else if (name == "--c") field = &t.c;
    else if (name == "--d") field = &t.d;
    else if (name == "--n") field = &t.n;
    else if (name == "--m") field = &t.m;
    else if (name == "--de") field = &t.de;
    else if (name == "--h") field = &t.h;
    else if (name == "--al") field = &t.al;
    else if (name == "--imax") field = &t.imax;
    else if (name == "--c1") field = &t.c1;
    else if (name == "--dir") field = &o.dir;
    else if (name == "--json") field = &o.json;

    if (field != nullptr || name == "--z0") {
      if (!has_value) {
        error = "option " + name + " needs a value";
        return false;
      }
      if (field != nullptr) {
        *field = value;
      } else if (value == "1" || value == "2" || value == "3") {
        t.equation = value[0] - '1';
      } else {
        error = "--z0 takes 1, 2 or 3, not '" + value + "'";
        return false;
      }
      continue;
    }

    std::string plot_error;
    if (!ParsePlotOption(name, value, o.plot, plot_error)) {
      error = "unknown option " + name;
      return false;
    }
    if (!has_value) {
      error = "option " + name + " needs a value";
      return false;
    }
    if (!plot_error.empty()) {
      error = plot_error;
      return false;
    }
  }
  return true;
}

// JSON output ----------------------------------------------------------------

std::string JsonReal(long double x) {
  if (std::isnan(x)) return "\"nan\"";
  if (std::isinf(x)) return x > 0 ? "\"inf\"" : "\"-inf\"";
  FpFlagsKeeper keep;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.21Lg", x);
  return buf;
}

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char ch : s) {
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += static_cast<char>(ch);
    } else if (ch < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", ch);
      out += buf;
    } else {
      out += static_cast<char>(ch);
    }
  }
  return out + "\"";
}

void JsonVector(std::FILE* f, const char* name, const RealVector* v, std::int64_t n, bool last) {
  std::fprintf(f, "  \"%s\": ", name);
  if (v == nullptr) {
    std::fputs("null", f);
  } else {
    std::fputc('[', f);
    for (std::int64_t i = 1; i <= n; ++i)
      std::fprintf(f, "%s%s", i > 1 ? ", " : "", JsonReal((*v)[i]).c_str());
    std::fputc(']', f);
  }
  std::fputs(last ? "\n" : ",\n", f);
}

// Writes the results; false with `error` set when the file fails.
bool WriteJson(const std::string& path, const CalcState& s, const std::string& fault,
               std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  const ProblemVars& v = s.vars;
  std::fprintf(f, "{\n  \"error\": %s,\n", fault.empty() ? "null" : JsonString(fault).c_str());
  std::fprintf(f, "  \"N\": %d,\n  \"M\": %d,\n  \"IERR\": %d,\n", v.N, v.M, v.IERR);
  const std::pair<const char*, long double> scalars[] = {
      {"ALFA", v.ALFA}, {"AN2", v.AN2}, {"AMU", v.AMU}, {"ALP", v.ALP}, {"GCOND", s.gauss.GCOND}};
  for (const auto& [name, x] : scalars)
    std::fprintf(f, "  \"%s\": %s,\n", name, JsonReal(x).c_str());
  JsonVector(f, "Z0", s.curves.Z0, v.N, false);
  JsonVector(f, "Z", s.curves.Z, v.N, false);
  JsonVector(f, "ZG", s.curves.ZG, v.N, false);
  JsonVector(f, "U0", s.u0Ready ? &v.U0 : nullptr, v.M, false);
  JsonVector(f, "U", s.uReady ? &v.U : nullptr, v.M, true);
  std::fputs("}\n", f);
  const bool failed = std::ferror(f) != 0;
  if (std::fclose(f) != 0 || failed) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

int Run(int argc, char** argv) {
  Options o;
  std::string error;
  if (!ParseArgs(argc, argv, o, error)) {
    std::fprintf(stderr, "solva-cli: %s\nTry 'solva-cli --help'.\n", error.c_str());
    return kExitUsage;
  }
  if (o.help) {
    std::fputs(Usage().c_str(), stdout);
    return kExitFinished;
  }
  if (o.version) {
    std::fputs("solva-cli " SOLVA_VERSION "\n", stdout);
    return kExitFinished;
  }

  CalcState state;
  std::string fault;
  try {
    DOCALC(o.texts, state, o.dir);
  } catch (const CalcError& e) {
    fault = e.what();
  }
  for (const std::string& line : state.report) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
  }
  std::fflush(stdout);

  int status = kExitFinished;
  if (!fault.empty()) {
    std::fprintf(stderr, "solva-cli: %s\n", fault.c_str());
    status = kExitAbandoned;
  }
  if (!o.json.empty() && !WriteJson(o.json, state, fault, error)) {
    std::fprintf(stderr, "solva-cli: %s\n", error.c_str());
    status = kExitAbandoned;
  }
  if (!o.plot.file.empty()) {
    try {
      WritePlotPng(o.plot, true, state.curves);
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
  try {
    return solva::Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "solva-cli: %s\n", e.what());
    return 1;
  }
}
