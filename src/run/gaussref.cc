// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "run/gaussref.h"

#include "problem/fpfault.h"
#include "problem/messages.h"
#include "problem/progress.h"
#include "run/datafile.h"

namespace solva {

void GAUSSREF(const std::string& path, GaussVars& g, ReportLines& report, int expectedN) {
  DataFileReader file(path);

  // The header: a, b, N, C1, ALFAn, H, DL, ALFAk, AN2, C2, ALPn, EPSF, and
  // ALPk and AMU when C2 >= 1. Only N and C2 are used.
  file.ReadReal();  // a
  file.ReadReal();  // b
  const int n = file.ReadInt();
  for (int line = 4; line <= 9; ++line) file.ReadReal();  // C1, ALFAn, H, DL, ALFAk, AN2
  const long double C2 = file.ReadReal();
  file.ReadReal();  // ALPn
  file.ReadReal();  // EPSF
  if (C2 >= 1.0L) {
    file.ReadReal();  // ALPk
    file.ReadReal();  // AMU
  }
  if (n < 1)
    throw CalcError(Say("Файл данных \"%1\": размер системы N=%2 меньше 1", path, n));
  if (expectedN > 0 && n != expectedN)
    throw CalcError(Say("Файл данных \"%1\", строка 3: размер системы N=%2, а в расчёте N=%3", path, n,
                        expectedN));

  // The regularized solution, read past.
  RealVector zvalues(n);
  file.ReadReals(zvalues, n);

  GaussMatrix GMAT(n);
  RealVector B(n);
  for (int i = 1; i <= n; ++i) {
    file.ReadReals(GMAT[i], n);
    Checkpoint(CalcPhase::kDataRead, i, n);
  }
  file.ReadReals(B, n);
  file.ExpectEnd();
  file.Close();

  GAUSSSOLVE(n, GMAT, std::move(B), g, report);
}

}  // namespace solva
