// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_GAUSS_GAUSS_H_
#define SOLVA_GAUSS_GAUSS_H_

#include "problem/realvec.h"

namespace solva {

// The variables of the Gauss reference step that outlive it.
struct GaussVars {
  RealVector ZG;            // [1..N] the Gauss solution
  long double GCOND = 0.0L; // condition estimate of the last step
};

}  // namespace solva

#endif  // SOLVA_GAUSS_GAUSS_H_
