// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "problem/convert.h"

#include <fenv.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "problem/fpfault.h"

namespace solva {
namespace {

constexpr long double kInf = std::numeric_limits<long double>::infinity();

struct TextCase {
  const char* text;
  long double value;
};

// Well-formed texts give their decimal value correctly rounded; malformed
// ones the mantissa digits read before the offending character.
const TextCase kTextCases[] = {
    {"0.0", 0.0L},      {"1.0", 1.0L},       {"-2.0", -2.0L},     {"30", 30.0L},
    {"1e-3", 0.001L},   {"+1E-3", 0.001L},   {".001", 0.001L},    {"0.1", 0.1L},
    {".5", 0.5L},       {"1.", 1.0L},        {"E5", 0.0L},        {"", 0.0L},
    {"   3.25", 3.25L}, {"0.00000001", 1e-8L}, {"1e99999", kInf},  {"-1e99999", -kInf},
    {"1e-99999", 0.0L}, {"30.5", 30.5L},
    // Malformed: no message, the digits read so far as one whole number.
    {"0,5", 0.0L},      {"2,5", 2.0L},       {"1,5", 1.0L},       {"1.5x", 15.0L},
    {"1.0 ", 10.0L},    {"-2 ", 2.0L},       {"1E", 1.0L},        {"1e+", 1.0L},
    {"1.2.3", 12.0L},   {"\t3", 0.0L},       {"abc", 0.0L},       {"12.5e3x", 125.0L},
};

TEST(STRTOREAL, GivesTheValueOfEveryTextForm) {
  for (const TextCase& c : kTextCases) {
    SCOPED_TRACE(std::string("text '") + c.text + "'");
    EXPECT_EQ(STRTOREAL(c.text), c.value);
  }
}

TEST(STRTOREAL, LoneSignGivesZeroOfThatSign) {
  EXPECT_EQ(STRTOREAL("-"), 0.0L);
  EXPECT_TRUE(std::signbit(STRTOREAL("-")));
  EXPECT_FALSE(std::signbit(STRTOREAL("+")));
  EXPECT_FALSE(std::signbit(STRTOREAL("-2 ")));  // malformed: the sign is not applied
}

TEST(STRTOREAL, NeverRaisesAFloatingPointFlag) {
  FpClear();
  EXPECT_EQ(STRTOREAL("1e99999"), kInf);
  EXPECT_EQ(STRTOREAL("1e-99999"), 0.0L);
  EXPECT_EQ(STRTOREAL("0.1"), 0.1L);
  EXPECT_EQ(fetestexcept(FE_ALL_EXCEPT), 0);
}

struct FixedCase {
  int width, decimals;
  long double value;
  const char* text;
};

const FixedCase kFixedCases[] = {
    {11, 7, 0.5L, "  0.5000000"},
    {12, 9, 1.001L, " 1.001000000"},
    {20, 15, 1e-8L, "   0.000000010000000"},
    {20, 15, (1.001L - 1.0L) * 1e-8L, "   0.000000000010000"},
    {11, 7, 12345.678901234L, "12345.6789012"},  // longer than the width: never cut
    {12, 9, 1e11L, "100000000000.000000000"},
    {11, 7, -0.00000004L, " -0.0000000"},       // rounds to zero, keeps its sign
    {11, 7, -0.000000001L, " -0.0000000"},
    {11, 7, -0.0L, " -0.0000000"},
    {4, 2, 0.0L, "0.00"},
    {4, 2, 0.2L, "0.20"},
    {4, 2, -0.1L, "-0.10"},
    {4, 2, 12.5L, "12.50"},
    {0, 2, 0.125L, "0.13"},    // halves away from zero
    {0, 2, -0.125L, "-0.13"},
    {0, 0, 2.5L, "3"},
    {0, 0, 0.4L, "0"},
    {0, 3, 9.9995L, "10.000"},  // the carry reaches the integer part
    {0, 2, 99.999L, "100.00"},
    // The 17-decimal view of 0.1049999999999999999 is 0.10500000000000000,
    // which then rounds up.
    {0, 2, 0.1049999999999999999L, "0.11"},
    {0, 1, 123456789012345678901234.0L, "123456789012345679000000.0"},  // 18 digits, then zeros
    {11, 7, std::numeric_limits<long double>::quiet_NaN(), "        Nan"},
    {5, 1, kInf, " +Inf"},
    {5, 1, -kInf, " -Inf"},
    {11, 7, 0x1p120L, " 1.33E+0036"},  // huge values take the scientific form
};

TEST(REALTOSTR, WritesTheFixedForm) {
  for (const FixedCase& c : kFixedCases) {
    SCOPED_TRACE(::testing::Message() << "width " << c.width << " decimals " << c.decimals);
    EXPECT_EQ(REALTOSTR(c.width, c.decimals, c.value), c.text);
  }
}

TEST(REALTOSTR, WidthAbove255CountsAs255) {
  EXPECT_EQ(REALTOSTR(300, 0, 1.0L).size(), 255u);
  EXPECT_EQ(REALTOSTR(255, 0, 1.0L).size(), 255u);
}

const std::pair<long double, const char*> kSciCases[] = {
    {1.0L, " 1.00000000000000E+0000"},
    {0.0004L, " 4.00000000000000E-0004"},
    {-2.5L, "-2.50000000000000E+0000"},
    {0.5L, " 5.00000000000000E-0001"},
    {0.0L, " 0.00000000000000E+0000"},
    {1e11L, " 1.00000000000000E+0011"},
    {1e-11L, " 1.00000000000000E-0011"},
    {30.0L, " 3.00000000000000E+0001"},
    {9.9999999999999999L, " 1.00000000000000E+0001"},  // the carry moves into the exponent
    {1.000000000000005L, " 1.00000000000001E+0000"},   // half away from zero
    {-1.000000000000005L, "-1.00000000000001E+0000"},
    {1e-4900L, " 1.00000000000000E-4900"},
    {std::numeric_limits<long double>::max(), " 1.18973149535723E+4932"},
    {std::numeric_limits<long double>::min(), " 3.36210314311209E-4932"},
    {std::numeric_limits<long double>::denorm_min(), " 3.64519953188247E-4951"},
    {-9.9999999999999949L, "-9.99999999999999E+0000"},
    {0.999999999999999999L, " 1.00000000000000E+0000"},
};

TEST(RealToSci, WritesThe23CharacterForm) {
  for (const auto& [value, text] : kSciCases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(RealToSci(23, value), text);
  }
}

TEST(WriteE23, WritesTheSameTextIntoABuffer) {
  const long double values[] = {0.0L, -0.0L, 0.0004L, -2.5L, 9.9999999999999999L, kInf, -kInf,
                                std::numeric_limits<long double>::quiet_NaN()};
  for (long double x : values) {
    char out[23];
    WriteE23(x, out);
    EXPECT_EQ(std::string(out, 23), RealToSci(23, x));
  }
}

// The integer path of WriteE23 against the C library's: random values with
// all 64 significand bits over the whole fast range and beyond it, values a
// few units in the last place around every power of ten (where the first
// digit's exponent changes), exact ties of the 18-digit rounding (halves go to
// even), 18-digit views that end in 500 (the 15-digit rounding goes away from
// zero) and carries out of the first digit.
TEST(WriteE23, QuickPathWritesTheLibraryTextForManyValues) {
  std::vector<long double> values;
  std::mt19937_64 rng(20240917);
  for (int k = 0; k < 20000; ++k) {
    const int e2 = static_cast<int>(rng() % 120) - 50;  // 2^-50 .. 2^69
    const long double mantissa = static_cast<long double>(rng() | (1ULL << 63)) * 0x1p-63L;
    long double x = ldexpl(mantissa, e2);
    if (k % 2) x = -x;
    values.push_back(x);
  }
  for (int e = -12; e <= 19; ++e) {
    const long double p = powl(10.0L, static_cast<long double>(e));
    long double down = p, up = p;
    for (int step = 0; step < 4; ++step) {
      values.push_back(down);
      values.push_back(up);
      down = nextafterl(down, 0.0L);
      up = nextafterl(up, kInf);
    }
  }
  for (unsigned long long q : {100000000000000000ULL, 100000000000000001ULL, 123456789012345678ULL,
                               999999999999999999ULL, 576460752303423487ULL}) {
    values.push_back(static_cast<long double>(q) + 0.5L);  // exact halfway at the 18th digit
    values.push_back(static_cast<long double>(q) + 0.25L);
  }
  for (const char* text : {"1.23456789012345500", "1.23456789012345499", "9.99999999999999500",
                           "9.99999999999999499", "0.0000123456789012345500", "2.5e-10",
                           "9.999999999999999999e5", "9.9999999999999999995e17"}) {
    const long double x = STRTOREAL(text);
    values.push_back(x);
    values.push_back(-x);
  }
  FpClear();
  int differ = 0;
  for (long double x : values) {
    char out[23];
    WriteE23(x, out);
    const std::string library = RealToSci(23, x);
    if (std::string(out, 23) != library && ++differ <= 10)
      ADD_FAILURE() << std::string(out, 23) << " != " << library << " for " << std::hexfloat << x;
  }
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(fetestexcept(FE_ALL_EXCEPT), 0);
}

bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

// The quick path of reading against STRTOREAL, bit for bit: every data-file
// text, random digit strings of 1 to 19 significant digits in the forms of a
// field (point or not, leading zeros, exponents of every sign), exact ties
// between two extended reals (to even), and texts it must leave to the slow
// path.
TEST(FastDecimalValue, GivesTheValueOfSTRTOREALOrDeclines) {
  std::vector<std::string> texts;
  std::mt19937_64 rng(77);
  for (int k = 0; k < 5000; ++k) {
    const long double x = ldexpl(static_cast<long double>(rng() | (1ULL << 63)) * 0x1p-63L,
                                 static_cast<int>(rng() % 100) - 60);
    char out[23];
    WriteE23(k % 3 == 0 ? -x : x, out);
    texts.emplace_back(out[0] == ' ' ? std::string(out + 1, 22) : std::string(out, 23));
  }
  for (int k = 0; k < 20000; ++k) {
    const int count = 1 + static_cast<int>(rng() % 19);
    std::string digits;
    for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + rng() % 10);
    const int point = static_cast<int>(rng() % (count + 1));
    std::string text = (k % 4 == 0) ? "-" : (k % 4 == 1 ? "+" : "");
    if (k % 5 == 0) text += "00";
    const bool point_shown = !(k % 7 == 0 && point == count);
    text += digits.substr(0, point) + (point_shown ? "." : "") + digits.substr(point);
    const int e = static_cast<int>(rng() % 81) - 40;
    if (k % 3 != 0) text += (k % 2 ? "E" : "e") + std::to_string(e);
    texts.push_back(text);
  }
  // d * 10 with d odd of 19 digits needs 65 bits: exactly halfway.
  for (const char* tie : {"3689348814741910325e1", "3689348814741910327e1",
                          "5000000000000000001e1", "9223372036854775807e1", "0.5", "-0"}) {
    texts.emplace_back(tie);
  }
  FpClear();
  for (std::size_t k = 0; k < texts.size(); ++k) {
    const std::string& text = texts[k];
    long double value = 12345.0L;
    if (!FastDecimalValue(text, value)) {
      EXPECT_EQ(value, 12345.0L) << text;
      // The data file's form takes the quick path from 1e-13 up.
      if (k < 5000) {
        EXPECT_LT(std::stoi(text.substr(text.size() - 5)), -13) << text;
      }
      continue;
    }
    ASSERT_TRUE(IsRealText(text)) << text;
    EXPECT_TRUE(SameBits(value, STRTOREAL(text))) << text;
  }
  EXPECT_EQ(fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0);

  for (const char* declined : {"", "-", ".", "E5", "1e", "1e+", "1.5x", "1..2", " 1", "1 ",
                               "12345678901234567890", "1e28", "1e-28", "1e99999", "0x10",
                               "1.00000000000000E+00x0", "1.0000000000000xE+0000",
                               "-1.00000000000000Q+0000", "1.00000000000000E+9999"}) {
    long double value = 0.0L;
    EXPECT_FALSE(FastDecimalValue(declined, value)) << declined;
  }
}

TEST(RealToSci, ClampsTheDigitCountAndPadsWideFields) {
  EXPECT_EQ(RealToSci(5, 1.5L), " 1.5E+0000");      // at least 2 digits
  EXPECT_EQ(RealToSci(30, 1.0L), "     1.00000000000000000E+0000");  // at most 18 digits
}

// " d.ddddddddddddddE+dddd" with a blank or "-" first.
bool IsE23(const std::string& t) {
  if (t.size() != 23 || (t[0] != ' ' && t[0] != '-') || t[2] != '.' || t[17] != 'E' ||
      (t[18] != '+' && t[18] != '-'))
    return false;
  for (int i : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 19, 20, 21, 22})
    if (t[static_cast<std::size_t>(i)] < '0' || t[static_cast<std::size_t>(i)] > '9') return false;
  return true;
}

// Reading the 23-character form back gives the value to within half a unit
// of its 15th digit; the 18-digit view in between may add at most 0.0005 of a
// unit more.
TEST(RealToSci, ReadsBackToFifteenDigits) {
  std::mt19937_64 rng(20261216);
  std::uniform_real_distribution<double> mant(1.0, 10.0);
  std::uniform_int_distribution<int> exp10(-300, 300);
  for (int k = 0; k < 3000; ++k) {
    long double x = static_cast<long double>(mant(rng)) *
                    (1.0L + static_cast<long double>(rng() >> 11) * 0x1p-80L);
    const int e = exp10(rng);
    x *= powl(10.0L, static_cast<long double>(e));
    if (k % 2) x = -x;
    const std::string text = RealToSci(23, x);
    ASSERT_TRUE(IsE23(text)) << text;
    const long double back = STRTOREAL(text.substr(text[0] == ' ' ? 1 : 0));
    const int digit_exp = std::stoi(text.substr(19));
    const long double unit = powl(10.0L, static_cast<long double>(digit_exp - 14));
    EXPECT_LE(fabsl(back - x), unit * 0.5005L) << text;
  }
}

TEST(STRTOINT, AcceptsOnlyWholeNumbersInThe32BitRange) {
  EXPECT_EQ(STRTOINT("2"), 2);
  EXPECT_EQ(STRTOINT("  -3"), -3);
  EXPECT_EQ(STRTOINT("+7"), 7);
  EXPECT_EQ(STRTOINT("-2147483648"), -2147483647 - 1);
  for (const char* bad : {"", " ", "2 ", "2.0", "abc", "-", "2147483648", "1e3", "0x10"}) {
    SCOPED_TRACE(bad);
    try {
      STRTOINT(bad);
      ADD_FAILURE() << "accepted";
    } catch (const CalcError& e) {
      EXPECT_EQ(e.what(), "'" + std::string(bad) + "' is not a valid integer value");
    }
  }
}

TEST(IntToStr, WritesPlainDigits) {
  EXPECT_EQ(IntToStr(30), "30");
  EXPECT_EQ(IntToStr(-5), "-5");
  EXPECT_EQ(IntToStr(0), "0");
}

}  // namespace
}  // namespace solva
