// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_RUN_MATRIX_FILES_H_
#define SOLVA_RUN_MATRIX_FILES_H_

#include <string>

#include "problem/realvec.h"

namespace solva {

// A matrix or a vector read from a file: rows x cols values, row by row and
// 1-based (row j, column i at (j-1)*cols + i). A vector may come as one
// column (cols = 1) or as one row (rows = 1); a one-dimensional .npy array of
// n values gives rows = n, cols = 1.
struct MatrixData {
  int rows = 0;
  int cols = 0;
  RealVector values;
};

// Reads a matrix file. The format is told by the contents:
//   - NumPy .npy (the magic "\x93NUMPY"), versions 1.0, 2.0 and 3.0, one- or
//     two-dimensional, dtype '<f8' (float64, converted exactly) or '<f16'
//     (the x87 80-bit extended real in the low 10 of 16 bytes, as numpy's
//     longdouble on x86-64 writes it; read to the bit, the 6 padding bytes
//     ignored), C or Fortran order;
//   - Matrix Market, "%%MatrixMarket matrix array real general" (a header
//     line, '%' comments, a size line "rows cols", then the values column by
//     column, any number to a line); also "integer" values and the
//     "coordinate" form (size line "rows cols entries", then one
//     "row column value" a line, each place at most once, the rest zero);
//     other fields (complex, pattern) and symmetries are refused;
//   - plain text: numbers separated by blanks, tabs or commas, one row a
//     line; blank lines and lines starting with '#' or '%' are skipped.
// Text numbers are decimals correctly rounded to extended precision, the
// value STRTOREAL gives: an optional sign, digits with an optional "." (a
// digit on at least one side), an optional exponent; "nan" and
// "inf" are refused as not finite, a number beyond the extended range as out
// of range. Does not change the floating-point flags.
// Reads only a regular file (a link is not followed, a FIFO never blocks).
// Throws CalcError naming the file and the reason: not a regular file, an
// unsupported header or dtype, a bad number (with its line), a row of
// another length (ragged text), a short or long file (with its offset or
// line), a value that is not finite (with its row and column), an empty file,
// a matrix above 2^26 values (8192 x 8192) or a file above 4 GB. A refusal
// of the file's content carries its reason alone as CalcError::reason().
// `what` names the file where it cannot be opened: "файл матрицы" unless the
// caller reads a file of another kind ("файл правой части"), a text of the
// message catalogue.
MatrixData ReadMatrixFile(const std::string& path, const char* what = "файл матрицы");

// Writes values[1..rows*cols] (row by row) as a two-dimensional .npy file,
// version 1.0, dtype '<f16', C order: the 10 bytes of each extended real
// followed by 6 zero bytes. Atomic (a new file renamed into place); every
// write checked; throws CalcError naming the file.
void WriteNpy(const std::string& path, int rows, int cols, RealView values);

// Writes values[1..n] as a one-dimensional .npy file (shape (n,)), the form
// numpy gives a vector; otherwise as WriteNpy. ReadMatrixFile reads it back
// as n x 1.
void WriteNpyVector(const std::string& path, int n, RealView values);

// Writes values[1..rows*cols] (row by row) as a Matrix Market array file,
// "%%MatrixMarket matrix array real general", the values column by column,
// each with 21 significant digits ("%.21Lg", formatted in the C locale
// whatever the program's locale is), enough to read every extended real back
// to the bit. Atomic, every write checked; throws CalcError naming the file.
void WriteMatrixMarket(const std::string& path, int rows, int cols, RealView values);

}  // namespace solva

#endif  // SOLVA_RUN_MATRIX_FILES_H_
