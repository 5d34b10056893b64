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

void WriteE23(long double x, char* out) {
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
