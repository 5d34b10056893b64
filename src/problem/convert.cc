// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "problem/convert.h"

#include <locale.h>
#include <stdio.h>
#include <stdlib.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "problem/fpfault.h"

namespace solva {
namespace {

// The "C" locale, so that a decimal point is a point whatever the process
// locale says (the window toolkit sets the user's locale at start-up).
locale_t CLocale() {
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Correctly rounded value of a decimal text that strtold accepts.
long double DecimalValue(const std::string& text) {
  return strtold_l(text.c_str(), nullptr, CLocale());
}

// printf into a string in the "C" locale.
template <typename... Args>
std::string Format(const char* format, Args... args) {
  const locale_t old = uselocale(CLocale());
  char buf[128];
  const int len = snprintf(buf, sizeof buf, format, args...);
  uselocale(old);
  return std::string(buf, len > 0 ? static_cast<std::size_t>(len) : 0);
}

// A decimal view of a finite |x|: the digits d1 d2 ... and the number of
// them that stand before the decimal point (`point`, which may be <= 0 or
// beyond the digits: the value is 0.d1d2... * 10^point).
struct Decimal {
  std::string digits;
  int point = 0;
};

// |x| correctly rounded to 18 significant digits.
Decimal SignificantView(long double ax) {
  Decimal v;
  if (ax == 0.0L) {
    v.digits = "0";
    v.point = 1;
    return v;
  }
  const std::string s = Format("%.17Le", ax);  // d.ddddddddddddddddde+X
  const std::size_t e = s.find('e');
  v.digits = s.substr(0, 1) + s.substr(2, e - 2);
  v.point = std::atoi(s.c_str() + e + 1) + 1;
  return v;
}

// |x| < 10 correctly rounded to 17 decimals.
Decimal FixedView(long double ax) {
  const std::string s = Format("%.17Lf", ax);  // d.ddddddddddddddddd (or dd. when it rounds to 10)
  const std::size_t dot = s.find('.');
  Decimal v;
  v.digits = s.substr(0, dot) + s.substr(dot + 1);
  v.point = static_cast<int>(dot);
  return v;
}

// Keeps the first `keep` digits of v (keep may be <= 0), rounding at the
// next digit with halves away from zero: a next digit of 5 or more rounds the
// magnitude up. A carry out of the first digit prepends a 1 and moves the
// point. Digits beyond the view count as 0.
Decimal RoundAway(Decimal v, int keep) {
  if (keep >= static_cast<int>(v.digits.size())) return v;
  const bool up = keep >= 0 && v.digits[static_cast<std::size_t>(keep)] >= '5';
  Decimal r;
  r.point = v.point;
  r.digits = keep > 0 ? v.digits.substr(0, static_cast<std::size_t>(keep)) : std::string();
  if (!up) return r;
  int i = static_cast<int>(r.digits.size()) - 1;
  while (i >= 0 && r.digits[static_cast<std::size_t>(i)] == '9') {
    r.digits[static_cast<std::size_t>(i)] = '0';
    --i;
  }
  if (i >= 0) {
    ++r.digits[static_cast<std::size_t>(i)];
  } else {
    // All kept digits were 9 (or none were kept): the value becomes 10^k.
    r.digits.insert(r.digits.begin(), '1');
    ++r.point;
  }
  return r;
}

std::string PadLeft(std::string text, int width) {
  if (width > 255) width = 255;
  if (width > static_cast<int>(text.size()))
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

std::string NonFiniteText(long double x) {
  if (std::isnan(x)) return "Nan";
  return x > 0 ? "+Inf" : "-Inf";
}

// The parts of a field's text as STRTOREAL reads it.
struct RealText {
  bool ok = true;         // well formed
  bool negative = false;  // a "-" sign
  std::string int_digits, frac_digits, exp_digits;
  char exp_sign = '+';
};

RealText ScanRealText(std::string_view text) {
  RealText r;
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    r.negative = text[pos] == '-';
    ++pos;
  }
  while (pos < text.size() && IsDigit(text[pos])) r.int_digits += text[pos++];
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    while (pos < text.size() && IsDigit(text[pos])) r.frac_digits += text[pos++];
  }
  if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
    ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) r.exp_sign = text[pos++];
    while (pos < text.size() && IsDigit(text[pos])) r.exp_digits += text[pos++];
    if (r.exp_digits.empty()) r.ok = false;  // an exponent needs a digit
  }
  if (pos != text.size()) r.ok = false;
  return r;
}

}  // namespace

bool IsRealText(std::string_view text) { return ScanRealText(text).ok; }

namespace {

// 10^k, k = 0..27, each exact in extended precision (5^27 < 2^64).
constexpr long double kPow10[28] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,
                                    1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
                                    1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L,
                                    1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

}  // namespace

namespace {

// The data file's own form, "d.ddddddddddddddE+dddd" after an optional "-":
// its 15 digits and the exponent of its last digit, or false.
bool FileFormDigits(std::string_view text, bool& negative, unsigned long long& digits,
                    int& scale) {
  const char* p = text.data();
  negative = text.size() == 23 && p[0] == '-';
  if (negative) ++p;
  else if (text.size() != 22) return false;
  if (p[1] != '.' || p[16] != 'E' || (p[17] != '+' && p[17] != '-')) return false;
  unsigned long long d = 0;
  for (int i = 0; i < 16; ++i) {
    if (i == 1) continue;
    const unsigned c = static_cast<unsigned>(p[i] - '0');
    if (c > 9) return false;
    d = d * 10 + c;
  }
  int e = 0;
  for (int i = 18; i < 22; ++i) {
    const unsigned c = static_cast<unsigned>(p[i] - '0');
    if (c > 9) return false;
    e = e * 10 + static_cast<int>(c);
  }
  digits = d;
  scale = (p[17] == '-' ? -e : e) - 14;
  return true;
}

}  // namespace

bool FastDecimalValue(std::string_view text, long double& value) {
  {
    bool negative = false;
    unsigned long long digits = 0;
    int scale = 0;
    if (FileFormDigits(text, negative, digits, scale) && scale >= -27 && scale <= 27) {
      const long double whole = static_cast<long double>(digits);
      const long double v = scale >= 0 ? whole * kPow10[scale] : whole / kPow10[-scale];
      value = negative ? -v : v;
      return true;
    }
  }
  const char* p = text.data();
  const char* const end = p + text.size();
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  unsigned long long digits = 0;  // the significant digits, at most 19
  int count = 0;                  // significant digits taken
  int scale = 0;                  // the value is digits * 10^scale
  bool any = false;
  for (; p < end && IsDigit(*p); ++p) {
    any = true;
    if (count == 0 && *p == '0') continue;
    if (++count > 19) return false;
    digits = digits * 10 + static_cast<unsigned>(*p - '0');
  }
  if (p < end && *p == '.') {
    for (++p; p < end && IsDigit(*p); ++p) {
      any = true;
      --scale;
      if (count == 0 && *p == '0') continue;
      if (++count > 19) return false;
      digits = digits * 10 + static_cast<unsigned>(*p - '0');
    }
  }
  if (!any) return false;
  if (p < end && (*p == 'E' || *p == 'e')) {
    ++p;
    bool exp_negative = false;
    if (p < end && (*p == '+' || *p == '-')) exp_negative = *p++ == '-';
    if (p == end) return false;
    int exponent = 0;
    for (; p < end && IsDigit(*p); ++p) {
      if (exponent > 9999) return false;
      exponent = exponent * 10 + (*p - '0');
    }
    scale += exp_negative ? -exponent : exponent;
  }
  if (p != end) return false;
  if (digits == 0) {
    value = negative ? -0.0L : 0.0L;
    return true;
  }
  if (scale < -27 || scale > 27) return false;

  // One correctly rounded operation on exact operands (digits < 2^64 and
  // 10^|scale| are exact): the value correctly rounded, as strtold gives it.
  const long double whole = static_cast<long double>(digits);
  const long double v = scale >= 0 ? whole * kPow10[scale] : whole / kPow10[-scale];
  value = negative ? -v : v;
  return true;
}

long double STRTOREAL(std::string_view text) {
  // strtold raises the overflow and inexact flags for some texts; a
  // conversion never reports a fault.
  FpFlagsKeeper keep;
  const RealText r = ScanRealText(text);
  const std::string mantissa = r.int_digits + r.frac_digits;
  if (!r.ok) {
    // The digits read before the offending character, as one whole number.
    return mantissa.empty() ? 0.0L : DecimalValue(mantissa);
  }
  long double value = 0.0L;
  if (!mantissa.empty()) {
    std::string decimal = (r.int_digits.empty() ? "0" : r.int_digits) + "." +
                          (r.frac_digits.empty() ? "0" : r.frac_digits);
    if (!r.exp_digits.empty()) decimal += std::string("e") + r.exp_sign + r.exp_digits;
    value = DecimalValue(decimal);
  }
  return r.negative ? -value : value;
}

namespace {

// The first `count` (2..18) significant digits of a finite x, rounded from
// its 18-digit view with halves away from zero, into digits[0..count-1], and
// the decimal exponent of the first digit. Zero gives zeros and exponent 0.
// Works on a stack buffer only: the data file calls it for every number.
void SciDigits(long double x, int count, char* digits, int& exponent) {
  exponent = 0;
  const long double ax = std::fabs(x);
  if (ax == 0.0L) {
    std::memset(digits, '0', static_cast<std::size_t>(count));
    return;
  }
  char view[40];
  {
    const locale_t old = uselocale(CLocale());
    std::snprintf(view, sizeof view, "%.17Le", ax);  // d.ddddddddddddddddde+X
    uselocale(old);
  }
  digits[0] = view[0];
  std::memcpy(digits + 1, view + 2, static_cast<std::size_t>(count - 1));
  exponent = std::atoi(view + 20);
  if (count < 18 && view[count + 1] >= '5') {
    int i = count - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {
      digits[0] = '1';  // 9.99...9 became 10.0...0
      ++exponent;
    }
  }
}

// The scientific text with `count` digits: sign character, d.ddd, "E", the
// exponent's sign and four digits; count + 8 characters written to out.
void SciText(long double x, int count, char* out) {
  char digits[18];
  int exponent = 0;
  SciDigits(x, count, digits, exponent);
  out[0] = std::signbit(x) ? '-' : ' ';
  out[1] = digits[0];
  out[2] = '.';
  std::memcpy(out + 3, digits + 1, static_cast<std::size_t>(count - 1));
  char* e = out + count + 2;
  e[0] = 'E';
  e[1] = exponent < 0 ? '-' : '+';
  int magnitude = exponent < 0 ? -exponent : exponent;
  for (int k = 5; k >= 2; --k) {
    e[k] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
}

}  // namespace

namespace {

// 5^k, k = 0..27 (all below 2^63).
constexpr unsigned long long kPow5[28] = {
    1ULL,
    5ULL,
    25ULL,
    125ULL,
    625ULL,
    3125ULL,
    15625ULL,
    78125ULL,
    390625ULL,
    1953125ULL,
    9765625ULL,
    48828125ULL,
    244140625ULL,
    1220703125ULL,
    6103515625ULL,
    30517578125ULL,
    152587890625ULL,
    762939453125ULL,
    3814697265625ULL,
    19073486328125ULL,
    95367431640625ULL,
    476837158203125ULL,
    2384185791015625ULL,
    11920928955078125ULL,
    59604644775390625ULL,
    298023223876953125ULL,
    1490116119384765625ULL,
    7450580596923828125ULL,
};

constexpr unsigned long long kTen17 = 100000000000000000ULL;
constexpr unsigned long long kTen18 = 1000000000000000000ULL;
constexpr unsigned long long kTen15 = 1000000000000000ULL;
constexpr unsigned long long kTen14 = 100000000000000ULL;

// round(m * 2^b * 10^p) for p in 0..27 (ties to even), exactly, in q; false
// when the value does not fit the arithmetic (then q is not set).
bool ScaledRound(unsigned long long m, int b, int p, unsigned long long& q) {
  const unsigned __int128 v = static_cast<unsigned __int128>(m) * kPow5[p];  // < 2^127
  const int shift = -(b + p);  // the value is v / 2^shift
  if (shift <= 0 || shift >= 127) return false;
  const unsigned __int128 whole = v >> shift;
  if (whole >= kTen18) {
    q = kTen18;  // a caller's sign that the exponent guess was too low
    return true;
  }
  const unsigned __int128 rest = v - (whole << shift);
  const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
  unsigned long long r = static_cast<unsigned long long>(whole);
  if (rest > half || (rest == half && (r & 1) != 0)) ++r;
  q = r;
  return true;
}

// The data file's 23-character form of a zero or of a normal x with
// 1e-10 <= |x| < 1e18, worked out in integers: the 18 significant digits of
// |x| correctly rounded (halves to even, as the C library's %.17Le does in
// the default rounding mode), rounded to 15 with halves away from zero. False
// for any other x, which then takes the library's path.
bool FastE23(long double x, char* out) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &x, sizeof x);
  unsigned long long m = 0;
  std::memcpy(&m, bytes, 8);
  const unsigned se = static_cast<unsigned>(bytes[8]) | static_cast<unsigned>(bytes[9]) << 8;
  const int biased = static_cast<int>(se & 0x7fffu);
  const char sign = (se & 0x8000u) ? '-' : ' ';
  if (biased == 0 && m == 0) {
    std::memcpy(out, " 0.00000000000000E+0000", 23);
    out[0] = sign;
    return true;
  }
  if (biased == 0 || biased == 0x7fff || (m >> 63) == 0) return false;
  const int e2 = biased - 16383;  // 2^e2 <= |x| < 2^(e2+1)
  if (e2 < -34 || e2 > 59) return false;
  const int b = e2 - 63;  // |x| = m * 2^b

  // The decimal exponent d of the first digit: floor(e2 * log10(2)) or one more.
  int d = (e2 * 78913) >> 18;
  unsigned long long q = 0;
  if (17 - d > 27 || 17 - d < 0) return false;
  if (!ScaledRound(m, b, 17 - d, q)) return false;
  if (q >= kTen18) {
    ++d;
    if (17 - d < 0 || !ScaledRound(m, b, 17 - d, q)) return false;
    if (q > kTen18) return false;
  }
  if (q == kTen18) {  // 9.99...95 rounded up to 10.0...0
    q = kTen17;
    ++d;
  }
  if (q < kTen17) return false;

  // 15 digits, halves away from zero on the decimal digits.
  unsigned long long q15 = q / 1000;
  if (q % 1000 >= 500) ++q15;
  if (q15 == kTen15) {
    q15 = kTen14;
    ++d;
  }

  out[0] = sign;
  char digits[15];
  for (int k = 14; k >= 0; --k) {
    digits[k] = static_cast<char>('0' + q15 % 10);
    q15 /= 10;
  }
  out[1] = digits[0];
  out[2] = '.';
  std::memcpy(out + 3, digits + 1, 14);
  out[17] = 'E';
  out[18] = d < 0 ? '-' : '+';
  int magnitude = d < 0 ? -d : d;
  for (int k = 22; k >= 19; --k) {
    out[k] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  return true;
}

}  // namespace

void WriteE23(long double x, char* out) {
  if (FastE23(x, out)) return;  // integer arithmetic only: no flag moves
  FpFlagsKeeper keep;
  if (!std::isfinite(x)) {
    const std::string text = PadLeft(NonFiniteText(x), 23);
    std::memcpy(out, text.data(), 23);
    return;
  }
  SciText(x, 15, out);
}

std::string RealToSci(int width, long double x) {
  FpFlagsKeeper keep;
  if (!std::isfinite(x)) return PadLeft(NonFiniteText(x), width);
  int count = width - 8;
  if (count < 2) count = 2;
  if (count > 18) count = 18;
  char text[26];
  SciText(x, count, text);
  return PadLeft(std::string(text, static_cast<std::size_t>(count) + 8), width);
}

std::string REALTOSTR(int width, int decimals, long double x) {
  FpFlagsKeeper keep;
  if (!std::isfinite(x)) return PadLeft(NonFiniteText(x), width);
  const long double ax = std::fabs(x);
  if (ax >= 0x1p120L) return RealToSci(width, x);
  if (decimals < 0) decimals = 0;

  const Decimal view = ax < 10.0L ? FixedView(ax) : SignificantView(ax);
  const Decimal r = RoundAway(view, view.point + decimals);

  // Integer part: the digits before the point, zeros where the view ends.
  std::string int_part;
  for (int i = 0; i < r.point; ++i)
    int_part += i < static_cast<int>(r.digits.size()) ? r.digits[static_cast<std::size_t>(i)] : '0';
  // Strip leading zeros of the fixed view ("07.5" cannot occur, "0.5" can).
  std::size_t first = int_part.find_first_not_of('0');
  int_part = first == std::string::npos ? "0" : int_part.substr(first);

  std::string text = std::signbit(x) ? "-" : "";
  text += int_part;
  if (decimals > 0) {
    text += '.';
    for (int i = r.point; i < r.point + decimals; ++i)
      text += (i >= 0 && i < static_cast<int>(r.digits.size()))
                  ? r.digits[static_cast<std::size_t>(i)]
                  : '0';
  }
  return PadLeft(text, width);
}

std::string IntToStr(long long v) { return Format("%lld", v); }

int STRTOINT(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  long long value = 0;
  bool any = false, ok = true;
  for (; pos < text.size(); ++pos) {
    if (!IsDigit(text[pos])) {
      ok = false;
      break;
    }
    any = true;
    value = value * 10 + (text[pos] - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) {
      ok = false;
      break;
    }
  }
  if (negative) value = -value;
  if (!ok || !any || value > INT_MAX || value < INT_MIN)
    throw CalcError("'" + std::string(text) + "' is not a valid integer value");
  return static_cast<int>(value);
}

std::string ToValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto byte = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = byte(i);
    std::size_t len = 0;
    unsigned lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    if (c < 0x80) len = 1;
    else if (c >= 0xC2 && c <= 0xDF) len = 2;
    else if (c == 0xE0) len = 3, lo = 0xA0;
    else if (c >= 0xE1 && c <= 0xEC) len = 3;
    else if (c == 0xED) len = 3, hi = 0x9F;
    else if (c >= 0xEE && c <= 0xEF) len = 3;
    else if (c == 0xF0) len = 4, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3) len = 4;
    else if (c == 0xF4) len = 4, hi = 0x8F;
    bool ok = len > 0 && i + len <= text.size();
    for (std::size_t k = 1; ok && k < len; ++k) {
      const unsigned b = byte(i + k);
      ok = k == 1 ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xBF);
    }
    if (ok) {
      out.append(text.substr(i, len));
      i += len;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

RealReading ReadRealText(std::string_view text) {
  FpFlagsKeeper keep;
  RealReading r{STRTOREAL(text), IsRealText(text), {}};
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.18Lg", r.value);
  r.shown = buf;
  // The C library's decimal mark may follow the user's locale.
  for (char& ch : r.shown)
    if (ch == ',') ch = '.';
  return r;
}

}  // namespace solva
