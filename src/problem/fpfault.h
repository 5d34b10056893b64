// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_PROBLEM_FPFAULT_H_
#define SOLVA_PROBLEM_FPFAULT_H_

#include <fenv.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace solva {

// An error that abandons the current calculation or drawing. Its message is
// what the user sees in the error box (or on stderr of the command line).
class CalcError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  // A refusal of one field's value: `field` is the parameter's option name
  // without dashes ("n"), which each front end turns into its own name for
  // the field (the command line's option, the window's caption).
  CalcError(const std::string& message, std::string field)
      : std::runtime_error(message), field_(std::move(field)) {}
  // A refusal of one field's value that also tells the window's wording:
  // `reason` says what is wrong without naming the field (the window puts
  // the field's caption before it), `position` where in the field's text
  // (1-based, in characters; 0 for the whole text).
  CalcError(const std::string& message, std::string field, std::string reason, int position)
      : std::runtime_error(message),
        field_(std::move(field)),
        reason_(std::move(reason)),
        position_(position) {}

  // The option name of the field whose value was refused, "" for an error
  // that concerns no single field.
  const std::string& field() const { return field_; }
  // The reason without the field's name, "" when only what() tells it.
  const std::string& reason() const { return reason_; }
  int position() const { return position_; }

 private:
  std::string field_;
  std::string reason_;
  int position_ = 0;
};

// One of the three floating-point faults.
class FpFault : public CalcError {
 public:
  using CalcError::CalcError;
};

inline constexpr const char* kInvalidOpMessage = "Invalid floating point operation";
inline constexpr const char* kDivByZeroMessage = "Floating point division by zero";
inline constexpr const char* kOverflowMessage = "Floating point overflow";

// The x87 unit runs with every exception masked; faults are found through its
// sticky flags instead of traps. A computation calls FpClear() once at its
// start and FpCheck() at every step boundary and inside every loop that may
// run long. Underflow, denormal and inexact are ignored.
//
// When several flags are up at one check, division by zero is named first and
// overflow next: both produce infinities that later turn into invalid
// operations, while a NaN never raises the other two.
void FpClear();
void FpCheck();

// Puts this thread's x87 unit into the state every calculation assumes:
// 64-bit precision, rounding to nearest, all exceptions masked, flags
// cleared. Called first in every thread that runs a calculation.
void FpInitThread();

// The message for the flags in `flags` (an FE_* mask), or "" when none of the
// three is set.
std::string FpMessage(int flags);

// Saves the floating-point flags on construction and puts them back on
// destruction, so that foreign code (the window toolkit, the C library's
// formatting) run in the middle of a checked computation can neither raise
// nor clear a fault.
class FpFlagsKeeper {
 public:
  FpFlagsKeeper() { fegetexceptflag(&saved_, FE_ALL_EXCEPT); }
  ~FpFlagsKeeper() { fesetexceptflag(&saved_, FE_ALL_EXCEPT); }
  FpFlagsKeeper(const FpFlagsKeeper&) = delete;
  FpFlagsKeeper& operator=(const FpFlagsKeeper&) = delete;

 private:
  fexcept_t saved_;
};

}  // namespace solva

#endif  // SOLVA_PROBLEM_FPFAULT_H_
