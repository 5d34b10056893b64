// SOLVA - regularized solution of Fredholm integral equations of the first kind.
// The main window's study page, sessions, recent files and exports.
#include <QAction>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QSpinBox>
#include <QListWidget>
#include <QSettings>
#include <QStyle>
#include <QSvgGenerator>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <memory>

#include "charts/study_charts.h"
#include "problem/fpfault.h"
#include "problem/progress.h"
#include "qtcanvas/painter_canvas.h"
#include "run/request.h"
#include "study/study_text.h"
#include "ui/fmmain.h"
#include "ui/calcrun.h"
#include "ui/noisepage.h"
#include "ui/paintbox.h"
#include "ui/parampage.h"
#include "ui/drawsetpage.h"
#include "ui/plotpage.h"
#include "ui/reportpage.h"
#include "ui/runcontroller.h"
#include "ui/problempage.h"
#include "ui/session.h"
#include "ui/window_messages.h"

namespace solva {
namespace {

// The length of the recent-files list: RememberFile trims the list to this, and the menu numbers
// its entries &1 to &5.
constexpr int kRecentCount = 5;

// The window's remembered settings (size, last folder, recent files).
QSettings WindowSettings() { return QSettings(QStringLiteral("SOLVA"), QStringLiteral("solva")); }

// QSaveFile replaces the target only on commit, so a failed or short write leaves any existing
// file as it was. Returns an empty string on success; otherwise it returns the message with the
// path and the error.
QString WriteText(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    return fmMain::tr("Не удалось записать файл %1: %2").arg(path, file.errorString());
  return QString();
}

}  // namespace

StudyPageSettings fmMain::ReadStudySettings() const {
  return tsStudy->ReadStudySettings();
}

// When a chooser is set, ChooseFile hands every request to it: no dialog opens and lastDir is not
// updated.
void fmMain::setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

// Dialogs start in lastDir, else the home folder. A save dialog starts at that folder joined with
// the suggested name; example: lastDir /data with "plot.png" starts at /data/plot.png. The chosen
// file's folder becomes the new lastDir; a cancelled dialog returns an empty path and leaves
// lastDir as it was.
QString fmMain::ChooseFile(bool save, const QString& caption, const QString& filter,
                           const QString& suggested) {
  if (chooseFile_) return chooseFile_(save, caption, filter, suggested);
  QSettings settings = WindowSettings();
  const QString dir = settings.value("lastDir", QDir::homePath()).toString();
  const QString start = QDir(dir).filePath(suggested);
  const QString path = save ? QFileDialog::getSaveFileName(this, caption, start, filter)
                            : QFileDialog::getOpenFileName(this, caption, dir, filter);
  if (!path.isEmpty()) settings.setValue("lastDir", QFileInfo(path).absolutePath());
  return path;
}

void fmMain::ShowStudyPage() {
  // What the window opens with is what Сбросить параметры brings back.
  defaultFields_ = CollectFields();
  connect(tsStudy, &StudyPage::studyRequested, this, &fmMain::bbStudyClick);
  // The noise changes the data of every calculation: like a parameter, it
  // hides the plot of the last one.
  connect(tsStudy, &StudyPage::noiseChanged, this, &fmMain::meLimUpChange);
  // The noise study runs the problem and parameters on screen, with the
  // study page's sweep; its exports choose their files as the menu's do.
  tsNoise->setRequestSource([this](CalcRequest& base, StudyOptions& sweep) {
    const QString sweepMessage = tsStudy->ReadStudyOptions(sweep);
    if (!sweepMessage.isEmpty()) return WindowMessage(sweepMessage);
    try {
      // ReadRequest throws CalcError on unreadable parameters; the throw becomes a message instead
      // of leaving the callback.
      base = ReadRequest(ReadParamTexts());
    } catch (const CalcError& e) {
      return WindowMessage(QString::fromStdString(e.what()));
    }
    return QString();
  });
  tsNoise->setFileChooser([this](bool save, const QString& caption, const QString& filter,
                                 const QString& suggested) {
    return ChooseFile(save, caption, filter, suggested);
  });
  // The page's own exports (a chart, a table as CSV) choose their files and
  // tell their failures as the menu's do.
  tsStudy->setFileChooser([this](bool save, const QString& caption, const QString& filter,
                                 const QString& suggested) {
    return ChooseFile(save, caption, filter, suggested);
  });
  // The lambda calls reportError_ through this at each report, so it uses whatever reporter the
  // window holds at that time.
  tsStudy->setErrorReporter([this](const QString& message) { reportError_(message); });
  WatchChanges();
  QSettings settings = WindowSettings();
  const QByteArray geometry = settings.value("geometry").toByteArray();
  // With no saved geometry, or one that fails to restore: 1400x900, at least the minimum size
  // hint, clipped to the screen's available area and centred on it. Example: an available 1280x800
  // gives 1280x800, when the hint is smaller.
  if (geometry.isEmpty() || !restoreGeometry(geometry)) {
    resize(QSize(1400, 900).expandedTo(minimumSizeHint()));
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect avail = screen->availableGeometry();
      resize(size().boundedTo(avail.size()));
      setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), avail));
    }
  }
  UpdateRecentMenu();
  UpdateTitle();
}

// Each connected signal calls SetUnsaved(true), which sets the title's [*] mark. textChanged also
// fires on programmatic setText, so filling fields from code marks the session changed too.
// loadSession and ClearResults set it back afterwards for that reason.
void fmMain::WatchChanges() {
  // Every field a session stores marks the session changed: parameters,
  // problem, noise, study and drawing settings. The size fields follow the
  // drawing area and are not settings.
  const auto changed = [this] { SetUnsaved(true); };
  for (QWidget* page : {static_cast<QWidget*>(tsParamSet), static_cast<QWidget*>(tsDrawSet), static_cast<QWidget*>(tsStudy),
                        static_cast<QWidget*>(tsProblem)}) {
    for (QLineEdit* field : page->findChildren<QLineEdit*>())
      if (!tsDrawSet->isSizeField(field)) connect(field, &QLineEdit::textChanged, this, changed);
    for (QCheckBox* box : page->findChildren<QCheckBox*>()) connect(box, &QCheckBox::toggled, this, changed);
    for (QComboBox* list : page->findChildren<QComboBox*>())
      connect(list, &QComboBox::currentIndexChanged, this, changed);
  }
  // The noise study's inputs (not its chart's method, a view only).
  for (QLineEdit* field : tsNoise->findChildren<QLineEdit*>())
    if (qobject_cast<QComboBox*>(field->parentWidget()) == nullptr)
      connect(field, &QLineEdit::textChanged, this, changed);
  for (QSpinBox* box : tsNoise->findChildren<QSpinBox*>())
    connect(box, &QSpinBox::valueChanged, this, changed);
  for (QCheckBox* box : tsNoise->findChildren<QCheckBox*>()) connect(box, &QCheckBox::toggled, this, changed);
  for (QListWidget* list : tsNoise->findChildren<QListWidget*>())
    connect(list, &QListWidget::itemChanged, this, changed);
}

// Does nothing while a run is going. The sweep is checked first, so a bad sweep is refused before
// any calculation starts.
void fmMain::bbStudyClick() {
  if (runs_->running()) return;
  StudyOptions options;
  const QString message = tsStudy->ReadStudyOptions(options);
  if (!message.isEmpty()) {
    Refuse(message);
    return;
  }
  // A study needs a finished calculation of the parameters as they are now.
  if (state_.vars.WORK.size() == 0 || !plotShown_) {
    studyAfterCalc_ = true;
    bbCalculClick();
    // The page switches only if the calculation really started; a refused calculation keeps the
    // page the refusal chose.
    if (runs_->calculationRunning()) pcPage->setCurrentWidget(tsStudy);
    return;
  }
  StartStudy();
}

// The options are read again, since this may run after a calculation and the fields may differ
// from those at the click. If startStudy fails with an empty error, nothing is shown.
void fmMain::StartStudy() {
  pcPage->setCurrentWidget(tsStudy);
  StudyOptions options;
  const QString message = tsStudy->ReadStudyOptions(options);
  QString error = message;
  if (error.isEmpty() && runs_->startStudy(state_, options, error)) return;
  if (!error.isEmpty()) Refuse(error);
}

// A cancelled study only sets the status; a faulted one also reports its error. Every other
// outcome takes the job's view and shows it, with the point count and the time in milliseconds.
void fmMain::FinishStudy(std::shared_ptr<StudyJob> job, qint64 ms) {
  switch (job->outcome) {
    case StudyJob::Outcome::kCancelled:
      lbStatus->setText(tr("Исследование остановлено"));
      return;
    case StudyJob::Outcome::kFault:
      lbStatus->setText(tr("Исследование прервано"));
      reportError_(WindowMessage(job->error));
      return;
    default:
      break;
  }
  study_ = std::move(job->view);
  tsStudy->ShowStudy(&*study_, SolutionsFromState(state_));
  lbStatus->setText(tr("Исследование: %1 точек, %2 мс").arg(study_->result.sweep.size()).arg(ms));
  // A new study result is part of the session, so the session becomes unsaved.
  SetUnsaved(true);
}

void fmMain::setAsker(Asker asker) { ask_ = std::move(asker); }

// Two paths. When the core names the option and the reason separately, and FieldOfOption maps that
// option to a field, the message is "caption: reason". Otherwise WindowMessage builds the message
// and fills names. Each named line edit is then tinted and given the message as its tooltip. The
// page shown is the one holding the first found field, else pageBeforeRun_.
void fmMain::Refuse(const QString& coreMessage, const QString& option, const QString& reason,
                    int position) {
  QStringList names;
  QString message, field, caption;
  if (!option.isEmpty() && !reason.isEmpty() && FieldOfOption(option, &field, &caption)) {
    // The core told the field and its reason apart: the field's caption,
    // then the reason.
    names << field;
    message = caption + QStringLiteral(": ") + reason;
  } else {
    message = WindowMessage(coreMessage, &names, option);
  }
  QWidget* page = nullptr;
  for (const QString& name : names) {
    auto* field = findChild<QLineEdit*>(name);
    if (field == nullptr) continue;
    field->setProperty("refused", true);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: #ffc0c0; }"));
    field->setToolTip(message);
    // The mark goes with the next edit (the partly-read tint may follow).
    connect(field, &QLineEdit::textChanged, this, [field] {
      field->setProperty("refused", false);
      if (!field->property("partlyRead").toBool()) {
        field->setStyleSheet(QString());
        field->setToolTip(field->property("about").toString());
      }
    }, Qt::SingleShotConnection);
    if (page == nullptr) {
      // The walk goes up to the top and keeps the ancestor that is a page of pcPage; only the
      // first found field picks the page.
      for (QWidget* p = field->parentWidget(); p != nullptr; p = p->parentWidget())
        if (pcPage->indexOf(p) >= 0) page = p;
    }
  }
  if (page == nullptr) page = pageBeforeRun_;
  if (page != nullptr) pcPage->setCurrentWidget(page);
  // The cursor goes to the first field refused, at the fault's character
  // when the core names one (counted in characters, not UTF-16 units).
  if (auto* first = names.isEmpty() ? nullptr : findChild<QLineEdit*>(names.first())) {
    if (position > 0) {
      const QString text = first->text();
      qsizetype at = 0;
      for (int k = 1; k < position && at < text.size(); ++k)
        at += text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
      first->setCursorPosition(static_cast<int>(at));
    }
    first->setFocus();
  }
  reportError_(message);
}

// Empties the results, plot, study and status. Unsaved goes to false, because ResetParams1Click
// calls this right after RestoreDefaults, whose field edits have just marked the session changed.
void fmMain::ClearResults() {
  state_ = CalcState{};
  tsResult->ShowReport({});
  SetPlotShown(false);
  tsDrawing->forgetError();
  tsDrawing->refresh();
  study_.reset();
  tsStudy->ShowStudy(nullptr, SolutionCurves{});
  lbStatus->clear();
  SetUnsaved(false);
}

void fmMain::SetUnsaved(bool unsaved) {
  unsaved_ = unsaved;
  UpdateTitle();
}

// "[*]" is Qt's place for the modified mark, shown only while setWindowModified is true. Example:
// "SOLVA — session.solva.json*".
void fmMain::UpdateTitle() {
  QString title = QStringLiteral("SOLVA");
  if (!sessionPath_.isEmpty()) title += QStringLiteral(" — ") + QFileInfo(sessionPath_).fileName();
  setWindowTitle(title + QStringLiteral("[*]"));
  setWindowModified(unsaved_);
}

// Returns whether the caller may go on. Save goes through Save1Click, which may open Save As; if
// that is cancelled or fails, unsaved_ stays true and the answer is false. Any answer other than
// save or discard also gives false.
bool fmMain::ConfirmDiscard(const QString& question) {
  if (!unsaved_) return true;
  switch (ask_(question.isEmpty() ? tr("Сеанс изменён и не сохранён. Сохранить его?")
                                  : question,
               true)) {
    case Answer::kSave:
      Save1Click();
      return !unsaved_;
    case Answer::kDiscard:
      return true;
    default:
      return false;
  }
}

void fmMain::waitForStudy() {
  runs_->waitForStudy();
}

// Stores the absolute path, drops any earlier copy and puts it first, then trims the list to
// kRecentCount. Example: [A,B,C,D,E] with C opened gives [C,A,B,D,E]; with F opened it gives
// [F,C,A,B,D].
void fmMain::RememberFile(const QString& path) {
  QSettings settings = WindowSettings();
  QStringList recent = settings.value("recentFiles").toStringList();
  const QString full = QFileInfo(path).absoluteFilePath();
  recent.removeAll(full);
  recent.prepend(full);
  while (recent.size() > kRecentCount) recent.removeLast();
  settings.setValue("recentFiles", recent);
  settings.setValue("lastDir", QFileInfo(full).absolutePath());
  UpdateRecentMenu();
}

void fmMain::UpdateRecentMenu() {
  // Called before the menu exists, it does nothing.
  if (recentMenu_ == nullptr) return;
  recentMenu_->clear();
  const QStringList recent = WindowSettings().value("recentFiles").toStringList();
  int number = 1;
  for (const QString& path : recent) {
    QAction* action = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(number++).arg(path));
    // The path is captured by value. The user is asked about unsaved changes before the session is
    // loaded.
    connect(action, &QAction::triggered, this, [this, path] {
      if (ConfirmDiscard()) loadSession(path);
    });
  }
  recentMenu_->setEnabled(!recent.isEmpty());
}

bool fmMain::saveSession(const QString& path) {
  // Results are written only when there are at least 2 curve points and a report; otherwise the
  // file holds the fields alone. On failure the path, title and recent list stay unchanged.
  const bool results = state_.curves.N >= 2 && !state_.report.empty();
  const QString message =
      WriteSessionFile(path, CollectFields(), results ? &state_ : nullptr, plotShown_, study());
  if (!message.isEmpty()) {
    reportError_(message);
    return false;
  }
  sessionPath_ = path;
  SetUnsaved(false);
  RememberFile(path);
  lbStatus->setText(tr("Сеанс записан: ") + path);
  return true;
}

// Two passes: ApplyFields(false) only checks the fields, and nothing changes unless the whole file
// passes. A corrupt file therefore leaves the window as it was. Loading is refused, returning
// false, while a run is going.
bool fmMain::loadSession(const QString& path) {
  if (runs_->running()) return false;
  Session session;
  QString message = ReadSessionFile(path, session);
  if (message.isEmpty()) {
    const QString fields = ApplyFields(session.fields, false);
    if (!fields.isEmpty()) message = path + tr(": файл сеанса повреждён: ") + fields;
  }
  if (!message.isEmpty()) {
    reportError_(message);
    return false;
  }
  // Everything checked: now the window takes it over.
  ApplyFields(session.fields, true);
  if (session.hasResults) {
    AdoptCalcState(session.state, state_);
  } else {
    state_ = CalcState{};
  }
  study_ = std::move(session.study);
  tsResult->ShowReport(state_.report);
  // The plot returns only when the session carries results and recorded the plot as shown.
  SetPlotShown(session.hasResults && session.plotShown);
  tsDrawing->forgetError();
  tsDrawing->refresh();
  tsStudy->ShowStudy(study(), SolutionsFromState(state_));
  ShowGreyedValues();
  // Settings the window fitted to the session's problem go on following it.
  fittedDraw_ = FittedSettings(state_);
  sessionPath_ = path;
  // Applying the fields fired the change signals watched by WatchChanges; the loaded session
  // counts as saved.
  SetUnsaved(false);
  RememberFile(path);
  lbStatus->setText(tr("Сеанс прочитан: ") + path);
  return true;
}

void fmMain::Save1Click() {
  if (sessionPath_.isEmpty()) {
    SaveAs1Click();
    return;
  }
  saveSession(sessionPath_);
}

void fmMain::SaveAs1Click() {
  const QString path = ChooseFile(true, tr("Сохранить сеанс"),
                                  tr("Сеанс SOLVA (*.solva.json);;JSON (*.json)"),
                                  QStringLiteral("session.solva.json"));
  if (!path.isEmpty()) saveSession(path);
}

void fmMain::Load1Click() {
  if (!ConfirmDiscard()) return;
  const QString path = ChooseFile(false, tr("Загрузить сеанс"),
                                  tr("Сеанс SOLVA (*.solva.json *.json);;Все файлы (*)"),
                                  QString());
  if (!path.isEmpty()) loadSession(path);
}

// Study page combo boxes are left out of both sides of the comparison. If anything else differs
// and results are on screen, at most one question is asked. If nothing differs, fields and results
// stay, but the session path is still cleared.
void fmMain::ResetParams1Click() {
  if (runs_->running()) return;
  // Results made with other parameters than the defaults would no longer
  // match the fields: they go too, once the user agrees. One question at
  // most: an unsaved session is offered to be saved first, else the
  // results' removal is confirmed.
  QJsonObject now = CollectFields(), defaults = defaultFields_;
  // The study page's lists choose what is shown, not how it is computed;
  // the reset leaves them.
  for (const QComboBox* list : tsStudy->findChildren<QComboBox*>()) {
    now.remove(list->objectName());
    defaults.remove(list->objectName());
  }
  const bool changed = now != defaults;
  const bool results = !state_.report.empty() || study_.has_value();
  if (changed && results) {
    if (unsaved_) {
      if (!ConfirmDiscard(tr("Сеанс не сохранён. Сохранить его? Результаты на экране "
                                         "получены при других параметрах и будут убраны.")))
        return;
    } else if (ask_(tr("Сбросить параметры? Результаты на экране получены при других "
                                   "параметрах и будут убраны."),
                    false) != Answer::kYes) {
      return;
    }
  }
  if (changed) {
    // RestoreDefaults runs before ClearResults, so the unsaved mark its edits set is cleared last.
    RestoreDefaults();
    ClearResults();
  }
  // The defaults are a new session, not the one last saved or loaded.
  sessionPath_.clear();
  UpdateTitle();
}

// Returns an empty string on success, otherwise the message. The report ends every line with '\n';
// when a study exists, its rule table follows after a " \n" line.
QString fmMain::exportTo(ExportKind kind, const QString& path) {
  auto chart = [this](int which) { return std::unique_ptr<QChart>(tsStudy->BuildChart(which)); };
  const QSize chartSize(kChartWidth, kChartHeight);
  switch (kind) {
    case ExportKind::kReport: {
      QByteArray text;
      for (const std::string& line : state_.report) text += QByteArray::fromStdString(line) + '\n';
      // The study's rules as the command line prints them after the report.
      if (study_) {
        text += " \n";
        for (const std::string& line :
             RuleTable(study_->result.rules, study_->options.range, study_->options.tolerance))
          text += QByteArray::fromStdString(line) + '\n';
      }
      return WriteText(path, text);
    }
    case ExportKind::kPlotPng:
    case ExportKind::kPlotSvg: {
      // Redrawn first, so the exported image matches the current settings and state.
      drawPlot();
      const QImage image = tsDrawing->image();
      if (kind == ExportKind::kPlotPng) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
          return tr("Не удалось записать файл %1: %2").arg(path, file.errorString());
        return QString();
      }
      // The SVG draws the same plot through the same drawing code, as
      // vector lines and text on a canvas of the same size.
      const QSize size = image.size();
      QSaveFile file(path);
      if (!file.open(QIODevice::WriteOnly))
        return tr("Не удалось записать файл %1: %2").arg(path, file.errorString());
      QString error;
      {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        QPainter painter(&svg);
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        PainterCanvas canvas(painter, size.width(), size.height());
        PlotGeometry geom;
        try {
          // A CalcError from drawing cancels the write, so the target file stays untouched.
          PaintPlot(canvas, tsDrawSet->ReadSettings(), tsDrawSet->ReadFlags(), plotShown_, state_.curves, geom);
        } catch (const CalcError& e) {
          error = QString::fromStdString(e.what());
        }
      }
      if (!error.isEmpty()) {
        file.cancelWriting();
        return error;
      }
      if (!file.commit())
        return tr("Не удалось записать файл %1: %2").arg(path, file.errorString());
      return QString();
    }
    case ExportKind::kLCurvePng:
    case ExportKind::kAlfaPng:
    case ExportKind::kErrorPng:
    case ExportKind::kSolutionsPng:
    case ExportKind::kLCurveSvg:
    case ExportKind::kAlfaSvg:
    case ExportKind::kErrorSvg:
    case ExportKind::kSolutionsSvg: {
      const bool png = kind == ExportKind::kLCurvePng || kind == ExportKind::kAlfaPng ||
                       kind == ExportKind::kErrorPng || kind == ExportKind::kSolutionsPng;
      const int which = kind == ExportKind::kLCurvePng || kind == ExportKind::kLCurveSvg ? StudyPage::kLCurveChart
                        : kind == ExportKind::kAlfaPng || kind == ExportKind::kAlfaSvg ? StudyPage::kAlfaChart
                        : kind == ExportKind::kErrorPng || kind == ExportKind::kErrorSvg ? StudyPage::kErrorChart
                        : StudyPage::kSolutionChart;
      // The unique_ptr owns the built chart and deletes it after saving.
      const std::unique_ptr<QChart> one = chart(which);
      return png ? SaveChartPng(*one, path, chartSize, kChartPixelRatio) : SaveChartSvg(*one, path, chartSize);
    }
    case ExportKind::kSheetPng:
    case ExportKind::kSheetSvg: {
      // owned takes over every chart from BuildCharts, so all are deleted on return, while charts
      // passes the raw pointers to the savers.
      std::vector<std::unique_ptr<QChart>> owned;
      std::vector<QChart*> charts = tsStudy->BuildCharts();
      for (QChart* c : charts) owned.emplace_back(c);
      return kind == ExportKind::kSheetPng
                 ? SaveChartsPng(charts, kStudySheetColumns, chartSize, kChartPixelRatio, path)
                 : SaveChartsSvg(charts, kStudySheetColumns, chartSize, path);
    }
    case ExportKind::kSweepCsv:
      // The CSV needs a finished study; without one the message is returned and no file is
      // written.
      if (!study_) return tr("Исследование ещё не проведено");
      return WriteText(path, QByteArray::fromStdString(SweepCsv(study_->result.sweep)));
  }
  // Reached only for a value outside the listed kinds; it returns empty, as on success.
  return QString();
}

void fmMain::ExportClick(ExportKind kind) {
  // Indexed by the ExportKind value, so these 14 names must follow the enum's declaration order.
  static const char* kSuggested[] = {"report.txt",     "plot.png",      "plot.svg",
                                     "l-curve.png",    "l-curve.svg",   "alfa.png",
                                     "alfa.svg",       "solutions.png", "solutions.svg",
                                     "sweep.csv",      "error.png",     "error.svg",
                                     "study.png",      "study.svg"};
  const QString suggested = QString::fromLatin1(kSuggested[static_cast<int>(kind)]);
  // The filter is the suggested name's suffix, e.g. "*.png" for "plot.png".
  const QString filter = QStringLiteral("*.") + QFileInfo(suggested).suffix();
  const QString path = ChooseFile(true, tr("Экспорт"), filter, suggested);
  if (path.isEmpty()) return;
  const QString message = exportTo(kind, path);
  if (!message.isEmpty()) {
    reportError_(message);
    return;
  }
  // Stored here too, because a custom chooser set through setFileChooser skips ChooseFile's own
  // lastDir update.
  WindowSettings().setValue("lastDir", QFileInfo(path).absolutePath());
  lbStatus->setText(tr("Записан файл ") + path);
}

}  // namespace solva
