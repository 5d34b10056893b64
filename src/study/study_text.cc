// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "study/study_text.h"

#include <cmath>
#include <cstdio>

#include "problem/c_format.h"
#include "problem/convert.h"
#include "problem/fpfault.h"
#include "problem/messages.h"
#include "study/registry.h"
#include "study/alfa_curve.h"
#include "study/noise.h"

namespace solva {
namespace {

// x with all its digits, for the CSV.
void AppendFull(std::string& out, long double x) {
  out += CFormatReal("%.21Lg", x);
}

// x with ten significant digits, for messages.
std::string Short(long double x) {
  return CFormatReal("%.10Lg", x);
}


std::string Sci(long double x) { return RealToSci(15, x); }

constexpr std::size_t kNameWidth = 20;
constexpr std::size_t kNumberWidth = 15;

}  // namespace

std::size_t Chars(std::string_view text) {
  std::size_t n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
  return n;
}

std::string PadRight(std::string_view text, std::size_t width) {
  std::string out(text);
  for (std::size_t n = Chars(text); n < width; ++n) out += ' ';
  return out;
}

std::string PadLeft(std::string_view text, std::size_t width) {
  std::string out;
  for (std::size_t n = Chars(text); n < width; ++n) out += ' ';
  out += text;
  return out;
}

std::string SweepCsv(const std::vector<AlfaPoint>& sweep) {
  FpFlagsKeeper keep;
  std::string out = kSweepCsvHeader;
  out += '\n';
  for (const AlfaPoint& p : sweep) {
    const long double values[8] = {p.alpha, p.residual, p.norm, p.rho,
                                   p.error, p.gcv,      p.curvature, p.quasi};
    for (int k = 0; k < 8; ++k) {
      if (k > 0) out += ',';
      if (k == 4 && !p.hasError) {
        out += "nan";
      } else {
        AppendFull(out, values[k]);
      }
    }
    out += '\n';
  }
  return out;
}

std::vector<std::string> RuleTable(const std::vector<RuleResult>& rules, const SweepRange& range,
                                   long double tolerance) {
  FpFlagsKeeper keep;
  std::vector<std::string> lines;
  lines.push_back(Say("Выбор параметра регуляризации: ALFA от%1 до%2, точек %3,", Sci(range.from),
                      Sci(range.to), IntToStr(range.points)));
  lines.push_back(Say("точность log10 ALFA") + Sci(tolerance));
  lines.push_back(PadRight(Say("Правило"), kNameWidth) + PadLeft("ALFA", kNumberWidth) +
                  PadLeft(Say("Невязка"), kNumberWidth) + PadLeft(Say("Ошибка"), kNumberWidth));
  const bool english = CurrentLanguage() == Language::kEnglish;
  for (const RuleResult& r : rules) {
    const RuleInfo& info = InfoOf(MethodRuleOf(r.rule));
    std::string line = PadRight(english ? info.nameEn : info.nameRu, kNameWidth) + Sci(r.point.alpha) +
                       Sci(r.point.residual) +
                       (r.point.hasError ? Sci(r.point.error) : PadLeft("-", kNumberWidth));
    switch (r.status) {
      case RuleStatus::kRunValue:
        line += Say("  ALFA из расчёта");
        break;
      case RuleStatus::kLowerEnd:
        line += Say("  на нижней границе");
        break;
      case RuleStatus::kUpperEnd:
        line += Say("  на верхней границе");
        break;
      case RuleStatus::kSolved:
        break;
    }
    lines.push_back(line);
  }
  return lines;
}

std::string NoiseLine(const NoiseReport& report) {
  FpFlagsKeeper keep;
  std::string line = Say("Шум: seed=%1", std::to_string(report.seed));
  if (report.rhs) line += ", ||e|| =" + Sci(report.rhsRealized);
  if (report.op) line += ", ||E|| =" + Sci(report.opNorm);
  return line;
}

std::string ParseNoiseSeed(std::string_view text, std::uint64_t& seed) {
  const std::string bad = std::string(kNoiseSeedOption) + ": " +
                          Say("«%1» — не целое число от 0 до %2", text, "18446744073709551615");
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == text.size()) return bad;
  std::uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch < '0' || ch > '9') return bad;
    const std::uint64_t digit = static_cast<std::uint64_t>(ch - '0');
    if (value > (UINT64_MAX - digit) / 10u) return bad;
    value = value * 10u + digit;
  }
  seed = value;
  return "";
}

std::string CheckStudyRange(long double from, long double to, long long points) {
  FpFlagsKeeper keep;
  if (!std::isfinite(from) || !(from > 0.0L)) {
    return std::string(kStudyFromOption) + ": " +
           Say("ALFA должно быть конечным числом больше 0, а не %1", Short(from));
  }
  if (!std::isfinite(to) || !(to > 0.0L)) {
    return std::string(kStudyToOption) + ": " +
           Say("ALFA должно быть конечным числом больше 0, а не %1", Short(to));
  }
  if (!(to > from)) {
    return std::string(kStudyToOption) + ": " +
           Say("пустой или обратный диапазон: «до» (%1) должно быть больше «от» (%2)", Short(to),
               Short(from));
  }
  if (points < 2) {
    return std::string(kStudyPointsOption) + ": " +
           Say("нужно не меньше 2 точек, а не %1", std::to_string(points));
  }
  if (points > kMaxStudyPoints) {
    return std::string(kStudyPointsOption) + ": " +
           Say("не больше %1 точек, а не %2", std::to_string(kMaxStudyPoints), std::to_string(points));
  }
  return "";
}

std::string CheckNoiseLevels(bool rhsNoise, long double DL, bool operatorNoise, long double H) {
  FpFlagsKeeper keep;
  if (rhsNoise && (!std::isfinite(DL) || !(DL > 0.0L))) {
    return std::string(kNoiseSeedOption) + ": " +
           Say("шуму правой части нужна погрешность de больше 0 (на странице параметров), а не %1",
               Short(DL));
  }
  if (operatorNoise && (!std::isfinite(H) || !(H > 0.0L))) {
    return std::string(kOperatorNoiseOption) + ": " +
           Say("шуму оператора нужна погрешность h больше 0 (на странице параметров), а не %1",
               Short(H));
  }
  return "";
}

}  // namespace solva
