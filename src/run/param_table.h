// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_RUN_PARAM_TABLE_H_
#define SOLVA_RUN_PARAM_TABLE_H_

#include <string>

#include "plot/plot.h"
#include "problem/problem.h"

namespace solva {

// One row of the parameter table (problem/params.def) as the front ends see
// it: the command-line option without its dashes, the member of `Struct` it
// fills, the window's control and the option's help text. The default is the
// member's value in a default-constructed `Struct`, which the same row sets.
template <class Struct, class Value>
struct ParamRow {
  const char* option;
  Value Struct::*member;
  const char* control;
  const char* help;

  Value DefaultValue() const { return Struct{}.*member; }
};

// The field texts of a calculation.
inline const ParamRow<ParamTexts, std::string> kProblemTextRows[] = {
#define SOLVA_PROBLEM_TEXT(member, option, text, control, help) \
  {option, &ParamTexts::member, control, help},
#include "problem/params.def"
};

// The list choices of a calculation (item indices; options take index + 1).
inline const ParamRow<ParamTexts, int> kProblemChoiceRows[] = {
#define SOLVA_PROBLEM_CHOICE(member, option, index, control, help) \
  {option, &ParamTexts::member, control, help},
#include "problem/params.def"
};

// The drawing-settings texts.
inline const ParamRow<DrawSettingsTexts, std::string> kDrawTextRows[] = {
#define SOLVA_DRAW_TEXT(member, option, text, control, help) \
  {option, &DrawSettingsTexts::member, control, help},
#include "problem/params.def"
};

// The drawing check boxes.
inline const ParamRow<DrawFlags, bool> kDrawFlagRows[] = {
#define SOLVA_DRAW_FLAG(member, option, value, control, help) \
  {option, &DrawFlags::member, control, help},
#include "problem/params.def"
};

}  // namespace solva

#endif  // SOLVA_RUN_PARAM_TABLE_H_
