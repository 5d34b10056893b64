// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "run/atomic_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "problem/fpfault.h"
#include "problem/messages.h"
#include "problem/progress.h"

namespace solva {
namespace {

std::string Reason(int err) { return std::strerror(err); }

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

AtomicFile::AtomicFile(std::string target, std::string what)
    : target_(std::move(target)), what_(std::move(what)) {
  FpFlagsKeeper keep;
  if (target_.empty() || target_.back() == '/')
    throw CalcError(Say("Не удалось создать %1 \"%2\": %3", Say(what_), target_, Say("нет имени файла")));
  struct stat st;
  if (lstat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
    throw CalcError(Say("Не удалось создать %1 \"%2\": %3", Say(what_), target_, Say("это не обычный файл")));
  // mkostemp opens with O_CREAT | O_EXCL: a name that exists, a link
  // included, is never opened.
  temp_ = FolderOf(target_) + "/." + NameOf(target_) + ".XXXXXX";
  fd_ = mkostemp(temp_.data(), O_CLOEXEC);
  if (fd_ < 0) {
    const int err = errno;
    temp_.clear();
    throw CalcError(Say("Не удалось создать %1 \"%2\": %3", Say(what_), target_, Reason(err)));
  }
  // The permissions a file created the ordinary way would get.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd_, 0666 & ~mask);
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) close(fd_);
  if (!committed_ && !temp_.empty()) unlink(temp_.c_str());
}

int AtomicFile::ReleaseFd() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void AtomicFile::Fail(int err) const {
  throw CalcError(Say("Ошибка записи в %1 \"%2\": %3", Say(what_), target_, Reason(err)));
}

void AtomicFile::Commit() {
  FpFlagsKeeper keep;
  if (fd_ >= 0) {
    if (fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) Fail(errno);
    const int fd = ReleaseFd();
    if (close(fd) != 0) Fail(errno);
  }
  if (rename(temp_.c_str(), target_.c_str()) != 0) Fail(errno);
  committed_ = true;
}

void WriteFileAtomically(const std::string& path, std::string_view bytes, const std::string& what) {
  AtomicFile file(path, what);
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = write(file.fd(), p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      file.Fail(errno);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  file.Commit();
}

OutputTarget ClassifyOutput(const std::string& path, const std::string& what) {
  if (path == "-") return OutputTarget::kStdout;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return OutputTarget::kReplace;  // created anew
  struct stat out;
  if (fstat(STDOUT_FILENO, &out) == 0 && out.st_dev == st.st_dev && out.st_ino == st.st_ino)
    return OutputTarget::kStdout;
  if (S_ISREG(st.st_mode)) return OutputTarget::kReplace;
  if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) return OutputTarget::kWriteThrough;
  const char* kind = S_ISDIR(st.st_mode)    ? "это папка"
                     : S_ISSOCK(st.st_mode) ? "это сокет"
                     : S_ISBLK(st.st_mode)  ? "это блочное устройство"
                                            : "это не обычный файл";
  throw CalcError(Say("Не удалось создать %1 \"%2\": %3", Say(what), path, Say(kind)));
}

namespace {

// Writes all of `bytes` to `fd`; a write interrupted by a signal goes on
// unless `stopped` says to stop (then Cancelled). Returns 0 or the errno.
int WriteAll(int fd, std::string_view bytes, const std::function<bool()>& stopped) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno != EINTR) return errno;
      if (stopped && stopped()) throw Cancelled();
      continue;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

void WriteOutput(const std::string& path, std::string_view bytes, const std::string& what,
                 const std::function<bool()>& stopped) {
  FpFlagsKeeper keep;
  const OutputTarget target = ClassifyOutput(path, what);
  if (target == OutputTarget::kReplace) {
    AtomicFile file(path, what);
    if (const int err = WriteAll(file.fd(), bytes, stopped)) file.Fail(err);
    if (stopped && stopped()) throw Cancelled();
    file.Commit();
    return;
  }
  const std::string name = target == OutputTarget::kStdout ? "stdout" : path;
  const auto fail = [&](int err) {
    throw CalcError(Say("Ошибка записи в %1 \"%2\": %3", Say(what), name, Reason(err)));
  };
  if (target == OutputTarget::kStdout) {
    if (const int err = WriteAll(STDOUT_FILENO, bytes, stopped)) fail(err);
    return;
  }
  // A FIFO waits here for its reader; a signal ends the wait.
  int fd;
  while ((fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC)) < 0) {
    if (errno != EINTR) fail(errno);
    if (stopped && stopped()) throw Cancelled();
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) {
    // Changed since it was looked at: not written.
    close(fd);
    fail(EINVAL);
  }
  int err = 0;
  try {
    err = WriteAll(fd, bytes, stopped);
  } catch (...) {
    close(fd);
    throw;
  }
  if (close(fd) != 0 && err == 0 && errno != EINTR) err = errno;
  if (err != 0) fail(err);
}

int OpenRegularFileForReading(const std::string& path, const std::string& what) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    throw CalcError(Say("Не удалось открыть %1 \"%2\": %3", Say(what), path,
                        err == ELOOP ? Say("это символическая ссылка") : Reason(err)));
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    throw CalcError(Say("Не удалось открыть %1 \"%2\": %3", Say(what), path, Say("это не обычный файл")));
  }
  // Reads of a regular file never block; the flag only kept open() from
  // waiting for a FIFO's writer.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace solva
