// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <clocale>
#include <cstring>
#include <optional>
#include <string>

#include "ui/fmmain.h"
#include "ui/language.h"
#include "ui/pictures.h"

namespace {

// While the application connects to the display, a fatal message means that
// no platform could be started (no display, an unusable platform plugin):
// the program says so and ends with status 1 instead of aborting.
QtMessageHandler previous_handler = nullptr;

void NoDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    if (previous_handler != nullptr) previous_handler(type, context, message);
    return;
  }
  std::fprintf(stderr,
               "solva: the window needs a display, and none could be used (%s).\n"
               "Without one, use the command line: solva-cli --help\n",
               qPrintable(message.section(QLatin1Char('\n'), 0, 0)));
  std::_Exit(1);
}

constexpr const char kUsage[] =
    "Usage: solva [OPTION]\n"
    "The SOLVA window: Tikhonov regularization of a Fredholm integral equation of\n"
    "the first kind, with the pages of the parameters, the report, the plot, the\n"
    "drawing settings and the study (noise, the ALFA curve and its rules).\n"
    "\n"
    "  --help      print this text and exit\n"
    "  --version   print the version and exit\n"
    "  --study     accepted for older scripts; the study page is always there\n"
    "  --lang ru|en\n"
    "              the window's language: Russian (the default) or English;\n"
    "              without it, the language last chosen in the window\n"
    "\n"
    "Qt's own options (-platform NAME, -geometry WxH+X+Y, ...) are passed on.\n"
    "The same calculation without a window: solva-cli --help\n";

// Options that Qt's application object takes itself, with the number of
// values each takes.
int QtOptionValues(const char* arg) {
  static const char* const kWithValue[] = {"-platform", "-platformpluginpath", "-platformtheme",
                                           "-plugin", "-qmljsdebugger", "-style", "-stylesheet",
                                           "-geometry", "-title", "-display", "-qwindowgeometry",
                                           "-qwindowtitle", "-qwindowicon", "-session", "-name",
                                           "-fontengine"};
  static const char* const kFlags[] = {"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"};
  std::string a(arg);
  if (a.rfind("--", 0) == 0) a.erase(0, 1);
  const std::size_t eq = a.find('=');
  const std::string name = a.substr(0, eq);
  for (const char* k : kWithValue)
    if (name == k) return eq == std::string::npos ? 1 : 0;
  for (const char* k : kFlags)
    if (name == k) return 0;
  return -1;
}

}  // namespace

int main(int argc, char* argv[]) {
  // The window's own options are read before Qt sees the arguments: --help
  // and --version print and end, anything unknown is refused.
  std::optional<solva::Language> language;
  for (int i = 1; i < argc; ++i) {
    const solva::LanguageArgument lang = solva::ReadLanguageArgument(argc, argv, i);
    if (lang.kind == solva::LanguageArgument::Kind::kBadValue) {
      std::fprintf(stderr, "solva: unknown language '%s' for option '--lang' (ru or en)\nTry 'solva --help'.\n",
                   lang.value.c_str());
      return 2;
    }
    if (lang.kind == solva::LanguageArgument::Kind::kLanguage) {
      language = lang.language;
      i += lang.consumed;
      continue;
    }
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::fputs("solva " SOLVA_VERSION "\n", stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--study") == 0) continue;
    const int values = QtOptionValues(argv[i]);
    if (values < 0) {
      std::fprintf(stderr, "solva: unknown option '%s'\nTry 'solva --help'.\n", argv[i]);
      return 2;
    }
    i += values;
  }
  previous_handler = qInstallMessageHandler(NoDisplay);
  QApplication app(argc, argv);
  qInstallMessageHandler(previous_handler);
  // Qt has set the C locale from the environment; every number the window
  // writes (the session, the exports, the copied rows) keeps its decimal
  // point whatever the user's locale.
  setlocale(LC_NUMERIC, "C");
  // Desktop shells match the window to solva.desktop, its name and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("solva"));
  QApplication::setWindowIcon(solva::HandshakeIcon());
  // The main window creates the author and about windows, hidden.
  QCoreApplication::setOrganizationName(QStringLiteral("SOLVA"));
  QCoreApplication::setApplicationName(QStringLiteral("solva"));
  // The translators before any window: every text is translated when built.
  if (!solva::InstallTranslators(solva::ChooseLanguage(language)))
    std::fputs("solva: the English translation could not be loaded; the window stays in Russian\n", stderr);
  solva::fmMain window;
  window.show();
  return app.exec();
}
