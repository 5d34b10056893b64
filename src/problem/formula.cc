// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "problem/formula.h"

#include <cmath>
#include <cstddef>
#include <string_view>
#include <utility>

#include "problem/convert.h"

namespace solva {
namespace {

// The operations of the stack machine. A binary operation takes the two top
// values (left below right) and leaves one.
enum Op : std::uint8_t {
  kConst,     // push value
  kVariable,  // push values[arg]
  kNegate,
  kAdd,
  kSubtract,
  kMultiply,
  kDivide,
  kPower,     // powl(left, right)
  kIntPower,  // top ^ arg by repeated multiplication
  kExp,
  kLn,
  kSqrt,
  kSin,
  kCos,
  kTan,
  kAtan,
  kSinh,
  kCosh,
  kTanh,
  kAbs,
};

struct NamedFunction {
  const char* name;
  Op op;
};

constexpr NamedFunction kFunctions[] = {
    {"exp", kExp},   {"ln", kLn},     {"log", kLn},    {"sqrt", kSqrt},
    {"sin", kSin},   {"cos", kCos},   {"tan", kTan},   {"atan", kAtan},
    {"sinh", kSinh}, {"cosh", kCosh}, {"tanh", kTanh}, {"abs", kAbs},
};

// The extended reals nearest to pi and e (the literals are rounded by the
// compiler to the 64-bit mantissa).
constexpr long double kPi = 3.14159265358979323846264338327950288L;
constexpr long double kE = 2.71828182845904523536028747135266250L;

// Powers with a literal whole exponent up to this size are multiplied out.
constexpr long double kMaxIntPower = 64.0L;

// Parentheses, signs, powers and calls may nest this deep.
constexpr int kMaxNesting = 400;

// The stack of Eval lives on the machine stack up to this depth.
constexpr int kLocalStack = 64;

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Recursive descent over the text, emitting the program in postfix order.
class Parser {
 public:
  Parser(const std::string& text, const std::vector<std::string>& variables,
         std::vector<Formula::Step>& program)
      : text_(text), program_(program) {
    for (const std::string& v : variables) variables_.push_back(Lower(v));
  }

  int Run() {
    SkipBlanks();
    if (pos_ == text_.size()) Fail(0, "empty formula", "пустая формула");
    Sum();
    SkipBlanks();
    if (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == ')') Fail(pos_, "unexpected ')'", "лишняя ')'");
      if (!IsDigit(c) && !IsLetter(c) && c != '.' && c != '(')
        Fail(pos_, "unexpected character '" + ToValidUtf8(CharacterAt(pos_)) + "'",
             "недопустимый символ '" + ToValidUtf8(CharacterAt(pos_)) + "'");
      Fail(pos_, "end of formula expected", "ожидался конец формулы");
    }
    return max_depth_;
  }

 private:
  // The 1-based character (UTF-8 code point) position of byte `at`.
  [[noreturn]] void Fail(std::size_t at, const std::string& reason, const std::string& russian) const {
    int position = 1;
    for (std::size_t i = 0; i < at && i < text_.size(); ++i)
      if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) ++position;
    throw FormulaError(position, reason, russian);
  }

  void SkipBlanks() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  }

  // The next character after blanks, or '\0' at the end.
  char Peek() {
    SkipBlanks();
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }

  void Emit(Op op, std::int32_t arg = 0, long double value = 0.0L) {
    program_.push_back(Formula::Step{op, arg, value});
    // Stack depth after this step.
    if (op == kConst || op == kVariable) ++depth_;
    if (op == kAdd || op == kSubtract || op == kMultiply || op == kDivide || op == kPower) --depth_;
    if (depth_ > max_depth_) max_depth_ = depth_;
  }

  void Enter() {
    if (++nesting_ > kMaxNesting) Fail(pos_, "formula nested too deeply", "слишком глубоко вложенные скобки");
  }
  void Leave() { --nesting_; }

  // sum = product { ("+" | "-") product }
  void Sum() {
    Product();
    for (;;) {
      const char c = Peek();
      if (c != '+' && c != '-') return;
      ++pos_;
      Product();
      Emit(c == '+' ? kAdd : kSubtract);
    }
  }

  // product = unary { ("*" | "/") unary }
  void Product() {
    Unary();
    for (;;) {
      const char c = Peek();
      if (c != '*' && c != '/') return;
      ++pos_;
      Unary();
      Emit(c == '*' ? kMultiply : kDivide);
    }
  }

  // unary = "-" unary | "+" unary | power
  void Unary() {
    Enter();
    const char c = Peek();
    if (c == '-' || c == '+') {
      ++pos_;
      Unary();
      if (c == '-') Emit(kNegate);
    } else {
      Power();
    }
    Leave();
  }

  // power = primary [ "^" unary ]. An exponent that compiled to one literal
  // (signs applied) and is a whole number of modest size becomes repeated
  // multiplication.
  void Power() {
    Primary();
    if (Peek() != '^') return;
    ++pos_;
    const std::size_t start = program_.size();
    Unary();
    if (program_[start].op == kConst) {
      long double n = program_[start].value;
      bool literal = true;
      for (std::size_t k = start + 1; k < program_.size(); ++k) {
        if (program_[k].op != kNegate) literal = false;
        n = -n;
      }
      if (literal && std::fabs(n) <= kMaxIntPower && n == std::trunc(n)) {
        program_.resize(start);
        --depth_;
        Emit(kIntPower, static_cast<std::int32_t>(n));
        return;
      }
    }
    Emit(kPower);
  }

  void Primary() {
    const char c = Peek();
    if (IsDigit(c) || c == '.') return Number();
    if (IsLetter(c)) return Name();
    if (c == '(') {
      ++pos_;
      Enter();
      Sum();
      Leave();
      Close();
      return;
    }
    if (c == ')') Fail(pos_, "unexpected ')'", "лишняя ')'");
    if (c == '\0' || c == '+' || c == '-' || c == '*' || c == '/' || c == '^')
      Fail(pos_, "number expected", "ожидалось число");
    Fail(pos_, "unexpected character '" + ToValidUtf8(CharacterAt(pos_)) + "'",
             "недопустимый символ '" + ToValidUtf8(CharacterAt(pos_)) + "'");
  }

  void Close() {
    if (Peek() != ')') Fail(pos_, "')' expected", "ожидалась ')'");
    ++pos_;
  }

  // The whole UTF-8 sequence that starts at byte `at`.
  std::string CharacterAt(std::size_t at) const {
    std::size_t end = at + 1;
    while (end < text_.size() && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) ++end;
    return text_.substr(at, end - at);
  }

  // number = digits ["." digits] [("e" | "E") ["+" | "-"] digits], with
  // digits on at least one side of the point.
  void Number() {
    const std::size_t start = pos_;
    std::size_t mantissa_digits = 0;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_, ++mantissa_digits;
    if (pos_ < text_.size() && text_[pos_] == '.') {
      ++pos_;
      while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_, ++mantissa_digits;
    }
    if (mantissa_digits == 0) Fail(start, "number expected", "ожидалось число");
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
      if (pos_ == text_.size() || !IsDigit(text_[pos_])) Fail(pos_, "exponent digits expected", "ожидались цифры порядка числа");
      while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    }
    const long double value = STRTOREAL(std::string_view(text_).substr(start, pos_ - start));
    if (std::isinf(value)) Fail(start, "number out of range", "число вне диапазона");
    Emit(kConst, 0, value);
  }

  void Name() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && (IsLetter(text_[pos_]) || IsDigit(text_[pos_]))) ++pos_;
    const std::string name = Lower(std::string_view(text_).substr(start, pos_ - start));
    for (std::size_t k = 0; k < variables_.size(); ++k)
      if (name == variables_[k]) return Emit(kVariable, static_cast<std::int32_t>(k));
    if (name == "pi") return Emit(kConst, 0, kPi);
    if (name == "e") return Emit(kConst, 0, kE);
    for (const NamedFunction& f : kFunctions) {
      if (name != f.name) continue;
      if (Peek() != '(') Fail(pos_, "'(' expected", "ожидалась '(' после имени функции");
      ++pos_;
      Enter();
      Sum();
      Leave();
      Close();
      return Emit(f.op);
    }
    Fail(start, "unknown name '" + text_.substr(start, pos_ - start) + "'",
         "неизвестное имя '" + text_.substr(start, pos_ - start) + "'");
  }

  const std::string& text_;
  std::vector<std::string> variables_;
  std::vector<Formula::Step>& program_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  int max_depth_ = 0;
  int nesting_ = 0;
};

// x^n for a whole n: x*x*...*x from the left, the reciprocal for n < 0.
long double IntPower(long double x, std::int32_t n) {
  if (n == 0) return 1.0L;
  const std::int32_t count = n < 0 ? -n : n;
  long double r = x;
  for (std::int32_t k = 2; k <= count; ++k) r = r * x;
  return n < 0 ? 1.0L / r : r;
}

// The program run with the top of the stack held in `top` and the values
// below it in stack[0..n-1].
long double Run(const std::vector<Formula::Step>& program, const long double* values,
                long double* stack) {
  int n = 0;
  long double top = 0.0L;
  for (const Formula::Step& step : program) {
    switch (step.op) {
      case kConst:
        stack[n++] = top;
        top = step.value;
        break;
      case kVariable:
        stack[n++] = top;
        top = values[step.arg];
        break;
      case kNegate:
        top = -top;
        break;
      case kAdd:
        top = stack[--n] + top;
        break;
      case kSubtract:
        top = stack[--n] - top;
        break;
      case kMultiply:
        top = stack[--n] * top;
        break;
      case kDivide:
        top = stack[--n] / top;
        break;
      case kPower:
        top = powl(stack[--n], top);
        break;
      case kIntPower:
        top = IntPower(top, step.arg);
        break;
      case kExp:
        top = expl(top);
        break;
      case kLn:
        top = logl(top);
        break;
      case kSqrt:
        top = sqrtl(top);
        break;
      case kSin:
        top = sinl(top);
        break;
      case kCos:
        top = cosl(top);
        break;
      case kTan:
        top = tanl(top);
        break;
      case kAtan:
        top = atanl(top);
        break;
      case kSinh:
        top = sinhl(top);
        break;
      case kCosh:
        top = coshl(top);
        break;
      case kTanh:
        top = tanhl(top);
        break;
      case kAbs:
        top = fabsl(top);
        break;
    }
  }
  return top;
}

}  // namespace

FormulaError::FormulaError(int position, const std::string& reason, std::string russian)
    : std::runtime_error("at " + std::to_string(position) + ": " + reason),
      position(position),
      russian(std::move(russian)) {}

Formula Formula::Parse(const std::string& text, const std::vector<std::string>& variables) {
  Formula f;
  f.text_ = text;
  f.variable_count_ = static_cast<int>(variables.size());
  f.stack_depth_ = Parser(f.text_, variables, f.program_).Run();
  return f;
}

long double Formula::Eval(const long double* values) const {
  if (program_.empty()) return 0.0L;
  if (stack_depth_ <= kLocalStack) {
    long double stack[kLocalStack];
    return Run(program_, values, stack);
  }
  std::vector<long double> stack(static_cast<std::size_t>(stack_depth_));
  return Run(program_, values, stack.data());
}

}  // namespace solva
