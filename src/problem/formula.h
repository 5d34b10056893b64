// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_PROBLEM_FORMULA_H_
#define SOLVA_PROBLEM_FORMULA_H_

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace solva {

// A refused formula. `position` is 1-based, counted in characters (UTF-8
// code points) of the text; what() reads "at 7: ')' expected", and
// `russian` says the same without the position ("ожидалась ')'").
struct FormulaError : std::runtime_error {
  FormulaError(int position, const std::string& reason, std::string russian = std::string());
  int position;
  std::string russian;
};

// A formula of a few real variables, evaluated in extended precision.
//
// Syntax (names and function names are case-insensitive, blanks anywhere
// between tokens):
//   sum     = product { ("+" | "-") product }         left to right
//   product = unary { ("*" | "/") unary }             left to right
//   unary   = "-" unary | "+" unary | power
//   power   = primary [ "^" unary ]                   right to left
//   primary = number | variable | "pi" | "e" | function "(" sum ")"
//           | "(" sum ")"
// So -x^2 is -(x^2), 2^-1 is 2^(-1) and 2^3^2 is 2^(3^2). A number is digits
// with an optional "." (digits on at least one side) and an optional
// exponent "e"/"E" with an optional sign and digits; its value is the
// decimal correctly rounded to extended precision (STRTOREAL). The functions
// are exp, ln, log (natural), sqrt, sin, cos, tan, atan, sinh, cosh, tanh and
// abs (the C library's expl, logl, ...). pi and e are the extended reals
// nearest to them.
//
// A power whose exponent is a whole number written as a literal (2, 3.0,
// -2, (-3), +4; |n| <= 64) is repeated multiplication from the left: x^2 = x*x,
// x^3 = (x*x)*x, x^-2 = 1/(x*x), x^0 = 1. Any other power is powl.
//
// Every operation is carried out as written, in the order written: no
// constant folding, no reordering, so a formula that spells a routine's
// operations in its order gives that routine's values to the bit.
class Formula {
 public:
  // An empty formula: Eval gives 0.
  Formula() = default;

  // Parses `text` with the variables `variables` (e.g. {"x", "s"}); the names
  // are case-insensitive, and a variable's name takes precedence over a
  // constant or a function of the same name. Throws FormulaError at the first
  // fault: "empty formula", "unknown name 'foo'", "number expected",
  // "')' expected", "'(' expected" (after a function name), "unexpected ')'",
  // "unexpected character '#'", "exponent digits expected", "number out of
  // range" (a literal beyond the extended range), "end of formula expected",
  // "formula nested too deeply" (some 200 levels of parentheses).
  static Formula Parse(const std::string& text, const std::vector<std::string>& variables);

  // The value with values[k] for variables[k]. Raises floating-point flags as
  // the operations do and checks none: the caller clears and checks them
  // (problem/fpfault.h) around a whole grid. Safe to call from several
  // threads at once.
  long double Eval(const long double* values) const;

  const std::string& text() const { return text_; }
  int variable_count() const { return variable_count_; }

  // One step of the compiled program (a stack machine); public only for the
  // parser in formula.cc.
  struct Step {
    std::uint8_t op;
    std::int32_t arg;
    long double value;
  };

 private:
  std::string text_;
  int variable_count_ = 0;
  int stack_depth_ = 0;
  std::vector<Step> program_;
};

}  // namespace solva

#endif  // SOLVA_PROBLEM_FORMULA_H_
