// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "run/gaussref.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "gtest/gtest.h"
#include "problem/fpfault.h"
#include "run/datafile.h"
#include "testing/scoped_temp_dir.h"

namespace solva {
namespace {

// GAUSSREF on data files written for the purpose.
class GaussRefTest : public ::testing::Test {
 protected:
  ScopedTempDir tmp_{"gauss"};
  const std::string dir_ = tmp_.path();
  const std::string path_ = DataFilePath(dir_);


  // The header, N values of Z, the matrix and the right-hand side.
  void WriteSystem(const std::vector<std::vector<long double>>& rows,
                   const std::vector<long double>& rhs, long double C2 = 1e11L) {
    const int n = static_cast<int>(rows.size());
    DataFileWriter f(path_);
    f.WriteReal(0.0L, " - a");
    f.WriteReal(1.0L, " - b");
    f.WriteInt(n, " - N");
    for (const char* label : {" - C1", " - ALFAn", " - H", " - DL", " - ALFAk", " - AN2"})
      f.WriteReal(0.25L, label);
    f.WriteReal(C2, " - C2");
    f.WriteReal(0.0004L, " - ALPn");
    f.WriteReal(1e-11L, " - EPSF");
    if (C2 >= 1.0L) {
      f.WriteReal(0.001L, " - ALPk");
      f.WriteReal(0.002L, " - AMU");
    }
    for (int i = 0; i < n; ++i) f.WriteReal(99.0L);  // Z, read past
    for (const auto& row : rows)
      for (long double x : row) f.WriteReal(x);
    for (long double x : rhs) f.WriteReal(x);
    f.Commit();
  }

  GaussVars g;
  std::vector<std::string> report;
};

TEST_F(GaussRefTest, SolvesTheSystemOfTheFileAndReportsOneBlankLine) {
  for (long double C2 : {1e11L, 0.5L}) {  // with and without lines 13 and 14
    report.clear();
    WriteSystem({{1, 0, 0}, {0, 2, 0}, {0, 0, 4}}, {3, 5, 7}, C2);
    FpClear();
    GAUSSREF(path_, g, report);
    EXPECT_EQ(report, std::vector<std::string>{" "});
    EXPECT_EQ(g.GCOND, 1.0L);
    ASSERT_EQ(g.ZG.size(), 3);
    EXPECT_EQ(g.ZG[1], 3.0L);
    EXPECT_EQ(g.ZG[2], 2.5L);
    EXPECT_EQ(g.ZG[3], 1.75L);
  }
}

TEST_F(GaussRefTest, ZeroPivotReportsSingularityThenFaultsOnDivision) {
  WriteSystem({{1, 2}, {2, 4}}, {1, 1});
  g.ZG = RealVector(1);
  g.ZG[1] = 42.0L;
  FpClear();
  try {
    GAUSSREF(path_, g, report);
    FAIL() << "no fault";
  } catch (const FpFault& e) {
    EXPECT_STREQ(e.what(), kDivByZeroMessage);
  }
  EXPECT_EQ(report, (std::vector<std::string>{" ", kSingularLine}));
  EXPECT_EQ(g.GCOND, kSingularCond);
  ASSERT_EQ(g.ZG.size(), 1);  // untouched by the failed step
  EXPECT_EQ(g.ZG[1], 42.0L);
}

TEST_F(GaussRefTest, ShortOrMalformedFileFails) {
  {
    DataFileWriter f(path_);  // the header up to N = 1, then nothing
    f.WriteReal(0.0L, " - a");
    f.WriteReal(1.0L, " - b");
    f.WriteInt(1, " - N");
    f.Commit();
  }
  FpClear();
  // A cut file is an input error naming the file, not a matrix of zeros.
  try {
    GAUSSREF(path_, g, report);
    FAIL() << "no error";
  } catch (const FpFault& e) {
    FAIL() << "read as zeros: " << e.what();
  } catch (const CalcError& e) {
    EXPECT_NE(std::string(e.what()).find(path_), std::string::npos) << e.what();
  }
  EXPECT_TRUE(report.empty());

  report.clear();
  WriteSystem({{2}}, {6});
  std::filesystem::resize_file(path_, std::filesystem::file_size(path_) - 4);
  {
    std::FILE* f = std::fopen(path_.c_str(), "ab");
    std::fputs("x\r\n", f);  // the last number becomes " 6.0000000000000x"
    std::fclose(f);
  }
  EXPECT_THROW(GAUSSREF(path_, g, report), CalcError);
  EXPECT_TRUE(report.empty());

  std::filesystem::remove(path_);
  EXPECT_THROW(GAUSSREF(path_, g, report), CalcError);
}

}  // namespace
}  // namespace solva
