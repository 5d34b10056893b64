// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "cli/json.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "problem/c_format.h"
#include "problem/convert.h"
#include "problem/fpfault.h"
#include "problem/messages.h"

namespace solva {

// Non-finite values become quoted strings because JSON has no literal for them. Finite values go
// through CFormatReal with 21 significant digits.
std::string JsonReal(long double x) {
  if (std::isnan(x)) return "\"nan\"";
  if (std::isinf(x)) return x > 0 ? "\"inf\"" : "\"-inf\"";
  // Formatting may raise floating-point flags; the keeper covers the formatting call so the
  // caller's flags stay as they were.
  FpFlagsKeeper keep;
  return CFormatReal("%.21Lg", x);
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  // Bytes 0x80 and above, and 0x7F, pass through unchanged once the text is valid UTF-8. Only
  // quote, backslash and bytes below 0x20 are rewritten.
  for (unsigned char ch : ToValidUtf8(text)) {
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += static_cast<char>(ch);
    } else if (ch < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", ch);
      out += buf;
    } else {
      out += static_cast<char>(ch);
    }
  }
  return out + "\"";
}

// Drops each CR and LF, together with the run of spaces after it. For example, "{\n  \"a\": 1\n}"
// becomes "{\"a\": 1}". Spaces anywhere else are kept.
std::string CompactJson(std::string_view json) {
  std::string out;
  out.reserve(json.size());
  for (std::size_t i = 0; i < json.size(); ++i) {
    if (json[i] == '\n' || json[i] == '\r') {
      while (i + 1 < json.size() && json[i + 1] == ' ') ++i;
      continue;
    }
    out += json[i];
  }
  return out;
}

namespace {

// A reader of one flat object; every error names the character.
class FlatReader {
 public:
  // The reader writes only into the caller's `error`, which must outlive it. Parsing starts at
  // character 0.
  FlatReader(std::string_view text, std::string& error) : text_(text), error_(error) {}

  bool Read(JsonMembers& out) {
    out.clear();
    SkipBlanks();
    if (!Expect('{')) return false;
    SkipBlanks();
    if (Peek() == '}') {
      ++pos_;
    } else {
      for (;;) {
        SkipBlanks();
        if (Peek() != '"') return Fail(Say("ожидался ключ в кавычках"));
        std::string key, value;
        if (!String(key)) return false;
        // Duplicates are found by a linear scan of the members read so far, so the check is done
        // before the colon and value are read.
        for (const auto& member : out)
          if (member.first == key) return Fail(Say("ключ \"%1\" задан дважды", key));
        SkipBlanks();
        if (!Expect(':')) return false;
        SkipBlanks();
        if (!Value(key, value)) return false;
        out.emplace_back(std::move(key), std::move(value));
        SkipBlanks();
        if (Peek() == ',') {
          ++pos_;
          continue;
        }
        if (!Expect('}')) return false;
        break;
      }
    }
    SkipBlanks();
    // Only blanks may follow the closing brace; anything else fails at its position.
    if (pos_ != text_.size()) return Fail(Say("текст после объекта"));
    return true;
  }

 private:
  // Returns -1 at the end of the text, so every character test there fails without reading past
  // the view.
  int Peek() const { return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : -1; }
  void SkipBlanks() {
    while (Peek() == ' ' || Peek() == '\t' || Peek() == '\r' || Peek() == '\n') ++pos_;
  }
  bool Fail(const std::string& what) {
    // Positions are reported 1-based: a failure at index 0 says character 1.
    error_ = Say("%1 (символ %2)", what, pos_ + 1);
    return false;
  }
  bool Expect(char ch) {
    if (Peek() != ch) return Fail(Say("ожидался символ '%1'", std::string(1, ch)));
    ++pos_;
    return true;
  }
  bool Literal(std::string_view word) {
    // `substr` clamps at the end, so a word cut short by the end of the text simply does not
    // match.
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  bool Value(const std::string& key, std::string& value) {
    const int ch = Peek();
    if (ch == '"') return String(value);
    // A leading '-' or digit commits to a number; a malformed one fails rather than trying other
    // value kinds.
    if (ch == '-' || (ch >= '0' && ch <= '9')) return Number(value);
    if (Literal("true")) {
      value.assign(1, '1');  // (not a literal: GCC 12 gives a false -Wrestrict)
      return true;
    }
    if (Literal("false")) {
      value.assign(1, '0');
      return true;
    }
    if (ch == '{' || ch == '[' || Literal("null"))
      return Fail(Say("значение \"%1\" должно быть строкой, числом, true или false", key));
    return Fail(Say("ожидалось значение"));
  }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, taken as written.
  bool Number(std::string& value) {
    const std::size_t start = pos_;
    const auto digits = [this] {
      std::size_t n = 0;
      while (Peek() >= '0' && Peek() <= '9') ++pos_, ++n;
      return n;
    };
    if (Peek() == '-') ++pos_;
    // After a leading zero no more integer digits are taken. For "012" the value is "0", and Read
    // then fails at the '1' because it expects ',' or '}'.
    if (Peek() == '0') {
      ++pos_;
    } else if (digits() == 0) {
      return Fail(Say("ожидалась цифра"));
    }
    if (Peek() == '.') {
      ++pos_;
      if (digits() == 0) return Fail(Say("ожидалась цифра после '.'"));
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++pos_;
      if (Peek() == '+' || Peek() == '-') ++pos_;
      if (digits() == 0) return Fail(Say("ожидалась цифра в порядке"));
    }
    // The number keeps its written form; it is never converted here.
    value = std::string(text_.substr(start, pos_ - start));
    return true;
  }

  bool Hex4(std::uint32_t& code) {
    code = 0;
    for (int k = 0; k < 4; ++k) {
      const int ch = Peek();
      int digit;
      if (ch >= '0' && ch <= '9') digit = ch - '0';
      else if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
      else if (ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
      else return Fail(Say("после \\u ожидались четыре шестнадцатеричные цифры"));
      code = code * 16 + static_cast<std::uint32_t>(digit);
      ++pos_;
    }
    return true;
  }

  // Writes a code point as 1 to 4 UTF-8 bytes. For example, 0xE9 becomes 0xC3 0xA9. The 4-byte
  // branch is reached only for surrogate pairs.
  static void PutUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  bool String(std::string& out) {
    // Callers have already checked that the current character is the opening quote.
    ++pos_;  // the opening quote
    for (;;) {
      const int ch = Peek();
      if (ch < 0) return Fail(Say("строка не закрыта"));
      ++pos_;
      if (ch == '"') return true;
      if (ch < 0x20) {
        // The position is stepped back so the error names the control character itself.
        --pos_;
        return Fail(Say("управляющий символ в строке"));
      }
      if (ch != '\\') {
        out += static_cast<char>(ch);
        continue;
      }
      const int esc = Peek();
      ++pos_;
      switch (esc) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::uint32_t code;
          if (!Hex4(code)) return false;
          if (code >= 0xD800 && code < 0xDC00) {
            std::uint32_t low;
            if (!Literal("\\u") || !Hex4(low) || low < 0xDC00 || low >= 0xE000)
              return Fail(Say("старший суррогат без младшего"));
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          } else if (code >= 0xDC00 && code < 0xE000) {
            return Fail(Say("младший суррогат без старшего"));
          }
          PutUtf8(out, code);
          break;
        }
        default:
          // Steps back onto the character after the backslash, so the error points at it.
          --pos_;
          return Fail(Say("неизвестная escape-последовательность"));
      }
    }
  }

  std::string_view text_;
  std::string& error_;
  std::size_t pos_ = 0;
};

}  // namespace

bool ParseFlatJsonObject(std::string_view text, JsonMembers& out, std::string& error) {
  // A temporary reader is used; all state lives in it for this one call.
  return FlatReader(text, error).Read(out);
}

}  // namespace solva
