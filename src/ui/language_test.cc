// SOLVA - regularized solution of Fredholm integral equations of the first kind.
// The window's language: the --lang option and the remembered choice, the
// English pages without a Russian word, the Russian texts untouched when no
// translation is installed.
#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QHash>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

#include "run/problems.h"
#include "study/registry.h"
#include "study/methods.h"
#include "ui/fmmain.h"
#include "ui/form_tools.h"
#include "ui/language.h"
#include "ui/noisepage.h"
#include "ui/problempage.h"
#include "ui/studypage.h"
#include "ui/visible_texts.h"

using solva::Language;
using solva::LanguageArgument;
using solva::testing::CyrillicTexts;
using solva::testing::VisibleText;

namespace {

// Texts an English window may show as they stand, whatever the language:
// the problems' formulas and exact solutions (ProblemKinds), data written
// in formulas. The core's other texts (the rules' and methods' names, the
// parameter titles, the problems' titles and size rules, refusals) arrive
// in the window's language and are checked with the window's own.
QStringList CoreTexts() {
  QStringList texts;
  for (const solva::ProblemKind& k : solva::ProblemKinds()) {
    texts << QString::fromStdString(k.formula);
    for (const std::string& s : k.solutions) texts << QString::fromStdString(s);
  }
  return texts;
}

// Texts an English window shows in Russian on purpose: the language menu
// names each language in its own words ("Русский").
QStringList OwnLanguageNames() { return {QString::fromUtf8(solva::LanguageName(Language::kRussian))}; }

QString List(const std::vector<VisibleText>& texts) {
  QStringList lines;
  for (const VisibleText& t : texts) lines << t.where + QStringLiteral(" = \"") + t.text + QLatin1Char('"');
  return lines.join(QLatin1Char('\n'));
}

// The language option read from the arguments as the window reads them:
// the first argument that is the option decides.
LanguageArgument ReadArguments(const QStringList& args) {
  std::vector<QByteArray> bytes{"solva"};
  for (const QString& a : args) bytes.push_back(a.toUtf8());
  std::vector<const char*> argv;
  for (const QByteArray& b : bytes) argv.push_back(b.constData());
  const int argc = static_cast<int>(argv.size());
  for (int i = 1; i < argc; ++i) {
    const LanguageArgument a = solva::ReadLanguageArgument(argc, argv.data(), i);
    if (a.kind != LanguageArgument::Kind::kOther) return a;
  }
  return {};
}

}  // namespace

class LanguageTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanup();
  void chooseTheLanguage_data();
  void chooseTheLanguage();
  void qtTextsFollowTheLanguage_data();
  void qtTextsFollowTheLanguage();
  void englishPagesHaveNoRussian();
  void englishWindowHasNoRussian();
  void englishRefusalsMarkTheirFields_data();
  void englishRefusalsMarkTheirFields();
  void russianTextsStayWithoutTranslation_data();
  void russianTextsStayWithoutTranslation();

 private:
  // A window whose study and noise study have run (n = m = 16), so that the
  // tables and charts hold their texts.
  std::unique_ptr<solva::fmMain> WindowWithStudies();

  QTemporaryDir dir_;
};

void LanguageTest::initTestCase() {
  // The settings (the remembered language) and the window's files in a
  // folder of the test's own.
  QVERIFY(dir_.isValid());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
  QVERIFY(QDir::setCurrent(dir_.path()));
}

void LanguageTest::cleanup() {
  solva::RemoveTranslators();
  QSettings(QStringLiteral("SOLVA"), QStringLiteral("solva")).remove(QLatin1String(solva::kLanguageKey));
}

void LanguageTest::chooseTheLanguage_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QString>("remembered");  // "" when nothing is remembered
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("consumed");
  QTest::addColumn<QString>("value");     // the value the refusal names
  QTest::addColumn<QString>("language");  // the chosen one, when not refused
  using K = LanguageArgument::Kind;
  const auto row = [](const char* name, QStringList args, const char* remembered, K kind, int consumed,
                      const char* value, const char* language) {
    QTest::newRow(name) << args << QString(remembered) << static_cast<int>(kind) << consumed << QString(value)
                        << QString(language);
  };
  row("default", {}, "", K::kOther, 0, "", "ru");
  row("ru", {"--lang", "ru"}, "", K::kLanguage, 1, "ru", "ru");
  row("en", {"--lang", "en"}, "", K::kLanguage, 1, "en", "en");
  row("=en", {"--lang=en"}, "", K::kLanguage, 0, "en", "en");
  row("after Qt's options", {"-platform", "offscreen", "--lang=en"}, "", K::kLanguage, 0, "en", "en");
  row("bad value", {"--lang", "de"}, "", K::kBadValue, 1, "de", "");
  row("bad =value", {"--lang=EN"}, "", K::kBadValue, 0, "EN", "");
  row("empty =value", {"--lang="}, "", K::kBadValue, 0, "", "");
  row("missing value", {"--lang"}, "", K::kBadValue, 0, "", "");
  row("longer option", {"--language"}, "", K::kOther, 0, "", "ru");
  row("remembered", {}, "en", K::kOther, 0, "", "en");
  row("option over remembered", {"--lang", "ru"}, "en", K::kLanguage, 1, "ru", "ru");
  row("unknown remembered", {}, "fr", K::kOther, 0, "", "ru");
}

void LanguageTest::chooseTheLanguage() {
  QFETCH(QStringList, args);
  QFETCH(QString, remembered);
  QFETCH(int, kind);
  QFETCH(int, consumed);
  QFETCH(QString, value);
  QFETCH(QString, language);
  if (!remembered.isEmpty()) {
    QSettings settings(QStringLiteral("SOLVA"), QStringLiteral("solva"));
    settings.setValue(QLatin1String(solva::kLanguageKey), remembered);
  }
  const LanguageArgument a = ReadArguments(args);
  QCOMPARE(static_cast<int>(a.kind), kind);
  QCOMPARE(a.consumed, consumed);
  if (a.kind == LanguageArgument::Kind::kBadValue) {
    QCOMPARE(QString::fromStdString(a.value), value);
    return;
  }
  std::optional<Language> fromCommandLine;
  if (a.kind == LanguageArgument::Kind::kLanguage) fromCommandLine = a.language;
  QCOMPARE(QLatin1String(solva::LanguageCode(solva::ChooseLanguage(fromCommandLine))), language);
}

void LanguageTest::qtTextsFollowTheLanguage_data() {
  QTest::addColumn<int>("language");
  QTest::addColumn<QString>("save");  // Qt's own button text
  QTest::newRow("ru") << static_cast<int>(Language::kRussian) << QStringLiteral("Сохранить");
  QTest::newRow("en") << static_cast<int>(Language::kEnglish) << QStringLiteral("Save");
}

void LanguageTest::qtTextsFollowTheLanguage() {
  // Qt's dialogs and buttons take their texts from Qt's own translation of
  // the language; a choice is remembered for the next start.
  QFETCH(int, language);
  QFETCH(QString, save);
  const auto lang = static_cast<Language>(language);
  if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm")))
    QSKIP("Qt's translations (qt6-translations-l10n) are not installed");
  QVERIFY(solva::InstallTranslators(lang));
  QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Save"), save);
  QVERIFY(solva::RememberLanguage(lang));
  QVERIFY(solva::RememberedLanguage() == lang);
  QVERIFY(solva::ChooseLanguage(std::nullopt) == lang);
}

std::unique_ptr<solva::fmMain> LanguageTest::WindowWithStudies() {
  auto w = std::make_unique<solva::fmMain>();
  w->findChild<QLineEdit*>("meScoInt")->setText("16");
  w->findChild<QLineEdit*>("meScoRig")->setText("16");
  w->findChild<QLineEdit*>("meEpsRig")->setText("0.000001");
  w->findChild<QLineEdit*>("edStudyPoints")->setText("21");
  QTest::mouseClick(w->findChild<QPushButton*>("bbStudy"), Qt::LeftButton);
  w->waitForStudy();
  auto* noise = w->findChild<solva::NoisePage*>("tsNoise");
  noise->findChild<QLineEdit*>("edNoiseLevels")->setText("1e-6, 1e-4");
  noise->findChild<QSpinBox*>("sbNoiseDraws")->setValue(2);
  QTest::mouseClick(noise->findChild<QPushButton*>("bbNoiseRun"), Qt::LeftButton);
  noise->waitForRun();
  return w;
}

void LanguageTest::englishPagesHaveNoRussian() {
  QVERIFY(solva::InstallTranslators(Language::kEnglish));
  const std::unique_ptr<solva::fmMain> w = WindowWithStudies();
  QVERIFY(w->study() != nullptr);
  auto* noise = w->findChild<solva::NoisePage*>("tsNoise");
  QVERIFY(noise->result() != nullptr);
  const QStringList core = CoreTexts();
  for (const char* name : {"tsStudy", "tsNoise", "tsProblem"}) {
    auto* page = w->findChild<QWidget*>(name);
    QVERIFY2(page != nullptr, name);
    // The page holds its texts: something translated is there.
    QVERIFY2(solva::testing::VisibleTexts(page).size() > 10, name);
    const std::vector<VisibleText> russian = CyrillicTexts(page, core);
    QVERIFY2(russian.empty(), qPrintable(QStringLiteral("%1:\n").arg(QLatin1String(name)) + List(russian)));
  }
  // Charts with data, English: a study chart's and the noise chart's titles.
  const QString titles = w->findChild<QChartView*>("cvAlfa")->chart()->title() + QLatin1Char('|') +
                         w->findChild<QChartView*>("cvError")->chart()->title();
  QVERIFY2(titles.contains(QStringLiteral("Residual and norm against")) &&
               titles.contains(QStringLiteral("Error and GCV against")),
           qPrintable(titles));
}

void LanguageTest::englishWindowHasNoRussian() {
  // The whole window in English: every page (the parameters, the report, the
  // plot, the drawing settings and the added ones), the menus, the panel,
  // the status bar after a study, the tooltips of every field, and a field
  // greyed for the chosen problem with its reason.
  // The controls of the four pages of the form and the panel stand where
  // they stand in the Russian window, or left of it: the English captions
  // fit the places the Russian ones have.
  const char* const kPlaced[] = {"meLimUp", "meScoRig", "meScoItr", "meNevArg", "cbMethod", "cbEquatS",
                                 "edSrXb",  "edSgYs",   "meWkSizeY", "bbCalcul",
                                 "bbParamSet"};
  QHash<QString, QRect> places;
  {
    solva::fmMain russianWindow;
    for (const char* name : kPlaced) places[name] = russianWindow.findChild<QWidget*>(name)->geometry();
  }
  QVERIFY(solva::InstallTranslators(Language::kEnglish));
  const std::unique_ptr<solva::fmMain> w = WindowWithStudies();
  QVERIFY(w->study() != nullptr);
  QVERIFY(!w->findChild<QLabel*>("lbStatus")->text().isEmpty());
  const QStringList allowed = CoreTexts() + OwnLanguageNames();
  std::vector<VisibleText> russian = CyrillicTexts(w.get(), allowed);
  QVERIFY2(russian.empty(), qPrintable(List(russian)));
  QVERIFY(solva::testing::VisibleTexts(w.get()).size() > 100);
  // (A field may stand further left: the English caption needs less room
  // than a Russian one wider than the form's place in this font.)
  for (const char* name : kPlaced) {
    const QRect english = w->findChild<QWidget*>(name)->geometry();
    QVERIFY2(english.size() == places[name].size() && english.y() == places[name].y() &&
                 english.x() <= places[name].x(),
             name);
  }
  // Every caption is whole within its label, and the left column's boxes
  // end before the right column's.
  for (const QLabel* label : w->findChild<QWidget*>("tsParamSet")->findChildren<QLabel*>())
    QVERIFY2(solva::CaptionWidth(label->fontMetrics(), label->text()) <= label->width(),
             qPrintable(label->objectName() + QLatin1String(": ") + label->text()));
  for (const char* name : {"cbDrBig", "cbDrSmall", "cbDrAxis", "cbDrNumb"})
    QVERIFY2(w->findChild<QCheckBox*>(name)->geometry().right() < w->findChild<QCheckBox*>("cbDrExact")->x(), name);
  const QWidget* whatDraw = w->findChild<QWidget*>("gbWhatDraw");
  for (const QWidget* c : whatDraw->findChildren<QWidget*>())
    QVERIFY2(c->geometry().right() < whatDraw->width(), qPrintable(c->objectName()));
  // The English texts where the Russian ones stand.
  QCOMPARE(w->findChild<QPushButton*>("bbCalcul")->text(), QString("Calculate"));
  QCOMPARE(w->findChild<QAction*>("SetEquval1")->text(), QString("Set Equation"));
  QCOMPARE(w->findChild<QAction*>("Autor1")->text(), QString("Author"));
  // A test problem greys the limits, with its reason in English.
  w->findChild<solva::ProblemPage*>("tsProblem")->choose("shaw");
  const QString why = w->findChild<QLineEdit*>("meLimUp")->toolTip();
  QVERIFY2(!why.isEmpty() && !solva::testing::HasCyrillic(why), qPrintable(why));
  russian = CyrillicTexts(w.get(), allowed);
  QVERIFY2(russian.empty(), qPrintable(List(russian)));
}

void LanguageTest::englishRefusalsMarkTheirFields_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("marked");
  QTest::newRow("n below 2") << "meScoInt" << "1" << QStringList{"meScoInt"};
  QTest::newRow("m below n") << "meScoRig" << "20" << QStringList{"meScoRig"};
  QTest::newRow("a = b") << "meLimDn" << "0.0" << QStringList{"meLimUp", "meLimDn"};
  QTest::newRow("c = d") << "meLimRt" << "-2.0" << QStringList{"meLimLf", "meLimRt"};
}

void LanguageTest::englishRefusalsMarkTheirFields() {
  // A refused parameter is told in English and its fields are marked, as in
  // the Russian window: the field comes from the core's refusal, not from
  // the words of its message.
  QFETCH(QString, field);
  QFETCH(QString, text);
  QFETCH(QStringList, marked);
  QVERIFY(solva::InstallTranslators(Language::kEnglish));
  solva::fmMain w;
  QStringList errors;
  w.setErrorReporter([&errors](const QString& message) { errors << message; });
  w.findChild<QLineEdit*>(field)->setText(text);
  w.startCalculation();
  w.waitForCalculation();
  QCOMPARE(errors.size(), 1);
  QVERIFY2(!solva::testing::HasCyrillic(errors.front()), qPrintable(errors.front()));
  for (const QString& name : marked)
    QVERIFY2(w.findChild<QLineEdit*>(name)->property("refused").toBool(), qPrintable(name));
  QCOMPARE(w.findChild<QTabWidget*>("pcPage")->currentWidget(), w.findChild<QWidget*>("tsParamSet"));
}

void LanguageTest::russianTextsStayWithoutTranslation_data() {
  // Widget, what, its text as the sources give it.
  QTest::addColumn<QString>("object");
  QTest::addColumn<QString>("text");
  QTest::newRow("study button") << "bbStudy" << QStringLiteral("Исследовать");
  QTest::newRow("study data box") << "gbStudyData" << QStringLiteral("Данные");
  QTest::newRow("noise run") << "bbNoiseRun" << QStringLiteral("Запустить");
  QTest::newRow("noise stop") << "bbNoiseStop" << QStringLiteral("Остановить");
  QTest::newRow("problem box") << "gbProblem" << QStringLiteral("Задача");
  QTest::newRow("formulas box") << "gbFormulas" << QStringLiteral("Свои формулы (задача formula)");
  QTest::newRow("rhs noise") << "cbRhsNoise" << QStringLiteral("Шум в правой части (уровень de), seed");
  QTest::newRow("kernel placeholder") << "edKernel" << QStringLiteral("например 1/((x-s)^2*100+1)");
  // The main window's tabs, with their blanks.
  const char* const kTabs[] = {"  Параметры уравнения  ", "   Отчет  ", "  График   ", "  Графические параметры  ",
                               "  Исследование  ", "  Статистика шума  ", "  Задача  "};
  for (int i = 0; i < 7; ++i)
    QTest::addRow("tab %d", i) << QStringLiteral("pcPage:%1").arg(i) << QString::fromUtf8(kTabs[i]);
  // The panel's buttons.
  QTest::newRow("calculate") << "bbCalcul" << QStringLiteral("Произвести расчёт");
  QTest::newRow("build plot") << "bbBuildGrf" << QStringLiteral("Построить график  ");
  QTest::newRow("parameters") << "bbParamSet" << QStringLiteral(" Параметры  уравнения  ");
  QTest::newRow("drawing settings") << "bbDrawSet" << QStringLiteral("Графические параметры");
  QTest::newRow("results") << "bbResult" << QStringLiteral(" Просмотр  результатов ");
  QTest::newRow("stop") << "bbStop" << QStringLiteral("Остановить  (Esc)");
  // A padded caption of the parameters page and the drawing settings' ones.
  QTest::newRow("lower limit") << "lbLimUp"
                               << QStringLiteral("Нижний предел интегрирования                               a=");
  QTest::newRow("search mode") << "lbRejim"
                               << QStringLiteral("Режим поиска                                                           C1=");
  QTest::newRow("abscissa range") << "Label1" << QStringLiteral("Диапазон оси абсцисс");
  QTest::newRow("big grid") << "cbDrBig" << QStringLiteral("Крупная сетка");
  QTest::newRow("what to draw") << "gbWhatDraw" << QStringLiteral("Прорисовывать");
  // The menu: the English items stay as they are, the Russian ones too.
  QTest::newRow("set equval") << "SetEquval1" << QStringLiteral("Set Equval");
  QTest::newRow("autor") << "Autor1" << QStringLiteral("Autor");
  QTest::newRow("load data") << "LoadData1" << QStringLiteral("Загрузить данные...");
}

void LanguageTest::russianTextsStayWithoutTranslation() {
  // No translator: the texts are the sources' Russian ones, byte for byte.
  QFETCH(QString, object);
  QFETCH(QString, text);
  solva::fmMain w;
  QString shown;
  QObject* o = nullptr;
  if (object.startsWith(QLatin1String("pcPage:"))) {
    auto* tabs = w.findChild<QTabWidget*>("pcPage");
    QVERIFY(tabs != nullptr);
    shown = tabs->tabText(object.mid(7).toInt());
  } else {
    o = w.findChild<QObject*>(object);
    QVERIFY2(o != nullptr, qPrintable(object));
  }
  if (auto* l = qobject_cast<QLabel*>(o)) shown = l->text();
  if (auto* a = qobject_cast<QAction*>(o)) shown = a->text();
  if (auto* b = qobject_cast<QAbstractButton*>(o)) shown = b->text();
  if (auto* g = qobject_cast<QGroupBox*>(o)) shown = g->title();
  if (auto* e = qobject_cast<QLineEdit*>(o)) shown = e->placeholderText();
  QCOMPARE(shown.toUtf8(), text.toUtf8());
  // The study page's empty Picard chart keeps its Russian title.
  auto* picard = w.findChild<QChartView*>("cvPicard");
  QVERIFY(picard != nullptr && picard->chart() != nullptr);
  QVERIFY2(picard->chart()->title().startsWith(QStringLiteral("Диаграмма Пикара")),
           qPrintable(picard->chart()->title()));
}

QTEST_MAIN(LanguageTest)
#include "language_test.moc"
