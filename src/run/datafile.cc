// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "run/datafile.h"

#include <locale.h>
#include <stdlib.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

#include "problem/fpfault.h"

namespace solva {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;
constexpr std::size_t kMaxToken = 64;

locale_t CLocale() {
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

// The "C" locale for this thread while it lives, so that printf writes a
// decimal point whatever locale the window toolkit has set.
class CLocaleScope {
 public:
  CLocaleScope() : old_(uselocale(CLocale())) {}
  ~CLocaleScope() { uselocale(old_); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t old_;
};

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Blanks and control characters separate the numbers of the file.
bool IsSeparator(int ch) { return ch <= ' ' || ch == 127; }

// The form of a field's text: [sign] digits [. digits] [(E|e) [sign] digit+],
// each digit run of the mantissa possibly empty. `mantissa` tells whether
// there was at least one mantissa digit.
bool WellFormedReal(const char* s, std::size_t n, bool& mantissa) {
  std::size_t i = 0;
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  mantissa = false;
  while (i < n && IsDigit(s[i])) ++i, mantissa = true;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && IsDigit(s[i])) ++i, mantissa = true;
  }
  if (i < n && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    if (i >= n || !IsDigit(s[i])) return false;
    while (i < n && IsDigit(s[i])) ++i;
  }
  return i == n;
}

std::string SystemReason(int err) { return std::strerror(err); }

}  // namespace

std::string DataFilePath(const std::string& dir) {
  std::string path = dir.empty() ? std::string(".") : dir;
  if (path.back() != '/') path += '/';
  return path + kDataFileName;
}

void FormatE23(long double x, char* out) {
  if (!std::isfinite(x)) {
    const char* text = std::isnan(x) ? "Nan" : (x > 0 ? "+Inf" : "-Inf");
    const std::size_t len = std::strlen(text);
    std::memset(out, ' ', 23 - len);
    std::memcpy(out + 23 - len, text, len);
    return;
  }
  // 15 significant digits, taken from the 18-digit correctly rounded view of
  // |x| and rounded with halves away from zero (so the digit after the 15th
  // decides alone); a carry out of 9.99... moves into the exponent.
  char digits[16];
  int exponent = 0;
  const long double ax = std::fabs(x);
  if (ax == 0.0L) {
    std::memset(digits, '0', 15);
  } else {
    char view[40];
    std::snprintf(view, sizeof view, "%.17Le", ax);  // d.ddddddddddddddddde+X
    digits[0] = view[0];
    std::memcpy(digits + 1, view + 2, 14);
    exponent = std::atoi(view + 20);
    if (view[16] >= '5') {
      int i = 14;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {
        digits[0] = '1';  // 9.99...9 became 10.0...0
        ++exponent;
      }
    }
  }
  out[0] = std::signbit(x) ? '-' : ' ';
  out[1] = digits[0];
  out[2] = '.';
  std::memcpy(out + 3, digits + 1, 14);
  out[17] = 'E';
  out[18] = exponent < 0 ? '-' : '+';
  int e = exponent < 0 ? -exponent : exponent;
  for (int k = 22; k >= 19; --k) {
    out[k] = static_cast<char>('0' + e % 10);
    e /= 10;
  }
}

// ---------------------------------------------------------------- writing

DataFileWriter::DataFileWriter(std::string path) : path_(std::move(path)) {
  FpFlagsKeeper keep;
  file_ = std::fopen(path_.c_str(), "wb");
  if (file_ == nullptr)
    throw CalcError("Не удалось создать файл данных \"" + path_ + "\": " + SystemReason(errno));
  buffer_.reset(new char[kBufferSize]);
  std::setvbuf(file_, buffer_.get(), _IOFBF, kBufferSize);
}

DataFileWriter::~DataFileWriter() {
  if (file_ != nullptr) {
    FpFlagsKeeper keep;
    std::fclose(file_);
  }
}

void DataFileWriter::Fail(int err) {
  std::FILE* f = std::exchange(file_, nullptr);
  if (f != nullptr) std::fclose(f);
  throw CalcError("Ошибка записи в файл данных \"" + path_ + "\": " + SystemReason(err));
}

void DataFileWriter::Put(const char* text, std::size_t size) {
  if (file_ == nullptr) Fail(EBADF);
  errno = 0;
  if (std::fwrite(text, 1, size, file_) != size) Fail(errno != 0 ? errno : EIO);
}

void DataFileWriter::WriteReal(long double x, std::string_view label) {
  FpFlagsKeeper keep;
  CLocaleScope c_locale;
  char line[23 + 64 + 2];
  FormatE23(x, line);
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
  FpFlagsKeeper keep;
  CLocaleScope c_locale;
  char line[25];
  line[23] = '\r';
  line[24] = '\n';
  for (std::int64_t i = 1; i <= count; ++i) {
    FormatE23(V[i], line);
    Put(line, sizeof line);
  }
}

void DataFileWriter::Close() {
  if (file_ == nullptr) return;
  FpFlagsKeeper keep;
  errno = 0;
  if (std::fflush(file_) != 0) Fail(errno != 0 ? errno : EIO);
  std::FILE* f = std::exchange(file_, nullptr);
  errno = 0;
  if (std::fclose(f) != 0)
    throw CalcError("Ошибка записи в файл данных \"" + path_ + "\": " +
                    SystemReason(errno != 0 ? errno : EIO));
}

// ---------------------------------------------------------------- reading

DataFileReader::DataFileReader(std::string path) : path_(std::move(path)) {
  file_ = std::fopen(path_.c_str(), "rb");
  if (file_ == nullptr)
    throw CalcError("Не удалось открыть файл данных \"" + path_ + "\": " + SystemReason(errno));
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
  if (len_ < kBufferSize) {
    if (std::ferror(file_))
      throw CalcError("Ошибка чтения файла данных \"" + path_ + "\": " +
                      SystemReason(errno != 0 ? errno : EIO));
    eof_ = true;
  }
  if (len_ == 0) return -1;
  return static_cast<unsigned char>(buffer_[0]);
}

bool DataFileReader::TakeToken() {
  int ch;
  while ((ch = Peek()) >= 0 && IsSeparator(ch)) {
    if (ch == '\n') ++line_;
    Next();
  }
  token_size_ = 0;
  token_line_ = line_;
  if (ch < 0) return false;
  while (token_size_ < kMaxToken && (ch = Peek()) >= 0 && !IsSeparator(ch)) {
    token_[token_size_++] = static_cast<char>(ch);
    Next();
  }
  token_[token_size_] = '\0';
  return true;
}

void DataFileReader::SkipLine() {
  int ch;
  while ((ch = Peek()) >= 0) {
    Next();
    if (ch == '\n') {
      ++line_;
      return;
    }
  }
}

void DataFileReader::BadToken() {
  throw CalcError("Неверный числовой формат в файле данных \"" + path_ + "\", строка " +
                  std::to_string(token_line_) + ": \"" + std::string(token_, token_size_) + "\"");
}

long double DataFileReader::ParseReal() {
  bool mantissa = false;
  if (!WellFormedReal(token_, token_size_, mantissa)) BadToken();
  const bool negative = token_[0] == '-';
  const char* unsigned_text = (token_[0] == '-' || token_[0] == '+') ? token_ + 1 : token_;
  // Correctly rounded, as the conversion of a field's text; no digits at all
  // (as in "E5") give a zero of the sign.
  const long double value = mantissa ? strtold_l(unsigned_text, nullptr, CLocale()) : 0.0L;
  return negative ? -value : value;
}

long double DataFileReader::ReadReal() {
  FpFlagsKeeper keep;
  long double value = 0.0L;
  if (TakeToken()) value = ParseReal();
  SkipLine();
  return value;
}

int DataFileReader::ReadInt() {
  int value = 0;
  if (TakeToken()) {
    std::size_t i = 0;
    bool negative = false;
    if (token_[0] == '+' || token_[0] == '-') negative = token_[i++] == '-';
    if (i == token_size_) BadToken();
    long long v = 0;
    for (; i < token_size_; ++i) {
      if (!IsDigit(token_[i])) BadToken();
      v = v * 10 + (token_[i] - '0');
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
  for (std::int64_t i = 1; i <= count; ++i) {
    V[i] = TakeToken() ? ParseReal() : 0.0L;
    SkipLine();
  }
}

}  // namespace solva
