// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "run/datafile.h"


#include <unistd.h>

#include <cerrno>
#include <limits>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

#include "parallel/parallel.h"
#include "problem/convert.h"
#include "problem/fpfault.h"
#include "problem/messages.h"
#include "problem/progress.h"

namespace solva {
namespace {

// The same 64 KiB size serves as the writer's stdio buffer and as the reader's refill chunk.
constexpr std::size_t kBufferSize = 1 << 16;
// Only the first 64 characters of a token are kept; `token_` has 65 slots for the terminator. The
// rest of a longer token is discarded with its line, so "1" followed by 63 zeros and then "999"
// reads as 1e63.
constexpr std::size_t kMaxToken = 64;

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Blanks and control characters separate the numbers of the file.
bool IsSeparator(int ch) { return ch <= ' ' || ch == 127; }

std::string SystemReason(int err) { return std::strerror(err); }

}  // namespace

std::string DataFilePath(const std::string& dir) {
  // An empty `dir` gives "./dat.dat"; "out" and "out/" both give "out/dat.dat".
  std::string path = dir.empty() ? std::string(".") : dir;
  if (path.back() != '/') path += '/';
  return path + kDataFileName;
}

// ---------------------------------------------------------------- writing

DataFileWriter::DataFileWriter(std::string path) : file_(std::move(path), "файл данных") {
  // The keeper is held across the stream calls so that the floating-point flags end as they began,
  // as the class promises.
  FpFlagsKeeper keep;
  stream_ = fdopen(file_.fd(), "wb");
  if (stream_ == nullptr) Fail(errno);
  // The descriptor is released only after `fdopen` succeeded. If `fdopen` failed, `Fail` runs
  // while `file_` still owns the descriptor; after success `fclose` closes it, so `file_` must not
  // close it a second time.
  file_.ReleaseFd();  // the stream owns it now
  buffer_.reset(new char[kBufferSize]);
  // `setvbuf` must come before any output on the stream.
  std::setvbuf(stream_, buffer_.get(), _IOFBF, kBufferSize);
}

DataFileWriter::~DataFileWriter() {
  if (stream_ != nullptr) {
    FpFlagsKeeper keep;
    std::fclose(stream_);
  }
}

void DataFileWriter::Fail(int err) {
  // `stream_` is cleared before closing, so neither the destructor nor a later `Put` touches the
  // closed stream. `file_.Fail` is expected to throw.
  std::FILE* f = std::exchange(stream_, nullptr);
  if (f != nullptr) std::fclose(f);
  file_.Fail(err);
}

void DataFileWriter::Put(const char* text, std::size_t size) {
  if (stream_ == nullptr) Fail(EBADF);
  // `errno` is cleared first so that a short write that leaves `errno` unset is reported as `EIO`,
  // not as a stale error.
  errno = 0;
  if (std::fwrite(text, 1, size, stream_) != size) Fail(errno != 0 ? errno : EIO);
}

void DataFileWriter::WriteReal(long double x, std::string_view label) {
  char line[23];
  // `WriteE23` fills exactly 23 characters with no terminator, e.g. " 1.00000000000000E+0011".
  WriteE23(x, line);
  std::string text(line, 23);
  text += label;
  text += "\r\n";
  Put(text.data(), text.size());
}

void DataFileWriter::WriteInt(long long n, std::string_view label) {
  std::string text = std::to_string(n);
  text += label;
  text += "\r\n";
  Put(text.data(), text.size());
}

void DataFileWriter::WriteReals(RealView V, std::int64_t count) {
  // Lines are formatted a block at a time, the block's lines split across
  // the threads, and the block is written in one piece.
  constexpr std::int64_t kLine = 25;
  constexpr std::int64_t kBlockLines = 4096;
  // Each line takes 25 bytes (23 characters plus CR LF). With count 10000 the blocks hold 4096,
  // 4096 and 1808 lines; a count of 0 or less writes nothing.
  const std::int64_t block_lines = count < kBlockLines ? count : kBlockLines;
  if (block_lines < 1) return;
  std::unique_ptr<char[]> block(new char[static_cast<std::size_t>(block_lines * kLine)]);
  for (std::int64_t first = 1; first <= count; first += block_lines) {
    const std::int64_t lines = count - first + 1 < block_lines ? count - first + 1 : block_lines;
    // Each index owns its own 25-byte slot, so the threads share no bytes. `Put` runs after the
    // loop, which keeps the lines in order. `V` is 1-based, hence `V[first + k]`.
    ParallelFor(0, lines, 64, [&](std::int64_t lo, std::int64_t hi) {
      for (std::int64_t k = lo; k < hi; ++k) {
        char* const line = block.get() + k * kLine;
        WriteE23(V[first + k], line);
        line[23] = '\r';
        line[24] = '\n';
      }
    });
    Put(block.get(), static_cast<std::size_t>(lines * kLine));
    // Progress is reported with the number of the last line written.
    Checkpoint(CalcPhase::kDataWrite, first + lines - 1, count);
  }
}

void DataFileWriter::Close() {
  if (stream_ == nullptr) return;
  FpFlagsKeeper keep;
  errno = 0;
  if (std::fflush(stream_) != 0) Fail(errno != 0 ? errno : EIO);
  // `EINVAL` and `EROFS` mean the file cannot be synced, not that data was lost, so they are let
  // pass.
  if (fsync(fileno(stream_)) != 0 && errno != EINVAL && errno != EROFS) Fail(errno);
  std::FILE* f = std::exchange(stream_, nullptr);
  errno = 0;
  // `stream_` is already null here, so a failing `fclose` goes straight to `file_.Fail`.
  if (std::fclose(f) != 0) file_.Fail(errno != 0 ? errno : EIO);
}

void DataFileWriter::Commit() {
  Close();
  file_.Commit();
}

// ---------------------------------------------------------------- reading

DataFileReader::DataFileReader(std::string path) : path_(std::move(path)) {
  // Opening refuses anything but a regular file, so a link or a FIFO throws here without waiting.
  // If `fdopen` fails, the descriptor is closed before throwing.
  const int fd = OpenRegularFileForReading(path_, "файл данных");
  file_ = fdopen(fd, "rb");
  if (file_ == nullptr) {
    const int err = errno;
    close(fd);
    throw CalcError(Say("Не удалось открыть %1 \"%2\": %3", Say("файл данных"), path_, SystemReason(err)));
  }
  buffer_.reset(new char[kBufferSize]);
}

DataFileReader::~DataFileReader() {
  if (file_ != nullptr) std::fclose(file_);
}

void DataFileReader::Close() {
  if (file_ != nullptr) std::fclose(std::exchange(file_, nullptr));
}

int DataFileReader::Peek() {
  if (pos_ < len_) return static_cast<unsigned char>(buffer_[pos_]);
  if (eof_ || file_ == nullptr) return -1;
  errno = 0;
  len_ = std::fread(buffer_.get(), 1, kBufferSize, file_);
  pos_ = 0;
  // A short read is not an error unless `ferror` says so. It sets `eof_`, so no further `fread` is
  // tried. Example: a 70000-byte file is read as 65536 bytes, then 4464 bytes with `eof_` set.
  if (len_ < kBufferSize) {
    if (std::ferror(file_))
      throw CalcError(Say("Ошибка чтения файла данных \"%1\": %2", path_, SystemReason(errno != 0 ? errno : EIO)));
    eof_ = true;
  }
  if (len_ == 0) return -1;
  return static_cast<unsigned char>(buffer_[0]);
}

bool DataFileReader::TakeToken() {
  // The buffer is read in place; Peek() only refills it at its end.
  auto peek = [this]() -> int {
    return pos_ < len_ ? static_cast<unsigned char>(buffer_[pos_]) : Peek();
  };
  int ch;
  while ((ch = peek()) >= 0 && IsSeparator(ch)) {
    if (ch == '\n') ++line_;
    Next();
  }
  token_size_ = 0;
  token_line_ = line_;
  if (ch < 0) return false;
  // When more than 64 bytes remain, the copy cannot run past `len_`, so no per-byte refill check
  // is needed. A token never holds '\n', so `line_` needs no update.
  if (len_ - pos_ > kMaxToken) {
    // The whole token is in the buffer: no refill check per byte.
    const char* const from = buffer_.get() + pos_;
    std::size_t n = 0;
    while (n < kMaxToken && !IsSeparator(static_cast<unsigned char>(from[n]))) {
      token_[n] = from[n];
      ++n;
    }
    pos_ += n;
    token_size_ = n;
    token_[n] = '\0';
    return true;
  }
  // Near the end of the buffer, each byte goes through `peek`, which refills across the boundary.
  while (token_size_ < kMaxToken && (ch = peek()) >= 0 && !IsSeparator(ch)) {
    token_[token_size_++] = static_cast<char>(ch);
    Next();
  }
  token_[token_size_] = '\0';
  return true;
}

void DataFileReader::SkipLine() {
  for (;;) {
    // A line with no '\n' consumes the whole buffer and refills. At the end of the file the last,
    // unterminated line simply ends.
    if (pos_ >= len_ && Peek() < 0) return;
    const char* const from = buffer_.get() + pos_;
    const void* const nl = std::memchr(from, '\n', len_ - pos_);
    if (nl != nullptr) {
      pos_ += static_cast<std::size_t>(static_cast<const char*>(nl) - from) + 1;
      ++line_;
      return;
    }
    pos_ = len_;
  }
}

void DataFileReader::BadToken() {
  // The message uses `token_line_`, the line where the token began, because `line_` may have moved
  // on while skipping separators.
  throw CalcError(Say("Неверный числовой формат в файле данных \"%1\", строка %2: \"%3\"", path_, token_line_,
                      std::string(token_, token_size_)));
}

void DataFileReader::TakeNumber() {
  if (!TakeToken())
    throw CalcError(Say("Файл данных \"%1\" обрывается: строка %2 и дальше отсутствуют", path_, line_));
}

void DataFileReader::ExpectEnd() {
  if (TakeToken())
    throw CalcError(Say("Файл данных \"%1\": лишние данные в строке %2", path_, token_line_));
}

long double DataFileReader::ParseReal() {
  const std::string_view token(token_, token_size_);
  // The writer's forms of the non-finite values.
  if (token == "+Inf") return std::numeric_limits<long double>::infinity();
  if (token == "-Inf") return -std::numeric_limits<long double>::infinity();
  if (token == "Nan") return std::numeric_limits<long double>::quiet_NaN();
  long double value;
  if (FastDecimalValue(token, value)) return value;
  if (!IsRealText(token)) BadToken();
  return STRTOREAL(token);
}

long double DataFileReader::ReadReal() {
  // Overflowing or underflowing text such as "1e99999" yields inf or 0 without leaving flags
  // raised.
  FpFlagsKeeper keep;
  TakeNumber();
  const long double value = ParseReal();
  SkipLine();
  return value;
}

int DataFileReader::ReadInt() {
  int value = 0;
  TakeNumber();
  {
    std::size_t i = 0;
    bool negative = false;
    // The index moves past a sign; only '-' makes the value negative. A lone sign fails on the
    // next line.
    if (token_[0] == '+' || token_[0] == '-') negative = token_[i++] == '-';
    if (i == token_size_) BadToken();
    long long v = 0;
    for (; i < token_size_; ++i) {
      if (!IsDigit(token_[i])) BadToken();
      v = v * 10 + (token_[i] - '0');
      // The bound `INT_MAX + 1` admits "-2147483648" and keeps `v * 10` far from overflowing `long
      // long`. "2147483648" passes here but fails the range check below.
      if (v > static_cast<long long>(INT_MAX) + 1) BadToken();
    }
    if (negative) v = -v;
    if (v > INT_MAX || v < INT_MIN) BadToken();
    value = static_cast<int>(v);
  }
  SkipLine();
  return value;
}

void DataFileReader::ReadReals(RealView V, std::int64_t count) {
  FpFlagsKeeper keep;
  // A single keeper covers the whole loop; `V` is filled from index 1 to `count`, one line each.
  for (std::int64_t i = 1; i <= count; ++i) {
    TakeNumber();
    V[i] = ParseReal();
    SkipLine();
  }
}

}  // namespace solva
