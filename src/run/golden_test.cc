// SOLVA - regularized solution of Fredholm integral equations of the first kind.
//
// The results of whole calculations, pinned to the bit. Every case runs DOCALC
// in a fresh directory and compares with golden_results.txt: the exact value
// of each scalar result (as a hexadecimal float), and a hash of the bytes of
// each vector, of the data file and of the report. Any change of an operation
// order anywhere in the calculation moves some of these.
//
// To take new values on purpose, run scripts/regen-golden: it sets
// SOLVA_GOLDEN_WRITE to the table's path, and this test then writes the table
// instead of comparing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "parallel/parallel.h"
#include "problem/fpfault.h"
#include "run/datafile.h"
#include "run/docalc.h"
#include "testing/ld_assert.h"
#include "testing/scoped_temp_dir.h"

#ifndef SOLVA_GOLDEN_TABLE
#error "SOLVA_GOLDEN_TABLE must name the golden results file"
#endif

namespace solva {
namespace {

struct GoldenCase {
  const char* name;
  ParamTexts texts;
};

ParamTexts With(void (*change)(ParamTexts&)) {
  ParamTexts t;
  change(t);
  return t;
}

// Parameter sets that reach every path of the calculation: both search modes,
// m > n (no Gauss step), each exact solution, the shortest iteration limit, a
// fault inside the solve, a singular Gauss matrix and a larger size.
const std::vector<GoldenCase>& Cases() {
  static const std::vector<GoldenCase> cases = {
      {"defaults", ParamTexts{}},
      {"fixed_alfa", With([](ParamTexts& t) { t.c1 = "1"; })},
      {"m_above_n", With([](ParamTexts& t) { t.m = "45"; })},
      {"z0_2", With([](ParamTexts& t) { t.equation = 1; })},
      {"z0_3", With([](ParamTexts& t) { t.equation = 2; })},
      {"imax_1", With([](ParamTexts& t) { t.imax = "1"; })},
      {"fault_negative_de", With([](ParamTexts& t) { t.de = "-1e-8"; })},
      {"singular_40", With([](ParamTexts& t) { t.n = t.m = "40"; })},
      {"n_m_200", With([](ParamTexts& t) { t.n = t.m = "200"; })},
  };
  return cases;
}

std::string Hex(long double x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%La", x);
  return buf;
}

// FNV-1a over a byte string.
std::uint64_t Fnv1a(const unsigned char* p, std::size_t n, std::uint64_t h = 0xcbf29ce484222325ULL) {
  for (std::size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 0x100000001b3ULL;
  }
  return h;
}

std::string HashText(std::uint64_t h, std::size_t count) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%016llx/%zu", static_cast<unsigned long long>(h), count);
  return buf;
}

std::string HashBytes(const std::string& s) {
  return HashText(Fnv1a(reinterpret_cast<const unsigned char*>(s.data()), s.size()), s.size());
}

// The ten significant bytes of every element (the padding is not part of
// the value).
std::string HashVector(const RealVector* v, std::int64_t n) {
  if (v == nullptr) return "none";
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (std::int64_t i = 1; i <= n; ++i) {
    const long double x = (*v)[i];
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &x, sizeof x);
    h = Fnv1a(bytes, 10, h);
  }
  return HashText(h, static_cast<std::size_t>(n));
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The named results of one case, in a fixed order: scalars first (their
// values are hexadecimal floats), then hashes.
using Results = std::vector<std::pair<std::string, std::string>>;

const char* const kScalarNames[] = {"ALFA", "AN2", "AMU", "ALP", "GCOND"};

Results Calculate(const GoldenCase& c) {
  ScopedTempDir tmp("golden");
  CalcState s;
  std::string error = "none";
  try {
    DOCALC(c.texts, s, tmp.path());
  } catch (const CalcError& e) {
    error = e.what();
  }
  const ProblemVars& v = s.vars;
  std::string report;
  for (const std::string& line : s.report) report += line + "\n";
  Results r;
  r.emplace_back("error", error);
  r.emplace_back("IERR", std::to_string(v.IERR));
  const long double scalars[] = {v.ALFA, v.AN2, v.AMU, v.ALP, s.gauss.GCOND};
  for (std::size_t i = 0; i < std::size(scalars); ++i) r.emplace_back(kScalarNames[i], Hex(scalars[i]));
  r.emplace_back("Z0", HashVector(s.curves.Z0, v.N));
  r.emplace_back("Z", HashVector(s.curves.Z, v.N));
  r.emplace_back("ZG", HashVector(s.curves.ZG, v.N));
  r.emplace_back("U0", HashVector(s.u0Ready ? &v.U0 : nullptr, v.M));
  r.emplace_back("U", HashVector(s.uReady ? &v.U : nullptr, v.M));
  r.emplace_back("dat.dat", HashBytes(FileBytes(DataFilePath(tmp.path()))));
  r.emplace_back("report", HashBytes(report));
  return r;
}

bool IsScalar(const std::string& key) {
  for (const char* name : kScalarNames)
    if (key == name) return true;
  return false;
}

// The table: lines "case key value", '#' starts a comment line. The error
// message may contain blanks, so the value is the rest of the line.
std::map<std::string, std::string> ReadTable(const std::string& path) {
  std::map<std::string, std::string> table;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t a = line.find(' ');
    const std::size_t b = line.find(' ', a + 1);
    if (a == std::string::npos || b == std::string::npos) continue;
    table[line.substr(0, b)] = line.substr(b + 1);
  }
  return table;
}

// Runs one case and compares every result with the table.
void ExpectGolden(const std::map<std::string, std::string>& table, const GoldenCase& c) {
  SCOPED_TRACE(c.name);
  for (const auto& [key, value] : Calculate(c)) {
    const auto it = table.find(std::string(c.name) + " " + key);
    if (it == table.end()) {
      ADD_FAILURE() << c.name << " " << key << ": not in the golden table";
      continue;
    }
    if (it->second == value) continue;
    if (IsScalar(key)) {
      const long double was = std::strtold(it->second.c_str(), nullptr);
      const long double now = std::strtold(value.c_str(), nullptr);
      ADD_FAILURE() << c.name << " " << key << " moved by "
                    << static_cast<unsigned long long>(test::UlpDistance(was, now))
                    << " ulp: golden " << it->second << " (" << test::Ld(was) << "), now "
                    << value << " (" << test::Ld(now) << ")";
    } else {
      ADD_FAILURE() << c.name << " " << key << " moved: golden " << it->second << ", now "
                    << value;
    }
  }
}

// The thread settings every case runs under: one thread; two threads with
// the loops split as in production; two threads with every loop split, even
// the smallest.
struct ThreadSetting {
  const char* name;
  int threads;
  std::int64_t min_part_work;  // 0: the default
};
constexpr ThreadSetting kThreadSettings[] = {
    {"1 thread", 1, 0}, {"2 threads", 2, 0}, {"2 threads, every loop split", 2, 1}};

class GoldenResults : public ::testing::Test {
 protected:
  void TearDown() override {
    SetThreadCount(0);
    SetMinPartWork(0);
  }
};

TEST_F(GoldenResults, EveryCaseBitForBit) {
  const char* write_to = std::getenv("SOLVA_GOLDEN_WRITE");
  if (write_to != nullptr && *write_to != '\0') {
    SetThreadCount(1);
    std::ofstream out(write_to, std::ios::binary);
    out << "# Exact results of whole calculations: case, key, value.\n"
           "# Scalars are hexadecimal floats (%La); vectors, dat.dat and the report\n"
           "# are FNV-1a hashes with their element or byte counts.\n"
           "# Written by scripts/regen-golden; never edited by hand.\n";
    for (const GoldenCase& c : Cases())
      for (const auto& [key, value] : Calculate(c)) out << c.name << ' ' << key << ' ' << value << '\n';
    out.close();
    ASSERT_TRUE(out.good()) << "cannot write " << write_to;
    GTEST_SKIP() << "golden results written to " << write_to;
  }

  const std::map<std::string, std::string> table = ReadTable(SOLVA_GOLDEN_TABLE);
  ASSERT_FALSE(table.empty()) << "no golden results in " << SOLVA_GOLDEN_TABLE;
  for (const ThreadSetting& setting : kThreadSettings) {
    SCOPED_TRACE(setting.name);
    SetThreadCount(setting.threads);
    SetMinPartWork(setting.min_part_work);
    for (const GoldenCase& c : Cases()) ExpectGolden(table, c);
  }
}

}  // namespace
}  // namespace solva
