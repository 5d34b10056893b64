// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "ui/fmmain.h"

#include <QAction>
#include <QActionGroup>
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
#include <QSettings>
#include <QSignalBlocker>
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
#include "ui/form_tools.h"
#include "ui/language.h"
#include "ui/page_fields.h"
#include "ui/parampage.h"
#include "ui/drawsetpage.h"
#include "ui/plotpage.h"
#include "ui/reportpage.h"
#include "ui/runcontroller.h"
#include "ui/fmautor.h"
#include "ui/paintbox.h"
#include "ui/pictures.h"
#include "qtcanvas/qimage_canvas.h"
#include "ui/secondary.h"

namespace solva {

// The order of the steps matters: BuildMenu must run before the parameters page is set up, because
// it creates SpacedFields1 and the run actions that later steps and ShowRunning use; BuildPanel
// must run before FormCreate, whose SetPlotShown hides bbBuildGrf; and every page must exist
// before SetFieldTips and ShowStudyPage run.
fmMain::fmMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName("fmMain");
  setWindowTitle("SOLVA");
  setWindowIcon(DishIcon());
  // The window's design font: 11 pixels high, as the layout below assumes.
  QFont designFont = font();
  designFont.setPixelSize(11);
  setFont(designFont);

  // The default reporters and asker capture `this`, so each box is parented to the main window;
  // tests replace them through the setters.
  reportError_ = [this](const QString& message) {
    QMessageBox::critical(this, QStringLiteral("SOLVA"), message);
  };
  inform_ = [this](const QString& message) {
    QMessageBox::information(this, QStringLiteral("SOLVA"), message);
  };
  // With offerSave, Save is the default button, and any other result (Cancel, or the box closed)
  // counts as kCancel. Without it, any answer but Yes counts as kNo.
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

  // SpacedFields1, StartCalculate1, Study1 and StopCalculate1 are created here and are used below
  // and by ShowRunning, so this call comes first.
  BuildMenu();

  auto* central = new QWidget(this);
  auto* row = new QHBoxLayout(central);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  pcPage = new QTabWidget(central);
  pcPage->setObjectName("pcPage");
  tsParamSet = new ParamPage(this);
  // The evenly spaced layout is read from the settings, off when no value is stored; the menu
  // toggle below writes the same "spacedFields" key.
  tsParamSet->setSpacedFields(
      QSettings(QStringLiteral("SOLVA"), QStringLiteral("solva")).value("spacedFields", false).toBool());
  {
    // Blocked so that syncing the check mark does not fire the toggled handler, which would call
    // setSpacedFields again and write the setting back.
    const QSignalBlocker quiet(SpacedFields1);
    SpacedFields1->setChecked(tsParamSet->spacedFields());
  }
  pcPage->addTab(tsParamSet, tr("  Параметры уравнения  "));
  tsResult = new ReportPage(this);
  pcPage->addTab(tsResult, tr("   Отчет  "));
  tsDrawSet = new DrawSetPage(this);
  // The plot page is given the drawing settings page, so tsDrawSet has to be created first.
  tsDrawing = new PlotPage(tsDrawSet, this);
  // The page draws from state_.curves in place, so the curves a finished calculation adopts into
  // state_ are what the next draw uses, with no further call.
  tsDrawing->setCurves(&state_.curves);
  // The lambda calls reportError_ through `this` when it runs rather than copying the function
  // now, so a reporter set later with setErrorReporter also gets the plot's errors.
  tsDrawing->setErrorReporter([this](const QString& message) { reportError_(message); });
  // While the plot page is hidden, the size it draws for is the size of the page shown at the
  // moment; all pages fill the same tab area.
  tsDrawing->setHiddenSize([this] { return pcPage->currentWidget()->size(); });
  pcPage->addTab(tsDrawing, tr("  График   "));
  pcPage->addTab(tsDrawSet, tr("  Графические параметры  "));
  tsStudy = new StudyPage(this);
  pcPage->addTab(tsStudy, tr("  Исследование  "));
  tsNoise = new NoisePage(this);
  pcPage->addTab(tsNoise, tr("  Статистика шума  "));
  tsProblem = new ProblemPage(this);
  pcPage->addTab(tsProblem, tr("  Задача  "));
  // A new problem and a new size on the parameters page both change what the greyed fields show,
  // so both lead to the same refresh.
  connect(tsProblem, &ProblemPage::problemChanged, this, &fmMain::ProblemChanged);
  connect(tsParamSet, &ParamPage::sizeChanged, this, &fmMain::ShowGreyedValues);
  // The tabs of all seven pages would make the window wider than a small
  // screen: the tab bar scrolls when the window is narrow.
  pcPage->setUsesScrollButtons(true);
  // ElideNone keeps each tab's whole caption; the scroll buttons make room instead of shortening
  // the texts.
  pcPage->setElideMode(Qt::ElideNone);
  row->addWidget(pcPage, 1);
  row->addWidget(BuildPanel());
  setCentralWidget(central);

  auto* status = new QStatusBar(this);
  status->setObjectName("StatusBar1");
  // The status bar keeps a fixed height of 20 whether or not the progress bar is shown, so the
  // window does not jump when a run starts.
  status->setFixedHeight(20);
  setStatusBar(status);
  // The calculation's phase and duration, and its progress while it runs.
  lbStatus = new QLabel(status);
  lbStatus->setObjectName("lbStatus");
  status->addWidget(lbStatus, 1);
  prProgress = new QProgressBar(status);
  prProgress->setObjectName("prProgress");
  // The range is in thousandths, matching the permille values that ShowProgress passes on; 250,
  // for example, fills a quarter of the bar.
  prProgress->setRange(0, 1000);
  prProgress->setTextVisible(false);
  prProgress->setFixedWidth(160);
  prProgress->setVisible(false);
  status->addPermanentWidget(prProgress);
  // RunController reports to the window only through these four signals; FinishCalculation and
  // FinishStudy receive the job and its duration in milliseconds.
  runs_ = new RunController(this);
  connect(runs_, &RunController::runningChanged, this, &fmMain::ShowRunning);
  connect(runs_, &RunController::progressed, this, &fmMain::ShowProgress);
  connect(runs_, &RunController::calculationFinished, this, &fmMain::FinishCalculation);
  connect(runs_, &RunController::studyFinished, this, &fmMain::FinishStudy);

  // FormCreate runs before ConnectSignals, so its setup triggers no change handler.
  FormCreate();
  ConnectSignals();

  // The client area of the design is 607 x 456 below the menu bar, or what
  // the controls need in this font if that is more.
  // It opens within the screen's available area (less the frame's room).
  resize(QSize(607, 456 + menuBar()->sizeHint().height()).expandedTo(minimumSizeHint()));
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect available = screen->availableGeometry();
    // The frame's room is taken as 16 x 40; with an available area of 1366 x 728, for example, the
    // window is at most 1350 x 688. It is then centered in that area.
    resize(size().boundedTo(available.size() - QSize(16, 40)));
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), available));
  }

  // The tooltips cover the parameters, problem and study pages, so every page must already exist.
  SetFieldTips();
  ShowStudyPage();

  // The secondary windows: the author window first, then the about window.
  autor = new fmAutor(this);
  about = new fmAbout(this);
}

// Waits for any background calculation to end before the window's members are destroyed, and drops
// a study that was to follow it.
fmMain::~fmMain() { StopAndWait(); }

// Every item gets its form name as objectName, because other code finds it by that name (the
// language items in LanguageChosen, for example).
void fmMain::BuildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("mnMain");
  // Adds one item; `handler` may be null for the items that do nothing.
  auto addItem = [this](QMenu* menu, const char* name, const char* caption,
                        void (fmMain::*handler)()) {
    // QT_TR_NOOP only marks the caption for translation; the text is translated here, when the
    // item is made.
    QAction* action = menu->addAction(tr(caption));
    action->setObjectName(name);
    // A null handler leaves the item in the menu with no action, as for the Tools, SetUp and Use
    // items.
    if (handler) connect(action, &QAction::triggered, this, handler);
    return action;
  };
  auto addMenu = [bar](const char* name, const char* caption) {
    QMenu* menu = bar->addMenu(tr(caption));
    menu->setObjectName(name);
    return menu;
  };

  QMenu* file = addMenu("File1", QT_TR_NOOP("File"));
  QAction* save = addItem(file, "Save1", QT_TR_NOOP("Save"), &fmMain::Save1Click);
  QAction* saveAs = addItem(file, "SaveAs1", QT_TR_NOOP("Save As ..."), &fmMain::SaveAs1Click);
  QAction* load = addItem(file, "Load1", QT_TR_NOOP("Load"), &fmMain::Load1Click);
  {
    addItem(file, "LoadData1", QT_TR_NOOP("Загрузить данные..."), &fmMain::LoadData1Click);
    // The standard key sequences give the usual save and open keys of the platform.
    save->setShortcut(QKeySequence::Save);
    saveAs->setShortcut(QKeySequence::SaveAs);
    load->setShortcut(QKeySequence::Open);
    // Filled by UpdateRecentMenu; only its pointer is kept here.
    recentMenu_ = file->addMenu(tr("Последние файлы"));
    recentMenu_->setObjectName("Recent1");
    QMenu* exportMenu = file->addMenu(tr("Экспорт"));
    exportMenu->setObjectName("Export1");
    // One entry per export item: its object name, its caption and the kind that ExportClick
    // writes.
    struct ExportItem {
      const char* name;
      const char* caption;
      ExportKind kind;
    };
    const ExportItem kExports[] = {
        {"ExportReport1", QT_TR_NOOP("Отчёт (текст UTF-8) ..."), ExportKind::kReport},
        {"ExportPlotPng1", QT_TR_NOOP("График (PNG) ..."), ExportKind::kPlotPng},
        {"ExportPlotSvg1", QT_TR_NOOP("График (SVG) ..."), ExportKind::kPlotSvg},
        {"ExportLCurvePng1", QT_TR_NOOP("L-кривая (PNG) ..."), ExportKind::kLCurvePng},
        {"ExportLCurveSvg1", QT_TR_NOOP("L-кривая (SVG) ..."), ExportKind::kLCurveSvg},
        {"ExportAlfaPng1", QT_TR_NOOP("Невязка и норма от ALFA (PNG) ..."), ExportKind::kAlfaPng},
        {"ExportAlfaSvg1", QT_TR_NOOP("Невязка и норма от ALFA (SVG) ..."), ExportKind::kAlfaSvg},
        {"ExportErrorPng1", QT_TR_NOOP("Ошибка и GCV от ALFA (PNG) ..."), ExportKind::kErrorPng},
        {"ExportErrorSvg1", QT_TR_NOOP("Ошибка и GCV от ALFA (SVG) ..."), ExportKind::kErrorSvg},
        {"ExportSolutionsPng1", QT_TR_NOOP("Решения (PNG) ..."), ExportKind::kSolutionsPng},
        {"ExportSolutionsSvg1", QT_TR_NOOP("Решения (SVG) ..."), ExportKind::kSolutionsSvg},
        {"ExportSheetPng1", QT_TR_NOOP("Все графики исследования на одном листе (PNG) ..."), ExportKind::kSheetPng},
        {"ExportSheetSvg1", QT_TR_NOOP("Все графики исследования на одном листе (SVG) ..."), ExportKind::kSheetSvg},
        {"ExportSweepCsv1", QT_TR_NOOP("Перебор ALFA (CSV) ..."), ExportKind::kSweepCsv},
    };
    for (const ExportItem& e : kExports) {
      QAction* action = exportMenu->addAction(tr(e.caption));
      action->setObjectName(e.name);
      const ExportKind kind = e.kind;
      // The kind is captured by value, so each item still knows its export after BuildMenu returns
      // and the local table is gone.
      connect(action, &QAction::triggered, this, [this, kind] { ExportClick(kind); });
    }
    addItem(file, "ResetParams1", QT_TR_NOOP("Сбросить параметры"), &fmMain::ResetParams1Click);
  }
  // The separator is named too, like every item of the form.
  file->addSeparator()->setObjectName("N1");
  addItem(file, "Quit1", QT_TR_NOOP("Quit"), &fmMain::Quit1Click)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

  QMenu* view = addMenu("View1", QT_TR_NOOP("View"));
  addItem(view, "ParameterSettings1", QT_TR_NOOP("Parameter Settings"), &fmMain::ParameterSettings1Click);
  addItem(view, "ViewResult1", QT_TR_NOOP("View Result"), &fmMain::ViewResult1Click);
  addItem(view, "DrawingGraphics1", QT_TR_NOOP("Drawing Graphics"), &fmMain::DrawingGraphics1Click);
  addItem(view, "DrawingSettings1", QT_TR_NOOP("Drawing Settings"), &fmMain::DrawingSettings1Click);
  // The rows of the initial parameters evenly spaced instead of where the
  // form places them (overlapping); off unless the user turned it on.
  view->addSeparator();
  SpacedFields1 = view->addAction(tr("Поля параметров без наложения"));
  SpacedFields1->setObjectName("SpacedFields1");
  SpacedFields1->setCheckable(true);
  // The setting is applied to the page and saved at once, so the next start's constructor reads
  // the new value.
  connect(SpacedFields1, &QAction::toggled, this, [this](bool spaced) {
    tsParamSet->setSpacedFields(spaced);
    QSettings(QStringLiteral("SOLVA"), QStringLiteral("solva")).setValue("spacedFields", spaced);
  });
  // The interface language, each by its own name; the window's texts are
  // chosen at the start, so another choice is remembered for the next one.
  QMenu* language = view->addMenu(tr("Язык / Language"));
  language->setObjectName("Language1");
  // The group is exclusive, so checking one language unchecks the other; LanguageChosen checks the
  // window's language again when saving the choice fails.
  auto* languages = new QActionGroup(language);
  languages->setExclusive(true);
  for (const Language l : {Language::kRussian, Language::kEnglish}) {
    QAction* item = language->addAction(QString::fromUtf8(LanguageName(l)));
    item->setObjectName(l == Language::kEnglish ? "LanguageEn1" : "LanguageRu1");
    item->setCheckable(true);
    // The item of the language the window was started in is checked.
    item->setChecked(l == CurrentLanguage());
    languages->addAction(item);
    // Triggered fires on each click, even on the item already checked; LanguageChosen returns
    // without a word when that language is already the remembered one.
    connect(item, &QAction::triggered, this, [this, l] { LanguageChosen(l); });
  }

  QMenu* run = addMenu("Run1", QT_TR_NOOP("Run"));
  StartCalculate1 = addItem(run, "StartCalculate1", QT_TR_NOOP("Start Calculate"), &fmMain::bbCalculClick);
  StartCalculate1->setShortcut(QKeySequence(Qt::Key_F9));
  // The study of the calculation, as the study page's button starts it.
  Study1 = addItem(run, "Study1", QT_TR_NOOP("Study"), &fmMain::bbStudyClick);
  Study1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F9));
  StopCalculate1 = addItem(run, "StopCalculate1", QT_TR_NOOP("Остановить"), &fmMain::StopCalculate1Click);
  // Escape stops a run from the main window; the item stays disabled until ShowRunning enables it.
  StopCalculate1->setShortcut(QKeySequence(Qt::Key_Escape));
  StopCalculate1->setEnabled(false);
  addItem(run, "DrawGraphics1", QT_TR_NOOP("Draw Graphics"), &fmMain::bbBuildGrfClick);

  QMenu* tools = addMenu("Tools1", QT_TR_NOOP("Tools"));
  addItem(tools, "Solvermethod1", QT_TR_NOOP("Solver method"), nullptr);
  addItem(tools, "SetEquval1", QT_TR_NOOP("Set Equval"), nullptr);

  QMenu* setUp = addMenu("SetUp1", QT_TR_NOOP("SetUp"));
  addItem(setUp, "Configurations1", QT_TR_NOOP("Configurations"), nullptr);

  QMenu* help = addMenu("Help1", QT_TR_NOOP("Help"));
  addItem(help, "About1", QT_TR_NOOP("About"), &fmMain::About1Click);
  addItem(help, "Use1", QT_TR_NOOP("Use"), nullptr);
  help->addSeparator()->setObjectName("N2");
  addItem(help, "Autor1", QT_TR_NOOP("Autor"), &fmMain::Autor1Click);
}

// The panel keeps a fixed width of 191, and its buttons sit at fixed positions, not in a layout.
QWidget* fmMain::BuildPanel() {
  pnPanel = new QFrame(this);
  pnPanel->setObjectName("pnPanel");
  static_cast<QFrame*>(pnPanel)->setFrameShape(QFrame::StyledPanel);
  pnPanel->setFixedWidth(191);
  bbCalcul = MakeButton(pnPanel, "bbCalcul", tr("Произвести расчёт"),
                        CalculatorIcon(), QRect(16, 16, 161, 49));
  bbBuildGrf = MakeButton(pnPanel, "bbBuildGrf", tr("Построить график  "),
                          BellChartIcon(), QRect(16, 72, 161, 41));
  bbParamSet = MakeButton(pnPanel, "bbParamSet", tr(" Параметры  уравнения  "),
                          WritingHandIcon(), QRect(16, 128, 161, 33));
  bbDrawSet = MakeButton(pnPanel, "bbDrawSet", tr("Графические параметры"),
                         LineChartIcon(), QRect(16, 168, 161, 33));
  bbResult = MakeButton(pnPanel, "bbResult", tr(" Просмотр  результатов "),
                        TextPageIcon(), QRect(16, 208, 161, 33));
  // ShowRunning finds the emblem by its name "Image2" and hides it during a run, so the name and
  // the matching top edge of bbStop (256) go together.
  auto* emblem = new QLabel(pnPanel);
  emblem->setObjectName("Image2");
  emblem->setGeometry(24, 256, 136, 172);
  emblem->setPixmap(EmblemPicture(136, 172));
  // Shown only while a calculation runs, in the place of the emblem.
  bbStop = MakeButton(pnPanel, "bbStop", tr("Остановить  (Esc)"), QIcon(),
                      QRect(16, 256, 161, 41));
  bbStop->setVisible(false);
  return pnPanel;
}

// The window opens on the parameters page, with no plot and no plot button.
void fmMain::FormCreate() {
  // Runs before the change handlers are connected, so it hides nothing.
  pcPage->setCurrentWidget(tsParamSet);
  SetPlotShown(false);
}

void fmMain::ConnectSignals() {
  // The button, the Run menu item and F9 all lead to bbCalculClick, which ignores the request
  // while a run is going; bbStop and the Stop item share StopCalculate1Click in the same way.
  connect(bbCalcul, &QPushButton::clicked, this, &fmMain::bbCalculClick);
  connect(bbStop, &QPushButton::clicked, this, &fmMain::StopCalculate1Click);
  connect(bbBuildGrf, &QPushButton::clicked, this, &fmMain::bbBuildGrfClick);
  connect(bbParamSet, &QPushButton::clicked, this, &fmMain::ParameterSettings1Click);
  connect(bbResult, &QPushButton::clicked, this, &fmMain::ViewResult1Click);
  connect(bbDrawSet, &QPushButton::clicked, this, &fmMain::DrawingSettings1Click);

  // Any change of a parameter hides the plot button.
  connect(tsParamSet, &ParamPage::changed, this, &fmMain::meLimUpChange);

}

// The noise and layout settings go in as nested objects under fixed keys, and every other control
// as a flat entry named after it; ApplyFields reads back the same keys.
QJsonObject fmMain::CollectFields() const {
  QJsonObject fields;
  fields[QStringLiteral("noiseStudy")] = tsNoise->CollectSettings();
  fields[QStringLiteral("studyLayout")] = tsStudy->CollectLayout();
  tsParamSet->CollectFields(fields);
  tsDrawSet->CollectFields(fields);
  CollectPageFields(*tsStudy, fields);
  CollectPageFields(*tsProblem, fields);
  return fields;
}

// With apply false nothing changes and only the first entry that does not fit is reported, so a
// session can be checked in full before it is applied.
QString fmMain::ApplyFields(const QJsonObject& fields, bool apply) {
  const QString unknown = tr("неизвестное поле или значение: ");
  // The problem first: the list of exact solutions is the problem's.
  const QJsonValue problem = fields.value(QStringLiteral("cbProblem"));
  // A session without cbProblem keeps the current problem, and its list of exact solutions is the
  // one checked against.
  int solutions = tsParamSet->solutionList()->count();
  if (problem.isDouble()) {
    // A value that is not a whole number gives -1 and is refused, as is an index past the known
    // problems; 1.5 and 99, for example, both fail.
    const int k = problem.toInt(-1);
    if (k < 0 || k >= static_cast<int>(ProblemKinds().size())) return unknown + QStringLiteral("cbProblem");
    // At least 1, even for a problem that lists no exact solutions.
    solutions = std::max<int>(1, static_cast<int>(ProblemKinds()[static_cast<std::size_t>(k)].solutions.size()));
    if (apply) tsProblem->findChild<QComboBox*>("cbProblem")->setCurrentIndex(k);
  }
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const QString& name = it.key();
    const QJsonValue v = it.value();
    // Already handled before the loop, since the other fields depend on it.
    if (name == QLatin1String("cbProblem")) continue;
    // The noise study's inputs, an object of their own (absent from older
    // sessions).
    if (name == QLatin1String("noiseStudy")) {
      if (!v.isObject()) return unknown + name;
      const QString message = tsNoise->ApplySettings(v.toObject(), apply);
      if (!message.isEmpty()) return message;
      continue;
    }
    // The study page's splitters (absent from older sessions).
    if (name == QLatin1String("studyLayout")) {
      if (!v.isObject()) return unknown + name;
      const QString message = tsStudy->ApplyLayout(v.toObject(), apply);
      if (!message.isEmpty()) return message;
      continue;
    }
    // Each page in turn: the first that has a control of that name decides.
    FieldFit fit = tsParamSet->ApplyField(name, v, apply, solutions);
    if (fit == FieldFit::kNotHere) fit = tsDrawSet->ApplyField(name, v, apply);
    if (fit == FieldFit::kNotHere) fit = ApplyPageField(*tsStudy, name, v, apply);
    if (fit == FieldFit::kNotHere) fit = ApplyPageField(*tsProblem, name, v, apply);
    // A name that no page has, or a value its page refuses, stops the whole pass; "foo", for
    // example, gives "неизвестное поле или значение: foo".
    if (fit != FieldFit::kApplied) return unknown + name;
  }
  return QString();
}

// Each page returns to its own defaults, the problem goes back to "model" and its text fields are
// emptied.
void fmMain::RestoreDefaults() {
  tsParamSet->RestoreDefaults();
  tsDrawSet->RestoreDefaults();
  tsProblem->choose("model");
  for (QLineEdit* e : tsProblem->findChildren<QLineEdit*>()) e->clear();
  tsNoise->RestoreDefaults();
  // A temporary, parentless study page supplies the defaults: its fields are read by name and
  // applied through ApplyFields, then it is destroyed when the function returns.
  StudyPage fresh;
  ApplyFields([&fresh] {
    QJsonObject f;
    for (const QLineEdit* e : fresh.findChildren<QLineEdit*>()) f[e->objectName()] = e->text();
    for (const QCheckBox* b : fresh.findChildren<QCheckBox*>()) f[b->objectName()] = b->isChecked();
    return f;
  }(), true);
}

ParamTexts fmMain::ReadParamTexts() const {
  // The problem page's choice (and its own texts) over the parameters page.
  ParamTexts t = tsParamSet->ReadParamTexts(tsProblem->kind());
  tsProblem->apply(t);
  // The study page's noise applies to every calculation; its sweep only to
  // the study, which the page runs itself.
  const StudyPageSettings study = ReadStudySettings();
  // An empty noise seed on the study page leaves the noise of the parameters page as it is; only a
  // seed that was given also brings the operator noise.
  if (!study.noiseSeed.empty()) {
    t.noiseSeed = study.noiseSeed;
    t.operatorNoise = study.operatorNoise;
  }
  return t;
}

}  // namespace solva
