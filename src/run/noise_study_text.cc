// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "run/noise_study_text.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>

#include "problem/c_format.h"
#include "problem/convert.h"
#include "problem/fpfault.h"
#include "problem/messages.h"
#include "study/registry.h"
#include "study/study_text.h"

namespace solva {
namespace {

// A rule's name in the tables, in the current language.
const char* RuleShown(MethodRule rule) {
  // Any language other than English gets the Russian name.
  const RuleInfo& info = InfoOf(rule);
  return CurrentLanguage() == Language::kEnglish ? info.nameEn : info.nameRu;
}

}  // namespace
namespace {

// ReadPart compares a part's header line to this whole string, so CSVs written with any other
// header text are refused by the merge.
constexpr const char* kHeader =
    "level,de,relative,draw,seed,method,rule,defined,status,parameter,residual,norm,error,"
    "inefficiency,range_end";
// Equals the count of names in kHeader; ReadPart refuses any row whose field count differs, so the
// two must change together.
constexpr int kColumns = 15;

void AppendFull(std::string& out, long double x) { out += CFormatReal("%.21Lg", x); }

// Empty fields are kept: "a,,b" gives three parts, "" gives one empty part and "a," gives "a" and
// "". ReadPart's field count relies on this, and a missing "levels" key still counts as one level.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(sep, start);
    out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

// The value of the identity's key, or "" (a part without it is refused by
// the comparison of identities first).
std::string ValueOf(const NoiseStudyIdentity& id, const std::string& key) {
  // A linear scan in the identity's order, so with a repeated key the first value wins.
  for (const auto& [k, v] : id)
    if (k == key) return v;
  return "";
}

// Strict readers of one field; false when the text is not wholly the value.
bool ReadLong(const std::string& s, long long& out) {
  // Only ASCII digits pass, so signs, spaces, decimal points and empty text are refused before
  // stoll sees them.
  if (s.empty() || s.size() > 19) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  out = std::stoll(s);
  return true;
}

bool ReadU64(const std::string& s, std::uint64_t& out) {
  // The digit check refuses a leading minus, which strtoull would otherwise accept and wrap.
  // strtoull sets ERANGE above the 64-bit maximum, and that returns false.
  if (s.empty() || s.size() > 20) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(s.c_str(), &end, 10);
  if (errno != 0 || end != s.c_str() + s.size()) return false;
  out = v;
  return true;
}

bool ReadReal(const std::string& s, long double& out) {
  // NoiseStudyCsv writes undefined reals as the literal "nan", so that text is matched before
  // strtold.
  if (s == "nan") {
    out = std::numeric_limits<long double>::quiet_NaN();
    return true;
  }
  if (s.empty()) return false;
  FpFlagsKeeper keep;
  errno = 0;
  char* end = nullptr;
  out = std::strtold(s.c_str(), &end);
  // Accepted only when strtold consumed every character of the field.
  return end == s.c_str() + s.size();
}

bool ReadFlag(const std::string& s, bool& out) {
  // Only the exact texts "0" and "1" are accepted.
  if (s != "0" && s != "1") return false;
  out = s == "1";
  return true;
}

std::optional<RuleStatus> StatusFromKey(const std::string& key) {
  // Only these four statuses are readable; a key of any other status is refused as "not a status".
  for (RuleStatus s : {RuleStatus::kRunValue, RuleStatus::kSolved, RuleStatus::kLowerEnd,
                       RuleStatus::kUpperEnd})
    if (key == RuleStatusKey(s)) return s;
  return std::nullopt;
}

// Two reals equal to the bit (NaN equal to NaN).
bool Same(long double a, long double b) {
  // Apart from NaN matching NaN, this is plain ==, so 0.0 and -0.0 count as the same value.
  return (std::isnan(a) && std::isnan(b)) || a == b;
}

// One part read: its identity and rows.
struct Part {
  // Key and value pairs in the order of the part's comment lines; the merge compares these vectors
  // whole, order included.
  NoiseStudyIdentity identity;
  // Rows in file order; the merge relies on this order to check that each draw lists its methods
  // and rules in sequence.
  std::vector<NoiseStudyRow> rows;
};

// Reads the comment lines that begin the text into the identity, requires the exact header, then
// parses each following line into a row. Fields are checked against the identity's methods, level
// count and draw count. Any deviation throws through fail with the part's name and a 1-based line.
Part ReadPart(const std::string& text, const std::string& name) {
  Part part;
  // Never returns; every call throws CalcError.
  const auto fail = [&name](std::size_t line, const std::string& what) {
    throw CalcError("--noise-summary: " + Say("%1, строка %2: %3", name, line, what));
  };
  // The text must end with a line break. That one break is cut off, so "a\nb\n" splits into "a"
  // and "b" with no trailing empty line.
  if (text.empty() || text.back() != '\n') fail(1, Say("файл пуст или не кончается концом строки"));
  std::vector<std::string> lines = Split(text.substr(0, text.size() - 1), '\n');
  std::size_t k = 0;
  // rfind with position 0 is a prefix test; only the lines before the header that begin with "# "
  // are read.
  while (k < lines.size() && lines[k].rfind("# ", 0) == 0) {
    const std::string& l = lines[k];
    // The key runs from after "# " to the first ": "; the value is the rest of the line and may
    // itself contain ": ".
    const std::size_t colon = l.find(": ", 2);
    if (colon == std::string::npos) fail(k + 1, Say("строка комментария - не '# key: value'"));
    part.identity.emplace_back(l.substr(2, colon - 2), l.substr(colon + 2));
    ++k;
  }
  if (part.identity.empty()) fail(1, Say("нет описания исследования (строк '# key: value')"));
  // k + 1 turns the 0-based index into the 1-based line number used in messages.
  if (k >= lines.size() || lines[k] != kHeader) fail(k + 1, Say("заголовок - не заголовок исследования шума"));
  ++k;
  std::vector<Method> methods;
  std::string bad;
  if (!ParseMethods(ValueOf(part.identity, "methods"), methods, bad))
    fail(1, Say("методы '%1' неизвестны", ValueOf(part.identity, "methods")));
  // Only the number of comma-separated level texts is used here, as the upper bound of the level
  // column; their values are checked in the merge.
  long long levels = static_cast<long long>(Split(ValueOf(part.identity, "levels"), ',').size());
  long long draws = 0;
  if (!ReadLong(ValueOf(part.identity, "draws"), draws) || draws < 1)
    fail(1, Say("%1 - не целое число больше 0", "draws"));
  // A part with no rows passes here; missing draws are found only by the merge.
  for (; k < lines.size(); ++k) {
    const std::vector<std::string> f = Split(lines[k], ',');
    if (static_cast<int>(f.size()) != kColumns)
      fail(k + 1, Say("полей %1, а не %2", f.size(), kColumns));
    NoiseStudyRow row;
    long long level = 0, draw = 0;
    if (!ReadLong(f[0], level) || level < 1 || level > levels) fail(k + 1, Say("%1 - не от 1 до %2", "level", levels));
    // Level is stored 0-based, while draw below stays 1-based; NoiseStudyCsv and the merge's cell
    // index follow the same convention.
    row.level = static_cast<int>(level - 1);
    if (!ReadReal(f[1], row.de)) fail(k + 1, Say("%1 - не число", "de"));
    if (!ReadReal(f[2], row.relative)) fail(k + 1, Say("%1 - не число", "relative"));
    if (!ReadLong(f[3], draw) || draw < 1 || draw > draws) fail(k + 1, Say("%1 - не от 1 до %2", "draw", draws));
    row.draw = static_cast<int>(draw);
    if (!ReadU64(f[4], row.seed)) fail(k + 1, Say("%1 - не целое число", "seed"));
    const std::optional<Method> method = MethodFromKey(f[5]);
    // The method must be both a known key and one of the methods named in this part's identity.
    if (!method || std::find(methods.begin(), methods.end(), *method) == methods.end())
      fail(k + 1, Say("метода '%1' нет среди методов исследования", f[5]));
    row.method = *method;
    const std::optional<MethodRule> rule = RuleFromKey(f[6]);
    if (!rule) fail(k + 1, Say("'%1' - не правило", f[6]));
    row.rule = *rule;
    if (!ReadFlag(f[7], row.defined)) fail(k + 1, Say("%1 - не 0 и не 1", "defined"));
    const std::optional<RuleStatus> status = StatusFromKey(f[8]);
    if (!status) fail(k + 1, Say("'%1' - не состояние", f[8]));
    row.status = *status;
    // Fields 9 to 13, in header order, fill these five reals.
    long double* reals[] = {&row.parameter, &row.residual, &row.norm, &row.error, &row.inefficiency};
    const char* names[] = {"parameter", "residual", "norm", "error", "inefficiency"};
    for (int c = 0; c < 5; ++c) {
      if (!ReadReal(f[9 + static_cast<std::size_t>(c)], *reals[c]))
        fail(k + 1, Say("%1 - не число", names[c]));
    }
    if (!ReadFlag(f[14], row.atRangeEnd)) fail(k + 1, Say("%1 - не 0 и не 1", "range_end"));
    part.rows.push_back(row);
  }
  return part;
}

// NaN is shown as "-", anything else in 3-decimal exponent form; both are right-aligned to width.
std::string Cell(long double x, std::size_t width) {
  if (std::isnan(x)) return PadLeft("-", width);
  return PadLeft(CFormatReal("%.3Le", x), width);
}

std::string Share(long double x, std::size_t width) {
  if (std::isnan(x)) return PadLeft("-", width);
  // A fraction shown as a whole percent: 0.874 gives "87%".
  return PadLeft(CFormatReal("%.0Lf%%", 100.0L * x), width);
}

}  // namespace

std::string NoiseStudyCsv(const NoiseStudyResult& result) {
  FpFlagsKeeper keep;
  std::string out;
  for (const auto& [key, value] : result.identity) out += "# " + key + ": " + value + "\n";
  out += kHeader;
  out += '\n';
  for (const NoiseStudyRow& r : result.rows) {
    // The 0-based level is written 1-based; draw is already 1-based and written as is.
    out += std::to_string(r.level + 1);
    out += ',';
    AppendFull(out, r.de);
    out += ',';
    AppendFull(out, r.relative);
    out += ',' + std::to_string(r.draw) + ',' + std::to_string(r.seed) + ',' + MethodKey(r.method) +
           ',' + MethodRuleKey(r.rule) + ',' + (r.defined ? "1" : "0") + ',' +
           RuleStatusKey(r.status);
    // NaN is written as the literal "nan" that ReadReal special-cases, whatever the formatter
    // would print for it. de and relative above have no such case.
    for (long double x : {r.parameter, r.residual, r.norm, r.error, r.inefficiency}) {
      out += ',';
      if (std::isnan(x)) {
        out += "nan";
      } else {
        AppendFull(out, x);
      }
    }
    // range_end is the last field and carries the line break.
    out += r.atRangeEnd ? ",1\n" : ",0\n";
  }
  return out;
}

NoiseStudyResult MergeNoiseStudyCsv(const std::vector<std::string>& texts,
                                    const std::vector<std::string>& names) {
  FpFlagsKeeper keep;
  if (texts.empty()) throw CalcError("--noise-summary: " + Say("не задано ни одной части исследования"));
  std::vector<Part> parts;
  // names is indexed alongside texts, so it must have at least as many entries. A malformed part
  // throws here, before identities are compared.
  for (std::size_t i = 0; i < texts.size(); ++i) parts.push_back(ReadPart(texts[i], names[i]));
  // The identities are compared as ordered pair lists. When part 0 has no key whose value differs
  // (extra keys or another order), the generic message stays.
  for (std::size_t i = 1; i < parts.size(); ++i) {
    if (parts[i].identity == parts[0].identity) continue;
    std::string what = Say("строки описания различаются");
    for (const auto& [key, value] : parts[0].identity) {
      const std::string other = ValueOf(parts[i].identity, key);
      if (other != value) {
        what = Say("%1 - '%2', а не '%3'", key, other, value);
        break;
      }
    }
    throw CalcError("--noise-summary: " + Say("%1 - часть другого исследования, чем %2: %3", names[i], names[0], what));
  }
  NoiseStudyResult result;
  result.identity = parts[0].identity;
  const NoiseStudyIdentity& id = result.identity;
  std::string bad;
  // ReadPart already validated methods and draws for part 0, so their results are ignored here. N
  // and M stay 0 when their key is missing or not all digits.
  ParseMethods(ValueOf(id, "methods"), result.options.methods, bad);
  long long draws = 0, n = 0, m = 0;
  ReadLong(ValueOf(id, "draws"), draws);
  ReadLong(ValueOf(id, "N"), n);
  ReadLong(ValueOf(id, "M"), m);
  result.options.draws = static_cast<int>(draws);
  // The merged result covers the whole draw range 1..draws, as a single run would.
  result.options.drawFrom = 1;
  result.options.drawTo = static_cast<int>(draws);
  ReadU64(ValueOf(id, "seed"), result.options.seed);
  result.options.operatorNoise = ValueOf(id, "operator-noise") == "1";
  result.options.levelTexts = Split(ValueOf(id, "levels"), ',');
  // Each level text is converted separately; the check after the completeness scan requires every
  // row's de to equal it.
  for (const std::string& t : result.options.levelTexts) result.options.levels.push_back(STRTOREAL(t));
  result.problem = ValueOf(id, "problem");
  result.N = static_cast<int>(n);
  result.M = static_cast<int>(m);
  const std::size_t L = result.options.levels.size();
  // The rows one (level, draw) must hold: for example, with 2 methods and a rule count of 5, 10
  // rows.
  const std::size_t perDraw = result.options.methods.size() * kMethodRuleCount;

  // Each (level, draw) from exactly one part, whole: its rows in the order
  // of the methods and the rules.
  std::vector<int> owner(L * static_cast<std::size_t>(draws), -1);
  // Cell of a row is level * draws + (draw - 1): with draws 3, level 1 (0-based) and draw 2, cell
  // 4.
  std::vector<std::vector<NoiseStudyRow>> cells(owner.size());
  result.levels.assign(L, NoiseLevel{});
  std::vector<bool> levelSeen(L, false);
  for (std::size_t p = 0; p < parts.size(); ++p) {
    for (const NoiseStudyRow& row : parts[p].rows) {
      const std::size_t cell = static_cast<std::size_t>(row.level) * static_cast<std::size_t>(draws) +
                               static_cast<std::size_t>(row.draw - 1);
      // A cell already owned by another part, or already holding perDraw rows from this part,
      // means the draw was given twice. Rows of one cell may be spread through the part; their
      // order is checked later.
      if (owner[cell] >= 0 && (owner[cell] != static_cast<int>(p) || cells[cell].size() >= perDraw))
        throw CalcError("--noise-summary: " + Say("реализация %1 уровня %2 задана дважды (%3 и %4)", row.draw,
                                                  row.level + 1, names[static_cast<std::size_t>(owner[cell])],
                                                  names[p]));
      owner[cell] = static_cast<int>(p);
      cells[cell].push_back(row);
      NoiseLevel& lv = result.levels[static_cast<std::size_t>(row.level)];
      // The first row of a level fixes its de and relative; later rows from any part must match
      // them under Same.
      if (!levelSeen[static_cast<std::size_t>(row.level)]) {
        lv = NoiseLevel{row.de, row.relative};
        levelSeen[static_cast<std::size_t>(row.level)] = true;
      } else if (!Same(lv.de, row.de) || !Same(lv.relative, row.relative)) {
        throw CalcError("--noise-summary: " + Say("%1: у уровня %2 два значения de или относительного уровня",
                                                  names[p], row.level + 1));
      }
    }
  }
  std::string missing;
  int missingCount = 0;
  // Every cell is checked, but only the first 10 incomplete ones are named, while missingCount
  // counts them all.
  for (std::size_t cell = 0; cell < cells.size(); ++cell) {
    // A whole draw: every method asked, each with every rule, in order.
    bool whole = cells[cell].size() == perDraw;
    // Row i must have method methods[i / kMethodRuleCount] and the rule whose value is i %
    // kMethodRuleCount, so rules appear in enum order within each method.
    for (std::size_t i = 0; whole && i < perDraw; ++i) {
      const NoiseStudyRow& row = cells[cell][i];
      whole = row.method == result.options.methods[i / kMethodRuleCount] &&
              row.rule == static_cast<MethodRule>(i % kMethodRuleCount);
    }
    if (whole) continue;
    if (++missingCount <= 10) {
      // The cell is decoded back to 1-based numbers: with draws 3, cell 4 is draw 2 of level 2.
      missing += (missing.empty() ? "" : ", ") +
                 Say("реализация %1 уровня %2", cell % static_cast<std::size_t>(draws) + 1,
                     cell / static_cast<std::size_t>(draws) + 1);
    }
  }
  if (missingCount > 0)
    throw CalcError("--noise-summary: " + Say("%1 реализаций нет или они неполны: %2", missingCount,
                                              missing + (missingCount > 10 ? ", ..." : "")));
  for (std::size_t l = 0; l < L; ++l) {
    // Each level's de taken from the rows must equal, under Same, the value converted from the
    // identity's level text.
    if (!Same(result.levels[l].de, result.options.levels[l]))
      throw CalcError("--noise-summary: " + Say("у уровня %1 в строках de %2, а не %3 из описания", l + 1,
                                                CFormatReal("%.21Lg", result.levels[l].de),
                                                result.options.levelTexts[l]));
  }
  // Cells are walked level-major, then by draw, so rows come out ordered by level and draw, each
  // draw in method and rule order.
  bool hasExact = false;
  for (std::vector<NoiseStudyRow>& c : cells) {
    for (NoiseStudyRow& row : c) {
      // An exact error is taken to exist when any row of the optimal rule is defined.
      hasExact = hasExact || (row.rule == MethodRule::kOptimal && row.defined);
      result.rows.push_back(row);
    }
  }
  result.hasExact = hasExact;
  // Runs last, after rows, levels, options and hasExact are all set.
  NoiseStudySummary(result);
  return result;
}

std::vector<std::string> NoiseSummaryTable(const NoiseStudyResult& result) {
  FpFlagsKeeper keep;
  std::vector<std::string> lines;
  lines.push_back(Say("Исследование шума: %1 реализаций на уровень, базовое зерно %2",
                      std::to_string(result.options.draws), std::to_string(result.options.seed)) +
                  (result.options.operatorNoise ? Say(", с шумом оператора") : std::string()));
  lines.push_back(Say("Ошибка ||z - z0|| / ||z0||: медиана, квартили, 10% и 90%, худшая, средняя;"));
  lines.push_back(Say("неэффективность = ошибка / ошибка оптимального правила той же реализации;"));
  lines.push_back(Say("<=1.25, <=2: доля реализаций; край: ответов на конце диапазона."));
  // kName is the rule column's width and kW each numeric column's width; the header and data lines
  // below must use the same widths to stay aligned.
  constexpr std::size_t kName = 20, kW = 11;
  for (std::size_t mi = 0; mi < result.options.methods.size(); ++mi) {
    lines.push_back(" ");
    lines.push_back(Say("Метод %1", MethodKey(result.options.methods[mi])));
    lines.push_back(PadRight(Say("Правило"), kName) + PadLeft("de", kW) + PadLeft(Say("отн.ур."), kW) +
                    PadLeft("N", 5) + PadLeft(Say("медиана"), kW) + PadLeft("25%", kW) +
                    PadLeft("75%", kW) + PadLeft("10%", kW) + PadLeft("90%", kW) +
                    PadLeft(Say("худшая"), kW) + PadLeft(Say("средняя"), kW) + PadLeft(Say("неэф.мед"), kW) +
                    PadLeft(Say("неэф.90%"), kW) + PadLeft(Say("неэф.худ"), kW) + PadLeft("<=1.25", 8) +
                    PadLeft("<=2", 6) + PadLeft(Say("край"), 6));
    // Rules form the outer loop and levels the inner, so each rule's lines are grouped with its
    // name on the level-0 line.
    for (int k = 0; k < kMethodRuleCount; ++k) {
      for (std::size_t l = 0; l < result.levels.size(); ++l) {
        // summary is laid out level-major, then method, then rule: with 2 methods, level 1, method
        // 0 and rule k, the index is (1 * 2 + 0) * kMethodRuleCount + k.
        const NoiseSummaryRow& s =
            result.summary[(l * result.options.methods.size() + mi) * kMethodRuleCount +
                           static_cast<std::size_t>(k)];
        // A rule and level with no defined draw gives no line.
        if (s.defined == 0) continue;
        lines.push_back(PadRight(l == 0 ? RuleShown(s.rule) : "", kName) + Cell(s.de, kW) +
                        Cell(s.relative, kW) + PadLeft(std::to_string(s.count), 5) +
                        Cell(s.error.median, kW) + Cell(s.error.q25, kW) + Cell(s.error.q75, kW) +
                        Cell(s.error.q10, kW) + Cell(s.error.q90, kW) + Cell(s.error.worst, kW) +
                        Cell(s.error.mean, kW) + Cell(s.inefficiency.median, kW) +
                        Cell(s.inefficiency.q90, kW) + Cell(s.inefficiency.worst, kW) +
                        Share(s.within125, 8) + Share(s.within2, 6) +
                        PadLeft(std::to_string(s.atRangeEnd), 6));
      }
    }
  }
  lines.push_back(" ");
  lines.push_back(Say("Скорость: наклон log(медианы ошибки) по log(отн. уровня шума), МНК"));
  lines.push_back(PadRight(Say("Метод"), 12) + PadRight(Say("Правило"), kName) + PadLeft(Say("наклон"), kW) +
                  PadLeft(Say("ст.ошибка"), kW) + PadLeft(Say("уровней"), 9));
  // A rate line appears only if its method and rule have a defined summary row at some level.
  for (const NoiseRate& r : result.rates) {
    bool defined = false;
    for (const NoiseSummaryRow& s : result.summary)
      defined = defined || (s.method == r.method && s.rule == r.rule && s.defined > 0);
    if (!defined) continue;
    lines.push_back(PadRight(MethodKey(r.method), 12) + PadRight(RuleShown(r.rule), kName) +
                    Cell(r.slope, kW) + Cell(r.slopeError, kW) +
                    PadLeft(std::to_string(r.levels), 9));
  }
  return lines;
}

}  // namespace solva
