// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "run/matrix_files.h"

#include <locale.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "problem/convert.h"
#include "problem/fpfault.h"
#include "problem/messages.h"
#include "run/atomic_file.h"

namespace solva {
namespace {

// Reads a matrix from a file in one of three formats and writes matrices back as .npy or Matrix
// Market text. ReadMatrixFile loads the whole file, then picks a reader by the first bytes:
// ReadNpy for the .npy magic, ReadMatrixMarket for a "%%MatrixMarket" banner, ReadText otherwise.
// Each reader checks the size with CheckSize before NewMatrix allocates, and fills
// MatrixData::values row by row from index 1, so element (row, col) sits at (row - 1) * cols +
// col. Every input problem goes through Fail as a CalcError naming the file. The two text readers
// share LineReader and ParseNumber, and both writers go through WriteFileAtomically.
static_assert(LDBL_MANT_DIG == 64 && sizeof(long double) == 16,
              "the .npy '<f16' layout is the x87 extended real in 16 bytes");
// ReadNpy copies '<f8' items straight into a double with memcpy, so the host double must be the
// 8-byte IEEE format.
static_assert(sizeof(double) == 8 && DBL_MANT_DIG == 53, "'<f8' is the IEEE double");

// Names the file kind in the writers' errors and is passed to WriteFileAtomically.
constexpr const char* kWhat = "файл матрицы";

// Matrices larger than this many values (8192 x 8192, a gigabyte of
// extended reals) are refused before anything is allocated: a damaged header
// must not ask for terabytes. Files above kMaxFileBytes are not read.
constexpr std::int64_t kMaxValues = std::int64_t{1} << 26;
// Four gibibytes. ReadWholeFile enforces it both from fstat and while reading, so a file whose
// size fstat cannot report is still cut off.
constexpr std::int64_t kMaxFileBytes = std::int64_t{4} << 30;

// The error of file `path`: "Файл матрицы "p": <reason>", with the reason
// alone as the error's reason, so that a reader of another kind of file can
// name its own kind.
[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
  // Fail is [[noreturn]], which is why the readers' switch cases that call it need no break.
  throw CalcError(Say("Файл матрицы \"%1\": %2", path, reason), std::string(), reason, 0);
}

// Keeps messages short for long tokens: at most 40 bytes are shown, then "..." is added. The shown
// part goes through ToValidUtf8, since the cut or the file itself may leave a broken multi-byte
// sequence.
std::string Quote(std::string_view token) {
  constexpr std::size_t kShown = 40;
  std::string shown(token.substr(0, kShown));
  if (token.size() > kShown) shown += "...";
  return "'" + ToValidUtf8(shown) + "'";
}

// Returns every byte of the file, read in 64 KiB chunks. A read interrupted by a signal (EINTR) is
// retried; any other read error closes the descriptor and throws with the system's message.
std::string ReadWholeFile(const std::string& path, const char* what) {
  const int fd = OpenRegularFileForReading(path, what);
  std::string bytes;
  struct stat st {};
  if (fstat(fd, &st) == 0 && st.st_size > kMaxFileBytes) {
    close(fd);
    Fail(path, Say("файл больше 4 ГБ"));
  }
  // Reserving the size from fstat avoids repeated growth of the string for large files; a zero or
  // unknown size just skips it.
  if (st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      close(fd);
      throw CalcError(Say("Ошибка чтения файла матрицы \"%1\": %2", path, std::strerror(err)));
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    // The limit is checked again on the bytes actually read, because the file can grow after fstat
    // or fstat can fail.
    if (static_cast<std::int64_t>(bytes.size()) > kMaxFileBytes) {
      close(fd);
      Fail(path, Say("файл больше 4 ГБ"));
    }
  }
  close(fd);
  return bytes;
}

// The size of a matrix, checked against kMaxValues.
void CheckSize(const std::string& path, std::int64_t rows, std::int64_t cols) {
  if (rows < 1 || cols < 1) Fail(path, Say("матрица без элементов"));
  // The product is tested as rows > kMaxValues / cols so that it cannot overflow. For example,
  // 8192 x 8192 = 2^26 passes, while 8193 x 8192 fails. The INT_MAX bounds keep the later casts to
  // MatrixData's int fields exact.
  if (rows > INT_MAX || cols > INT_MAX || rows > kMaxValues / cols)
    Fail(path, Say("слишком большая матрица (%1 x %2)", rows, cols));
}

// Only allocates; the callers must fill all rows * cols places, indexed from 1.
MatrixData NewMatrix(std::int64_t rows, std::int64_t cols) {
  MatrixData m;
  m.rows = static_cast<int>(rows);
  m.cols = static_cast<int>(cols);
  m.values = RealVector(rows * cols);
  return m;
}

// Names a place by 1-based row and column for the messages.
std::string RowCol(std::int64_t row, std::int64_t col) {
  return Say("строка %1, столбец %2 матрицы", row, col);
}

// ---------------------------------------------------------------------------
// Numbers in text.

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ASCII-only lower case; bytes outside A..Z, including UTF-8, are left unchanged.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The names other programs write for the non-finite values.
bool IsNonFiniteWord(std::string_view token) {
  // A leading sign is dropped first, so "-Inf" and "+nan(0x1)" are recognised. This lets
  // ParseNumber report such tokens as non-finite instead of malformed.
  std::string t = Lower(token);
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.erase(0, 1);
  return t == "nan" || t == "inf" || t == "infinity" || t.rfind("nan(", 0) == 0 || t == "1.#inf" ||
         t == "1.#qnan" || t == "1.#ind";
}

// The value of a well-formed decimal token, correctly rounded: the core of
// STRTOREAL (strtold in the C locale) without its scanning and copying, which
// cost more than the conversion. The caller keeps the flags.
long double CorrectlyRounded(std::string_view token) {
  // Built once and shared by all calls. Converting in the C locale means the decimal point is
  // always '.', whatever locale the program runs in.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  char small[64];
  // strtold_l needs a terminated string, and a string_view is not terminated. Tokens shorter than
  // 64 bytes are copied to the stack; longer ones go into a heap string.
  if (token.size() < sizeof small) {
    std::memcpy(small, token.data(), token.size());
    small[token.size()] = '\0';
    return strtold_l(small, nullptr, c_locale);
  }
  const std::string copy(token);
  return strtold_l(copy.c_str(), nullptr, c_locale);
}

// Lets the callers word each failure differently.
enum class NumberStatus { kOk, kMalformed, kNonFinite, kOutOfRange };

// A number token: an optional sign, digits with an optional "." (a digit on
// at least one side), an optional exponent; its value correctly rounded to
// extended precision.
NumberStatus ParseNumber(std::string_view token, long double& value) {
  // When FastDecimalValue accepts the token, its value is used as it is, and the grammar check
  // below is skipped.
  if (FastDecimalValue(token, value)) return NumberStatus::kOk;
  std::size_t p = 0;
  const std::size_t n = token.size();
  if (p < n && (token[p] == '+' || token[p] == '-')) ++p;
  std::size_t digits = 0;
  for (; p < n && IsDigit(token[p]); ++p) ++digits;
  if (p < n && token[p] == '.')
    for (++p; p < n && IsDigit(token[p]); ++p) ++digits;
  // At least one digit is required on one side of the point. So "1." and ".5" pass, but "." and ""
  // fail.
  bool ok = digits > 0;
  // An exponent needs at least one digit after its optional sign. "1e" and "1e+" leave ok false;
  // "1e+5" passes.
  if (ok && p < n && (token[p] == 'e' || token[p] == 'E')) {
    ++p;
    if (p < n && (token[p] == '+' || token[p] == '-')) ++p;
    ok = p < n && IsDigit(token[p]);
    while (p < n && IsDigit(token[p])) ++p;
  }
  // Anything left over makes the token invalid, for example "0x1p3", "1,5" or "6.0x". Non-finite
  // words get their own status.
  if (!ok || p != n) return IsNonFiniteWord(token) ? NumberStatus::kNonFinite : NumberStatus::kMalformed;
  value = CorrectlyRounded(token);
  // Overflow such as "1e99999" rounds to infinity and is refused. Underflow to a subnormal or zero
  // stays kOk.
  return std::isfinite(value) ? NumberStatus::kOk : NumberStatus::kOutOfRange;
}

// Lines of a text file with their numbers (1-based).
class LineReader {
 public:
  explicit LineReader(std::string_view bytes) : bytes_(bytes) {
    if (bytes_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;  // a byte order mark
  }

  // The next line without its end ("\n" or "\r\n"); false at the end.
  bool Next(std::string_view& line) {
    // A last line without "\n" is still returned. A final "\n" yields no extra empty line, because
    // pos_ then equals the size.
    if (pos_ >= bytes_.size()) return false;
    std::size_t end = bytes_.find('\n', pos_);
    if (end == std::string_view::npos) end = bytes_.size();
    line = bytes_.substr(pos_, end - pos_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos_ = end + 1;
    ++number_;
    return true;
  }

  // The number of the line returned last, so that messages can point at it.
  long long number() const { return number_; }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
  long long number_ = 0;
};

// '\r' counts as a blank, so a stray carriage return inside a line separates fields.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

bool IsBlankLine(std::string_view line) {
  for (char c : line)
    if (!IsBlank(c)) return false;
  return true;
}

// The fields of one line: separated by blanks, or by one comma with optional
// blanks around it. False, with the offending 1-based column in `column`,
// for an empty field (",," or a comma at either end).
bool SplitFields(std::string_view line, std::vector<std::string_view>& fields, std::size_t& column) {
  fields.clear();
  std::size_t p = 0;
  // Set after a comma so that a second comma or the end of the line reports an empty field.
  // Example: "1,,2" fails at column 3, and "1," fails at column 3 (one past the end).
  bool need_field = false;  // after a comma
  for (;;) {
    while (p < line.size() && IsBlank(line[p])) ++p;
    if (p == line.size()) {
      column = p + 1;
      return !need_field;
    }
    if (line[p] == ',') {
      column = p + 1;
      // A comma before any field, as in ",1", is an empty first field (column 1). Blanks and
      // commas may be mixed: "1, 2 3" gives three fields.
      if (need_field || fields.empty()) return false;
      need_field = true;
      ++p;
      continue;
    }
    const std::size_t start = p;
    while (p < line.size() && !IsBlank(line[p]) && line[p] != ',') ++p;
    fields.push_back(line.substr(start, p - start));
    need_field = false;
  }
}

// ---------------------------------------------------------------------------
// Plain text.

MatrixData ReadText(const std::string& path, std::string_view bytes) {
  LineReader lines(bytes);
  std::string_view line;
  std::vector<std::string_view> fields;
  std::vector<long double> values;
  std::int64_t rows = 0;
  std::size_t cols = 0;
  while (lines.Next(line)) {
    if (IsBlankLine(line)) continue;
    std::size_t first = 0;
    while (IsBlank(line[first])) ++first;
    // Comments start with '#' or '%' after optional leading blanks; a '#' later in a line is part
    // of a field.
    if (line[first] == '#' || line[first] == '%') continue;
    auto where = [&lines] { return Say("строка %1", lines.number()); };
    std::size_t column = 0;
    if (!SplitFields(line, fields, column))
      Fail(path, Say("%1, позиция %2: пустое поле между запятыми", where(), column));
    // The first data line fixes the column count, and every later line must match it.
    if (rows == 0) {
      cols = fields.size();
    } else if (fields.size() != cols) {
      Fail(path, Say("%1: значений %2, а в первой строке %3 (строки разной длины)", where(), fields.size(), cols));
    }
    // Counted before the values are parsed, so RowCol names the current row.
    ++rows;
    for (std::size_t k = 0; k < fields.size(); ++k) {
      long double v = 0.0L;
      switch (ParseNumber(fields[k], v)) {
        case NumberStatus::kOk:
          break;
        case NumberStatus::kMalformed:
          Fail(path, Say("%1: неверное число %2", where(), Quote(fields[k])));
        case NumberStatus::kNonFinite:
          Fail(path, Say("%1: значение %2 (%3) не конечно", where(), Quote(fields[k]),
                         RowCol(rows, static_cast<std::int64_t>(k) + 1)));
        case NumberStatus::kOutOfRange:
          Fail(path, Say("%1: число %2 вне диапазона", where(), Quote(fields[k])));
      }
      values.push_back(v);
    }
    // Checked after each row, so an oversized file stops before the vector grows far beyond the
    // limit.
    if (static_cast<std::int64_t>(values.size()) > kMaxValues)
      Fail(path, Say("%1: слишком много чисел (больше %2)", where(), kMaxValues));
  }
  if (rows == 0) Fail(path, Say("в файле нет чисел"));
  CheckSize(path, rows, static_cast<std::int64_t>(cols));
  MatrixData m = NewMatrix(rows, static_cast<std::int64_t>(cols));
  // The values were collected row by row, so they map one to one onto the 1-based row-major
  // storage.
  for (std::size_t k = 0; k < values.size(); ++k) m.values[static_cast<std::int64_t>(k) + 1] = values[k];
  return m;
}

// ---------------------------------------------------------------------------
// Matrix Market.

// The whole tokens of one line, split at blanks.
std::vector<std::string_view> Words(std::string_view line) {
  // Unlike SplitFields, commas are ordinary characters here, so "1,2" is one word.
  std::vector<std::string_view> words;
  std::size_t p = 0;
  while (p < line.size()) {
    while (p < line.size() && IsBlank(line[p])) ++p;
    const std::size_t start = p;
    while (p < line.size() && !IsBlank(line[p])) ++p;
    if (p > start) words.push_back(line.substr(start, p - start));
  }
  return words;
}

// A whole number of a size or index line, 1 .. INT_MAX (0 allowed for a
// count of entries).
bool ParseCount(std::string_view word, std::int64_t& n) {
  // Twelve digits at most keeps n below 10^12, so the loop cannot overflow. Only plain digits are
  // allowed, with no sign. The ranges are checked by the callers, through CheckSize and the index
  // checks.
  if (word.empty() || word.size() > 12) return false;
  n = 0;
  for (char c : word) {
    if (!IsDigit(c)) return false;
    n = n * 10 + (c - '0');
  }
  return true;
}

MatrixData ReadMatrixMarket(const std::string& path, std::string_view bytes) {
  LineReader lines(bytes);
  std::string_view line;
  lines.Next(line);
  const std::vector<std::string_view> banner = Words(line);
  if (banner.size() != 5 || Lower(banner[0]) != "%%matrixmarket" || Lower(banner[1]) != "matrix")
    Fail(path, Say("строка 1: неверный заголовок Matrix Market (нужно %1)",
                   "\"%%MatrixMarket matrix array real general\""));
  const std::string format = Lower(banner[2]);
  const std::string field = Lower(banner[3]);
  const std::string symmetry = Lower(banner[4]);
  if (format != "array" && format != "coordinate")
    Fail(path, Say("строка 1: неизвестный формат Matrix Market %1", Quote(banner[2])));
  if (field != "real" && field != "integer")
    Fail(path, Say("строка 1: элементы %1 не читаются (читаются real и integer)", Quote(banner[3])));
  if (symmetry != "general")
    Fail(path, Say("строка 1: симметрия %1 не поддерживается (только general)", Quote(banner[4])));
  // "integer" values are read with the same ParseNumber as "real", so "3.5" is also accepted under
  // integer.
  const bool coordinate = format == "coordinate";

  // The next line that is neither a comment nor blank, split into words;
  // false at the end of the file.
  std::vector<std::string_view> words;
  auto next_data_line = [&]() {
    while (lines.Next(line)) {
      // Here a comment needs '%' in the first column, unlike ReadText, which allows leading
      // blanks.
      if (IsBlankLine(line) || line[0] == '%') continue;
      words = Words(line);
      return true;
    }
    return false;
  };

  if (!next_data_line()) Fail(path, Say("нет строки с размером матрицы"));
  const std::string size_where = Say("строка %1", lines.number());
  std::int64_t rows = 0, cols = 0, entries = 0;
  // An array file gives "rows cols" and a coordinate file "rows cols entries"; any other word
  // count is rejected.
  if (words.size() != (coordinate ? 3u : 2u) || !ParseCount(words[0], rows) ||
      !ParseCount(words[1], cols) || (coordinate && !ParseCount(words[2], entries)))
    Fail(path, Say("%1: неверная строка размера (нужно \"%2\")", size_where,
                   coordinate ? Say("строк столбцов элементов") : Say("строк столбцов")));
  CheckSize(path, rows, cols);
  // rows * cols is at most 2^26 after CheckSize, so this product cannot overflow.
  if (coordinate && entries > rows * cols)
    Fail(path, Say("%1: элементов больше, чем мест в матрице", size_where));

  // Array values come column by column, any number to a line; coordinate
  // entries one to a line as "row column value". The values are collected
  // first, so that a short file claiming a large size allocates nothing large.
  struct Entry {
    // The 1-based row-major index of the place in MatrixData::values.
    std::int64_t at;  // (row - 1) * cols + col
    // The source line, used to name the first repeated place.
    long long line;
    long double value;
  };
  std::vector<Entry> read;
  const std::int64_t count = coordinate ? entries : rows * cols;
  std::size_t word = 0;
  words.clear();
  // Array values may share lines, so words are consumed one at a time across lines. A coordinate
  // line is used whole, and word then points at its value.
  while (static_cast<std::int64_t>(read.size()) < count) {
    if (word == words.size()) {
      if (!next_data_line())
        Fail(path, Say("файл обрывается: прочитано значений %1 из %2", read.size(), count));
      word = 0;
      // Each coordinate line must be exactly "row column value", so the value is always words[2].
      if (coordinate && words.size() != 3)
        Fail(path, Say("строка %1: нужно три поля \"строка столбец значение\"", lines.number()));
    }
    auto where = [&lines] { return Say("строка %1", lines.number()); };
    std::int64_t row = 0, col = 0;
    if (coordinate) {
      if (!ParseCount(words[0], row) || !ParseCount(words[1], col) || row < 1 || row > rows ||
          col < 1 || col > cols)
        Fail(path, Say("%1: неверный номер элемента %2 %3", where(), Quote(words[0]), Quote(words[1])));
      word = 2;
    } else {
      const std::int64_t k = static_cast<std::int64_t>(read.size());
      // Array order is column by column. With rows = 2 and cols = 3, value k = 3 is row 2, column
      // 2, which is stored at (2 - 1) * 3 + 2 = 5.
      row = k % rows + 1;
      col = k / rows + 1;
    }
    long double v = 0.0L;
    switch (ParseNumber(words[word], v)) {
      case NumberStatus::kOk:
        break;
      case NumberStatus::kMalformed:
        Fail(path, Say("%1: неверное число %2", where(), Quote(words[word])));
      case NumberStatus::kNonFinite:
        Fail(path, Say("%1: значение %2 (%3) не конечно", where(), Quote(words[word]), RowCol(row, col)));
      case NumberStatus::kOutOfRange:
        Fail(path, Say("%1: число %2 вне диапазона", where(), Quote(words[word])));
    }
    ++word;
    read.push_back(Entry{(row - 1) * cols + col, lines.number(), v});
  }
  // Leftover words on the last line, or any further data line, are refused rather than ignored.
  if (word != words.size() || next_data_line())
    Fail(path, Say("строка %1: лишние данные после всех %2 значений", lines.number(), count));

  MatrixData m = NewMatrix(rows, cols);
  if (coordinate) {
    // Each place at most once: the first line that repeats a place is named.
    std::vector<Entry> sorted = read;
    std::sort(sorted.begin(), sorted.end(), [](const Entry& p, const Entry& q) {
      return p.at != q.at ? p.at < q.at : p.line < q.line;
    });
    const Entry* repeat = nullptr;
    for (std::size_t k = 1; k < sorted.size(); ++k)
      if (sorted[k].at == sorted[k - 1].at && (repeat == nullptr || sorted[k].line < repeat->line))
        repeat = &sorted[k];
    if (repeat != nullptr)
      Fail(path, Say("строка %1: элемент (%2, %3) задан дважды", repeat->line, (repeat->at - 1) / cols + 1,
                     (repeat->at - 1) % cols + 1));
    // Only a coordinate file leaves places unset, so only it is cleared to zero. An array file
    // writes every place once.
    for (std::int64_t k = 1; k <= rows * cols; ++k) m.values[k] = 0.0L;
  }
  for (const Entry& e : read) m.values[e.at] = e.value;
  return m;
}

// ---------------------------------------------------------------------------
// NumPy .npy.

constexpr char kNpyMagic[] = "\x93NUMPY";
// The magic without the terminator the char array adds.
constexpr std::size_t kNpyMagicSize = 6;

// The dictionary of a .npy header: {'descr': '<f8', 'fortran_order': False,
// 'shape': (3, 4), } - a Python literal with these three keys only.
struct NpyHeader {
  std::string descr;
  bool fortran_order = false;
  // One entry per dimension; ReadNpy accepts one or two.
  std::vector<std::int64_t> shape;
};

class NpyHeaderParser {
 public:
  // offset_ is where the header text begins in the file, so Bad reports file byte positions. path_
  // refers to the caller's string, which must outlive the parser.
  NpyHeaderParser(const std::string& path, std::string_view text, std::size_t offset)
      : path_(path), text_(text), offset_(offset) {}

  NpyHeader Parse() {
    NpyHeader h;
    bool has_descr = false, has_order = false, has_shape = false;
    Expect('{');
    // Keys may come in any order. A repeated key overwrites the earlier value, and a comma before
    // '}' is allowed.
    while (Peek() != '}') {
      const std::string key = String();
      Expect(':');
      if (key == "descr") {
        if (Peek() != '\'' && Peek() != '"')
          Bad(Say("тип данных 'descr' не простой (составные типы не читаются)"));
        h.descr = String();
        has_descr = true;
      } else if (key == "fortran_order") {
        h.fortran_order = Boolean();
        has_order = true;
      } else if (key == "shape") {
        h.shape = Tuple();
        has_shape = true;
      } else {
        Bad(Say("лишний ключ %1", Quote(key)));
      }
      if (Peek() == ',') ++pos_;
      else if (Peek() != '}') Bad(Say("нужна ',' или '}'"));
    }
    ++pos_;
    // After the closing brace only spaces, tabs and newlines may follow; Peek skips them and
    // returns '\0' at the end. This covers numpy's padding and the final line end.
    if (Peek() != '\0') Bad(Say("лишний текст после словаря"));
    if (!has_descr || !has_order || !has_shape)
      Bad(Say("нет ключа '%1'", !has_descr ? "descr" : !has_order ? "fortran_order" : "shape"));
    return h;
  }

 private:
  [[noreturn]] void Bad(const std::string& reason) const {
    Fail(path_, Say("неверный заголовок .npy (байт %1): %2", offset_ + pos_, reason));
  }

  // Skips space, newline and tab only, and returns '\0' at the end of the text.
  char Peek() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\t'))
      ++pos_;
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }

  void Expect(char c) {
    if (Peek() != c) Bad(Say("нужен символ '%1'", std::string(1, c)));
    ++pos_;
  }

  std::string String() {
    const char quote = Peek();
    if (quote != '\'' && quote != '"') Bad(Say("нужна строка в кавычках"));
    const std::size_t start = ++pos_;
    while (pos_ < text_.size() && text_[pos_] != quote) {
      if (text_[pos_] == '\\') Bad(Say("экранирование в строке не поддерживается"));
      ++pos_;
    }
    if (pos_ == text_.size()) Bad(Say("строка не закрыта"));
    // Returns the text between the quotes and moves past the closing quote.
    return std::string(text_.substr(start, pos_++ - start));
  }

  bool Boolean() {
    Peek();
    for (const char* word : {"True", "False"}) {
      const std::size_t n = std::strlen(word);
      if (text_.substr(pos_, n) == word) {
        pos_ += n;
        return word[0] == 'T';
      }
    }
    // Bad does not return, so no value is needed after it.
    Bad(Say("нужно True или False"));
  }

  std::vector<std::int64_t> Tuple() {
    Expect('(');
    std::vector<std::int64_t> dims;
    while (Peek() != ')') {
      // The shape "(3,)" parses because the ',' is consumed and ')' then ends the loop. "()" gives
      // an empty shape, which ReadNpy refuses.
      if (!IsDigit(Peek())) Bad(Say("нужно целое число"));
      std::int64_t n = 0;
      while (pos_ < text_.size() && IsDigit(text_[pos_])) {
        // Checked before multiplying, so n stays far below the int64 limit. A larger size is
        // refused here, and CheckSize later limits the product.
        if (n > (std::int64_t{1} << 40)) Bad(Say("слишком большой размер"));
        n = n * 10 + (text_[pos_++] - '0');
      }
      dims.push_back(n);
      if (Peek() == ',') ++pos_;
      else if (Peek() != ')') Bad(Say("нужна ',' или ')'"));
    }
    ++pos_;
    return dims;
  }

  const std::string& path_;
  std::string_view text_;
  std::size_t offset_;
  std::size_t pos_ = 0;
};

// Bytes p[0 .. bytes - 1] read as a little-endian unsigned number.
std::uint64_t LittleEndian(const unsigned char* p, int bytes) {
  std::uint64_t v = 0;
  for (int k = bytes - 1; k >= 0; --k) v = (v << 8) | p[k];
  return v;
}

enum class ExtendedStatus { kFinite, kNonFinite, kInvalid };

// An x87 extended real from its 10 bytes (64-bit significand with the
// integer bit, then 15-bit exponent and sign). Infinities and NaNs are not
// finite; an "unnormal" (integer bit clear under a nonzero exponent) is no
// number at all. A pseudo-denormal (zero exponent, integer bit set) is the
// normal number of exponent 1 with the same significand.
ExtendedStatus DecodeExtended(const unsigned char* p, long double& value) {
  const std::uint64_t significand = LittleEndian(p, 8);
  std::uint16_t sign_exponent = static_cast<std::uint16_t>(LittleEndian(p + 8, 2));
  const unsigned exponent = sign_exponent & 0x7FFFu;
  const bool integer_bit = (significand >> 63) != 0;
  // An exponent of all ones is infinity or NaN, whatever the significand holds.
  if (exponent == 0x7FFFu) return ExtendedStatus::kNonFinite;
  if (exponent != 0 && !integer_bit) return ExtendedStatus::kInvalid;
  // Setting only the lowest exponent bit keeps the sign bit, so a negative pseudo-denormal stays
  // negative.
  if (exponent == 0 && integer_bit) sign_exponent = static_cast<std::uint16_t>(sign_exponent | 1u);
  // The six bytes after the 10 significant ones are zeroed, so nothing from the file's padding
  // reaches value.
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &significand, 8);
  std::memcpy(bytes + 8, &sign_exponent, 2);
  std::memcpy(&value, bytes, sizeof value);
  return ExtendedStatus::kFinite;
}

MatrixData ReadNpy(const std::string& path, std::string_view bytes) {
  const auto* raw = reinterpret_cast<const unsigned char*>(bytes.data());
  // Ten bytes are needed before reading the version (raw[6], raw[7]) and the two-byte length of
  // version 1.0. Versions 2.0 and 3.0 use four length bytes, which is checked next.
  if (bytes.size() < kNpyMagicSize + 4) Fail(path, Say("файл .npy обрывается в заголовке"));
  const int major = raw[6];
  const int minor = raw[7];
  if ((major != 1 && major != 2 && major != 3) || minor != 0)
    Fail(path, Say("версия формата .npy %1.%2 не поддерживается (читаются 1.0, 2.0 и 3.0)", major, minor));
  const int length_bytes = major == 1 ? 2 : 4;
  const std::size_t header_start = 8 + static_cast<std::size_t>(length_bytes);
  if (bytes.size() < header_start) Fail(path, Say("файл .npy обрывается в заголовке"));
  const std::uint64_t header_length = LittleEndian(raw + 8, length_bytes);
  // Compared with the bytes left after the length field, so a huge declared length cannot overflow
  // a sum.
  if (header_length > bytes.size() - header_start)
    Fail(path, Say("файл .npy обрывается в заголовке (длина заголовка %1 байт, в файле %2)", header_length,
                   bytes.size() - header_start));
  const std::string_view header_text = bytes.substr(header_start, header_length);
  const NpyHeader h = NpyHeaderParser(path, header_text, header_start).Parse();

  int item_size = 0;
  if (h.descr == "<f8") item_size = 8;
  else if (h.descr == "<f16") item_size = 16;
  else
    Fail(path, Say("тип данных %1 не поддерживается (читаются '<f8' - float64 и '<f16' - longdouble)",
                   Quote(h.descr)));
  if (h.shape.empty() || h.shape.size() > 2)
    Fail(path, Say("массив размерности %1 (читаются векторы и матрицы)", h.shape.size()));
  const std::int64_t rows = h.shape[0];
  const std::int64_t cols = h.shape.size() == 2 ? h.shape[1] : 1;
  CheckSize(path, rows, cols);

  const std::size_t data_start = header_start + header_length;
  // rows * cols is at most 2^26, so even with 16-byte items the product fits.
  const std::uint64_t need = static_cast<std::uint64_t>(rows * cols) * static_cast<std::uint64_t>(item_size);
  const std::uint64_t have = bytes.size() - data_start;
  if (have < need)
    Fail(path, Say("данные обрываются на байте %1: нужно %2 байт после заголовка, есть %3", bytes.size(), need,
                   have));
  // Trailing bytes are an error, as are missing ones.
  if (have > need)
    Fail(path, Say("лишние %1 байт после данных (байт %2)", have - need, data_start + need));

  MatrixData m = NewMatrix(rows, cols);
  const unsigned char* data = raw + data_start;
  for (std::int64_t k = 0; k < rows * cols; ++k) {
    // Element k of the file is (row, col) in the file's order.
    const std::int64_t row = h.fortran_order ? k % rows : k / cols;
    const std::int64_t col = h.fortran_order ? k / rows : k % cols;
    const unsigned char* p = data + k * item_size;
    long double v = 0.0L;
    ExtendedStatus status = ExtendedStatus::kFinite;
    if (item_size == 8) {
      double d = 0.0;
      std::memcpy(&d, p, 8);
      // Every finite double is exactly representable in the wider extended real.
      if (std::isfinite(d)) v = static_cast<long double>(d);  // exact
      else status = ExtendedStatus::kNonFinite;
    } else {
      status = DecodeExtended(p, v);
    }
    if (status != ExtendedStatus::kFinite)
      Fail(path, Say(status == ExtendedStatus::kNonFinite ? "значение (%1, байт %2) не конечно"
                                                         : "значение (%1, байт %2) - неверное 80-битное число",
                     RowCol(row + 1, col + 1), data_start + static_cast<std::size_t>(k * item_size)));
    m.values[row * cols + col + 1] = v;
  }
  return m;
}

// ---------------------------------------------------------------------------
// Writing.

void CheckWriteSize(const std::string& path, int rows, int cols) {
  // Only positive sizes are written; the reader's CheckSize would refuse the others anyway.
  if (rows < 1 || cols < 1)
    throw CalcError(Say("Не удалось создать %1 \"%2\": %3", Say(kWhat), path,
                        Say("неверный размер %1 x %2", rows, cols)));
}

// Formats in the C locale while it lives, whatever the program's locale.
class CLocale {
 public:
  // uselocale acts on the calling thread only, so other threads keep their locale. If newlocale
  // fails, the current locale stays in effect.
  CLocale() : c_(newlocale(LC_NUMERIC_MASK, "C", nullptr)) {
    if (c_ != nullptr) previous_ = uselocale(c_);
  }
  // The previous thread locale is restored before the C locale is freed, so the thread never uses
  // a freed locale.
  ~CLocale() {
    if (c_ != nullptr) {
      uselocale(previous_);
      freelocale(c_);
    }
  }
  CLocale(const CLocale&) = delete;
  CLocale& operator=(const CLocale&) = delete;

 private:
  locale_t c_;
  locale_t previous_ = nullptr;
};

}  // namespace

MatrixData ReadMatrixFile(const std::string& path, const char* what) {
  // FpFlagsKeeper lives across the whole read, including every conversion done by the format
  // readers.
  FpFlagsKeeper keep;
  const std::string bytes = ReadWholeFile(path, what);
  if (bytes.empty()) Fail(path, Say("файл пуст"));
  const std::string_view view(bytes);
  if (view.substr(0, kNpyMagicSize) == std::string_view(kNpyMagic, kNpyMagicSize))
    return ReadNpy(path, view);
  // The banner is matched without regard to case. The magic and the banner are checked before
  // falling back to plain text.
  if (Lower(view.substr(0, 14)) == "%%matrixmarket") return ReadMatrixMarket(path, view);
  return ReadText(path, view);
}

namespace {

// A version 1.0 .npy file of `count` extended reals ('<f16', C order) with
// the shape text `shape` ("(3, 4)" or "(3,)").
void WriteNpyFile(const std::string& path, const std::string& shape, std::int64_t count,
                  RealView values) {
  // The header is always C order, matching the row-major layout of values.
  std::string header = "{'descr': '<f16', 'fortran_order': False, 'shape': " + shape + ", }";
  // Spaces and a line end pad the magic, version, length and header to a
  // multiple of 64 bytes, as numpy aligns its data.
  const std::size_t unpadded = kNpyMagicSize + 2 + 2 + header.size() + 1;
  // With header.size() = 70, unpadded is 6 + 2 + 2 + 70 + 1 = 81. That adds 47 spaces and makes
  // 128 bytes in all.
  header.append((64 - unpadded % 64) % 64, ' ');
  header += '\n';
  std::string bytes;
  bytes.reserve(10 + header.size() + static_cast<std::size_t>(count) * 16);
  bytes.append(kNpyMagic, kNpyMagicSize);
  bytes += '\x01';
  bytes += '\x00';
  // The version 1.0 header length is two little-endian bytes; the padding keeps it a multiple of
  // 64.
  bytes += static_cast<char>(header.size() & 0xFF);
  bytes += static_cast<char>(header.size() >> 8);
  bytes += header;
  for (std::int64_t k = 1; k <= count; ++k) {
    char item[16] = {};
    const long double v = values[k];
    // The 10 significant bytes are copied and the other 6 stay zero, as '<f16' stores them.
    std::memcpy(item, &v, 10);
    bytes.append(item, 16);
  }
  WriteFileAtomically(path, bytes, kWhat);
}

}  // namespace

// The element count is computed in 64 bits so that rows * cols cannot overflow int.
void WriteNpy(const std::string& path, int rows, int cols, RealView values) {
  FpFlagsKeeper keep;
  CheckWriteSize(path, rows, cols);
  WriteNpyFile(path, "(" + std::to_string(rows) + ", " + std::to_string(cols) + ")",
               static_cast<std::int64_t>(rows) * cols, values);
}

// The one-dimensional shape "(n,)" reads back as an n x 1 matrix.
void WriteNpyVector(const std::string& path, int n, RealView values) {
  FpFlagsKeeper keep;
  CheckWriteSize(path, n, 1);
  WriteNpyFile(path, "(" + std::to_string(n) + ",)", n, values);
}

void WriteMatrixMarket(const std::string& path, int rows, int cols, RealView values) {
  FpFlagsKeeper keep;
  CheckWriteSize(path, rows, cols);
  // The header matches the banner ReadMatrixMarket requires, in array format.
  std::string text = "%%MatrixMarket matrix array real general\n" + std::to_string(rows) + " " +
                     std::to_string(cols) + "\n";
  {
    // The C numeric locale keeps '.' as the decimal point, the only one ParseNumber accepts.
    CLocale c_locale;
    char number[64];
    // Written column by column, the array order that ReadMatrixMarket reads back, from the
    // row-major values.
    for (int col = 1; col <= cols; ++col) {
      for (int row = 1; row <= rows; ++row) {
        const long double v = values[static_cast<std::int64_t>(row - 1) * cols + col];
        // Twenty-one significant digits are LDBL_DECIMAL_DIG for the 64-bit significand, enough
        // for a correctly rounded read to recover each value exactly.
        const int n = std::snprintf(number, sizeof number, "%.21Lg\n", v);
        text.append(number, static_cast<std::size_t>(n));
      }
    }
  }
  WriteFileAtomically(path, text, kWhat);
}

}  // namespace solva
