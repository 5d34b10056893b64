// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "ui/fmmain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonObject>
#include <QMenu>
#include <QFontDatabase>
#include <QPainter>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QKeySequence>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "problem/convert.h"
#include "problem/fpfault.h"
#include "problem/problem.h"
#include "run/param_table.h"
#include "run/problems.h"
#include "ui/noisepage.h"
#include "ui/problempage.h"
#include "ui/fmabout.h"
#include "ui/fmautor.h"
#include "ui/paintbox.h"
#include "ui/pictures.h"
#include "qtcanvas/qimage_canvas.h"
#include "ui/secondary.h"

namespace solva {
namespace {

// The rows of the parameters page: label, caption, field, field top, and the
// default text of the fields that are not parameters of the calculation (the
// parameters' defaults come from the parameter table).
struct ParamFieldRow {
  const char* label;
  const char* caption;
  const char* field;
  int top;
  const char* text;
};

const ParamFieldRow kParamRows[] = {
    {"lbLimUp", "Нижний предел интегрирования                               a=", "meLimUp", 16, nullptr},
    {"lbLimDn", "Верхний предел интегрирования                               b=", "meLimDn", 32, nullptr},
    {"lbLimLf", "Левая граница                                                             c=", "meLimLf", 56, nullptr},
    {"lbLimRt", "Правая граница                                                           d=", "meLimRt", 72, nullptr},
    {"lbScoInt", "Число точек дискретизации интеграла                    n=", "meScoInt", 96, nullptr},
    {"lbScoRig", "Число точек дискретизации правой части               m=", "meScoRig", 120, nullptr},
    {"lbEpsRig", "Погрешность задания правой части                        de=", "meEpsRig", 144, nullptr},
    {"lbEpsOpr", "Погрешность задания оператора                              h=", "meEpsOpr", 160, nullptr},
    {"lbBegPar", "Начальное значение параметра регуляризации     al=", "meBegPar", 184, nullptr},
    {"lbScoItr", "Максимум итераций в методе хорд                     imax=", "meScoItr", 208, nullptr},
    {"lbRejim", "Режим поиска                                                           C1=", "meRejim", 232, nullptr},
    {"lbNevArg", "Точность минимума невязки по аргументу", "meNevArg", 256, "0.0"},
    {"lbNevFun", "Точность минимума невязки по функции", "meNevFun", 280, "0.0"},
    {"lbBegArg", "Начальное приближение аргументу", "meBegArg", 304, "0.0"},
};

// The rows of the drawing-settings group: caption, top, left and right field
// with the default texts of the fields that are not drawing settings.
struct SettingsRow {
  const char* caption;
  int top;
  const char* left;
  const char* leftText;
  const char* right;
  const char* rightText;
};

const SettingsRow kSettingsRows[] = {
    {"Диапазон оси абсцисс", 24, "edSrXb", nullptr, "edSrXe", nullptr},
    {"Диапазон оси ординат", 56, "edSrYb", nullptr, "edSrYe", nullptr},
    {"Центр системы координат", 88, "edSrXc", nullptr, "edSrYc", nullptr},
    {"Шаг числовых значений", 120, "edSrXs", nullptr, "edSrYs", nullptr},
    {"Количество сегментов подсетки", 152, "edSgXs", nullptr, "edSgYs", nullptr},
    {"Размеры графич. области (pix)", 184, "meWkSizeX", "408", "meWkSizeY", "408"},
};

struct CheckRow {
  const char* name;
  int left;
  int top;
  const char* caption;
};

const CheckRow kCheckRows[] = {
    {"cbDrBig", 16, 24, "Крупная сетка"},
    {"cbDrSmall", 16, 56, "Мелкая сетка"},
    {"cbDrAxis", 16, 88, "Оси координат"},
    {"cbDrNumb", 16, 120, "Числовые значения"},
    {"cbDrExact", 200, 24, "Точное решение"},
    {"cbDrApprox", 200, 56, "Полученное решение"},
    {"cbDrGauss", 200, 88, "Решение по Гауссу"},
    {"cbClipGa", 200, 120, "Вписывать график решения"},
};

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  label->move(left, top);
  label->adjustSize();
  return label;
}

// A caption padded with a run of blanks so that, in the form's original
// font, the symbol at its end stands just before the field on its right.
// Other fonts give blanks and letters other widths, so the caption is drawn
// in two parts instead: the words at the left edge and the symbol at the
// right edge of the label, which ends where the blanks were meant to end.
// text() stays the caption exactly as written.
class PaddedCaption : public QLabel {
 public:
  PaddedCaption(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    const qsizetype run = caption.lastIndexOf(QStringLiteral("  "));
    qsizetype start = run;
    while (start > 0 && caption[start - 1] == QLatin1Char(' ')) --start;
    words_ = caption.left(start);
    symbol_ = caption.mid(run + 2).trimmed();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    style()->drawItemText(&painter, rect(), Qt::AlignLeft | Qt::AlignVCenter, palette(),
                          isEnabled(), words_, foregroundRole());
    style()->drawItemText(&painter, rect(), Qt::AlignRight | Qt::AlignVCenter, palette(),
                          isEnabled(), symbol_, foregroundRole());
  }

 private:
  QString words_;
  QString symbol_;
};

// The width a caption needs: a padded caption its words, one blank and its
// symbol; any other its whole text.
int CaptionWidth(const QFontMetrics& metrics, const QString& caption) {
  const qsizetype run = caption.lastIndexOf(QStringLiteral("  "));
  if (run < 0) return metrics.horizontalAdvance(caption);
  return metrics.horizontalAdvance(caption.left(run).trimmed() + QLatin1Char(' ') +
                                   caption.mid(run).trimmed());
}

// A row caption from (left, top) to just before `right`.
QLabel* MakeRowCaption(QWidget* parent, const char* name, const QString& caption, int left,
                       int top, int right) {
  if (!caption.contains(QStringLiteral("  "))) return MakeLabel(parent, name, caption, left, top);
  auto* label = new PaddedCaption(caption, parent);
  label->setObjectName(name);
  label->setGeometry(left, top, right - left, label->sizeHint().height());
  return label;
}

// The text a field opens with: the parameter table's default for the
// parameters and drawing settings, `own` for the window's other fields.
QString DefaultFieldText(const char* control, const char* own) {
  for (const auto& row : kProblemTextRows)
    if (std::strcmp(row.control, control) == 0) return QString::fromStdString(row.DefaultValue());
  for (const auto& row : kDrawTextRows)
    if (std::strcmp(row.control, control) == 0) return QString::fromStdString(row.DefaultValue());
  return QString::fromUtf8(own);
}

bool DefaultChecked(const char* control) {
  for (const auto& row : kDrawFlagRows)
    if (std::strcmp(row.control, control) == 0) return row.DefaultValue();
  return true;
}

QLineEdit* MakeField(QWidget* parent, const char* name, const QString& text, QRect place) {
  auto* field = new QLineEdit(text, parent);
  field->setObjectName(name);
  field->setGeometry(place);
  return field;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        const QIcon& icon, QRect place) {
  auto* button = new QPushButton(icon, caption, parent);
  button->setObjectName(name);
  button->setIconSize(QSize(16, 16));
  button->setGeometry(place);
  return button;
}

std::string Std(const QLineEdit* field) { return field->text().toStdString(); }

void MarkPartlyRead(QLineEdit* field) {
  const RealReading r = ReadRealText(field->text().toStdString());
  if (r.whole) {
    field->setStyleSheet(QString());
    field->setToolTip(field->property("about").toString());
    field->setProperty("partlyRead", false);
    return;
  }
  field->setStyleSheet(QStringLiteral("QLineEdit { background: #ffe4b5; }"));
  field->setToolTip(QStringLiteral("используется значение ") + QString::fromStdString(r.shown));
  field->setProperty("partlyRead", true);
}


}  // namespace

fmMain::fmMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName("fmMain");
  setWindowTitle("SOLVA");
  setWindowIcon(DishIcon());
  // The window's design font: 11 pixels high, as the layout below assumes.
  QFont designFont = font();
  designFont.setPixelSize(11);
  setFont(designFont);

  reportError_ = [this](const QString& message) {
    QMessageBox::critical(this, QStringLiteral("SOLVA"), message);
  };
  ask_ = [this](const QString& text, bool offerSave) {
    if (offerSave) {
      switch (QMessageBox::question(this, QStringLiteral("SOLVA"), text,
                                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                    QMessageBox::Save)) {
        case QMessageBox::Save: return Answer::kSave;
        case QMessageBox::Discard: return Answer::kDiscard;
        default: return Answer::kCancel;
      }
    }
    return QMessageBox::question(this, QStringLiteral("SOLVA"), text) == QMessageBox::Yes
               ? Answer::kYes : Answer::kNo;
  };

  BuildMenu();

  auto* central = new QWidget(this);
  auto* row = new QHBoxLayout(central);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  pcPage = new QTabWidget(central);
  pcPage->setObjectName("pcPage");
  pcPage->addTab(BuildParamPage(), QStringLiteral("  Параметры уравнения  "));
  pcPage->addTab(BuildResultPage(), QStringLiteral("   Отчет  "));
  pcPage->addTab(BuildDrawingPage(), QStringLiteral("  График   "));
  pcPage->addTab(BuildDrawSetPage(), QStringLiteral("  Графические параметры  "));
  tsStudy = new StudyPage(this);
  pcPage->addTab(tsStudy, QStringLiteral("  Исследование  "));
  tsNoise = new NoisePage(this);
  pcPage->addTab(tsNoise, QStringLiteral("  Статистика шума  "));
  tsProblem = new ProblemPage(this);
  pcPage->addTab(tsProblem, QStringLiteral("  Задача  "));
  connect(tsProblem, &ProblemPage::problemChanged, this, &fmMain::ProblemChanged);
  connect(meScoInt, &QLineEdit::textChanged, this, &fmMain::ShowGreyedValues);
  // The tabs of all seven pages would make the window wider than a small
  // screen: the tab bar scrolls when the window is narrow.
  pcPage->setUsesScrollButtons(true);
  pcPage->setElideMode(Qt::ElideNone);
  row->addWidget(pcPage, 1);
  row->addWidget(BuildPanel());
  setCentralWidget(central);

  auto* status = new QStatusBar(this);
  status->setObjectName("StatusBar1");
  status->setFixedHeight(20);
  setStatusBar(status);
  // The calculation's phase and duration, and its progress while it runs.
  lbStatus = new QLabel(status);
  lbStatus->setObjectName("lbStatus");
  status->addWidget(lbStatus, 1);
  prProgress = new QProgressBar(status);
  prProgress->setObjectName("prProgress");
  prProgress->setRange(0, 1000);
  prProgress->setTextVisible(false);
  prProgress->setFixedWidth(160);
  prProgress->setVisible(false);
  status->addPermanentWidget(prProgress);
  progressTimer_ = new QTimer(this);
  connect(progressTimer_, &QTimer::timeout, this, &fmMain::UpdateProgress);

  FormCreate();
  ConnectSignals();

  // The client area of the design is 607 x 456 below the menu bar, or what
  // the controls need in this font if that is more.
  // It opens within the screen's available area (less the frame's room).
  resize(QSize(607, 456 + menuBar()->sizeHint().height()).expandedTo(minimumSizeHint()));
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect available = screen->availableGeometry();
    resize(size().boundedTo(available.size() - QSize(16, 40)));
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), available));
  }

  SetFieldTips();
  ShowStudyPage();

  // The secondary windows: the author window first, then the about window.
  autor = new fmAutor(this);
  about = new fmAbout(this);
}

fmMain::~fmMain() { StopAndWait(); }

void fmMain::BuildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("mnMain");
  // Adds one item; `handler` may be null for the items that do nothing.
  auto addItem = [this](QMenu* menu, const char* name, const char* caption,
                        void (fmMain::*handler)()) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(name);
    if (handler) connect(action, &QAction::triggered, this, handler);
    return action;
  };
  auto addMenu = [bar](const char* name, const char* caption) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(caption));
    menu->setObjectName(name);
    return menu;
  };

  QMenu* file = addMenu("File1", "File");
  QAction* save = addItem(file, "Save1", "Save", &fmMain::Save1Click);
  QAction* saveAs = addItem(file, "SaveAs1", "Save As ...", &fmMain::SaveAs1Click);
  QAction* load = addItem(file, "Load1", "Load", &fmMain::Load1Click);
  {
    addItem(file, "LoadData1", "Загрузить данные...", &fmMain::LoadData1Click);
    save->setShortcut(QKeySequence::Save);
    saveAs->setShortcut(QKeySequence::SaveAs);
    load->setShortcut(QKeySequence::Open);
    recentMenu_ = file->addMenu(QStringLiteral("Последние файлы"));
    recentMenu_->setObjectName("Recent1");
    QMenu* exportMenu = file->addMenu(QStringLiteral("Экспорт"));
    exportMenu->setObjectName("Export1");
    struct ExportItem {
      const char* name;
      const char* caption;
      ExportKind kind;
    };
    const ExportItem kExports[] = {
        {"ExportReport1", "Отчёт (текст UTF-8) ...", ExportKind::kReport},
        {"ExportPlotPng1", "График (PNG) ...", ExportKind::kPlotPng},
        {"ExportPlotSvg1", "График (SVG) ...", ExportKind::kPlotSvg},
        {"ExportLCurvePng1", "L-кривая (PNG) ...", ExportKind::kLCurvePng},
        {"ExportLCurveSvg1", "L-кривая (SVG) ...", ExportKind::kLCurveSvg},
        {"ExportAlfaPng1", "Невязка и норма от ALFA (PNG) ...", ExportKind::kAlfaPng},
        {"ExportAlfaSvg1", "Невязка и норма от ALFA (SVG) ...", ExportKind::kAlfaSvg},
        {"ExportErrorPng1", "Ошибка и GCV от ALFA (PNG) ...", ExportKind::kErrorPng},
        {"ExportErrorSvg1", "Ошибка и GCV от ALFA (SVG) ...", ExportKind::kErrorSvg},
        {"ExportSolutionsPng1", "Решения (PNG) ...", ExportKind::kSolutionsPng},
        {"ExportSolutionsSvg1", "Решения (SVG) ...", ExportKind::kSolutionsSvg},
        {"ExportSheetPng1", "Все графики исследования на одном листе (PNG) ...", ExportKind::kSheetPng},
        {"ExportSheetSvg1", "Все графики исследования на одном листе (SVG) ...", ExportKind::kSheetSvg},
        {"ExportSweepCsv1", "Перебор ALFA (CSV) ...", ExportKind::kSweepCsv},
    };
    for (const ExportItem& e : kExports) {
      QAction* action = exportMenu->addAction(QString::fromUtf8(e.caption));
      action->setObjectName(e.name);
      const ExportKind kind = e.kind;
      connect(action, &QAction::triggered, this, [this, kind] { ExportClick(kind); });
    }
    addItem(file, "ResetParams1", "Сбросить параметры", &fmMain::ResetParams1Click);
  }
  file->addSeparator()->setObjectName("N1");
  addItem(file, "Quit1", "Quit", &fmMain::Quit1Click)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

  QMenu* view = addMenu("View1", "View");
  addItem(view, "ParameterSettings1", "Parameter Settings", &fmMain::ParameterSettings1Click);
  addItem(view, "ViewResult1", "View Result", &fmMain::ViewResult1Click);
  addItem(view, "DrawingGraphics1", "Drawing Graphics", &fmMain::DrawingGraphics1Click);
  addItem(view, "DrawingSettings1", "Drawing Settings", &fmMain::DrawingSettings1Click);

  QMenu* run = addMenu("Run1", "Run");
  StartCalculate1 = addItem(run, "StartCalculate1", "Start Calculate", &fmMain::bbCalculClick);
  StartCalculate1->setShortcut(QKeySequence(Qt::Key_F9));
  // The study of the calculation, as the study page's button starts it.
  Study1 = addItem(run, "Study1", "Study", &fmMain::bbStudyClick);
  Study1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F9));
  StopCalculate1 = addItem(run, "StopCalculate1", "Остановить", &fmMain::StopCalculate1Click);
  StopCalculate1->setShortcut(QKeySequence(Qt::Key_Escape));
  StopCalculate1->setEnabled(false);
  addItem(run, "DrawGraphics1", "Draw Graphics", &fmMain::bbBuildGrfClick);

  QMenu* tools = addMenu("Tools1", "Tools");
  addItem(tools, "Solvermethod1", "Solver method", nullptr);
  addItem(tools, "SetEquval1", "Set Equval", nullptr);

  QMenu* setUp = addMenu("SetUp1", "SetUp");
  addItem(setUp, "Configurations1", "Configurations", nullptr);

  QMenu* help = addMenu("Help1", "Help");
  addItem(help, "About1", "About", &fmMain::About1Click);
  addItem(help, "Use1", "Use", nullptr);
  help->addSeparator()->setObjectName("N2");
  addItem(help, "Autor1", "Autor", &fmMain::Autor1Click);
}

QWidget* fmMain::BuildPanel() {
  pnPanel = new QFrame(this);
  pnPanel->setObjectName("pnPanel");
  static_cast<QFrame*>(pnPanel)->setFrameShape(QFrame::StyledPanel);
  pnPanel->setFixedWidth(191);
  bbCalcul = MakeButton(pnPanel, "bbCalcul", QStringLiteral("Произвести расчёт"),
                        CalculatorIcon(), QRect(16, 16, 161, 49));
  bbBuildGrf = MakeButton(pnPanel, "bbBuildGrf", QStringLiteral("Построить график  "),
                          BellChartIcon(), QRect(16, 72, 161, 41));
  bbParamSet = MakeButton(pnPanel, "bbParamSet", QStringLiteral(" Параметры  уравнения  "),
                          WritingHandIcon(), QRect(16, 128, 161, 33));
  bbDrawSet = MakeButton(pnPanel, "bbDrawSet", QStringLiteral("Графические параметры"),
                         LineChartIcon(), QRect(16, 168, 161, 33));
  bbResult = MakeButton(pnPanel, "bbResult", QStringLiteral(" Просмотр  результатов "),
                        TextPageIcon(), QRect(16, 208, 161, 33));
  auto* emblem = new QLabel(pnPanel);
  emblem->setObjectName("Image2");
  emblem->setGeometry(24, 256, 136, 172);
  emblem->setPixmap(EmblemPicture(136, 172));
  // Shown only while a calculation runs, in the place of the emblem.
  bbStop = MakeButton(pnPanel, "bbStop", QStringLiteral("Остановить  (Esc)"), QIcon(),
                      QRect(16, 256, 161, 41));
  bbStop->setVisible(false);
  return pnPanel;
}

QWidget* fmMain::BuildParamPage() {
  tsParamSet = new QWidget(this);
  tsParamSet->setObjectName("tsParamSet");
  auto* column = new QVBoxLayout(tsParamSet);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* gbListSet = new QGroupBox(QStringLiteral("Списки выбора"), tsParamSet);
  gbListSet->setObjectName("gbListSet");
  gbListSet->setFixedHeight(73);
  // The lists stand at 128 unless a caption needs more room in this font.
  const QString methodCaption = QStringLiteral("Метод регуляризации");
  const QString equatCaption = QStringLiteral("Точное решение    z(s)=");
  const int listLeft = std::max({128, 8 + CaptionWidth(fontMetrics(), methodCaption) + 6,
                                 8 + CaptionWidth(fontMetrics(), equatCaption) + 6});
  MakeLabel(gbListSet, "lbMethod", methodCaption, 8, 20);
  cbMethod = new QComboBox(gbListSet);
  cbMethod->setObjectName("cbMethod");
  cbMethod->setGeometry(listLeft, 16, 273, 21);
  cbMethod->setMaxVisibleItems(16);
  cbMethod->addItem(QStringLiteral("Уравнение Эйлера"));
  cbMethod->addItem(QStringLiteral("Сопряжённые градиенты"));
  MakeRowCaption(gbListSet, "lbEquatS", equatCaption, 8, 44, listLeft - 3);
  cbEquatS = new QComboBox(gbListSet);
  cbEquatS->setObjectName("cbEquatS");
  cbEquatS->setGeometry(listLeft, 40, 273, 21);
  gbListSet->setMinimumWidth(listLeft + 273 + 8);
  cbEquatS->setMaxVisibleItems(16);
  for (const char* text : kExactSolutionTexts) cbEquatS->addItem(QString::fromUtf8(text));
  column->addWidget(gbListSet);

  auto* gbBegPar = new QGroupBox(QStringLiteral("Начальные параметры"), tsParamSet);
  gbBegPar->setObjectName("gbBegPar");
  // The fields stand at 280 unless a caption needs more room in this font.
  int fieldLeft = 280;
  for (const ParamFieldRow& r : kParamRows) {
    fieldLeft = std::max(fieldLeft, 8 + CaptionWidth(fontMetrics(), QString::fromUtf8(r.caption)) + 6);
  }
  for (const ParamFieldRow& r : kParamRows) {
    MakeRowCaption(gbBegPar, r.label, QString::fromUtf8(r.caption), 8, r.top + 4, fieldLeft - 3);
    MakeField(gbBegPar, r.field, DefaultFieldText(r.field, r.text), QRect(fieldLeft, r.top, 121, 21));
  }
  gbBegPar->setMinimumSize(fieldLeft + 121 + 8, 304 + 21 + 8);
  column->addWidget(gbBegPar, 1);

  auto field = [this](const char* name) { return tsParamSet->findChild<QLineEdit*>(name); };
  meLimUp = field("meLimUp");
  meLimDn = field("meLimDn");
  meLimLf = field("meLimLf");
  meLimRt = field("meLimRt");
  meScoInt = field("meScoInt");
  meScoRig = field("meScoRig");
  meEpsRig = field("meEpsRig");
  meEpsOpr = field("meEpsOpr");
  meBegPar = field("meBegPar");
  meScoItr = field("meScoItr");
  meRejim = field("meRejim");
  meNevArg = field("meNevArg");
  meNevFun = field("meNevFun");
  meBegArg = field("meBegArg");
  return tsParamSet;
}

QWidget* fmMain::BuildResultPage() {
  tsResult = new QWidget(this);
  tsResult->setObjectName("tsResult");
  auto* page = new QVBoxLayout(tsResult);
  page->setContentsMargins(0, 0, 0, 0);
  auto* gbOtchet = new QGroupBox(QStringLiteral("Результаты работы программы"), tsResult);
  gbOtchet->setObjectName("gbOtchet");
  page->addWidget(gbOtchet);
  auto* inside = new QVBoxLayout(gbOtchet);
  inside->setContentsMargins(2, 2, 2, 2);
  mmOtchet = new QPlainTextEdit;
  mmOtchet->setObjectName("mmOtchet");
  mmOtchet->setLineWrapMode(QPlainTextEdit::NoWrap);
  mmOtchet->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mmOtchet->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // A fixed-width font, so that the value blocks of the report stand in columns.
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setPixelSize(12);
  mmOtchet->setFont(fixed);
  inside->addWidget(mmOtchet);
  return tsResult;
}

QWidget* fmMain::BuildDrawingPage() {
  tsDrawing = new QWidget(this);
  tsDrawing->setObjectName("tsDrawing");
  auto* page = new QVBoxLayout(tsDrawing);
  page->setContentsMargins(0, 0, 0, 0);
  pbDrawArea = new PaintBox;
  pbDrawArea->setObjectName("pbDrawArea");
  page->addWidget(pbDrawArea);
  return tsDrawing;
}

QWidget* fmMain::BuildDrawSetPage() {
  tsDrawSet = new QWidget(this);
  tsDrawSet->setObjectName("tsDrawSet");

  auto* gbDrParam = new QGroupBox(QStringLiteral("Графическая область"), tsDrawSet);
  gbDrParam->setObjectName("gbDrParam");
  // The fields stand at 200 and 296 unless a caption needs more room.
  int leftField = 200;
  for (const SettingsRow& r : kSettingsRows) {
    leftField = std::max(leftField, 16 + CaptionWidth(fontMetrics(), QString::fromUtf8(r.caption)) + 6);
  }
  const int rightField = leftField + 96;
  gbDrParam->setGeometry(8, 8, std::max(393, rightField + 81 + 16), 221);
  int labelNumber = 1;
  for (const SettingsRow& r : kSettingsRows) {
    bool sizeRow = std::string(r.left) == "meWkSizeX";
    std::string labelName = "Label" + std::to_string(labelNumber++);
    // The captions stand at their fields' tops (the size row's four pixels
    // lower); here they are as high as the field, the text centred beside it.
    QLabel* label = MakeLabel(gbDrParam, labelName.c_str(), QString::fromUtf8(r.caption), 16,
                              sizeRow ? r.top + 4 : r.top);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->resize(label->width(), sizeRow ? 21 - 8 : 21);
    QLineEdit* left = MakeField(gbDrParam, r.left, DefaultFieldText(r.left, r.leftText),
                                QRect(leftField, r.top, 81, 21));
    QLineEdit* right = MakeField(gbDrParam, r.right, DefaultFieldText(r.right, r.rightText),
                                 QRect(rightField, r.top, 81, 21));
    if (sizeRow) {
      left->setEnabled(false);
      right->setEnabled(false);
    }
  }

  auto* gbWhatDraw = new QGroupBox(QStringLiteral("Прорисовывать"), tsDrawSet);
  gbWhatDraw->setObjectName("gbWhatDraw");
  gbWhatDraw->setGeometry(8, 240, gbDrParam->width(), 161);
  for (const CheckRow& r : kCheckRows) {
    auto* box = new QCheckBox(QString::fromUtf8(r.caption), gbWhatDraw);
    box->setObjectName(r.name);
    box->move(r.left, r.top);
    box->adjustSize();
    box->setChecked(DefaultChecked(r.name));
  }
  MakeLabel(gbWhatDraw, "lbClipGa", QStringLiteral("методом Гаусса в окно"), 224, 136);
  tsDrawSet->setMinimumSize(gbDrParam->geometry().right() + 8, gbWhatDraw->geometry().bottom() + 8);

  auto edit = [this](const char* name) { return tsDrawSet->findChild<QLineEdit*>(name); };
  auto check = [this](const char* name) { return tsDrawSet->findChild<QCheckBox*>(name); };
  edSrXb = edit("edSrXb");
  edSrXe = edit("edSrXe");
  edSrYb = edit("edSrYb");
  edSrYe = edit("edSrYe");
  edSrXc = edit("edSrXc");
  edSrYc = edit("edSrYc");
  edSrXs = edit("edSrXs");
  edSrYs = edit("edSrYs");
  edSgXs = edit("edSgXs");
  edSgYs = edit("edSgYs");
  meWkSizeX = edit("meWkSizeX");
  meWkSizeY = edit("meWkSizeY");
  cbDrBig = check("cbDrBig");
  cbDrSmall = check("cbDrSmall");
  cbDrAxis = check("cbDrAxis");
  cbDrNumb = check("cbDrNumb");
  cbDrExact = check("cbDrExact");
  cbDrApprox = check("cbDrApprox");
  cbDrGauss = check("cbDrGauss");
  cbClipGa = check("cbClipGa");
  return tsDrawSet;
}

void fmMain::FormCreate() {
  // Runs before the change handlers are connected, so it hides nothing.
  cbMethod->setCurrentIndex(0);
  cbEquatS->setCurrentIndex(0);
  pcPage->setCurrentWidget(tsParamSet);
  SetPlotShown(false);
}

void fmMain::ConnectSignals() {
  connect(bbCalcul, &QPushButton::clicked, this, &fmMain::bbCalculClick);
  connect(bbStop, &QPushButton::clicked, this, &fmMain::StopCalculate1Click);
  connect(bbBuildGrf, &QPushButton::clicked, this, &fmMain::bbBuildGrfClick);
  connect(bbParamSet, &QPushButton::clicked, this, &fmMain::ParameterSettings1Click);
  connect(bbResult, &QPushButton::clicked, this, &fmMain::ViewResult1Click);
  connect(bbDrawSet, &QPushButton::clicked, this, &fmMain::DrawingSettings1Click);

  // Any change of a parameter hides the plot button.
  for (QLineEdit* field : tsParamSet->findChildren<QLineEdit*>())
    connect(field, &QLineEdit::textChanged, this, &fmMain::meLimUpChange);

  // A parameter text that is read only in part is marked as it is typed,
  // with the value that the calculation will use.
  // (The study page's texts are read strictly, refused when not whole.)
  for (const auto& row : kProblemTextRows) {
    QLineEdit* field = tsParamSet->findChild<QLineEdit*>(row.control);
    if (field == nullptr) continue;  // a parameter the window has no field for yet
    connect(field, &QLineEdit::textChanged, this, [field] { MarkPartlyRead(field); });
  }
  for (QComboBox* list : {cbMethod, cbEquatS}) {
    connect(list, &QComboBox::currentIndexChanged, this, &fmMain::meLimUpChange);
  }

  connect(pbDrawArea, &PaintBox::paintRequested, this,
          [this] { pbDrawAreaPaint(DrawReason::kAreaPaint); });
  connect(pbDrawArea, &PaintBox::clicked, this,
          [this] { pbDrawAreaPaint(DrawReason::kExplicit); });

  // A changed drawing setting may cure or change a drawing error: the next
  // paint reports it again.
  for (const auto& row : kDrawTextRows) {
    connect(findChild<QLineEdit*>(row.control), &QLineEdit::textChanged, this,
            [this] { lastDrawError_.clear(); });
  }
  for (const auto& row : kDrawFlagRows) {
    connect(findChild<QCheckBox*>(row.control), &QCheckBox::toggled, this,
            [this] { lastDrawError_.clear(); });
  }
}

QJsonObject fmMain::CollectFields() const {
  QJsonObject fields;
  QList<QWidget*> pages = {tsParamSet, tsDrawSet};
  pages << tsStudy;
  pages << tsProblem;
  fields[QStringLiteral("noiseStudy")] = tsNoise->CollectSettings();
  fields[QStringLiteral("studyLayout")] = tsStudy->CollectLayout();
  for (QWidget* page : pages) {
    for (const QLineEdit* field : page->findChildren<QLineEdit*>()) {
      // The size fields follow the drawing area; they are not settings.
      if (field == meWkSizeX || field == meWkSizeY) continue;
      fields[field->objectName()] = field->text();
    }
    for (const QCheckBox* box : page->findChildren<QCheckBox*>()) fields[box->objectName()] = box->isChecked();
    for (const QComboBox* list : page->findChildren<QComboBox*>())
      fields[list->objectName()] = list->currentIndex();
  }
  return fields;
}

QString fmMain::ApplyFields(const QJsonObject& fields, bool apply) {
  QList<QWidget*> pages = {tsParamSet, tsDrawSet};
  pages << tsStudy;
  pages << tsProblem;
  auto find = [&pages](const QString& name) -> QWidget* {
    for (QWidget* page : pages)
      if (QWidget* w = page->findChild<QWidget*>(name)) return w;
    return nullptr;
  };
  // The problem first: the list of exact solutions is the problem's.
  const QJsonValue problem = fields.value(QStringLiteral("cbProblem"));
  int solutions = cbEquatS->count();
  if (problem.isDouble()) {
    const int k = problem.toInt(-1);
    if (k < 0 || k >= static_cast<int>(ProblemKinds().size()))
      return QStringLiteral("неизвестное поле или значение: cbProblem");
    solutions = std::max<int>(1, static_cast<int>(ProblemKinds()[static_cast<std::size_t>(k)].solutions.size()));
    if (apply) tsProblem->findChild<QComboBox*>("cbProblem")->setCurrentIndex(k);
  }
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    QWidget* w = find(it.key());
    const QJsonValue v = it.value();
    if (it.key() == QLatin1String("cbProblem")) continue;
    // The noise study's inputs, an object of their own (absent from older
    // sessions).
    if (it.key() == QLatin1String("noiseStudy")) {
      if (!v.isObject()) return QStringLiteral("неизвестное поле или значение: noiseStudy");
      const QString message = tsNoise->ApplySettings(v.toObject(), apply);
      if (!message.isEmpty()) return message;
      continue;
    }
    // The study page's splitters (absent from older sessions).
    if (it.key() == QLatin1String("studyLayout")) {
      if (!v.isObject()) return QStringLiteral("неизвестное поле или значение: studyLayout");
      const QString message = tsStudy->ApplyLayout(v.toObject(), apply);
      if (!message.isEmpty()) return message;
      continue;
    }
    if (w == cbEquatS && v.isDouble() && v.toInt(-1) >= 0 && v.toInt(-1) < solutions) {
      if (apply) cbEquatS->setCurrentIndex(v.toInt());
      continue;
    }
    if (auto* field = qobject_cast<QLineEdit*>(w); field && field != meWkSizeX && field != meWkSizeY && v.isString()) {
      if (apply) field->setText(v.toString());
    } else if (auto* box = qobject_cast<QCheckBox*>(w); box && v.isBool()) {
      if (apply) box->setChecked(v.toBool());
    } else if (auto* list = qobject_cast<QComboBox*>(w);
               list && v.isDouble() && v.toInt(-1) >= 0 && v.toInt(-1) < list->count()) {
      if (apply) list->setCurrentIndex(v.toInt());
    } else {
      return QStringLiteral("неизвестное поле или значение: ") + it.key();
    }
  }
  return QString();
}

void fmMain::RestoreDefaults() {
  for (const ParamFieldRow& r : kParamRows)
    findChild<QLineEdit*>(r.field)->setText(DefaultFieldText(r.field, r.text));
  for (const SettingsRow& r : kSettingsRows) {
    if (std::string(r.left) == "meWkSizeX") continue;
    findChild<QLineEdit*>(r.left)->setText(DefaultFieldText(r.left, r.leftText));
    findChild<QLineEdit*>(r.right)->setText(DefaultFieldText(r.right, r.rightText));
  }
  for (const CheckRow& r : kCheckRows) findChild<QCheckBox*>(r.name)->setChecked(DefaultChecked(r.name));
  tsProblem->choose("model");
  for (QLineEdit* e : tsProblem->findChildren<QLineEdit*>()) e->clear();
  cbMethod->setCurrentIndex(0);
  cbEquatS->setCurrentIndex(0);
  tsNoise->RestoreDefaults();
  StudyPage fresh;
  ApplyFields([&fresh] {
    QJsonObject f;
    for (const QLineEdit* e : fresh.findChildren<QLineEdit*>()) f[e->objectName()] = e->text();
    for (const QCheckBox* b : fresh.findChildren<QCheckBox*>()) f[b->objectName()] = b->isChecked();
    return f;
  }(), true);
}

ParamTexts fmMain::ReadParamTexts() const {
  ParamTexts t;
  // The fields of the parameters page; a parameter without a field there
  // (the study's) keeps its default, which leaves that part off.
  for (const auto& row : kProblemTextRows) {
    if (const QLineEdit* field = tsParamSet->findChild<QLineEdit*>(row.control))
      t.*row.member = Std(field);
  }
  for (const auto& row : kProblemChoiceRows)
    t.*row.member = tsParamSet->findChild<QComboBox*>(row.control)->currentIndex();
  // The study page's noise applies to every calculation; its sweep only to
  // the study, which the page runs itself.
  // The problem page's choice; a square problem's m follows n. A disabled
  // field does not apply to the problem: the run gets its default text, so
  // that whatever it holds is never read, let alone refused.
  tsProblem->apply(t);
  const ProblemUses& uses = tsProblem->kind().uses;
  const ParamTexts defaults;
  if (!uses.limits) {
    t.a = defaults.a;
    t.b = defaults.b;
    t.c = defaults.c;
    t.d = defaults.d;
  }
  if (!uses.sizes) {
    t.n = defaults.n;
    t.m = defaults.m;
  }
  if (uses.mFollowsN) t.m = t.n;
  if (!uses.exactChoice) t.equation = defaults.equation;
  const StudyPageSettings study = ReadStudySettings();
  if (!study.noiseSeed.empty()) {
    t.noiseSeed = study.noiseSeed;
    t.operatorNoise = study.operatorNoise;
  }
  return t;
}

DrawSettingsTexts fmMain::ReadDrawSettingsTexts() const {
  DrawSettingsTexts t;
  for (const auto& row : kDrawTextRows) t.*row.member = Std(findChild<QLineEdit*>(row.control));
  return t;
}

DrawFlags fmMain::ReadDrawFlags() const {
  DrawFlags f;
  for (const auto& row : kDrawFlagRows) f.*row.member = findChild<QCheckBox*>(row.control)->isChecked();
  return f;
}

}  // namespace solva
