// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_PROBLEM_CONVERT_H_
#define SOLVA_PROBLEM_CONVERT_H_

#include <string>
#include <string_view>

namespace solva {

// STRTOREAL: the value of a field's text. Never fails and never touches the
// floating-point flags.
//   Form: leading blanks (the space character only), an optional sign, digits,
//   optionally "." and digits, optionally "E" or "e" with an optional sign and
//   at least one digit; nothing may follow. Both digit runs of the mantissa
//   may be empty (".5", "1.", "E5" and "" are well formed).
//   A well-formed text gives its decimal value correctly rounded to extended
//   precision (an infinity of its sign beyond the range; a lone sign gives a
//   zero of that sign). A malformed text gives the mantissa digits read before
//   the offending character taken as one whole number, with no point, sign or
//   exponent applied: "1.5x" gives 15, "-2 " gives 2, "1,5" gives 1.
long double STRTOREAL(std::string_view text);

// REALTOSTR: fixed-point text of x with `decimals` decimals, right-aligned in
// `width` characters and never cut (widths above 255 count as 255).
//   NaN, +inf and -inf give "Nan", "+Inf", "-Inf". |x| >= 2^120 is written in
//   the scientific form of RealToSci with the same width. Otherwise a minus
//   sign when the sign bit is set (also for a value that rounds to zero), the
//   integer part, and "." with the decimals when decimals > 0.
//   Rounding: the value is first seen as a decimal - correctly rounded to 17
//   decimals when |x| < 10, to 18 significant digits otherwise - and that view
//   is rounded to `decimals` decimals with halves away from zero.
std::string REALTOSTR(int width, int decimals, long double x);

// The scientific form: D = width - 8 significant digits (2 <= D <= 18),
// leading blanks up to the width, a sign character (blank or "-"), d.ddd,
// "E", the exponent's sign and four exponent digits. The digits come from the
// 18-significant-digit view of x rounded to D digits, halves away from zero.
// RealToSci(23, x) is the 23-character form of the data file:
// RealToSci(23, 0.5L) == " 5.00000000000000E-0001".
std::string RealToSci(int width, long double x);

// RealToSci(23, x) written into out[0..22] (no terminator), without
// allocating: the data file writes a million of these. Zeros and normal
// values with 1e-10 <= |x| < 1e18 are worked out in integer arithmetic,
// exactly as the C library rounds them (byte for byte the same text); the
// rest take the library's path. Safe to call from several threads.
void WriteE23(long double x, char* out);

// Whether `text` has the form STRTOREAL accepts as well formed.
bool IsRealText(std::string_view text);

// How a field's text is read: the value STRTOREAL gives, whether the whole
// text is read (well formed) or only a part of it ("1,5" gives 1, "3O" 3),
// and the value as a short text ("1", "0.0004"; 18 significant digits at
// most) for telling the user what is used.
struct RealReading {
  long double value;
  bool whole;
  std::string shown;
};
RealReading ReadRealText(std::string_view text);

// The quick path of reading a number: true, with STRTOREAL(text) in `value`,
// when `text` is well formed, without blanks, and its value is d * 10^e with
// at most 19 significant digits d and |e| <= 27 (or d = 0): then d and 10^|e|
// are exact extended reals and one correctly rounded multiplication or
// division gives the correctly rounded value. False (value untouched) for
// every other text, which must take IsRealText and STRTOREAL. May raise the
// inexact flag (never one of the three faults).
bool FastDecimalValue(std::string_view text, long double& value);

// Decimal digits of v, "-" first when negative, no blanks.
std::string IntToStr(long long v);

// The strict integer conversion: optional leading blanks, an optional sign and
// decimal digits within the 32-bit range, nothing else. Anything else throws
// CalcError("'<text>' is not a valid integer value").
int STRTOINT(std::string_view text);

// `text` with every byte that is not part of a well-formed UTF-8 sequence
// (overlong forms, surrogates and code points above U+10FFFF included)
// replaced by U+FFFD: text from the user made safe for JSON and messages.
std::string ToValidUtf8(std::string_view text);

}  // namespace solva

#endif  // SOLVA_PROBLEM_CONVERT_H_
