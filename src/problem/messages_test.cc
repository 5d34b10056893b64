// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "problem/messages.h"

#include <set>
#include <string>
#include <string_view>

#include "gtest/gtest.h"

namespace solva {
namespace {

// Cyrillic letters in UTF-8 start with the bytes 0xD0 or 0xD1.
bool HasCyrillic(std::string_view text) {
  for (char ch : text)
    if (static_cast<unsigned char>(ch) == 0xD0 || static_cast<unsigned char>(ch) == 0xD1) return true;
  return false;
}

// The placeholders %1 ... %9 a text uses.
std::multiset<char> Placeholders(std::string_view text) {
  std::multiset<char> out;
  for (std::size_t k = 0; k + 1 < text.size(); ++k)
    if (text[k] == '%' && text[k + 1] >= '1' && text[k + 1] <= '9') out.insert(text[k + 1]);
  return out;
}

// Switches the language for one test and back to Russian after it.
class LanguageGuard {
 public:
  explicit LanguageGuard(Language language) { SetLanguage(language); }
  ~LanguageGuard() { SetLanguage(Language::kRussian); }
};

TEST(MessagesTest, EveryEntryHasBothColumnsWithTheSamePlaceholders) {
  std::set<std::string_view> keys;
  for (const CatalogueEntry& e : Catalogue()) {
    SCOPED_TRACE(e.russian);
    ASSERT_NE(e.russian, nullptr);
    ASSERT_NE(e.english, nullptr);
    EXPECT_FALSE(std::string_view(e.russian).empty());
    EXPECT_FALSE(std::string_view(e.english).empty());
    EXPECT_FALSE(HasCyrillic(e.english));
    EXPECT_EQ(Placeholders(e.russian), Placeholders(e.english));
    EXPECT_TRUE(keys.insert(e.russian).second) << "twice in the catalogue";
  }
}

TEST(MessagesTest, ParsesTheTwoLanguagesAndNothingElse) {
  Language l = Language::kRussian;
  EXPECT_TRUE(ParseLanguage("en", &l));
  EXPECT_EQ(l, Language::kEnglish);
  EXPECT_TRUE(ParseLanguage("ru", &l));
  EXPECT_EQ(l, Language::kRussian);
  for (const char* bad : {"", "EN", "de", "english", "ru "}) {
    l = Language::kEnglish;
    EXPECT_FALSE(ParseLanguage(bad, &l)) << bad;
    EXPECT_EQ(l, Language::kEnglish) << bad;
  }
  EXPECT_STREQ(LanguageCode(Language::kEnglish), "en");
  EXPECT_STREQ(LanguageCode(Language::kRussian), "ru");
}

TEST(MessagesTest, RussianIsTheDefaultAndPassesTheKeyUnchanged) {
  ASSERT_EQ(CurrentLanguage(), Language::kRussian);
  for (const CatalogueEntry& e : Catalogue()) {
    if (!Placeholders(e.russian).empty()) continue;
    EXPECT_EQ(Say(e.russian), e.russian);
  }
  EXPECT_EQ(Say("Задача: %1", "shaw"), "Задача: shaw");
}

TEST(MessagesTest, ValuesAreInsertedOnceAndInTheirPlaces) {
  LanguageGuard en(Language::kEnglish);
  EXPECT_EQ(Say("Матрица A (%1 x %2) из файла %3", 3, 4, "a%1.csv"),
            "Matrix A (3 x 4) from the file a%1.csv");
  // A text without a catalogue entry stays as given.
  EXPECT_EQ(Say("нет такого текста %1", "x"), "нет такого текста x");
}

// Representative messages of every kind: none keeps a Russian letter in
// English.
TEST(MessagesTest, EnglishModeSaysNothingInRussian) {
  LanguageGuard en(Language::kEnglish);
  const std::string texts[] = {
      Say("Решение методом Гаусса не строится: оно требует m = n, а здесь m=%1, n=%2", 5, 4),
      Say(" Число точек дискретизации интеграла:    n="),
      Say("Невязка     AN2 = || A * Z - U0 || @  (в L2) ="),
      Say("IERR = 71: m меньше n, решение не строилось."),
      Say("К=1.0/(100.0*(x-s)^2+1.0)"),
      Say("Попробуйте 'solva-cli --help'."),
      Say("остановлено сигналом %1", "SIGTERM"),
      Say("--lang: «%1» — не язык; нужно ru или en", "de"),
      Say("Не удалось создать %1 \"%2\": %3", Say("файл данных"), "/x/dat.dat", Say("это папка")),
      Say("«%1» — не целое число от 0 до %2", "x", "18446744073709551615"),
      Say("Число точек дискретизации интеграла n=%1: нужно не меньше 2", 1),
      Say("Исследование шума: %1 реализаций на уровень, базовое зерно %2", 5, 1),
      Say("Метод Гаусса, шаг ") + Say("%1 из %2", 3, 10),
      Say("Матрица сингулярна при данной точности данных !"),
  };
  for (const std::string& text : texts) EXPECT_FALSE(HasCyrillic(text)) << text;
  EXPECT_EQ(SayIn(Language::kRussian, "Точное решение не задано."), "Точное решение не задано.");
}

}  // namespace
}  // namespace solva
