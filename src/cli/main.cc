// SOLVA - regularized solution of Fredholm integral equations of the first kind.
//
// solva-cli: one calculation from the command line, with the parameters the
// window's fields take, the report on stdout and the data file in a directory.
#include <locale.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "cli/cli_progress.h"
#include "cli/options.h"
#include "cli/plot_cli.h"
#include "run/atomic_file.h"
#include "problem/convert.h"
#include "problem/fpfault.h"
#include "run/docalc.h"

namespace solva {
namespace {

constexpr int kExitFinished = 0;
constexpr int kExitAbandoned = 1;
constexpr int kExitUsage = 2;

// JSON output ----------------------------------------------------------------

std::string JsonReal(long double x) {
  if (std::isnan(x)) return "\"nan\"";
  if (std::isinf(x)) return x > 0 ? "\"inf\"" : "\"-inf\"";
  FpFlagsKeeper keep;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.21Lg", x);
  return buf;
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (unsigned char ch : ToValidUtf8(text)) {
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

void JsonVector(std::string& out, const char* name, const RealVector* v, std::int64_t n, bool last) {
  out += "  \"";
  out += name;
  out += "\": ";
  if (v == nullptr) {
    out += "null";
  } else {
    out += '[';
    for (std::int64_t i = 1; i <= n; ++i) {
      if (i > 1) out += ", ";
      out += JsonReal((*v)[i]);
    }
    out += ']';
  }
  out += last ? "\n" : ",\n";
}

// The results as JSON text.
std::string JsonText(const CalcState& s, const std::string& fault) {
  const ProblemVars& v = s.vars;
  std::string out = "{\n  \"error\": " + (fault.empty() ? std::string("null") : JsonString(fault)) +
                    ",\n";
  out += "  \"N\": " + std::to_string(v.N) + ",\n  \"M\": " + std::to_string(v.M) +
         ",\n  \"IERR\": " + std::to_string(v.IERR) + ",\n";
  const std::pair<const char*, long double> scalars[] = {
      {"ALFA", v.ALFA}, {"AN2", v.AN2}, {"AMU", v.AMU}, {"ALP", v.ALP}, {"GCOND", s.gauss.GCOND}};
  for (const auto& [name, x] : scalars) out += std::string("  \"") + name + "\": " + JsonReal(x) + ",\n";
  JsonVector(out, "Z0", s.curves.Z0, v.N, false);
  JsonVector(out, "Z", s.curves.Z, v.N, false);
  JsonVector(out, "ZG", s.curves.ZG, v.N, false);
  JsonVector(out, "U0", s.u0Ready ? &v.U0 : nullptr, v.M, false);
  JsonVector(out, "U", s.uReady ? &v.U : nullptr, v.M, true);
  out += "}\n";
  return out;
}

int Run(int argc, char** argv) {
  CliOptions o;
  std::string error;
  if (!ParseCliArgs(argc, argv, o, error)) {
    std::fprintf(stderr, "solva-cli: %s\nTry 'solva-cli --help'.\n", error.c_str());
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

  CalcState state;
  std::string fault;
  {
    // A signal stops the run at its next checkpoint; nothing of it is written.
    Progress progress;
    StopSignals signals(progress);
    try {
      ProgressLine line(progress, !o.quiet && isatty(STDERR_FILENO) == 1);
      DOCALC(o.texts, state, o.dir, &progress);
    } catch (const CalcError& e) {
      fault = e.what();
    } catch (const Cancelled&) {
    }
    if (const int signal = StopSignals::Received()) {
      std::fprintf(stderr, "solva-cli: остановлено сигналом %s\n", StopSignals::Name(signal));
      return 128 + signal;
    }
  }
  for (const std::string& line : state.report) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
  }
  int status = kExitFinished;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "solva-cli: cannot write the report to stdout: %s\n",
                 std::strerror(errno != 0 ? errno : EIO));
    status = kExitAbandoned;
  }
  if (!fault.empty()) {
    std::fprintf(stderr, "solva-cli: %s\n", fault.c_str());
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
  const auto write = [&status](const std::string& path, const std::string& bytes, const char* what) {
    try {
      WriteFileAtomically(path, bytes, what);
    } catch (const CalcError& e) {
      std::fprintf(stderr, "solva-cli: %s\n", e.what());
      status = kExitAbandoned;
    }
  };
  if (!o.json.empty()) write(o.json, JsonText(state, fault), "файл JSON");
  if (!png.empty()) write(o.plot.file, png, "файл PNG");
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
