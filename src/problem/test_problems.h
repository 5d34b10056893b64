// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_PROBLEM_TEST_PROBLEMS_H_
#define SOLVA_PROBLEM_TEST_PROBLEMS_H_

#include <string_view>
#include <vector>

#include "problem/realvec.h"

namespace solva {

// A discretized test problem: A is n x n, row-major and 1-based (row j,
// column i at (j-1)*n + i), rows belong to the x (data) points, columns to
// the s (solution) points; x is the exact solution on the s grid, b the exact
// right-hand side on the x grid (closed form where the problem has one, else
// A*x).
struct DiscreteProblem {
  int n = 0;
  RealVector A, b, x;
};

// One classical test problem of the field, as Hansen's Regularization Tools
// define it (Numer. Algorithms 6 (1994) 1-35; 46 (2007) 189-194).
struct TestProblemInfo {
  const char* name;        // "shaw", "phillips", "baart", "deriv2", "foxgood", "gravity", "heat", "wing"
  const char* title;       // Russian one-line title for the report (its catalogue key)
  const char* formula;     // the kernel and interval in one ASCII line
  const char* solutions;   // the exact solution(s) in one ASCII line
  const char* sizeRule;    // "" or an English rule, e.g. "n must be even" (SayFromEnglish)
  int examples;            // number of exact solutions (1, or 3 for deriv2 and gravity)
  // The intervals are cut into n cells of width h = (to - from)/n; the points
  // of A's rows and columns are the cell midpoints, except for heat, whose
  // data points are the right cell ends x_i = i h (there A(i, j) is
  // h k(x_i - s_j) with s_j the midpoints).
  long double sFrom, sTo;  // interval of the solution variable
  long double xFrom, xTo;  // interval of the data variable
  // Forms the problem of order n with exact solution `example` (1-based);
  // throws CalcError naming the size rule when n breaks it, or when the
  // example is out of 1..examples.
  DiscreteProblem (*make)(int n, int example);
  // Whether the data points are the right cell ends (heat) rather than the
  // midpoints.
  bool dataAtRightEnds;
};

// The table of the test problems, in the order listed above.
const std::vector<TestProblemInfo>& TestProblems();

// The entry named `name`, or nullptr when there is none.
const TestProblemInfo* FindTestProblem(std::string_view name);

}  // namespace solva

#endif  // SOLVA_PROBLEM_TEST_PROBLEMS_H_
