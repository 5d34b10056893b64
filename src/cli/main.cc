// SOLVA - regularized solution of Fredholm integral equations of the first kind.
//
// solva-cli: one calculation from the command line, with the parameters the
// window's fields take, the report on stdout and the data file in a directory.
#include <locale.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "cli/cli_progress.h"
#include "cli/options.h"
#include "cli/plot_cli.h"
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
