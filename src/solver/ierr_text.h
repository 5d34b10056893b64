// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_SOLVER_IERR_TEXT_H_
#define SOLVA_SOLVER_IERR_TEXT_H_

#include <string>

#include "problem/messages.h"
#include "solver/regsol.h"

namespace solva {

// One sentence that tells the user what REGSOL's completion code means.
inline std::string IerrText(int ierr) {
  switch (ierr) {
    case kIerrOk:
      return Say("IERR = 0: решение найдено (ALFA задан или подобран по принципу невязки).");
    case kIerrBracketOk:
      return Say("IERR = 1: ALFA найден по принципу невязки на этапе сужения интервала.");
    case kIerrShortWork:
      return Say("IERR = 64: рабочего массива недостаточно.");
    case kIerrDoubling:
      return Say("IERR = 65: ALFA удваивался Imax раз, а невязка осталась меньше нужной.");
    case kIerrSecant:
      return Say("IERR = 66: метод хорд исчерпал Imax итераций, точность не достигнута.");
    case kIerrBracket:
      return Say("IERR = 67: Imax итераций на этапе сужения интервала, точность не достигнута.");
    case kIerrZeroAlfa:
      return Say("IERR = 68: ALFA стал равен нулю при C1 > 1.");
    case kIerrNoBracket:
      return Say("IERR = 69: поиск минимума (AUMINM) не нашёл интервала с минимумом.");
    case kIerrGoldenLimit:
      return Say("IERR = 70: поиск минимума (AUMINM) исчерпал Imax итераций золотого сечения.");
    case kIerrMLessN:
      return Say("IERR = 71: m меньше n, решение не строилось.");
    default:
      return "IERR = " + std::to_string(ierr) + ".";
  }
}

}  // namespace solva

#endif  // SOLVA_SOLVER_IERR_TEXT_H_
