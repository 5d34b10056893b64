// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "cli/noise_plot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "problem/convert.h"
#include "run/request.h"
#include "testing/scoped_temp_dir.h"

namespace solva {
namespace {

namespace fs = std::filesystem;

// A small study of two methods, 2 levels x 3 draws, made once, and the
// process's application object the charts need.
class NoisePlotTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "noise_plot_test";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) new QApplication(argc, argv);
    ParamTexts t;
    t.n = t.m = "16";
    const CalcRequest base = ReadRequest(t);
    NoiseStudyOptions o;
    o.levelTexts = {"1e-6", "1e-4"};
    for (const std::string& s : o.levelTexts) o.levels.push_back(STRTOREAL(s));
    o.draws = o.drawTo = 3;
    o.methods = {Method::kTikhonov1, Method::kTsvd};
    o.study = base.study.options;
    result_ = new NoiseStudyResult(RunNoiseStudy(base, o));
  }
  static NoiseStudyResult* result_;
  ScopedTempDir dir_{"noise_plot"};
};
NoiseStudyResult* NoisePlotTest::result_ = nullptr;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// PNG of exactly the size asked, SVG with its vector text; each method its
// own sheet by name.
TEST_F(NoisePlotTest, WritesPngAndSvgSheets) {
  for (Method m : {Method::kTikhonov1, Method::kTsvd}) {
    const std::string png = NoiseStudyPlotPath(dir_.path() + "/noise.png", m);
    const std::string svg = NoiseStudyPlotPath(dir_.path() + "/noise.svg", m);
    EXPECT_EQ(png, dir_.path() + "/noise-" + MethodKey(m) + ".png");
    ASSERT_EQ(WriteNoiseStudyPlot(*result_, png, 1200, 500, m), "");
    ASSERT_EQ(WriteNoiseStudyPlot(*result_, svg, 1200, 500, m), "");
    const QImage image(QString::fromStdString(png));
    EXPECT_EQ(image.size(), QSize(1200, 500));
    const std::string text = Slurp(svg);
    EXPECT_NE(text.find("<svg"), std::string::npos);
    // The error chart's title and the rules' names are text of the picture.
    EXPECT_NE(text.find(MethodKey(m)), std::string::npos);
    EXPECT_NE(text.find(MethodRuleName(MethodRule::kOptimal)), std::string::npos);
  }
}

// Refusals: nothing is written, not even a temporary file, and a sheet
// already there stays as it was.
TEST_F(NoisePlotTest, RefusalsLeaveNothing) {
  const std::string good = dir_.path() + "/keep.png";
  ASSERT_EQ(WriteNoiseStudyPlot(*result_, good, 600, 400, Method::kTsvd), "");
  const std::string before = Slurp(good);
  struct Case {
    std::string path;
    int width, height;
    Method method;
    const char* says;
  } cases[] = {
      {dir_.path() + "/no/such/folder/a.png", 600, 400, Method::kTsvd, "a.png"},
      {dir_.path() + "/a.pdf", 600, 400, Method::kTsvd, ".png or .svg"},
      {dir_.path() + "/a.png", 0, 400, Method::kTsvd, "size"},
      {dir_.path() + "/a.png", 600, 400, Method::kCgls, "cgls"},
      {dir_.path(), 600, 400, Method::kTsvd, ""},
  };
  for (const Case& c : cases) {
    const std::string message = WriteNoiseStudyPlot(*result_, c.path, c.width, c.height, c.method);
    EXPECT_NE(message, "") << c.path;
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
  }
  // The folder holds the good sheet alone, unchanged.
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir_.path())) {
    ++files;
    EXPECT_EQ(entry.path().filename(), "keep.png");
  }
  EXPECT_EQ(files, 1);
  EXPECT_EQ(Slurp(good), before);
}

}  // namespace
}  // namespace solva
