// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_UI_FMMAIN_H_
#define SOLVA_UI_FMMAIN_H_

#include <QJsonObject>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "plot/plot.h"
#include "run/docalc.h"
#include "ui/language.h"
#include "ui/studypage.h"
#include "ui/studyrun.h"

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QWidget;

namespace solva {

class NoisePage;
class ParamPage;
class PlotPage;
class ReportPage;
class RunController;
class DrawSetPage;
class ProblemPage;
class fmAbout;
class fmAutor;
struct CalcJob;

// The main window "SOLVA": the shell around the pages. It holds the menu
// bar, the page control pcPage with the pages (parameters, report, plot,
// drawing settings, study, noise statistics, problem), the button panel
// pnPanel on the right, the status bar, the title with the unsaved mark,
// the session files and the exports, and wires the pages to each other and
// to the background runs (RunController). Every control carries its form
// name as its objectName; the handlers keep the form's names. The
// calculation and the plot are the core's DOCALC and PaintPlot: the window
// only feeds them the pages' texts and shows what they produce.
class fmMain : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window, then (as the program start does) the hidden author
  // and about windows: the four pages of the form, the study page
  // "Исследование", the noise statistics and the problem page, the working
  // File menu (save, load, recent files, export, reset), and the remembered
  // window size and folder.
  explicit fmMain(QWidget* parent = nullptr);
  ~fmMain() override;

  // Shows an error message to the user. The default is the standard error
  // box; tests put in a function that records the message instead.
  using ErrorReporter = std::function<void(const QString& message)>;
  void setErrorReporter(ErrorReporter reporter);
  // Tells the user something that is no error (the language chosen for the
  // next start). The default is the standard information box; tests record
  // the message instead.
  void setInfoReporter(ErrorReporter reporter);

  // A question to the user. With `offerSave` the answers are kSave, kDiscard
  // and kCancel, else kYes and kNo. The default is a message box; tests put
  // in a function that answers at once.
  enum class Answer { kSave, kDiscard, kCancel, kYes, kNo };
  using Asker = std::function<Answer(const QString& text, bool offerSave)>;
  void setAsker(Asker asker);
  // Whether anything changed since the session was last saved or loaded
  // (a parameter, the problem, the noise, a study or drawing setting, a new
  // study); the title then carries the modified mark.
  bool hasUnsavedStudy() const { return unsaved_; }

  // What the last calculation left.
  const CalcState& calcState() const { return state_; }

  // Whether a calculation runs in the background, and waiting for it to end
  // (its results adopted, as the window does when the run's end arrives).
  bool calculationRunning() const;
  void waitForCalculation();
  // For tests: every calculation's job gets this hold (see CalcJob::hold).
  void setCalculationHold(std::function<void(CalcJob&)> hold);

  // The commands of the form, as its buttons and menu items run them:
  // Произвести расчёт; Построить график (the plot page, drawn); and the
  // drawing of the plot into its area as a click into the area draws it
  // (every error reported, the page left as it is).
  void startCalculation() { bbCalculClick(); }
  void buildPlot() { bbBuildGrfClick(); }
  void drawPlot();
  // Whether the plot shows the curves of the last calculation (the plot
  // button is shown exactly then), and the plot's geometry as last drawn.
  bool plotShown() const { return plotShown_; }
  const PlotGeometry& plotGeometry() const;
  // The parameters as the next calculation reads them.
  ParamTexts paramTexts() const { return ReadParamTexts(); }
  // The fields a session stores, by their controls' names.
  QJsonObject sessionFields() const { return CollectFields(); }
  // The pages.
  ParamPage* paramPage() const { return tsParamSet; }
  ReportPage* reportPage() const { return tsResult; }
  PlotPage* plotPage() const { return tsDrawing; }
  DrawSetPage* drawSetPage() const { return tsDrawSet; }
  StudyPage* studyPage() const { return tsStudy; }
  NoisePage* noisePage() const { return tsNoise; }
  ProblemPage* problemPage() const { return tsProblem; }

  // The study page's settings as texts (the seam to the parameter table).
  StudyPageSettings ReadStudySettings() const;
  // The study shown, if any.
  const StudyView* study() const { return study_ ? &*study_ : nullptr; }
  bool studyRunning() const;
  // Waits for a running study, and for a calculation that a study waits
  // for, and adopts their results.
  void waitForStudy();

  // Chooses a file for the File menu's items: `save` for a file to write,
  // else one to read. "" cancels. The default is the file dialog; tests put
  // in a function that answers at once.
  using FileChooser = std::function<QString(bool save, const QString& caption,
                                            const QString& filter, const QString& suggested)>;
  void setFileChooser(FileChooser chooser);

  // The session: written to / read from `path`; false after an error that
  // was reported (a refused file changes nothing).
  bool saveSession(const QString& path);
  bool loadSession(const QString& path);

  // What File > Export writes.
  enum class ExportKind {
    kReport, kPlotPng, kPlotSvg, kLCurvePng, kLCurveSvg, kAlfaPng, kAlfaSvg,
    kSolutionsPng, kSolutionsSvg, kSweepCsv, kErrorPng, kErrorSvg, kSheetPng, kSheetSvg
  };
  // Writes one export to `path`; "" or the message (not reported).
  QString exportTo(ExportKind kind, const QString& path);
  // The size of exported charts (logical pixels) and their pixel ratio.
  static constexpr int kChartWidth = 900, kChartHeight = 600;
  static constexpr qreal kChartPixelRatio = 2.0;

 protected:
  void paintEvent(QPaintEvent* event) override;
  // A close during a calculation stops it first.
  void closeEvent(QCloseEvent* event) override;

 private:
  // The handlers of the form (fmmain.cc).
  void bbCalculClick();
  void bbBuildGrfClick();
  void ParameterSettings1Click();
  void ViewResult1Click();
  void DrawingGraphics1Click();
  void DrawingSettings1Click();
  void meLimUpChange();
  void About1Click();
  void Autor1Click();
  void Quit1Click();
  void StopCalculate1Click();
  // View > Язык / Language: remembers the language for the next start and
  // tells the user so (or that it could not be remembered).
  void LanguageChosen(Language language);

  // The end of the background calculation: adopts its results, or keeps
  // everything as it was when it was stopped.
  void FinishCalculation(std::shared_ptr<CalcJob> job, qint64 ms);
  // Shows or hides what belongs to a running calculation or study.
  void ShowRunning(bool running);
  void ShowProgress(const QString& text, int permille, bool neverBack);
  // Stops the calculation, if one runs, and waits for its thread.
  void StopAndWait();

  // The study page (fmmain_study.cc).
  void bbStudyClick();
  void StartStudy();
  void FinishStudy(std::shared_ptr<StudyJob> job, qint64 ms);
  void ShowStudyPage();
  void Save1Click();
  void SaveAs1Click();
  void Load1Click();
  void ResetParams1Click();
  void ExportClick(ExportKind kind);
  void UpdateRecentMenu();
  void RememberFile(const QString& path);
  QString ChooseFile(bool save, const QString& caption, const QString& filter,
                     const QString& suggested);
  // The fields of a session: every parameter, drawing and study control by
  // its name; applying checks every entry first and changes nothing when
  // one does not fit ("" or the message).
  QJsonObject CollectFields() const;
  QString ApplyFields(const QJsonObject& fields, bool apply);
  void RestoreDefaults();
  // A refused calculation or study (the study window): every result stays
  // as it was; the message names the field's caption, the field is marked
  // and its page shown.
  // A refusal the core made of one field (`option`, its name without dashes,
  // with `reason` and the `position` in its text) puts the cursor there.
  void Refuse(const QString& coreMessage, const QString& option = QString(),
              const QString& reason = QString(), int position = 0);
  // Takes every result off the screen (report, plot, study, status).
  void ClearResults();
  void SetUnsaved(bool unsaved);
  void UpdateTitle();
  // Asks to save an unsaved session before it would be lost (`question`, or
  // the general one): true to go on.
  bool ConfirmDiscard(const QString& question = QString());
  // Connects every field a session stores to the unsaved mark.
  void WatchChanges();
  // The fields as the window opens (what Сбросить параметры brings back).
  QJsonObject defaultFields_;

  // Controls (owned by the window through Qt's parent chain).
  QTabWidget* pcPage;
  ParamPage* tsParamSet;
  ReportPage* tsResult;
  PlotPage* tsDrawing;
  DrawSetPage* tsDrawSet;
  QWidget* pnPanel;
  QPushButton* bbCalcul;
  QPushButton* bbBuildGrf;
  QPushButton* bbParamSet;
  QPushButton* bbDrawSet;
  QPushButton* bbResult;
  fmAbout* about;
  fmAutor* autor;
  QPushButton* bbStop;
  QAction* StartCalculate1;
  QAction* Study1;
  QAction* SpacedFields1;  // View > Поля параметров без наложения
  QAction* StopCalculate1;
  QLabel* lbStatus;
  QProgressBar* prProgress;

  // The building of the form and the reading of its fields (fmmain_form.cc).
  void BuildMenu();
  QWidget* BuildPanel();
  void FormCreate();
  void ConnectSignals();

  ParamTexts ReadParamTexts() const;
  // Whether the plot shows the curves of the last calculation: set by a
  // calculation, cleared by any change of a parameter. The plot button is
  // shown exactly when it is set.
  void SetPlotShown(bool shown);

  bool plotShown_ = false;

  // The background calculation and study, and whether a parameter was
  // changed while a calculation ran (its results then come without the plot
  // button, as after any change).
  RunController* runs_ = nullptr;
  bool changedDuringRun_ = false;

  CalcState state_;

  // The study page and what belongs to it.
  StudyPage* tsStudy = nullptr;
  // The page "Статистика шума": the noise study of the window's problem
  // (fmmain_study.cc connects it).
  NoisePage* tsNoise = nullptr;
  // The page "Задача": the choice of the problem.
  ProblemPage* tsProblem = nullptr;
  // Follows the chosen problem on the parameters page: the fields that do
  // not apply are disabled, the exact solutions are the problem's.
  void ProblemChanged();
  // The fields that do not apply to the chosen problem show what it uses:
  // m = n for a square problem, the data files' sizes after a run, else
  // nothing, with the reason as their tooltip (fmmain_problem.cc).
  void ShowGreyedValues();
  // Every parameter field's tooltip (the parameters, problem and study
  // pages): what it is, its unit and range.
  void SetFieldTips();
  // The drawing settings that show a problem's solutions whole (its s
  // interval and their range, in round numbers), none for the model
  // problem, which keeps the defaults.
  std::optional<DrawSettingsTexts> FittedSettings(const CalcState& state) const;
  // After a run, the drawing settings follow its problem (FittedSettings,
  // or the defaults for the model problem) unless the user typed his own.
  void FitPlotToProblem();
  std::optional<DrawSettingsTexts> fittedDraw_;
  // File > Загрузить данные...: the user's own matrix and vectors.
  void LoadData1Click();
  std::optional<StudyView> study_;
  bool studyAfterCalc_ = false;
  QString sessionPath_;
  QMenu* recentMenu_ = nullptr;
  FileChooser chooseFile_;
  ErrorReporter reportError_;
  ErrorReporter inform_;
  Asker ask_;
  bool unsaved_ = false;
  QWidget* pageBeforeRun_ = nullptr;
};

}  // namespace solva

#endif  // SOLVA_UI_FMMAIN_H_
