// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_TESTING_SCOPED_TEMP_DIR_H_
#define SOLVA_TESTING_SCOPED_TEMP_DIR_H_

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace solva {

// A fresh directory under the system's temporary directory for the files of
// one test, removed with everything in it when the object goes. For tests.
class ScopedTempDir {
 public:
  explicit ScopedTempDir(const std::string& tag) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("solva_" + tag + "_XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("cannot create a directory like " + pattern);
    path_ = pattern;
  }
  ~ScopedTempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace solva

#endif  // SOLVA_TESTING_SCOPED_TEMP_DIR_H_
