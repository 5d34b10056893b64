// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "run/report.h"

#include "gtest/gtest.h"

namespace solva {
namespace {

// A value block puts 7 values of 11 characters on a line and always reports
// what is left at the end, so a multiple of 7 ends with an empty line.
TEST(ValueBlock, LineCountsAndLengthsFollowTheCount) {
  struct Case {
    int n;
    std::vector<std::size_t> lengths;
  };
  const Case cases[] = {
      {30, {77, 77, 77, 77, 22}},
      {28, {77, 77, 77, 77, 0}},
      {7, {77, 0}},
      {2, {22}},
      {1, {11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    RealVector v(c.n);
    for (int i = 1; i <= c.n; ++i) v[i] = 0.5L * i;
    ReportLines lines;
    ReportValues(lines, v, c.n);
    ASSERT_EQ(lines.size(), c.lengths.size());
    for (std::size_t k = 0; k < lines.size(); ++k) EXPECT_EQ(lines[k].size(), c.lengths[k]);
  }
}

TEST(ValueBlock, ValuesStandInOrderWithoutSeparator) {
  RealVector v(9);
  const long double values[9] = {0.5L,   -0.00000004L, 1.0L, 12.25L, -3.5L,
                                 1e-8L, 0.00000005L,   2.0L, -0.0L};
  for (int i = 1; i <= 9; ++i) v[i] = values[i - 1];
  ReportLines lines;
  ReportValues(lines, v, 9);
  ASSERT_EQ(lines.size(), 2u);
  // -0.00000004 keeps its minus sign; 0.00000005 rounds half away from zero.
  EXPECT_EQ(lines[0],
            "  0.5000000 -0.0000000  1.0000000 12.2500000 -3.5000000  0.0000000  0.0000001");
  EXPECT_EQ(lines[1], "  2.0000000 -0.0000000");
}

TEST(REPORT, AppendsOneLineAlsoWhenEmpty) {
  ReportLines lines;
  REPORT(lines, " ");
  REPORT(lines, "");
  EXPECT_EQ(lines, (ReportLines{" ", ""}));
}

}  // namespace
}  // namespace solva
