// SOLVA - regularized solution of Fredholm integral equations of the first kind.
// The window's language: the --lang option and the remembered choice, the
// English pages without a Russian word, the Russian texts untouched when no
// translation is installed.
#include <QApplication>
#include <QChartView>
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

// Texts that come from the core and follow the core's language, not the
// window's translation; an English window may show them in Russian until
// the core gives them in English:
//   - the names of the rules (MethodRuleName: "Невязка", "L-кривая", ...),
//     in the rules tables, the methods table and the charts' legends;
//   - the names of the methods (nameRu), in the noise page's method boxes;
//   - the methods' parameter titles (parameterRu: "итерации"), on axes,
//     in legends, hover texts and the rules table's header;
//   - the stabilizers' norm spaces (normSpace), in axis titles;
//   - the problems' titles, formulas, exact solutions and size rules
//     (ProblemKinds), in the problem page's list and description.
QStringList CoreTexts() {
  QStringList texts;
  for (int r = 0; r < solva::kMethodRuleCount; ++r)
    texts << QString::fromUtf8(solva::MethodRuleName(static_cast<solva::MethodRule>(r)));
  for (int m = 0; m < solva::kMethodCount; ++m) {
    const solva::MethodInfo& info = solva::InfoOf(static_cast<solva::Method>(m));
    texts << QString::fromUtf8(info.nameRu) << QString::fromUtf8(info.parameterRu)
          << QString::fromUtf8(info.normSpace);
  }
  for (const solva::ProblemKind& k : solva::ProblemKinds()) {
    texts << QString::fromStdString(k.title) << QString::fromStdString(k.formula)
          << QString::fromStdString(k.sizeRule);
    for (const std::string& s : k.solutions) texts << QString::fromStdString(s);
  }
  return texts;
}

// Texts the main window itself puts on the pages: the fields' explanations
// (their tooltips), from fmmain_problem.cc. They are translated with the main
// window's texts; until then an English window shows them in Russian.
const char* const kMainWindowTooltips[] = {"edNoiseSeed", "edStudyFrom",   "edStudyTo", "edStudyPoints",
                                           "edKernel",    "edExact",       "edRhs",     "edMatrixFile",
                                           "edRhsFile",   "edExactFile"};

std::vector<VisibleText> WithoutMainWindowTexts(std::vector<VisibleText> texts) {
  std::erase_if(texts, [](const VisibleText& t) {
    for (const char* name : kMainWindowTooltips)
      if (t.where.endsWith(QStringLiteral(" %1: tooltip").arg(QLatin1String(name)))) return true;
    return false;
  });
  return texts;
}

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
    const std::vector<VisibleText> russian = WithoutMainWindowTexts(CyrillicTexts(page, core));
    QVERIFY2(russian.empty(), qPrintable(QStringLiteral("%1:\n").arg(QLatin1String(name)) + List(russian)));
  }
  // Charts with data, English: a study chart's and the noise chart's titles.
  const QString titles = w->findChild<QChartView*>("cvAlfa")->chart()->title() + QLatin1Char('|') +
                         w->findChild<QChartView*>("cvError")->chart()->title();
  QVERIFY2(titles.contains(QStringLiteral("Residual and norm against")) &&
               titles.contains(QStringLiteral("Error and GCV against")),
           qPrintable(titles));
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
}

void LanguageTest::russianTextsStayWithoutTranslation() {
  // No translator: the texts are the sources' Russian ones, byte for byte.
  QFETCH(QString, object);
  QFETCH(QString, text);
  solva::fmMain w;
  QObject* o = w.findChild<QObject*>(object);
  QVERIFY2(o != nullptr, qPrintable(object));
  QString shown;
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
