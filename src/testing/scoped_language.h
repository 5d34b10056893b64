// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_TESTING_SCOPED_LANGUAGE_H_
#define SOLVA_TESTING_SCOPED_LANGUAGE_H_

#include "problem/messages.h"

namespace solva {

// The process's language for one test; the one before it comes back after.
class ScopedLanguage {
 public:
  explicit ScopedLanguage(Language language) : saved_(CurrentLanguage()) { SetLanguage(language); }
  ~ScopedLanguage() { SetLanguage(saved_); }
  ScopedLanguage(const ScopedLanguage&) = delete;
  ScopedLanguage& operator=(const ScopedLanguage&) = delete;

 private:
  Language saved_;
};

}  // namespace solva

#endif  // SOLVA_TESTING_SCOPED_LANGUAGE_H_
