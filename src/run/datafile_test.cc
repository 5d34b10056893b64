// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "run/datafile.h"

#include <stdlib.h>
#include <sys/stat.h>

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

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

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
    file.Commit();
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
    file.Commit();
  }
  RealVector back(kCount);
  DataFileReader file(path_);
  file.ReadReals(back, kCount);
  for (int i = 1; i <= kCount; ++i) {
    ASSERT_EQ(back[i], STRTOREAL(RealToSci(23, v[i]))) << i;
    ASSERT_LE(std::fabs(back[i] - v[i]), kHalfUnit15 * std::fabs(v[i])) << i;
  }
  EXPECT_THROW(file.ReadReal(), CalcError);  // past the end: a cut file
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
  EXPECT_NO_THROW(file.ExpectEnd());
  // Past the end the file is cut: an error naming the file, never a 0.
  EXPECT_THROW(file.ReadReal(), CalcError);
  EXPECT_THROW(file.ReadInt(), CalcError);
  RealVector v(1);
  EXPECT_THROW(file.ReadReals(v, 1), CalcError);
}

TEST_F(DataFileTest, NonFiniteValuesReadBackAndExtraDataIsAnError) {
  {
    DataFileWriter file(path_);
    file.WriteReal(std::numeric_limits<long double>::infinity(), " - C1");
    file.WriteReal(-std::numeric_limits<long double>::infinity());
    file.WriteReal(std::numeric_limits<long double>::quiet_NaN());
    file.WriteReal(1.0L);
    file.Commit();
  }
  DataFileReader file(path_);
  EXPECT_EQ(file.ReadReal(), std::numeric_limits<long double>::infinity());
  EXPECT_EQ(file.ReadReal(), -std::numeric_limits<long double>::infinity());
  EXPECT_TRUE(std::isnan(file.ReadReal()));
  EXPECT_THROW(file.ExpectEnd(), CalcError);  // the 1 is left
}

// The file of a run is its own until it is committed: the target's previous
// file stays whole, a link at the target is replaced, never followed, and
// nothing that is not a regular file is read.
TEST_F(DataFileTest, WritesGoToTheRunsOwnFileAndReplaceTheTargetInOneStep) {
  WriteRaw("previous\r\n");
  const std::string victim = dir_ + "/victim";
  {
    std::ofstream(victim) << "keep";
  }
  {
    DataFileWriter file(path_);
    file.WriteReal(2.5L);
    file.Close();
    EXPECT_NE(file.written_path(), path_);
    EXPECT_EQ(Slurp(path_), "previous\r\n");  // not replaced before Commit
    DataFileReader own(file.written_path());
    EXPECT_EQ(own.ReadReal(), 2.5L);
  }
  EXPECT_EQ(Slurp(path_), "previous\r\n");  // an uncommitted file goes away
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                          std::filesystem::directory_iterator()), 2);

  std::filesystem::remove(path_);
  std::filesystem::create_symlink(victim, path_);
  EXPECT_THROW(DataFileReader{path_}, CalcError);  // a link is not read through
  {
    DataFileWriter file(path_);
    file.WriteReal(3.5L);
    file.Commit();
  }
  EXPECT_EQ(Slurp(victim), "keep");
  EXPECT_FALSE(std::filesystem::is_symlink(path_));
  EXPECT_EQ(DataFileReader(path_).ReadReal(), 3.5L);

  std::filesystem::remove(path_);
  ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
  EXPECT_THROW(DataFileReader{path_}, CalcError);  // returns at once, no waiting for a writer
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
  // Only regular files are written: a device is refused before any byte.
  if (std::filesystem::exists("/dev/full")) {
    try {
      DataFileWriter full("/dev/full");
      FAIL() << "no error";
    } catch (const CalcError& e) {
      EXPECT_NE(std::string(e.what()).find("/dev/full"), std::string::npos) << e.what();
    }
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
