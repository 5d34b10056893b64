// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_PROBLEM_MESSAGES_H_
#define SOLVA_PROBLEM_MESSAGES_H_

#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace solva {

// The language of the texts the program shows to people: refusals, progress,
// the report, the tables and the charts' titles. Files meant for programs
// (dat.dat, the CSV and JSON files) and the names of options, rules and
// methods are the same in every language.
enum class Language { kRussian, kEnglish };

// The process's language, Russian unless set. Set once at the start of the
// program, before any worker thread runs.
void SetLanguage(Language language);
Language CurrentLanguage();

// "ru" and "en"; false (and *language untouched) for anything else.
bool ParseLanguage(std::string_view text, Language* language);
// "ru" or "en".
const char* LanguageCode(Language language);

// One text of the catalogue: its Russian wording, which is also its key, and
// its English wording. %1, %2, ... stand for the values put in.
struct CatalogueEntry {
  const char* russian;
  const char* english;
};
std::span<const CatalogueEntry> Catalogue();

// The text `russian` in the current language: the Russian text unchanged, or
// its English wording from the catalogue (the Russian text when the catalogue
// has none). %1 ... %9 are replaced by `args` in one pass, so a value that
// itself contains "%1" stays as it is.
std::string SayWith(std::string_view russian, std::span<const std::string> args);

namespace messages_detail {
inline std::string Arg(std::string_view s) { return std::string(s); }
inline std::string Arg(const std::string& s) { return s; }
inline std::string Arg(const char* s) { return s; }
template <typename T>
  requires std::is_integral_v<T>
std::string Arg(T n) {
  return std::to_string(n);
}
}  // namespace messages_detail

template <typename... Args>
std::string Say(std::string_view russian, const Args&... args) {
  const std::string values[] = {std::string(), messages_detail::Arg(args)...};
  return SayWith(russian, std::span<const std::string>(values + 1, sizeof...(Args)));
}

// For the few tables whose texts are written in English where they stand
// (the options' help lines): the text in the current language, found by its
// English wording; `english` itself when the catalogue has no such entry.
std::string SayFromEnglish(std::string_view english);
// The same in the given language, whatever the current one is.
std::string SayFromEnglishIn(Language language, std::string_view english);

// The text in the given language, whatever the current one is.
std::string SayIn(Language language, std::string_view russian);

}  // namespace solva

#endif  // SOLVA_PROBLEM_MESSAGES_H_
