// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "ui/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QSettings>
#include <QString>
#include <QTranslator>
#include <cstring>
#include <memory>
#include <vector>

namespace solva {

namespace {

constexpr const char kOption[] = "--lang";

QSettings LanguageSettings() { return QSettings(QStringLiteral("SOLVA"), QStringLiteral("solva")); }

// The translators this module installed, in the order of installation.
std::vector<std::unique_ptr<QTranslator>>& Installed() {
  // A function-local static, so it is built on first use. It owns the translators for as long as
  // they stay installed, since QCoreApplication keeps only their pointers.
  static std::vector<std::unique_ptr<QTranslator>> translators;
  return translators;
}

}  // namespace

std::optional<Language> LanguageFromCode(const std::string& code) {
  Language language;
  if (!ParseLanguage(code, &language)) return std::nullopt;
  return language;
}

const char* LanguageName(Language language) {
  return language == Language::kEnglish ? "English" : "Русский";
}

// "--lang=en" takes "en" with consumed 0, and "--lang en" takes the next argument with consumed 1.
// A final "--lang" leaves the value empty and is reported as a bad value. "--language" stays
// kOther because the character after the prefix is neither '=' nor the end.
LanguageArgument ReadLanguageArgument(int argc, const char* const* argv, int i) {
  LanguageArgument result;
  const char* arg = argv[i];
  const std::size_t n = std::strlen(kOption);
  if (std::strncmp(arg, kOption, n) != 0) return result;
  if (arg[n] == '=') {
    result.value = arg + n + 1;
  } else if (arg[n] == '\0') {
    if (i + 1 < argc) {
      result.value = argv[i + 1];
      result.consumed = 1;
    }
  } else {
    return result;  // another option that only begins with "--lang"
  }
  const std::optional<Language> language = LanguageFromCode(result.value);
  result.kind = language ? LanguageArgument::Kind::kLanguage : LanguageArgument::Kind::kBadValue;
  if (language) result.language = *language;
  return result;
}

std::optional<Language> RememberedLanguage() {
  const QString code = LanguageSettings().value(QLatin1String(kLanguageKey)).toString();
  return LanguageFromCode(code.toStdString());
}

bool RememberLanguage(Language language) {
  QSettings settings = LanguageSettings();
  settings.setValue(QLatin1String(kLanguageKey), QLatin1String(LanguageCode(language)));
  // sync writes the value now, so status() reports a failed write to the caller.
  settings.sync();
  return settings.status() == QSettings::NoError;
}

Language ChooseLanguage(const std::optional<Language>& fromCommandLine) {
  if (fromCommandLine) return *fromCommandLine;
  return RememberedLanguage().value_or(Language::kRussian);
}

void RemoveTranslators() {
  // The core's language returns to Russian first, so that it never stays English once the window's
  // translation is gone.
  SetLanguage(Language::kRussian);
  auto& translators = Installed();
  for (auto it = translators.rbegin(); it != translators.rend(); ++it)
    QCoreApplication::removeTranslator(it->get());
  translators.clear();
}

bool InstallTranslators(Language language) {
  // Earlier translators are removed first, so repeated calls never stack them. A missing Qt
  // translation is skipped without failing.
  RemoveTranslators();
  const QString code = QLatin1String(LanguageCode(language));
  auto qt = std::make_unique<QTranslator>();
  if (qt->load(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(qt.get());
    Installed().push_back(std::move(qt));
  }
  if (language == Language::kRussian) return true;  // the sources' own texts
  auto own = std::make_unique<QTranslator>();
  // If the window's translation fails to load, Qt's own translation stays installed and the core
  // stays Russian. SetLanguage runs only after the translation is in place.
  if (!own->load(QStringLiteral(":/i18n/solva_") + code + QStringLiteral(".qm"))) return false;
  QCoreApplication::installTranslator(own.get());
  Installed().push_back(std::move(own));
  SetLanguage(language);
  return true;
}

}  // namespace solva
