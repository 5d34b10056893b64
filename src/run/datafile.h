// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_RUN_DATAFILE_H_
#define SOLVA_RUN_DATAFILE_H_

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "problem/realvec.h"
#include "run/atomic_file.h"

namespace solva {

// The name of the data file that every calculation writes and the Gauss step
// reads back.
inline constexpr const char* kDataFileName = "dat.dat";

// The path of the data file in `dir` ("" counts as ".").
std::string DataFilePath(const std::string& dir);

// Writes the data file: ASCII lines ended by CR LF, each holding one number in
// the 23-character scientific form (or an integer) and an optional label.
// The lines go to a new file of the run's own, created by the constructor
// next to `path` (see AtomicFile); Close() completes it, and Commit() puts it
// in place of `path` in one step. Until then `path` keeps its previous file;
// a file that is not committed is removed by the destructor.
// Every error throws CalcError naming the file and the system's reason.
// No call changes the floating-point flags.
class DataFileWriter {
 public:
  explicit DataFileWriter(std::string path);
  ~DataFileWriter();
  DataFileWriter(const DataFileWriter&) = delete;
  DataFileWriter& operator=(const DataFileWriter&) = delete;

  // A line "<E23 of x><label>".
  void WriteReal(long double x, std::string_view label = {});
  // A line "<decimal digits of n><label>".
  void WriteInt(long long n, std::string_view label = {});
  // count lines, one per V[1..count], without labels. Blocks of lines are
  // formatted across ThreadCount() threads and written in order.
  void WriteReals(RealView V, std::int64_t count);
  // Flushes and closes the run's file; a failure throws CalcError.
  void Close();
  // Close(), then the run's file replaces `path`.
  void Commit();

  // The target, and the run's own file (whole after Close()).
  const std::string& path() const { return file_.target(); }
  const std::string& written_path() const { return file_.temp_path(); }

 private:
  void Put(const char* text, std::size_t size);
  [[noreturn]] void Fail(int err);

  AtomicFile file_;
  std::FILE* stream_ = nullptr;
  std::unique_ptr<char[]> buffer_;
};

// Reads the data file line by line: every read takes one number from the
// current position and discards the rest of its line (the label and the line
// end). A number is found by skipping blanks and control characters (line
// ends included) and taking the characters up to the next blank or control
// character, at most 64 of them. Its form is that of a field's text (an
// optional sign, digits, optionally "." and digits, optionally an exponent
// "E" or "e" with an optional sign and at least one digit); the value is the
// one STRTOREAL gives. An integer is an optional sign and digits within the
// 32-bit range. The writer's forms of non-finite values, "+Inf", "-Inf" and
// "Nan", read back as those values. A token of any other form throws
// CalcError naming the file, the line and the token ("invalid numeric
// format"); so does a number sought at the end of the file (a cut file).
// The file is opened by the constructor when it is a regular file (CalcError
// otherwise) and closed by Close() or the destructor. No call changes the
// floating-point flags.
class DataFileReader {
 public:
  explicit DataFileReader(std::string path);
  ~DataFileReader();
  DataFileReader(const DataFileReader&) = delete;
  DataFileReader& operator=(const DataFileReader&) = delete;

  long double ReadReal();
  int ReadInt();
  // count lines into V[1..count].
  void ReadReals(RealView V, std::int64_t count);
  // Throws CalcError unless only blanks and line ends are left.
  void ExpectEnd();
  void Close();

 private:
  int Peek();  // the next byte, or -1 at the end of the file
  void Next() { ++pos_; }
  // The next token into token_ (size token_size_); false at the end of file.
  bool TakeToken();
  // TakeToken(), and a cut file's error at the end of the file.
  void TakeNumber();
  void SkipLine();
  long double ParseReal();
  [[noreturn]] void BadToken();

  std::string path_;
  std::FILE* file_ = nullptr;
  std::unique_ptr<char[]> buffer_;
  std::size_t pos_ = 0, len_ = 0;
  bool eof_ = false;
  long long line_ = 1;  // line of the current position, for messages
  long long token_line_ = 1;
  char token_[65] = {};
  std::size_t token_size_ = 0;
};

}  // namespace solva

#endif  // SOLVA_RUN_DATAFILE_H_
