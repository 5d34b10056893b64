// SOLVA - regularized solution of Fredholm integral equations of the first kind.
// The plot's drawing logic on a canvas that only counts its calls: the cost
// of one repaint before the pixels, for the default settings and for the
// worst settings the loop guards admit (one line per pixel on every loop).
#include <benchmark/benchmark.h>

#include "plot/plot.h"
#include "problem/kernels.h"

namespace {

class CountingCanvas : public solva::Canvas {
 public:
  int Width() const override { return 408; }
  int Height() const override { return 408; }
  void SetPenColor(solva::Color) override {}
  void SetPenStyle(solva::PenStyle) override {}
  void SetPenWidth(int) override {}
  void SetBrushColor(solva::Color) override {}
  void Rectangle(int, int, int, int) override { ++calls; }
  void MoveTo(int, int) override { ++calls; }
  void LineTo(int, int) override { ++calls; }
  void TextOut(int, int, const std::string&) override { ++calls; }
  int TextWidth(const std::string&) override { return 24; }
  int TextHeight(const std::string&) override { return 13; }
  long long calls = 0;
};

void Paint(benchmark::State& state, const solva::DrawSettingsTexts& texts) {
  constexpr int N = 30;
  solva::RealVector Z0(N), Z(N), ZG(N);
  solva::TABFUN(Z0, solva::Z01, N, 0.0L, 1.0L / (N - 1));
  for (int i = 1; i <= N; ++i) Z[i] = ZG[i] = Z0[i];
  const solva::CurveSource src{0.0L, 1.0L, N, 1, &Z0, &Z, &ZG};
  CountingCanvas canvas;
  solva::PlotGeometry geom;
  for (auto _ : state) {
    solva::PaintPlot(canvas, texts, solva::DrawFlags{}, true, src, geom);
  }
  state.counters["calls/paint"] =
      static_cast<double>(canvas.calls) / static_cast<double>(state.iterations());
}

void BM_PaintPlotDefault(benchmark::State& state) { Paint(state, {}); }

void BM_PaintPlotTinySteps(benchmark::State& state) {
  solva::DrawSettingsTexts texts;
  texts.SrXs = "1e-30";
  texts.SrYs = "1e-30";
  Paint(state, texts);
}

BENCHMARK(BM_PaintPlotDefault);
BENCHMARK(BM_PaintPlotTinySteps);

}  // namespace
