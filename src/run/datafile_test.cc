// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "run/datafile.h"

#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

#include "gtest/gtest.h"
#include "testing/scoped_temp_dir.h"
#include "problem/convert.h"
#include "problem/fpfault.h"

namespace solva {
namespace {

// A fresh directory for the files of one test, removed afterwards.
class DataFileTest : public ::testing::Test {
 protected:
  ScopedTempDir tmp_{"datafile"};
  const std::string dir_ = tmp_.path();
  const std::string path_ = DataFilePath(dir_);


  void WriteRaw(const std::string& bytes) {
    std::ofstream out(path_, std::ios::binary);
    out << bytes;
  }
  std::string ReadRaw() {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

};

TEST_F(DataFileTest, WriterWritesLabelledCrLfLines) {
  {
    DataFileWriter file(path_);
    file.WriteReal(0.0L, " - a");
    file.WriteInt(30, " - N");
    file.WriteReal(1e11L, " - C2");
    file.WriteReal(-2.5L);
    RealVector v(2);
    v[1] = 0.5L;
    v[2] = -0.0L;
    file.WriteReals(v, 2);
    file.Close();
  }
  EXPECT_EQ(ReadRaw(),
            " 0.00000000000000E+0000 - a\r\n"
            "30 - N\r\n"
            " 1.00000000000000E+0011 - C2\r\n"
            "-2.50000000000000E+0000\r\n"
            " 5.00000000000000E-0001\r\n"
            "-0.00000000000000E+0000\r\n");
}

TEST_F(DataFileTest, EveryValueReadsBackAsItsFifteenDigitRounding) {
  constexpr int kCount = 5000;
  // 15 significant digits: the relative distance to the value in memory is at
  // most half a unit of the 15th digit.
  constexpr long double kHalfUnit15 = 5e-15L;
  RealVector v(kCount);
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int i = 1; i <= kCount; ++i)
    v[i] = static_cast<long double>(unit(rng)) * std::pow(10.0L, (i % 61) - 30) / 3.0L;
  {
    DataFileWriter file(path_);
    file.WriteReals(v, kCount);
    file.Close();
  }
  RealVector back(kCount);
  DataFileReader file(path_);
  file.ReadReals(back, kCount);
  for (int i = 1; i <= kCount; ++i) {
    ASSERT_EQ(back[i], STRTOREAL(RealToSci(23, v[i]))) << i;
    ASSERT_LE(std::fabs(back[i] - v[i]), kHalfUnit15 * std::fabs(v[i])) << i;
  }
  EXPECT_EQ(file.ReadReal(), 0.0L);  // past the end: 0 without an error
}

TEST_F(DataFileTest, ReaderTakesOneTokenPerLineAndSkipsTheRest) {
  const std::string sixty_four_digits = "1" + std::string(63, '0');
  WriteRaw(" 1.5 - label\r\n"
           "\r\n\t  \r\n"      // empty lines and control characters are skipped
           "-2.0E+0003 4 5\r\n"  // the rest of a line is never read
           ".5\n"
           "+1e-3\r\n"
           "E5\r\n"
           "-0\r\n" +
           sixty_four_digits + "999 more\r\n"
           "  42 - N\r\n"
           "7");  // the last line has no line end
  DataFileReader file(path_);
  const long double expected[] = {1.5L, -2000.0L, 0.5L, 0.001L, 0.0L, -0.0L, 1e63L};
  for (long double x : expected) {
    const long double got = file.ReadReal();
    EXPECT_EQ(got, x);
    EXPECT_EQ(std::signbit(got), std::signbit(x));
  }
  EXPECT_EQ(file.ReadInt(), 42);
  EXPECT_EQ(file.ReadReal(), 7.0L);
  EXPECT_EQ(file.ReadReal(), 0.0L);
  EXPECT_EQ(file.ReadInt(), 0);
}

TEST_F(DataFileTest, MalformedTokenIsAnInputOutputErrorNamingFileLineAndToken) {
  const char* reals[] = {"1,5", "1.2.3", "abc", "1E", "--1", "0x10", "nan", "1e+"};
  for (const char* token : reals) {
    SCOPED_TRACE(token);
    WriteRaw(std::string(" 1.0 - a\r\n") + token + " - b\r\n");
    DataFileReader file(path_);
    EXPECT_EQ(file.ReadReal(), 1.0L);
    try {
      file.ReadReal();
      FAIL() << "no error";
    } catch (const CalcError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(path_), std::string::npos) << message;
      EXPECT_NE(message.find("строка 2"), std::string::npos) << message;
      EXPECT_NE(message.find(std::string("\"") + token + "\""), std::string::npos) << message;
    }
  }
  const char* ints[] = {"30.0", "2147483648", "-", "3e1", "x"};
  for (const char* token : ints) {
    SCOPED_TRACE(token);
    WriteRaw(std::string(token) + " - N\r\n");
    DataFileReader file(path_);
    EXPECT_THROW(file.ReadInt(), CalcError);
  }
  WriteRaw("-2147483648 - N\r\n");
  EXPECT_EQ(DataFileReader(path_).ReadInt(), -2147483648);
}

TEST_F(DataFileTest, FileErrorsNameTheFileAndTheSystemReason) {
  const std::string missing = dir_ + "/none/dat.dat";
  try {
    DataFileReader file(missing);
    FAIL() << "no error";
  } catch (const CalcError& e) {
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(std::strerror(ENOENT)), std::string::npos) << e.what();
  }
  try {
    DataFileWriter file(missing);
    FAIL() << "no error";
  } catch (const CalcError& e) {
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
  }
  if (std::filesystem::exists("/dev/full")) {
    DataFileWriter full("/dev/full");
    RealVector v(100000);
    for (int i = 1; i <= 100000; ++i) v[i] = i;
    EXPECT_THROW(
        {
          full.WriteReals(v, 100000);
          full.Close();
        },
        CalcError);
  }
}

TEST_F(DataFileTest, ConversionsLeaveTheFloatingPointFlagsAlone) {
  WriteRaw("1e99999\r\n1e-99999\r\n");
  FpClear();
  DataFileReader file(path_);
  EXPECT_EQ(file.ReadReal(), std::numeric_limits<long double>::infinity());
  EXPECT_EQ(file.ReadReal(), 0.0L);
  EXPECT_NO_THROW(FpCheck());
}

}  // namespace
}  // namespace solva
