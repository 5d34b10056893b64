// SOLVA - regularized solution of Fredholm integral equations of the first kind.
// The window's language: Russian (the texts in the sources) or English (the
// translation built into the program's resources as :/i18n/solva_en.qm).
// The choice comes from the command line (--lang ru|en), else from the
// remembered setting "language", else it is Russian.
#pragma once

#include <optional>
#include <string>

#include "problem/messages.h"

namespace solva {

// "ru" and "en"; anything else is no language.
std::optional<Language> LanguageFromCode(const std::string& code);
// The language's own name, for a menu: "Русский", "English".
const char* LanguageName(Language language);

// One command-line argument read as the language option: "--lang VALUE"
// (the value is the next argument) or "--lang=VALUE".
struct LanguageArgument {
  enum class Kind {
    kOther,     // not the language option
    kLanguage,  // the option with a good value
    kBadValue,  // the option with an unknown or missing value
  };
  Kind kind = Kind::kOther;
  Language language = Language::kRussian;
  std::string value;  // the value as given (empty when missing)
  int consumed = 0;   // arguments after argv[i] that belong to the option
};
LanguageArgument ReadLanguageArgument(int argc, const char* const* argv, int i);

// The settings key of the remembered language.
inline constexpr const char kLanguageKey[] = "language";

// The remembered language (the settings of organization "SOLVA",
// application "solva"); none when nothing or an unknown code is stored.
std::optional<Language> RememberedLanguage();
// Remembers the language for the next start; the View > Language menu calls
// it. The window's texts change with the next start. False when the
// settings could not be written (the choice is then not remembered).
bool RememberLanguage(Language language);
// The command line's language when given, else the remembered one, else
// Russian.
Language ChooseLanguage(const std::optional<Language>& fromCommandLine);

// Installs on the application Qt's own translation of its dialogs and
// buttons for the language (qtbase_ru.qm or qtbase_en.qm from Qt's
// translations folder) and, for English, the window's translation.
// Translators installed by an earlier call are removed first, so with the
// same call the language can be switched (before the windows are built).
// The core's texts (messages, the report, the tables) follow: the core's
// CurrentLanguage() is English only when the window's translation was
// installed, so the window never mixes the two.
// Returns false when the window's translation could not be loaded (the
// texts then stay Russian); a missing Qt translation is not an error.
bool InstallTranslators(Language language);
// Removes the translators InstallTranslators installed: the texts of the
// sources (Russian) again.
void RemoveTranslators();

}  // namespace solva
