// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "study/methods_text.h"

#include <cstdio>
#include <string_view>

#include "problem/c_format.h"
#include "problem/fpfault.h"
#include "problem/messages.h"
#include "study/registry.h"
#include "study/study_text.h"

namespace solva {
namespace {

void AppendFull(std::string& out, long double x) {
  out += CFormatReal("%.21Lg", x);
}

constexpr std::size_t kNameWidth = 20;
constexpr std::size_t kCellWidth = 14;

std::string Cell(long double x, bool whole) {
  return CFormatReal(whole ? "%.0Lf" : "%.4Le", x);
}

}  // namespace

std::string MethodCsv(const MethodResult& method) {
  FpFlagsKeeper keep;
  std::string out = MethodParameter(method.method);
  out += ",residual,norm,error,gcv,quasi,curvature,ncp";
  // The quantities of the later rules, each under its rule's key; nan for a
  // method the rule is not defined for.
  const MethodRule later[] = {MethodRule::kMonotoneError, MethodRule::kRausGfrerer,
                              MethodRule::kHankeRaus, MethodRule::kRobustGcv};
  for (MethodRule rule : later) out += std::string(",") + InfoOf(rule).key;
  out += '\n';
  for (const MethodPoint& p : method.curve) {
    const long double v[] = {p.parameter, p.residual, p.norm, p.error,
                             p.gcv,       p.quasi,    p.curvature, p.ncp};
    for (std::size_t k = 0; k < 8; ++k) {
      if (k > 0) out += ',';
      if (k == 3 && !p.hasError) {
        out += "nan";
      } else {
        AppendFull(out, v[k]);
      }
    }
    for (MethodRule rule : later) {
      out += ',';
      if (RuleApplies(rule, method.method)) {
        AppendFull(out, RuleValueOf(InfoOf(rule).value, p));
      } else {
        out += "nan";
      }
    }
    out += '\n';
  }
  return out;
}

std::string PicardCsv(const std::vector<PicardRow>& rows) {
  FpFlagsKeeper keep;
  std::string out = "i,sigma,coefficient,ratio\n";
  for (const PicardRow& r : rows) {
    out += std::to_string(r.i);
    for (long double x : {r.sigma, r.coefficient, r.ratio}) {
      out += ',';
      AppendFull(out, x);
    }
    out += '\n';
  }
  return out;
}

std::string MethodCsvPath(const std::string& studyCsv, Method method) {
  const std::size_t slash = studyCsv.find_last_of('/');
  const std::size_t dot = studyCsv.find_last_of('.');
  const std::string key = std::string("-") + MethodKey(method);
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
      dot == (slash == std::string::npos ? 0 : slash + 1)) {
    return studyCsv + key;
  }
  return studyCsv.substr(0, dot) + key + studyCsv.substr(dot);
}

std::vector<std::string> MethodsTable(const std::vector<MethodResult>& methods) {
  FpFlagsKeeper keep;
  std::vector<std::string> lines;
  lines.push_back(Say("Методы и правила выбора параметра"));
  // The least error of each method and of all, the optimal rule left out.
  const auto counts = [](const MethodRuleResult& r) {
    return r.defined && r.point.hasError && r.rule != MethodRule::kOptimal;
  };
  std::vector<long double> best(methods.size(), -1.0L);
  long double overall = -1.0L;
  for (std::size_t m = 0; m < methods.size(); ++m) {
    for (const MethodRuleResult& r : methods[m].rules) {
      if (!counts(r)) continue;
      if (best[m] < 0.0L || r.point.error < best[m]) best[m] = r.point.error;
    }
    if (best[m] >= 0.0L && (overall < 0.0L || best[m] < overall)) overall = best[m];
  }
  const bool english = CurrentLanguage() == Language::kEnglish;
  for (int block = 0; block < 2; ++block) {
    lines.push_back(" ");
    std::string head = PadRight(block == 0 ? Say("Параметр") : Say("Относительная ошибка"), kNameWidth);
    for (const MethodResult& m : methods) head += PadLeft(std::string(MethodKey(m.method)) + "  ", kCellWidth);
    lines.push_back(head);
    for (int i = 0; i < kMethodRuleCount; ++i) {
      std::string line = PadRight(english ? InfoOf(static_cast<MethodRule>(i)).nameEn : MethodRuleName(static_cast<MethodRule>(i)),
                                  kNameWidth);
      for (std::size_t m = 0; m < methods.size(); ++m) {
        const MethodRuleResult& r = methods[m].rules[static_cast<std::size_t>(i)];
        std::string cell = "-  ";
        if (r.defined) {
          const bool whole = IsDiscrete(methods[m].method);
          if (block == 0) {
            cell = Cell(r.point.parameter, whole) + "  ";
          } else if (!r.point.hasError) {
            cell = "-  ";
          } else {
            cell = Cell(r.point.error, false);
            if (counts(r) && r.point.error == overall) {
              cell += "**";
            } else if (counts(r) && r.point.error == best[m]) {
              cell += "* ";
            } else {
              cell += "  ";
            }
          }
        }
        line += PadLeft(cell, kCellWidth);
      }
      lines.push_back(line);
    }
  }
  lines.push_back(" ");
  lines.push_back(Say("* наименьшая ошибка метода, ** наименьшая из всех (без оптимального правила)"));
  return lines;
}

}  // namespace solva
