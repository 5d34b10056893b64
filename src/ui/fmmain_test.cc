// SOLVA - regularized solution of Fredholm integral equations of the first kind.
// The main window driven through its controls, offscreen. Error boxes are
// replaced by a recorder, except in the one test that closes a real box.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>

#include "problem/fpfault.h"
#include "run/docalc.h"
#include "ui/calcrun.h"
#include "ui/fmabout.h"
#include "ui/fmautor.h"
#include "ui/find_control.h"
#include "ui/fmmain.h"
#include "ui/language.h"
#include "ui/paintbox.h"

using solva::Find;
using solva::fmMain;

namespace {

// Pixels of one exact colour in the plot's picture.
int CountPixels(const QImage& image, QRgb color) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) count += (line[x] & 0xFFFFFF) == (color & 0xFFFFFF);
  }
  return count;
}

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kGreen = qRgb(0, 128, 0);
const QRgb kBlack = qRgb(0, 0, 0);

QStringList MemoLines(const QPlainTextEdit* memo) { return memo->toPlainText().split('\n'); }

}  // namespace

class FmMainTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void startState();
  void labelsEndBeforeTheirFields();
  void spacedFieldsOption();
  void languageMenuRemembersTheChoice();
  void startTexts_data();
  void startTexts();
  void navigation_data();
  void navigation();
  void parameterChangeHidesPlotButton_data();
  void parameterChangeHidesPlotButton();
  void inertMenuItemsDoNothing();
  void aboutAndAuthorWindowsOpenOnce();
  void drawBeforeCalculationShowsGridOnly();
  void sizeFieldsFollowTheDrawingArea();
  void drawingErrorIsReportedOncePerCause();
  void typingASettingDrawsNothing();
  void realErrorBoxCanBeClosed();
  void calculateWithDefaults();
  void faultShowsErrorAndWindowGoesOn();
  void longRunShowsProgressAndEscapeStopsIt();
  void closingDuringARunEndsIt();
  void windowRepaintsWhileResizedDuringARun();

 private:
  QAction* Action(const char* name) { return window_->findChild<QAction*>(name); }
  void ShowWindow() {
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }

  QTemporaryDir dir_;
  std::unique_ptr<fmMain> window_;
  QStringList errors_;
};

void FmMainTest::initTestCase() {
  // The calculation writes dat.dat into the current directory.
  QVERIFY(dir_.isValid());
  QVERIFY(QDir::setCurrent(dir_.path()));
  // The window remembers its size and files: not in the user's settings.
  QStandardPaths::setTestModeEnabled(true);
  // The options start as the program's defaults.
  QSettings(QStringLiteral("SOLVA"), QStringLiteral("solva")).remove("spacedFields");
}

void FmMainTest::init() {
  errors_.clear();
  window_ = std::make_unique<fmMain>();
  window_->setErrorReporter([this](const QString& message) { errors_ << message; });
  // A changed session is given up without a question when the window closes.
  window_->setAsker([](const QString&, bool) { return fmMain::Answer::kDiscard; });
}

void FmMainTest::cleanup() { window_.reset(); }

void FmMainTest::startState() {
  fmMain& w = *window_;
  QCOMPARE(w.objectName(), QString("fmMain"));
  // The title carries the unsaved mark's placeholder; unmarked it reads SOLVA.
  QCOMPARE(w.windowTitle(), QString("SOLVA[*]"));
  QVERIFY(!w.isWindowModified());
  QCOMPARE(Find<QTabWidget>(w, "pcPage")->currentWidget(), Find<QWidget>(w, "tsParamSet"));
  // The four pages of the form come first, the added pages after them.
  const QStringList captions = {"  Параметры уравнения  ", "   Отчет  ", "  График   ",
                                "  Графические параметры  ", "  Исследование  ",
                                "  Статистика шума  ", "  Задача  "};
  QCOMPARE(Find<QTabWidget>(w, "pcPage")->count(), 7);
  for (int i = 0; i < 7; ++i) QCOMPARE(Find<QTabWidget>(w, "pcPage")->tabText(i), captions[i]);
  QCOMPARE(Find<QComboBox>(w, "cbMethod")->currentText(), QString("Уравнение Эйлера"));
  QCOMPARE(Find<QComboBox>(w, "cbEquatS")->currentText(),
           QString("(Exp(-(s-0.3)^2/0.03)+Exp(-(s-0.7)^2/0.03))/0.955040800-0.0521309113"));
  QCOMPARE(Find<QComboBox>(w, "cbEquatS")->count(), 3);
  QVERIFY(!Find<QComboBox>(w, "cbMethod")->isEditable());
  QVERIFY(!Find<QComboBox>(w, "cbEquatS")->isEditable());
  const QWidget* drawSet = Find<QWidget>(w, "tsDrawSet");
  for (QCheckBox* box : drawSet->findChildren<QCheckBox*>()) QVERIFY2(box->isChecked(), qPrintable(box->objectName()));
  QCOMPARE(drawSet->findChildren<QCheckBox*>().size(), 8);
  QVERIFY(Find<QPushButton>(w, "bbBuildGrf")->isHidden());
  QCOMPARE(Find<QPushButton>(w, "bbBuildGrf")->text(), QString("Построить график  "));
  QVERIFY(!Find<QLineEdit>(w, "meWkSizeX")->isEnabled());
  QVERIFY(!Find<QLineEdit>(w, "meWkSizeY")->isEnabled());
  QVERIFY(Find<solva::fmAbout>(w, "fmAbout")->isHidden());
  QVERIFY(Find<solva::fmAutor>(w, "fmAutor")->isHidden());
}

// The rightmost column of a widget's picture that holds text (dark pixels).
int RightmostInk(QWidget* widget) {
  const QImage image = widget->grab().toImage();
  for (int x = image.width() - 1; x >= 0; --x) {
    for (int y = 0; y < image.height(); ++y) {
      if (qGray(image.pixel(x, y)) < 96) return x;
    }
  }
  return -1;
}

void FmMainTest::spacedFieldsOption() {
  // The fields of the parameters page in the page's coordinates.
  const auto fieldPlaces = [](const fmMain& w) {
    const QWidget* page = Find<QWidget>(w, "tsParamSet");
    QList<QRect> places;
    for (const QWidget* field : page->findChildren<QWidget*>()) {
      if (qobject_cast<const QLineEdit*>(field) == nullptr &&
          qobject_cast<const QComboBox*>(field) == nullptr)
        continue;
      if (qobject_cast<const QComboBox*>(field->parentWidget()) != nullptr) continue;
      places << QRect(field->mapTo(page, QPoint(0, 0)), field->size());
    }
    return places;
  };
  const int kTops[] = {16, 32, 56, 72, 96, 120, 144, 160, 184, 208, 232, 256, 280, 304};
  const char* kFields[] = {"meLimUp", "meLimDn", "meLimLf", "meLimRt", "meScoInt", "meScoRig", "meEpsRig",
                           "meEpsOpr", "meBegPar", "meScoItr", "meRejim", "meNevArg", "meNevFun", "meBegArg"};
  const auto isFormPlacement = [&](const fmMain& w) {
    for (int i = 0; i < 14; ++i) {
      const QLineEdit* field = Find<QLineEdit>(w, kFields[i]);
      if (field->y() != kTops[i] || field->height() != 21 || field->x() != Find<QLineEdit>(w, "meLimUp")->x())
        return false;
    }
    return true;
  };
  ShowWindow();
  fmMain& w = *window_;
  QAction* spaced = Action("SpacedFields1");
  QVERIFY(spaced && spaced->isCheckable());
  QCOMPARE(spaced->text(), QString("Поля параметров без наложения"));
  // Off by default: the fields stand where the form places them, a/b, c/d
  // and de/h overlapping.
  QVERIFY(!spaced->isChecked());
  QVERIFY(isFormPlacement(w));
  QVERIFY(Find<QLineEdit>(w, "meLimUp")->geometry().intersects(Find<QLineEdit>(w, "meLimDn")->geometry()));
  const int groupHeight = Find<QWidget>(w, "gbBegPar")->minimumHeight();

  // On: no two fields intersect, every field within its grown group, the
  // captions beside their fields, the lists where they were.
  const QList<QRect> before = fieldPlaces(w);
  spaced->trigger();
  QApplication::processEvents();
  const QList<QRect> after = fieldPlaces(w);
  QCOMPARE(after.size(), 16);
  for (int i = 0; i < after.size(); ++i)
    for (int j = i + 1; j < after.size(); ++j)
      QVERIFY2(!after[i].intersects(after[j]), qPrintable(QStringLiteral("%1 %2").arg(i).arg(j)));
  const QWidget* group = Find<QWidget>(w, "gbBegPar");
  QVERIFY(group->minimumHeight() > groupHeight);
  for (const char* name : kFields) {
    const QLineEdit* field = Find<QLineEdit>(w, name);
    QVERIFY2(group->rect().contains(field->geometry()), name);
    const QLabel* caption = Find<QLabel>(w, qPrintable(QString(name).replace(0, 2, "lb")));
    QCOMPARE(caption->y(), field->y() + 4);
  }
  QCOMPARE(Find<QComboBox>(w, "cbMethod")->geometry(), QRect(Find<QComboBox>(w, "cbMethod")->x(), 16, 273, 21));
  QVERIFY(before != after);

  // Remembered: the next window opens with it; turned off, the form's places.
  {
    fmMain second;
    QVERIFY(Find<QAction>(second, "SpacedFields1")->isChecked());
    QVERIFY(!isFormPlacement(second));
    Find<QAction>(second, "SpacedFields1")->trigger();
    QVERIFY(isFormPlacement(second));
  }
  QVERIFY(spaced->isChecked());
  spaced->trigger();
  QVERIFY(isFormPlacement(w));
  QCOMPARE(fieldPlaces(w), before);
  QCOMPARE(Find<QWidget>(w, "gbBegPar")->minimumHeight(), groupHeight);
  fmMain third;
  QVERIFY(!Find<QAction>(third, "SpacedFields1")->isChecked());
}

void FmMainTest::labelsEndBeforeTheirFields() {
  // The captions are padded with blanks so that the symbol stands last, just
  // before the field: no caption may run under its field, and the padded
  // ones end within a few pixels of it.
  ShowWindow();
  for (const char* row : {"LimUp", "LimDn", "LimLf", "LimRt", "ScoInt", "ScoRig", "EpsRig",
                          "EpsOpr", "BegPar", "ScoItr", "Rejim", "NevArg", "NevFun", "BegArg",
                          "EquatS"}) {
    auto* label = window_->findChild<QLabel*>(QString("lb") + row);
    QWidget* field = window_->findChild<QLineEdit*>(QString("me") + row);
    if (!field) field = window_->findChild<QComboBox*>(QString("cb") + row);
    QVERIFY(label && field);
    QVERIFY2(label->geometry().right() < field->x(), row);
    const int ink = label->x() + RightmostInk(label);
    QVERIFY2(ink < field->x(), row);
    if (label->text().contains("  ")) QVERIFY2(ink > field->x() - 10, row);
  }
  QCOMPARE(window_->findChild<QLabel*>("lbLimUp")->text(),
           QString("Нижний предел интегрирования                               a="));
}

void FmMainTest::startTexts_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("text");
  const char* const rows[][2] = {
      {"meLimUp", "0.0"},      {"meLimDn", "1.0"},        {"meLimLf", "-2.0"},
      {"meLimRt", "2.0"},      {"meScoInt", "30"},        {"meScoRig", "30"},
      {"meEpsRig", "0.00000001"}, {"meEpsOpr", "0.0000000001"}, {"meBegPar", "0.0004"},
      {"meScoItr", "1000"},    {"meRejim", "1.001"},      {"meNevArg", "0.0"},
      {"meNevFun", "0.0"},     {"meBegArg", "0.0"},       {"edSrXb", "-0.1"},
      {"edSrXe", "1.1"},       {"edSrYb", "-0.1"},        {"edSrYe", "1.1"},
      {"edSrXc", "0.0"},       {"edSrYc", "0.0"},         {"edSrXs", "0.2"},
      {"edSrYs", "0.2"},       {"edSgXs", "2"},           {"edSgYs", "2"},
      {"meWkSizeX", "408"},    {"meWkSizeY", "408"},
  };
  for (const auto& row : rows) QTest::newRow(row[0]) << QString(row[0]) << QString::fromUtf8(row[1]);
}

void FmMainTest::startTexts() {
  QFETCH(QString, field);
  QFETCH(QString, text);
  auto* edit = window_->findChild<QLineEdit*>(field);
  QVERIFY(edit);
  QCOMPARE(edit->text(), text);
}

void FmMainTest::navigation_data() {
  QTest::addColumn<QString>("trigger");
  QTest::addColumn<QString>("page");
  QTest::newRow("bbParamSet") << "bbParamSet" << "tsParamSet";
  QTest::newRow("bbResult") << "bbResult" << "tsResult";
  QTest::newRow("bbDrawSet") << "bbDrawSet" << "tsDrawSet";
  QTest::newRow("Parameter Settings") << "ParameterSettings1" << "tsParamSet";
  QTest::newRow("View Result") << "ViewResult1" << "tsResult";
  QTest::newRow("Drawing Graphics") << "DrawingGraphics1" << "tsDrawing";
  QTest::newRow("Drawing Settings") << "DrawingSettings1" << "tsDrawSet";
  QTest::newRow("Draw Graphics") << "DrawGraphics1" << "tsDrawing";
}

void FmMainTest::navigation() {
  QFETCH(QString, trigger);
  QFETCH(QString, page);
  ShowWindow();
  // Start from another page than the one expected.
  Find<QTabWidget>(*window_, "pcPage")->setCurrentIndex(page == "tsResult" ? 0 : 1);
  if (auto* button = window_->findChild<QPushButton*>(trigger)) {
    QTest::mouseClick(button, Qt::LeftButton);
  } else {
    QAction* action = Action(qPrintable(trigger));
    QVERIFY(action);
    action->trigger();
  }
  QCOMPARE(Find<QTabWidget>(*window_, "pcPage")->currentWidget()->objectName(), page);
  QVERIFY(errors_.isEmpty());
  // Switching pages changes nothing else.
  QVERIFY(Find<QPushButton>(*window_, "bbBuildGrf")->isHidden());
}

void FmMainTest::parameterChangeHidesPlotButton_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<bool>("hides");
  for (const char* name : {"meLimUp", "meLimDn", "meLimLf", "meLimRt", "meScoInt", "meScoRig",
                           "meEpsRig", "meEpsOpr", "meBegPar", "meScoItr", "meRejim", "meNevArg",
                           "meNevFun", "meBegArg", "cbMethod", "cbEquatS"}) {
    QTest::newRow(name) << QString(name) << true;
  }
  for (const char* name : {"edSrXb", "edSrYe", "edSgXs", "cbDrExact", "cbClipGa"}) {
    QTest::newRow(name) << QString(name) << false;
  }
}

void FmMainTest::parameterChangeHidesPlotButton() {
  QFETCH(QString, control);
  QFETCH(bool, hides);
  ShowWindow();
  // The calculation command shows the button before it calculates.
  window_->startCalculation();
  window_->waitForCalculation();
  QVERIFY(!Find<QPushButton>(*window_, "bbBuildGrf")->isHidden());
  if (auto* edit = window_->findChild<QLineEdit*>(control)) {
    edit->setFocus();
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_0);
  } else if (auto* list = window_->findChild<QComboBox*>(control)) {
    list->setCurrentIndex(1);
  } else {
    auto* box = window_->findChild<QCheckBox*>(control);
    QVERIFY(box);
    box->click();
  }
  QCOMPARE(Find<QPushButton>(*window_, "bbBuildGrf")->isHidden(), hides);
}

void FmMainTest::inertMenuItemsDoNothing() {
  ShowWindow();
  Find<QTabWidget>(*window_, "pcPage")->setCurrentWidget(Find<QWidget>(*window_, "tsDrawSet"));
  Find<QPlainTextEdit>(*window_, "mmOtchet")->setPlainText("kept");
  // The session items work; a cancelled choice of file leaves everything as
  // the inert items do.
  int chosen = 0;
  window_->setFileChooser([&chosen](bool, const QString&, const QString&, const QString&) {
    ++chosen;
    return QString();
  });
  for (const char* name : {"Save1", "SaveAs1", "Load1", "Solvermethod1", "SetEquval1",
                           "Configurations1", "Use1"}) {
    QAction* action = Action(name);
    QVERIFY2(action && action->isEnabled(), name);
    const bool session = QByteArray(name) == "Save1" || QByteArray(name) == "SaveAs1" ||
                         QByteArray(name) == "Load1";
    // (The session items carry the platform's standard keys, where it has them.)
    if (!session) QVERIFY(action->shortcut().isEmpty());
    const int before = chosen;
    action->trigger();
    QCOMPARE(chosen, before + (session ? 1 : 0));
    QCOMPARE(Find<QTabWidget>(*window_, "pcPage")->currentWidget(), Find<QWidget>(*window_, "tsDrawSet"));
    QVERIFY(Find<QPushButton>(*window_, "bbBuildGrf")->isHidden());
    QCOMPARE(Find<QPlainTextEdit>(*window_, "mmOtchet")->toPlainText(), QString("kept"));
    QVERIFY(Find<solva::fmAbout>(*window_, "fmAbout")->isHidden() && Find<solva::fmAutor>(*window_, "fmAutor")->isHidden());
    QVERIFY(window_->isVisible());
  }
  QVERIFY(errors_.isEmpty());
}

void FmMainTest::aboutAndAuthorWindowsOpenOnce() {
  ShowWindow();
  Action("About1")->trigger();
  Action("About1")->trigger();
  int aboutWindows = 0;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    aboutWindows += widget->objectName() == "fmAbout" && widget->isVisible();
  }
  QCOMPARE(aboutWindows, 1);
  QCOMPARE(Find<solva::fmAbout>(*window_, "fmAbout")->windowTitle(), QString("О программе"));
  const QStringList aboutLines = MemoLines(Find<solva::fmAbout>(*window_, "fmAbout")->mmAbout);
  QCOMPARE(aboutLines.size(), 1);
  QVERIFY(aboutLines[0].startsWith("   ") && aboutLines[0].endsWith("..."));

  Action("Autor1")->trigger();
  QVERIFY(Find<solva::fmAbout>(*window_, "fmAbout")->isVisible() && Find<solva::fmAutor>(*window_, "fmAutor")->isVisible());
  QCOMPARE(Find<solva::fmAutor>(*window_, "fmAutor")->windowTitle(), QString("Об авторе"));
  const QStringList autorLines = MemoLines(Find<solva::fmAutor>(*window_, "fmAutor")->mmAutor);
  QCOMPARE(autorLines.size(), 8);
  QVERIFY(autorLines[5].isEmpty());

  // Modeless: the main window goes on taking input meanwhile.
  QTest::mouseClick(Find<QPushButton>(*window_, "bbResult"), Qt::LeftButton);
  QCOMPARE(Find<QTabWidget>(*window_, "pcPage")->currentWidget(), Find<QWidget>(*window_, "tsResult"));

  // Closing only hides; the next "About" shows the same window with its text.
  Find<solva::fmAbout>(*window_, "fmAbout")->mmAbout->setPlainText("typed");
  Find<solva::fmAbout>(*window_, "fmAbout")->close();
  QVERIFY(Find<solva::fmAbout>(*window_, "fmAbout")->isHidden());
  Action("About1")->trigger();
  QVERIFY(Find<solva::fmAbout>(*window_, "fmAbout")->isVisible());
  QCOMPARE(Find<solva::fmAbout>(*window_, "fmAbout")->mmAbout->toPlainText(), QString("typed"));
}

void FmMainTest::drawBeforeCalculationShowsGridOnly() {
  ShowWindow();
  Action("DrawGraphics1")->trigger();
  QCOMPARE(Find<QTabWidget>(*window_, "pcPage")->currentWidget(), Find<QWidget>(*window_, "tsDrawing"));
  QVERIFY(errors_.isEmpty());
  const QImage& image = Find<solva::PaintBox>(*window_, "pbDrawArea")->image();
  QCOMPARE(image.size(), Find<solva::PaintBox>(*window_, "pbDrawArea")->size());
  QVERIFY(CountPixels(image, kBlack) > 0);
  QCOMPARE(CountPixels(image, kRed), 0);
  QCOMPARE(CountPixels(image, kBlue), 0);
  QCOMPARE(CountPixels(image, kGreen), 0);
}

void FmMainTest::sizeFieldsFollowTheDrawingArea() {
  ShowWindow();
  Find<QAction>(*window_, "DrawingGraphics1")->trigger();
  window_->resize(window_->width() + 60, window_->height() + 30);
  QTRY_COMPARE(Find<QLineEdit>(*window_, "meWkSizeX")->text(), QString::number(Find<solva::PaintBox>(*window_, "pbDrawArea")->width()));
  QCOMPARE(Find<QLineEdit>(*window_, "meWkSizeY")->text(), QString::number(Find<solva::PaintBox>(*window_, "pbDrawArea")->height()));

  // On another page the window's own paint measures the area.
  Find<QAction>(*window_, "ParameterSettings1")->trigger();
  window_->resize(window_->width() - 100, window_->height() - 50);
  QTRY_COMPARE(Find<QLineEdit>(*window_, "meWkSizeX")->text(), QString::number(Find<QWidget>(*window_, "tsParamSet")->width()));
  QCOMPARE(Find<QLineEdit>(*window_, "meWkSizeY")->text(), QString::number(Find<QWidget>(*window_, "tsParamSet")->height()));
  QVERIFY(errors_.isEmpty());
}

void FmMainTest::drawingErrorIsReportedOncePerCause() {
  ShowWindow();
  Find<QLineEdit>(*window_, "edSgXs")->setText("x");
  const QString bad = "'x' is not a valid integer value";

  // The plot command reports the error at once ...
  Action("DrawGraphics1")->trigger();
  QCOMPARE(errors_, QStringList{bad});
  // ... and the repaints that follow stay silent.
  Find<solva::PaintBox>(*window_, "pbDrawArea")->repaint();
  window_->repaint();
  QTest::qWait(20);
  QCOMPARE(errors_.size(), 1);

  // A click is an explicit drawing and reports again.
  QTest::mouseClick(Find<solva::PaintBox>(*window_, "pbDrawArea"), Qt::LeftButton);
  QCOMPARE(errors_.size(), 2);

  // A changed setting with a new error: the next paint reports it, once.
  Find<QLineEdit>(*window_, "edSgXs")->setText("y");
  Find<solva::PaintBox>(*window_, "pbDrawArea")->repaint();
  Find<solva::PaintBox>(*window_, "pbDrawArea")->repaint();
  QTRY_COMPARE(errors_.size(), 3);
  QTest::qWait(20);
  QCOMPARE(errors_.size(), 3);
  QCOMPARE(errors_.last(), QString("'y' is not a valid integer value"));

  // Cured: drawing goes on without a word.
  Find<QLineEdit>(*window_, "edSgXs")->setText("2");
  Find<solva::PaintBox>(*window_, "pbDrawArea")->repaint();
  QTest::mouseClick(Find<solva::PaintBox>(*window_, "pbDrawArea"), Qt::LeftButton);
  QTest::qWait(20);
  QCOMPARE(errors_.size(), 3);
}

void FmMainTest::typingASettingDrawsNothing() {
  // A setting takes effect at the next drawing: typing a bad one on the
  // settings page (whose fields repaint with every key) raises no error.
  ShowWindow();
  QTest::mouseClick(Find<QPushButton>(*window_, "bbDrawSet"), Qt::LeftButton);
  Find<QLineEdit>(*window_, "edSgXs")->setFocus();
  Find<QLineEdit>(*window_, "edSgXs")->selectAll();
  QTest::keyClicks(Find<QLineEdit>(*window_, "edSgXs"), "x1");
  QTest::qWait(100);
  QVERIFY(errors_.isEmpty());
  // The next drawing reports it.
  Action("DrawingGraphics1")->trigger();
  QTRY_COMPARE(errors_, QStringList{"'x1' is not a valid integer value"});
}

void FmMainTest::realErrorBoxCanBeClosed() {
  // The default reporter: the standard error box, closed here by a timer.
  auto window = std::make_unique<fmMain>();
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  Find<QLineEdit>(*window, "edSgYs")->setText("z");
  QString seen;
  QTimer closer;
  connect(&closer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      seen = box->text();
      box->done(QMessageBox::Ok);
    }
  });
  closer.start(10);
  window->buildPlot();
  QCOMPARE(seen, QString("'z' is not a valid integer value"));
  // The window goes on: pages switch, and no second box follows.
  seen.clear();
  QTest::qWait(50);
  QVERIFY(seen.isEmpty());
  Find<QAction>(*window, "ViewResult1")->trigger();
  QCOMPARE(Find<QTabWidget>(*window, "pcPage")->currentWidget(), Find<QWidget>(*window, "tsResult"));
}

void FmMainTest::calculateWithDefaults() {
  ShowWindow();
  QTest::mouseClick(Find<QPushButton>(*window_, "bbCalcul"), Qt::LeftButton);
  window_->waitForCalculation();
  QCOMPARE(errors_, QStringList{});
  QCOMPARE(Find<QTabWidget>(*window_, "pcPage")->currentWidget(), Find<QWidget>(*window_, "tsResult"));
  QVERIFY(!Find<QPushButton>(*window_, "bbBuildGrf")->isHidden());

  // The memo holds the core's report, line for line.
  solva::CalcState reference;
  QTemporaryDir otherDir;
  solva::DOCALC(solva::ParamTexts{}, reference, otherDir.path().toStdString());
  QStringList expected;
  for (const std::string& line : reference.report) expected << QString::fromStdString(line);
  QVERIFY(expected.size() > 66);
  QCOMPARE(MemoLines(Find<QPlainTextEdit>(*window_, "mmOtchet")), expected);
  QVERIFY(QFile::exists("dat.dat"));

  // The plot shows the three curves.
  QTest::mouseClick(Find<QPushButton>(*window_, "bbBuildGrf"), Qt::LeftButton);
  QCOMPARE(Find<QTabWidget>(*window_, "pcPage")->currentWidget(), Find<QWidget>(*window_, "tsDrawing"));
  const QImage& image = Find<solva::PaintBox>(*window_, "pbDrawArea")->image();
  QVERIFY(CountPixels(image, kRed) > 0);
  QVERIFY(CountPixels(image, kBlue) > 0);
  QVERIFY(CountPixels(image, kGreen) > 0);

  // A parameter that nothing reads still hides the button, and the curves go.
  Find<QLineEdit>(*window_, "meNevArg")->setText("1.0");
  QVERIFY(Find<QPushButton>(*window_, "bbBuildGrf")->isHidden());
  Action("DrawGraphics1")->trigger();
  QCOMPARE(CountPixels(Find<solva::PaintBox>(*window_, "pbDrawArea")->image(), kRed), 0);

  // The method list is not read: the other entry gives the same report.
  Find<QComboBox>(*window_, "cbMethod")->setCurrentIndex(1);
  Action("StartCalculate1")->trigger();
  QCOMPARE(MemoLines(Find<QPlainTextEdit>(*window_, "mmOtchet")), expected);
  QVERIFY(errors_.isEmpty());

  // "Quit" closes the window.
  Action("Quit1")->trigger();
  QVERIFY(!window_->isVisible());
}

QByteArray FileBytes(const QString& path);

void FmMainTest::faultShowsErrorAndWindowGoesOn() {
  // n = 1 cannot be calculated; the window shows the core's own message.
  solva::ParamTexts texts;
  texts.n = std::string("1");  // (a move: GCC 12 gives a false -Wrestrict on a literal)
  QString coreMessage;
  try {
    solva::CalcState reference;
    QTemporaryDir otherDir;
    solva::DOCALC(texts, reference, otherDir.path().toStdString());
  } catch (const solva::CalcError& e) {
    coreMessage = QString::fromStdString(e.what());
  }
  QVERIFY(!coreMessage.isEmpty());

  ShowWindow();
  window_->startCalculation();  // a good calculation first, so there are curves
  window_->waitForCalculation();
  QVERIFY(errors_.isEmpty());
  const QByteArray data = FileBytes("dat.dat");
  const long double alfa = window_->calcState().vars.ALFA;
  Find<QLineEdit>(*window_, "meScoInt")->setText("1");
  QTest::mouseClick(Find<QPushButton>(*window_, "bbCalcul"), Qt::LeftButton);
  window_->waitForCalculation();
  QCOMPARE(errors_, QStringList{coreMessage});
  // The refused run keeps the previous results: the data file and the values.
  QCOMPARE(FileBytes("dat.dat"), data);
  QVERIFY(window_->calcState().vars.ALFA == alfa);
  // The run was refused before it started: the refused field is shown,
  // marked, and the plot button stays hidden as the change of n left it.
  QCOMPARE(Find<QTabWidget>(*window_, "pcPage")->currentWidget(), Find<QWidget>(*window_, "tsParamSet"));
  QVERIFY(Find<QLineEdit>(*window_, "meScoInt")->property("refused").toBool());
  QVERIFY(Find<QPushButton>(*window_, "bbBuildGrf")->isHidden());
  // The memo holds the report of the calculation whose results are kept.
  QStringList written;
  for (const std::string& line : window_->calcState().report) written << QString::fromStdString(line);
  QCOMPARE(Find<QPlainTextEdit>(*window_, "mmOtchet")->toPlainText(), written.join('\n'));
  // Nothing of the earlier calculation is drawn for the failed one.
  window_->buildPlot();
  QCOMPARE(errors_.size(), 1);
  QCOMPARE(CountPixels(Find<solva::PaintBox>(*window_, "pbDrawArea")->image(), kRed), 0);

  // A value beyond the 64-bit range: the fault's own words, and the field.
  Find<QLineEdit>(*window_, "meScoInt")->setText("1e400");
  window_->startCalculation();
  window_->waitForCalculation();
  QCOMPARE(errors_.size(), 2);
  QCOMPARE(errors_.last(), QString::fromUtf8("Invalid floating point operation\n"
                                             "Значение поля n= \"1e400\""));
  errors_.removeLast();

  // The window goes on: a good calculation works again.
  Find<QLineEdit>(*window_, "meScoInt")->setText("30");
  window_->startCalculation();
  window_->waitForCalculation();
  QCOMPARE(errors_.size(), 1);
  QVERIFY(MemoLines(Find<QPlainTextEdit>(*window_, "mmOtchet")).size() > 66);
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

namespace {

// A size whose run takes seconds, so that it goes to the background.
constexpr const char* kLongSize = "1200";

// Holds a finished calculation until it is stopped: a run that cannot end on
// its own, whatever the machine's speed.
void HoldUntilStopped(solva::CalcJob& job) { job.WaitForStop(); }

}  // namespace

void FmMainTest::longRunShowsProgressAndEscapeStopsIt() {
  ShowWindow();
  window_->startCalculation();
  window_->waitForCalculation();
  QVERIFY(!window_->calculationRunning());
  const QString report = Find<QPlainTextEdit>(*window_, "mmOtchet")->toPlainText();
  const long double alfa = window_->calcState().vars.ALFA;
  const solva::RealVector* z = window_->calcState().curves.Z;
  QVERIFY(z != nullptr);
  const QByteArray data = FileBytes("dat.dat");
  QVERIFY(!data.isEmpty());

  window_->setCalculationHold(HoldUntilStopped);
  Find<QLineEdit>(*window_, "meScoInt")->setText(kLongSize);
  Find<QLineEdit>(*window_, "meScoRig")->setText(kLongSize);
  window_->startCalculation();
  QVERIFY(window_->calculationRunning());
  QVERIFY(!Find<QPushButton>(*window_, "bbCalcul")->isEnabled());
  QVERIFY(!Action("StartCalculate1")->isEnabled());
  QVERIFY(!Find<QPushButton>(*window_, "bbStop")->isHidden());
  QVERIFY(!Find<QProgressBar>(*window_, "prProgress")->isHidden());

  // The bar moves while the run goes on, and the status names the phase.
  QTRY_VERIFY_WITH_TIMEOUT(Find<QLabel>(*window_, "lbStatus")->text().contains(QString::fromUtf8("Бидиагонализация")),
                           60000);
  const int first = Find<QProgressBar>(*window_, "prProgress")->value();
  QTRY_VERIFY_WITH_TIMEOUT(Find<QProgressBar>(*window_, "prProgress")->value() > first, 60000);
  QVERIFY(window_->calculationRunning());

  // Escape stops it; everything of the previous run stays.
  QTest::keyClick(window_.get(), Qt::Key_Escape);
  window_->waitForCalculation();
  QVERIFY(!window_->calculationRunning());
  window_->setCalculationHold(nullptr);
  QCOMPARE(Find<QLabel>(*window_, "lbStatus")->text(), QString::fromUtf8("Расчёт остановлен"));
  QVERIFY(errors_.isEmpty());
  QCOMPARE(Find<QPlainTextEdit>(*window_, "mmOtchet")->toPlainText(), report);
  QVERIFY(window_->calcState().vars.ALFA == alfa);
  QCOMPARE(window_->calcState().curves.Z, z);
  QVERIFY(Find<QPushButton>(*window_, "bbCalcul")->isEnabled());
  QVERIFY(Find<QPushButton>(*window_, "bbStop")->isHidden());
  QVERIFY(Find<QProgressBar>(*window_, "prProgress")->isHidden());
  // The stopped run's own data file never replaced dat.dat.
  QCOMPARE(FileBytes("dat.dat"), data);

  // The fields were edited for this run: the plot button stays hidden after
  // the stop, and a next run (back to the default size) works.
  Find<QLineEdit>(*window_, "meScoInt")->setText("30");
  Find<QLineEdit>(*window_, "meScoRig")->setText("30");
  window_->startCalculation();
  window_->waitForCalculation();
  QVERIFY(!window_->calculationRunning());
  QCOMPARE(Find<QPlainTextEdit>(*window_, "mmOtchet")->toPlainText(), report);
  QVERIFY(Find<QLabel>(*window_, "lbStatus")->text().startsWith(QString::fromUtf8("Расчёт занял")));
  QVERIFY(Find<QLabel>(*window_, "lbStatus")->text().contains(QString::fromUtf8("IERR = ")));
}

void FmMainTest::closingDuringARunEndsIt() {
  ShowWindow();
  window_->setCalculationHold(HoldUntilStopped);
  Find<QLineEdit>(*window_, "meScoInt")->setText(kLongSize);
  Find<QLineEdit>(*window_, "meScoRig")->setText(kLongSize);
  window_->startCalculation();
  QVERIFY(window_->calculationRunning());
  QTRY_VERIFY_WITH_TIMEOUT(Find<QProgressBar>(*window_, "prProgress")->value() > 0, 60000);
  QElapsedTimer clock;
  clock.start();
  QVERIFY(window_->close());
  QVERIFY(!window_->calculationRunning());
  qInfo("closed %lld ms after the request", static_cast<long long>(clock.elapsed()));
  QVERIFY(errors_.isEmpty());
}

namespace {

// Counts the paint events of one widget.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

// While a long run goes on, the window answers every resize with a repaint:
// the user-interface thread is never the one calculating.
void FmMainTest::windowRepaintsWhileResizedDuringARun() {
  ShowWindow();
  // A run that cannot end on its own; closing the window stops it.
  window_->setCalculationHold(HoldUntilStopped);
  Find<QLineEdit>(*window_, "meScoInt")->setText(kLongSize);
  Find<QLineEdit>(*window_, "meScoRig")->setText(kLongSize);
  window_->startCalculation();
  QVERIFY(window_->calculationRunning());
  PaintCounter counter;
  window_->installEventFilter(&counter);
  constexpr int kResizes = 25;
  for (int k = 0; k < kResizes; ++k) {
    window_->resize(800 + (k % 2) * 40, 560 + (k % 2) * 30);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  window_->removeEventFilter(&counter);
  qInfo("%d resizes, %d repaints of the window during a run", kResizes, counter.paints);
  QVERIFY(window_->calculationRunning());
  QVERIFY(counter.paints >= kResizes / 2);
  QVERIFY(window_->close());
}

// View > Язык / Language: the window's language is checked; the other one is
// remembered for the next start and the user is told so in both languages,
// the window's texts staying as they are.
void FmMainTest::languageMenuRemembersTheChoice() {
  QSettings(QStringLiteral("SOLVA"), QStringLiteral("solva")).remove(QLatin1String(solva::kLanguageKey));
  struct Case {
    solva::Language shown;  // the language the window is built in
    const char* other;      // the item of the other language
    solva::Language chosen;
  };
  const Case kCases[] = {
      {solva::Language::kRussian, "LanguageEn1", solva::Language::kEnglish},
      {solva::Language::kEnglish, "LanguageRu1", solva::Language::kRussian},
  };
  for (const Case& c : kCases) {
    QVERIFY(solva::InstallTranslators(c.shown));
    auto window = std::make_unique<fmMain>();
    QStringList infos;
    window->setErrorReporter([this](const QString& message) { errors_ << message; });
    window->setInfoReporter([&infos](const QString& message) { infos << message; });
    QMenu* menu = window->findChild<QMenu*>("Language1");
    QVERIFY(menu != nullptr);
    QCOMPARE(window->findChild<QMenu*>("View1")->actions().contains(menu->menuAction()), true);
    QAction* ru = window->findChild<QAction*>("LanguageRu1");
    QAction* en = window->findChild<QAction*>("LanguageEn1");
    QVERIFY(ru != nullptr && en != nullptr);
    // Each by its own name, whatever the window's language.
    QCOMPARE(ru->text(), QString("Русский"));
    QCOMPARE(en->text(), QString("English"));
    QVERIFY(ru->isCheckable() && en->isCheckable());
    QCOMPARE(ru->isChecked(), c.shown == solva::Language::kRussian);
    QCOMPARE(en->isChecked(), c.shown == solva::Language::kEnglish);
    const QString tab = Find<QTabWidget>(*window, "pcPage")->tabText(0);

    window->findChild<QAction*>(c.other)->trigger();
    QCOMPARE(solva::RememberedLanguage(), std::optional<solva::Language>(c.chosen));
    QCOMPARE(infos, QStringList{"Язык интерфейса сменится при следующем запуске.\n"
                                "The interface language changes at the next start."});
    QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
    // The items are exclusive: the chosen one alone is checked.
    QCOMPARE(ru->isChecked(), c.chosen == solva::Language::kRussian);
    QCOMPARE(en->isChecked(), c.chosen == solva::Language::kEnglish);
    // The texts change only with the next start.
    QCOMPARE(Find<QTabWidget>(*window, "pcPage")->tabText(0), tab);
    // Back to the window's own language: remembered, and nothing to say.
    const char* own = c.shown == solva::Language::kEnglish ? "LanguageEn1" : "LanguageRu1";
    window->findChild<QAction*>(own)->trigger();
    QCOMPARE(solva::RememberedLanguage(), std::optional<solva::Language>(c.shown));
    QCOMPARE(infos.size(), 1);
    window.reset();
  }
  solva::RemoveTranslators();
  QSettings(QStringLiteral("SOLVA"), QStringLiteral("solva")).remove(QLatin1String(solva::kLanguageKey));

  // Settings that cannot be written (their folder would lie inside a file):
  // the user is told so, nothing is remembered and the menu shows the
  // window's language again.
  QTemporaryDir blocked;
  QVERIFY(blocked.isValid());
  QFile file(blocked.filePath("file"));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.close();
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, blocked.filePath("file/config"));
  {
    QStringList infos;
    window_->setInfoReporter([&infos](const QString& message) { infos << message; });
    Action("LanguageEn1")->trigger();
    QCOMPARE(errors_, QStringList{"Не удалось сохранить выбор языка интерфейса.\n"
                                  "The choice of the interface language could not be saved."});
    QVERIFY(infos.isEmpty());
    QVERIFY(Action("LanguageRu1")->isChecked());
    QVERIFY(!Action("LanguageEn1")->isChecked());
  }
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                     QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
  QVERIFY(!solva::RememberedLanguage().has_value());
}

QTEST_MAIN(FmMainTest)
#include "fmmain_test.moc"
