// SOLVA - regularized solution of Fredholm integral equations of the first kind.
// The plot's arithmetic and the calls it makes on the canvas, recorded by a
// fake canvas (no Qt).
#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "plot/draw.h"
#include "plot/fit_window.h"
#include "plot/mapping.h"
#include "plot/plot.h"
#include "problem/fpfault.h"
#include "problem/kernels.h"

namespace solva {

// Names the settings in the messages of a failed case.
void PrintTo(const DrawSettingsTexts& t, std::ostream* os) {
  *os << "x " << t.SrXb << ".." << t.SrXe << " step " << t.SrXs << "/" << t.SgXs << ", y " << t.SrYb
      << ".." << t.SrYe << " step " << t.SrYs << "/" << t.SgYs;
}

namespace {

// Records every drawing call. The text cell is 24 x 13 pixels for "0.00"
// (6 per character) and 13 high for any text.
class RecordingCanvas : public Canvas {
 public:
  enum Kind { kMove, kLine, kText, kRect };
  struct Call {
    Kind kind;
    int x, y;
    std::string text;
    Color pen;
    PenStyle style;
  };

  RecordingCanvas(int w, int h) : w_(w), h_(h) {}
  int Width() const override { return w_; }
  int Height() const override { return h_; }
  void SetPenColor(Color c) override { pen_ = c; }
  void SetPenStyle(PenStyle s) override { style_ = s; }
  void SetPenWidth(int) override {}
  void SetBrushColor(Color) override {}
  void Rectangle(int, int, int x2, int y2) override { Add(kRect, x2, y2); }
  void MoveTo(int x, int y) override { Add(kMove, x, y); }
  void LineTo(int x, int y) override { Add(kLine, x, y); }
  void TextOut(int x, int y, const std::string& t) override { Add(kText, x, y, t); }
  int TextWidth(const std::string& t) override { return 6 * static_cast<int>(t.size()); }
  int TextHeight(const std::string&) override { return 13; }

  std::vector<Call> calls;

  std::vector<Call> Of(Kind kind, Color pen) const {
    std::vector<Call> found;
    for (const Call& c : calls)
      if (c.kind == kind && (kind == kText || c.pen == pen)) found.push_back(c);
    return found;
  }
  std::vector<Call> Texts() const { return Of(kText, Color::clBlack); }

 private:
  void Add(Kind k, int x, int y, std::string t = {}) { calls.push_back({k, x, y, std::move(t), pen_, style_}); }
  int w_, h_;
  Color pen_ = Color::clBlack;
  PenStyle style_ = PenStyle::psSolid;
};

DrawFlags GridOnly(bool small, bool big, bool axes, bool numbers) {
  DrawFlags f;
  f.small = small;
  f.big = big;
  f.axes = axes;
  f.numbers = numbers;
  return f;
}

PlotGeometry DefaultGeometry() {
  PlotGeometry geom;
  ReadDrawSettings(DrawSettingsTexts{}, 408, 408, geom);
  return geom;
}

TEST(PlotMappingTest, DefaultSettingsMapTheGridValuesOntoTheirPixels) {
  const PlotGeometry g = DefaultGeometry();
  EXPECT_EQ(g.WkX0, 1);
  EXPECT_EQ(g.WkY0, 1);
  EXPECT_EQ(g.WkDX, 407);
  EXPECT_EQ(g.WkDY, 407);
  EXPECT_EQ(g.WkX1, 407);
  EXPECT_EQ(g.WkY1, 407);
  EXPECT_EQ(g.SgXs, 2);
  EXPECT_EQ(g.SrDX, 1.1L - -0.1L);

  const struct {
    long double v;
    int col, row;
  } table[] = {{0.0L, 34, 374},   {0.2L, 102, 306}, {0.4L, 170, 238}, {0.6L, 238, 170},
               {0.8L, 306, 102},  {1.0L, 374, 34},  {-0.1L, 1, 408},  {1.1L, 408, 1}};
  for (const auto& t : table) {
    EXPECT_EQ(MapX(g, t.v), t.col) << static_cast<double>(t.v);
    EXPECT_EQ(MapY(g, t.v), t.row) << static_cast<double>(t.v);
  }
}

TEST(PlotMappingTest, TruncatesTowardZeroAndSaturatesBeyond32Bits) {
  // A geometry with r = x exactly: SrXb = 0, WkDX = SrDX = 1, WkX0 = 0.
  PlotGeometry g;
  g.SrXb = 0.0L;
  g.SrDX = 1.0L;
  g.WkDX = 1;
  g.WkX0 = 0;
  const long double inf = std::numeric_limits<long double>::infinity();
  const struct {
    long double r;
    int want;
  } table[] = {{0.7L, 0},          {-0.7L, 0},        {0.5L, 0},          {-0.5L, 0},
               {-1.5L, -1},        {2.9L, 2},         {2147483647.9L, INT_MAX},
               {-2147483648.9L, INT_MIN},             {1e30L, INT_MAX},   {-1e30L, INT_MIN},
               {inf, INT_MAX},     {-inf, INT_MIN}};
  for (const auto& t : table) {
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(MapX(g, t.r), t.want) << static_cast<double>(t.r);
    EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0);
  }
  std::feclearexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(MapX(g, std::nanl("")), INT_MIN);
  EXPECT_EQ(std::fetestexcept(FE_INVALID), 0) << "a quiet NaN must not raise a fault";
}

TEST(PlotMappingTest, FitYClampsOnlyWhenAsked) {
  const PlotGeometry g = DefaultGeometry();
  const struct {
    int row, fitted;
  } table[] = {{-5, 1}, {900, 407}, {200, 200}, {INT_MIN, 1}, {INT_MAX, 407}};
  for (const auto& t : table) {
    EXPECT_EQ(FitY(g, t.row, true), t.fitted);
    EXPECT_EQ(FitY(g, t.row, false), t.row);
  }
  // In an area one pixel high WkY0 = 1 > WkY1 = 0 and WkY1 wins.
  PlotGeometry flat;
  ReadDrawSettings(DrawSettingsTexts{}, 408, 1, flat);
  EXPECT_EQ(FitY(flat, 5, true), 0);
  EXPECT_EQ(FitY(flat, -5, true), 1);
}

TEST(PlotSettingsTest, SizeFollowsTheAreaAndABadCountKeepsTheLastSize) {
  RecordingCanvas first(300, 250);
  PlotGeometry geom;
  PaintPlot(first, DrawSettingsTexts{}, DrawFlags{}, false, CurveSource{}, geom);
  EXPECT_EQ(geom.PW, 300);
  EXPECT_EQ(geom.PH, 250);
  EXPECT_EQ(geom.WkX1, 299);

  const char* bad[] = {"2.0", "", "abc", "2x", "99999999999"};
  for (const char* text : bad) {
    DrawSettingsTexts texts;
    texts.SrXb = "-0.5";
    texts.SgYs = text;
    RecordingCanvas larger(408, 408);
    try {
      PaintPlot(larger, texts, DrawFlags{}, false, CurveSource{}, geom);
      ADD_FAILURE() << "no error for '" << text << "'";
    } catch (const CalcError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + std::string(text) + "' is not a valid integer value");
    }
    EXPECT_TRUE(larger.calls.empty()) << "nothing is drawn";
    EXPECT_EQ(geom.PW, 300);
    EXPECT_EQ(geom.PH, 250);
    EXPECT_EQ(geom.WkX1, 299);
    EXPECT_EQ(geom.SrXb, -0.5L) << "the reals keep their new values";
  }
}

TEST(PlotLabelsTest, LabelsSitBesideTheAxesWithTheirTexts) {
  RecordingCanvas canvas(408, 408);
  PlotGeometry geom;
  PaintPlot(canvas, DrawSettingsTexts{}, GridOnly(false, false, false, true), false, {}, geom);
  // tw = 24, th = 13: x labels at MapX(x) - 12 in row 375, y labels at
  // column 34 - 24 - 1 = 9 and row MapY(y) - 6; none for y = 0.
  const std::vector<RecordingCanvas::Call> texts = canvas.Texts();
  ASSERT_EQ(texts.size(), 11u);
  const char* names[] = {"0.00", "0.20", "0.40", "0.60", "0.80", "1.00"};
  const int pixels[] = {34, 102, 170, 238, 306, 374};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(texts[k].text, names[k]);
    EXPECT_EQ(texts[k].x, pixels[k] - 12);
    EXPECT_EQ(texts[k].y, 375);
  }
  for (int k = 1; k < 6; ++k) {
    EXPECT_EQ(texts[5 + k].text, names[k]);
    EXPECT_EQ(texts[5 + k].x, 9);
    EXPECT_EQ(texts[5 + k].y, 408 - pixels[k] - 6);
  }
}

TEST(PlotLabelsTest, CentreOutsideTheWindowMovesTheLabelsAndDropsTheAxis) {
  const struct {
    const char *xc, *yc;
    int lx, ly;  // column of the y labels, row of the x labels
    bool vertical, horizontal;
  } table[] = {
      {"-0.1", "0.0", 2, 375, false, true},   // left end: the test is strict
      {"0.0", "1.1", 9, 393, true, false},    // top: x labels at WkY1 - th - 1
      {"0.0", "-0.5", 9, 544, true, false},   // below: MapY(-0.5) + 1, clipped away
  };
  for (const auto& t : table) {
    DrawSettingsTexts texts;
    texts.SrXc = t.xc;
    texts.SrYc = t.yc;
    RecordingCanvas canvas(408, 408);
    PlotGeometry geom;
    PaintPlot(canvas, texts, GridOnly(false, false, true, true), false, {}, geom);
    bool sawVertical = false, sawHorizontal = false;
    for (const auto& c : canvas.Of(RecordingCanvas::kLine, Color::clBlack)) {
      if (c.y == 407 && c.x == MapX(geom, geom.SrXc)) sawVertical = true;
      if (c.x == 407) sawHorizontal = true;
    }
    EXPECT_EQ(sawVertical, t.vertical) << t.xc << " " << t.yc;
    EXPECT_EQ(sawHorizontal, t.horizontal) << t.xc << " " << t.yc;
    for (const auto& c : canvas.Texts()) {
      if (c.y == t.ly) continue;  // an x label
      EXPECT_EQ(c.x, t.lx) << c.text;
    }
    EXPECT_EQ(canvas.Texts().front().y, t.ly);
  }
}

TEST(PlotLabelsTest, AccumulatedNegativeZeroKeepsItsSign) {
  // From -0.3 by 0.1 the fourth value is about -1.4e-20, not 0.
  DrawSettingsTexts texts;
  texts.SrXb = "-0.3";
  texts.SrXs = "0.1";
  RecordingCanvas canvas(408, 408);
  PlotGeometry geom;
  PaintPlot(canvas, texts, GridOnly(false, false, false, true), false, {}, geom);
  std::vector<std::string> xs;
  for (const auto& c : canvas.Texts())
    if (c.y == canvas.Texts().front().y) xs.push_back(c.text);
  ASSERT_GE(xs.size(), 5u);
  EXPECT_EQ(xs[0], "-0.30");
  EXPECT_EQ(xs[3], "-0.00");
  EXPECT_EQ(xs[4], "0.10");
}

// Settings that would draw without end (or for ages) if taken literally.
class PlotLoopGuardTest : public testing::TestWithParam<DrawSettingsTexts> {};

TEST_P(PlotLoopGuardTest, EveryLoopEndsWithoutFailing) {
  RecordingCanvas canvas(408, 408);
  PlotGeometry geom;
  EXPECT_NO_THROW(PaintPlot(canvas, GetParam(), DrawFlags{}, false, {}, geom));
  // Each of the six loops draws at most one line or label per pixel.
  EXPECT_LE(canvas.calls.size(), 1u + 6u * 2u * 409u + 6u);
}

DrawSettingsTexts With(std::string DrawSettingsTexts::*field, const char* value,
                       std::string DrawSettingsTexts::*field2 = nullptr, const char* value2 = "") {
  DrawSettingsTexts t;
  t.*field = value;
  if (field2 != nullptr) t.*field2 = value2;
  return t;
}

INSTANTIATE_TEST_SUITE_P(
    TinyNegativeAndHugeSteps, PlotLoopGuardTest,
    testing::Values(With(&DrawSettingsTexts::SrXs, "1e-30", &DrawSettingsTexts::SrYs, "1e-30"),
                    With(&DrawSettingsTexts::SrXs, "-0.2", &DrawSettingsTexts::SrYs, "-0.2"),
                    With(&DrawSettingsTexts::SgXs, "-2", &DrawSettingsTexts::SgYs, "-3"),
                    With(&DrawSettingsTexts::SgXs, "2000000000"),
                    With(&DrawSettingsTexts::SrXb, "-1e30", &DrawSettingsTexts::SrXe, "1e30"),
                    With(&DrawSettingsTexts::SrXe, "1e30", &DrawSettingsTexts::SrXs, "1e-20")));

TEST(PlotErrorTest, ZeroStepsAndEmptyRangesStopWithTheFloatingPointMessage) {
  const struct {
    DrawSettingsTexts texts;
    DrawFlags flags;
    const char* message;
  } table[] = {
      {With(&DrawSettingsTexts::SrXs, "0"), DrawFlags{}, kDivByZeroMessage},
      {With(&DrawSettingsTexts::SgXs, "0"), DrawFlags{}, kDivByZeroMessage},
      {With(&DrawSettingsTexts::SgYs, "0"), GridOnly(false, false, false, true), kDivByZeroMessage},
      {With(&DrawSettingsTexts::SrXb, "0.5", &DrawSettingsTexts::SrXe, "0.5"), DrawFlags{},
       kDivByZeroMessage},
      {With(&DrawSettingsTexts::SrXb, "0", &DrawSettingsTexts::SrXe, "0"), DrawFlags{},
       kInvalidOpMessage},
      // The start quotient itself leaves the range of the reals.
      {With(&DrawSettingsTexts::SrXb, "-1e4000", &DrawSettingsTexts::SrXs, "1e-4000"), DrawFlags{},
       kOverflowMessage},
  };
  for (const auto& t : table) {
    std::string messages[2];
    for (std::string& m : messages) {
      RecordingCanvas canvas(408, 408);
      PlotGeometry geom;
      try {
        PaintPlot(canvas, t.texts, t.flags, false, {}, geom);
      } catch (const FpFault& e) {
        m = e.what();
      }
      EXPECT_EQ(canvas.calls.front().kind, RecordingCanvas::kRect) << "the background stays";
    }
    EXPECT_EQ(messages[0], t.message);
    EXPECT_EQ(messages[1], messages[0]) << "the same drawing fails the same way";
  }
}

TEST(PlotErrorTest, FlagsRaisedBeforeTheDrawingAreIgnored) {
  std::feraiseexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
  RecordingCanvas canvas(408, 408);
  PlotGeometry geom;
  EXPECT_NO_THROW(PaintPlot(canvas, DrawSettingsTexts{}, DrawFlags{}, false, {}, geom));
}

// Hand-made vectors of a calculation with a = 0, b = 1, N = 30.
struct HandCurves {
  static constexpr int N = 30;
  RealVector Z0{N}, Z{N}, ZG{N};
  CurveSource src;
  explicit HandCurves(long double a = 0.0L, long double b = 1.0L) {
    TABFUN(Z0, Z01, N, a, (b - a) / static_cast<long double>(N - 1));
    for (int i = 1; i <= N; ++i) {
      Z[i] = 0.5L * Z0[i];
      ZG[i] = Z0[i] + 0.25L;
    }
    src = CurveSource{a, b, N, 1, &Z0, &Z, &ZG};
  }
};

TEST(PlotCurvesTest, CurvesHaveTheirSegmentCountsAndEnds) {
  const struct {
    long double a, b;
    int first, last;  // MapX(a), MapX(b)
  } table[] = {{0.0L, 1.0L, 34, 374}, {0.5L, 1.0L, 204, 374}};
  for (const auto& t : table) {
    HandCurves hand(t.a, t.b);
    RecordingCanvas canvas(408, 408);
    PlotGeometry geom;
    PaintPlot(canvas, DrawSettingsTexts{}, DrawFlags{}, true, hand.src, geom);

    for (Color c : {Color::clGreen, Color::clRed}) {
      const auto moves = canvas.Of(RecordingCanvas::kMove, c);
      const auto lines = canvas.Of(RecordingCanvas::kLine, c);
      ASSERT_EQ(moves.size(), 1u);
      ASSERT_EQ(lines.size(), 29u);
      EXPECT_EQ(moves[0].x, t.first);
      EXPECT_EQ(lines.back().x, t.last);
      EXPECT_EQ(lines[0].style, c == Color::clGreen ? PenStyle::psDot : PenStyle::psSolid);
    }
    const auto moves = canvas.Of(RecordingCanvas::kMove, Color::clBlue);
    const auto lines = canvas.Of(RecordingCanvas::kLine, Color::clBlue);
    ASSERT_EQ(moves.size(), 2u);
    ASSERT_EQ(lines.size(), 2u * 203u);
    EXPECT_EQ(moves[0].x, t.first);
    EXPECT_EQ(moves[1].x, t.first + 1);
    for (int i = 0; i < 203; ++i) {
      EXPECT_EQ(lines[203 + i].x, lines[i].x + 1);
      EXPECT_EQ(lines[203 + i].y, lines[i].y);
    }
    EXPECT_EQ(lines[202].x, t.last);
    // Each exact sample is drawn at the abscissa where z0 was evaluated:
    // sample i = 100 at u = 100 * (b - a) / 203 + a.
    const long double u = 100.0L * ((t.b - t.a) / 203.0L) + t.a;
    EXPECT_EQ(lines[99].y, MapY(geom, Z01(u)));
  }
}

TEST(PlotCurvesTest, HugeInfiniteAndNanValuesNeverFail) {
  HandCurves hand;
  hand.ZG[3] = 1e4000L;
  hand.ZG[4] = -std::numeric_limits<long double>::infinity();
  hand.ZG[5] = std::nanl("");
  hand.Z[1] = std::nanl("");
  hand.Z0[1] = std::nanl("");
  RecordingCanvas canvas(408, 408);
  PlotGeometry geom;
  ASSERT_NO_THROW(PaintPlot(canvas, DrawSettingsTexts{}, DrawFlags{}, true, hand.src, geom));

  // Fit: the huge value ends on the top row, minus infinity on the bottom one;
  // the NaN point is left out and the curve starts again after it.
  const auto green = canvas.Of(RecordingCanvas::kLine, Color::clGreen);
  ASSERT_EQ(green.size(), 3u + 24u);
  EXPECT_EQ(canvas.Of(RecordingCanvas::kMove, Color::clGreen).size(), 2u);
  EXPECT_EQ(green[1].y, 1);
  EXPECT_EQ(green[2].y, 407);
  EXPECT_EQ(canvas.Of(RecordingCanvas::kLine, Color::clRed).size(), 28u);
  EXPECT_EQ(canvas.Of(RecordingCanvas::kLine, Color::clBlue).size(), 2u * 202u);
}

TEST(PlotCurvesTest, MissingVectorsAreNotDrawn) {
  HandCurves hand;
  hand.src.ZG = nullptr;
  hand.src.NZ0 = 0;  // no exact solution of that number
  RecordingCanvas canvas(408, 408);
  PlotGeometry geom;
  PaintPlot(canvas, DrawSettingsTexts{}, DrawFlags{}, true, hand.src, geom);
  EXPECT_TRUE(canvas.Of(RecordingCanvas::kLine, Color::clGreen).empty());
  EXPECT_TRUE(canvas.Of(RecordingCanvas::kLine, Color::clBlue).empty());
  EXPECT_EQ(canvas.Of(RecordingCanvas::kLine, Color::clRed).size(), 29u);

  // A vector shorter than N counts as missing.
  RealVector shortZ(10);
  hand.src.Z = &shortZ;
  RecordingCanvas again(408, 408);
  PaintPlot(again, DrawSettingsTexts{}, DrawFlags{}, true, hand.src, geom);
  EXPECT_TRUE(again.Of(RecordingCanvas::kLine, Color::clRed).empty());
}

}  // namespace
}  // namespace solva

namespace solva {
namespace {

long double Read(const std::string& text) { return std::strtold(text.c_str(), nullptr); }

// The fitted window holds the range with a little room, its ends and centre
// are whole multiples of a step of 1, 2 or 5 times a power of ten, and it
// has a handful of steps.
void ExpectRoundAxis(const std::string& from, const std::string& to, const std::string& centre,
                     const std::string& step, long double low, long double high) {
  SCOPED_TRACE(from + " .. " + to + " centre " + centre + " step " + step);
  const long double b = Read(from), e = Read(to), c = Read(centre), s = Read(step);
  EXPECT_LT(b, low);
  EXPECT_GT(e, high);
  EXPECT_TRUE(c >= b && c <= e);
  if (b <= 0.0L && e >= 0.0L) {
    EXPECT_EQ(c, 0.0L);
  }
  const long double steps = (e - b) / s;
  EXPECT_GE(steps, 3.5L);
  EXPECT_LE(steps, 12.5L);
  EXPECT_NEAR(steps, std::round(steps), 1e-9L);
  // Half a step beyond the outer whole steps.
  EXPECT_NEAR(b / s + 0.5L, std::round(b / s + 0.5L), 1e-9L);
  EXPECT_GE(low - b, 0.29L * s);
  EXPECT_GE(e - high, 0.29L * s);
  const long double mantissa = s / std::pow(10.0L, std::floor(std::log10(s)));
  EXPECT_TRUE(std::fabs(mantissa - 1.0L) < 1e-9L || std::fabs(mantissa - 2.0L) < 1e-9L ||
              std::fabs(mantissa - 5.0L) < 1e-9L);
  // Plain decimals: the step's digits and nothing more.
  for (const std::string& t : {from, to, centre, step})
    EXPECT_EQ(t.find_first_not_of("-0123456789."), std::string::npos) << t;
}

TEST(FitWindowTest, WindowsHoldTheRangeInRoundNumbers) {
  const long double kHalfPi = 1.5707963267948966192L;
  struct Case {
    long double sFrom, sTo, yLow, yHigh;
  };
  const Case cases[] = {
      {-kHalfPi, kHalfPi, 0.0103L, 2.0416L},  // shaw
      {-kHalfPi, kHalfPi, -0.01L, 2.0416L},   // a little below 0
      {-6.0L, 6.0L, -0.02L, 2.0L},            // phillips
      {0.0L, 3.14159L, -1e-5L, 1.0L},         // baart
      {0.0L, 1.0L, -0.0004L, 0.00012L},       // small values
      {1000.0L, 1001.0L, 5.0L, 5.0L},         // one value
      {-3.0L, -1.0L, 1e9L + 1.0L, 1e9L + 2.0L},  // far from 0
  };
  for (const Case& k : cases) {
    const DrawSettingsTexts t = FitDrawSettings(k.sFrom, k.sTo, k.yLow, k.yHigh);
    ExpectRoundAxis(t.SrXb, t.SrXe, t.SrXc, t.SrXs, k.sFrom, k.sTo);
    ExpectRoundAxis(t.SrYb, t.SrYe, t.SrYc, t.SrYs, k.yLow, k.yHigh);
    EXPECT_EQ(t.SgXs, "2");
    EXPECT_EQ(t.SgYs, "2");
  }
  const DrawSettingsTexts shaw = FitDrawSettings(-kHalfPi, kHalfPi, 0.0103L, 2.0416L);
  EXPECT_EQ(shaw.SrXb, "-1.75");
  EXPECT_EQ(shaw.SrXe, "1.75");
  EXPECT_EQ(shaw.SrXs, "0.5");
  EXPECT_EQ(shaw.SrXc, "0.0");
  // A dip just below 0 stays within the half step below it.
  EXPECT_EQ(FitDrawSettings(-kHalfPi, kHalfPi, -0.01L, 2.0416L).SrYb, "-0.25");
  // The rule gives the model problem's defaults for its range 0 .. 1.
  const DrawSettingsTexts unit = FitDrawSettings(0.0L, 1.0L, 0.0L, 1.0L);
  const DrawSettingsTexts defaults;
  EXPECT_EQ(unit.SrXb, defaults.SrXb);
  EXPECT_EQ(unit.SrXe, defaults.SrXe);
  EXPECT_EQ(unit.SrXs, defaults.SrXs);
  EXPECT_EQ(unit.SrYb, defaults.SrYb);
  EXPECT_EQ(unit.SrYe, defaults.SrYe);
  EXPECT_EQ(unit.SrXc, defaults.SrXc);
}

TEST(FitWindowTest, SolutionRangeSkipsGaussAndNonFiniteValues) {
  RealVector z0(3), z(3), zg(3);
  z0[1] = 1.0L, z0[2] = 2.0L, z0[3] = std::numeric_limits<long double>::quiet_NaN();
  z[1] = -0.5L, z[2] = 0.0L, z[3] = std::numeric_limits<long double>::infinity();
  zg[1] = -1e9L, zg[2] = 1e9L, zg[3] = 0.0L;
  CurveSource curves;
  curves.N = 3;
  curves.Z0 = &z0;
  curves.Z = &z;
  curves.ZG = &zg;
  long double low = 0.0L, high = 0.0L;
  ASSERT_TRUE(SolutionRange(curves, low, high));
  EXPECT_EQ(low, -0.5L);
  EXPECT_EQ(high, 2.0L);
  curves.Z0 = curves.Z = nullptr;
  EXPECT_FALSE(SolutionRange(curves, low, high));
}

}  // namespace
}  // namespace solva
