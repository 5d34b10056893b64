// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "problem/messages.h"

#include <atomic>
#include <string_view>
#include <unordered_map>

namespace solva {
namespace {

std::atomic<Language> g_language{Language::kRussian};

// Every text the core and the command line show, in Russian (the key) and in
// English. The English wordings of report lines keep the Russian ones' widths
// where numbers follow, so that the numbers stand in the same columns.
const CatalogueEntry kCatalogue[] = {
#include "problem/messages_catalogue.inc"
};

const std::unordered_map<std::string_view, std::string_view>& EnglishByRussian() {
  static const std::unordered_map<std::string_view, std::string_view> map = [] {
    std::unordered_map<std::string_view, std::string_view> m;
    for (const CatalogueEntry& e : kCatalogue) m.emplace(e.russian, e.english);
    return m;
  }();
  return map;
}

std::string_view Lookup(Language language, std::string_view russian) {
  if (language == Language::kRussian) return russian;
  const auto& map = EnglishByRussian();
  const auto it = map.find(russian);
  return it == map.end() ? russian : it->second;
}

}  // namespace

void SetLanguage(Language language) { g_language.store(language, std::memory_order_relaxed); }

Language CurrentLanguage() { return g_language.load(std::memory_order_relaxed); }

bool ParseLanguage(std::string_view text, Language* language) {
  if (text == "ru") {
    *language = Language::kRussian;
    return true;
  }
  if (text == "en") {
    *language = Language::kEnglish;
    return true;
  }
  return false;
}

const char* LanguageCode(Language language) {
  return language == Language::kEnglish ? "en" : "ru";
}

std::span<const CatalogueEntry> Catalogue() { return kCatalogue; }

std::string SayWith(std::string_view russian, std::span<const std::string> args) {
  const std::string_view text = Lookup(CurrentLanguage(), russian);
  std::string out;
  out.reserve(text.size());
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '%' && k + 1 < text.size() && text[k + 1] >= '1' && text[k + 1] <= '9') {
      const std::size_t n = static_cast<std::size_t>(text[k + 1] - '1');
      if (n < args.size()) {
        out += args[n];
        ++k;
        continue;
      }
    }
    out += text[k];
  }
  return out;
}

std::string SayFromEnglish(std::string_view english) { return SayFromEnglishIn(CurrentLanguage(), english); }

std::string SayFromEnglishIn(Language language, std::string_view english) {
  if (language == Language::kEnglish) return std::string(english);
  static const std::unordered_map<std::string_view, std::string_view> map = [] {
    std::unordered_map<std::string_view, std::string_view> m;
    for (const CatalogueEntry& e : kCatalogue) m.emplace(e.english, e.russian);
    return m;
  }();
  const auto it = map.find(english);
  return std::string(it == map.end() ? english : it->second);
}

std::string SayIn(Language language, std::string_view russian) {
  return std::string(Lookup(language, russian));
}

}  // namespace solva
