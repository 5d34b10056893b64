// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_CLI_JSON_H_
#define SOLVA_CLI_JSON_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace solva {

// The pieces of JSON the command line writes and reads.

// A real with 21 significant digits (enough to restore the 80-bit value
// exactly); non-finite values as the strings "inf", "-inf", "nan". The
// floating-point flags are kept as they were.
std::string JsonReal(long double x);

// A string: `text` made valid UTF-8, quotes, backslashes and control
// characters escaped.
std::string JsonString(const std::string& text);

// CompactJson: the JSON text of solva-cli --json on one line (its line ends
// and the indentation after them removed; its strings hold no raw line end).
std::string CompactJson(std::string_view json);

// The members of a flat JSON object, in order, each value as text.
using JsonMembers = std::vector<std::pair<std::string, std::string>>;

// ParseFlatJsonObject: one JSON object whose values are strings, numbers,
// true or false (no arrays, objects or null), with blanks around it only.
// A string value is its text (escapes decoded, \u with surrogate pairs as
// UTF-8), a number the characters of the number as written ("3", "1e-6"),
// true and false give "1" and "0". A key given twice is an error.
//   text   in   the text, without line end
//   out    out  the members in order (cleared first)
//   error  out  on failure: what is wrong, and at which character (1-based)
// Returns false on failure.
bool ParseFlatJsonObject(std::string_view text, JsonMembers& out, std::string& error);

}  // namespace solva

#endif  // SOLVA_CLI_JSON_H_
