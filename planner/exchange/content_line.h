#pragma once
// The content lines that vCard and iCalendar share: "[group.]NAME;PARAM=a,b:value",
// folded onto physical lines of at most 75 octets, each continuation line
// starting with a space or a tab.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/result.h"

namespace almanor::exchange {

struct Parameter {
  std::string name;                 // upper case
  std::vector<std::string> values;  // unquoted
};

struct ContentLine {
  std::size_t line = 0;  // the physical line it starts on, from 1
  std::string group;     // "item1" of "item1.TEL"; "" when none
  std::string name;      // upper case
  std::vector<Parameter> parameters;
  std::string value;  // as written: still escaped

  // The values of a parameter ("TYPE"); none when it is absent.
  std::vector<std::string> parameter(std::string_view name) const;
  // Whether one of them is `value` (without regard to case), a quoted
  // list such as TYPE="work,voice" counting as its items.
  bool hasParameterValue(std::string_view name, std::string_view value) const;
};

// A content line as it stands once its continuation lines are joined on.
struct UnfoldedLine {
  std::size_t line = 0;
  std::string text;
};

// An error of the file's line `line` (from 1): "Line 12: what".
Error lineError(std::size_t line, const std::string& what);

// The text without the spaces and tabs around it.
std::string trimmed(std::string_view text);

// The text's lines (ended by CRLF, LF alone or CR alone; a byte order mark
// before the first left out) with continuation lines joined to the line
// before; empty lines are left out. A continuation line
// with nothing before it is an error naming its line.
Result<std::vector<UnfoldedLine>> unfoldLines(std::string_view text);

// One unfolded line taken apart. A line without a colon after its name, a
// name or parameter of characters other than letters, digits and '-', or an
// unclosed quote is an error naming the line.
Result<ContentLine> parseContentLine(const UnfoldedLine& unfolded);

// The content line written out and folded, ending in CRLF. Parameter values
// holding ':', ';', ',' or a quote are quoted (a quote, '^' and a line break
// caret-encoded); the value is written as it is.
std::string formatContentLine(const ContentLine& line);

// The line folded at 75 octets, never inside a UTF-8 sequence, each
// continuation starting with one space; every physical line ends in CRLF.
std::string foldLine(std::string_view line);

// TEXT values: '\\', ',', ';' and line breaks escaped (';' only when
// `semicolons`, as in the components of a structured value) and back.
std::string escapeText(std::string_view text, bool semicolons = false);
std::string unescapeText(std::string_view value);

// A structured value ("Family;Given;;;" of N): components split at
// unescaped ';', each split into its list at unescaped ',' and unescaped.
std::vector<std::vector<std::string>> splitStructured(std::string_view value);
// Components written back, each escaped, lists joined by ','.
std::string joinStructured(const std::vector<std::vector<std::string>>& components);

}  // namespace almanor::exchange
