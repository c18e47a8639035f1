/*
 * Takes apart and puts together the content lines that iCalendar and vCard share. Reading goes
 * from unfoldLines, which joins folded lines and numbers them, to parseContentLine, which splits
 * off group, name and parameters. The value stays raw, because only the caller knows whether it is
 * plain text for unescapeText or a structured value for splitStructured. Writing runs the other
 * way: the caller escapes the value with escapeText or joinStructured, then formatContentLine adds
 * the rest and folds. No state is kept between calls, and errors carry the line number of the
 * input.
 */
#include "planner/exchange/content_line.h"

#include <algorithm>
#include <cctype>

#include "host/core/value.h"

namespace almanor::exchange {
namespace {

// The limit both formats set for a line, counted in bytes and without the line break.
constexpr std::size_t kFoldOctets = 75;

// The cast is needed because isalnum is undefined for negative values, which bytes above 127 have
// where char is signed.
bool isNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-';
}

std::string upper(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(),
                         [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

// The error of a broken line, showing the line's start.
Error brokenLine(std::size_t line, std::string_view what, std::string_view text) {
  constexpr std::size_t kShown = 40;
  std::string shown(text.substr(0, kShown));
  if (text.size() > kShown) shown += "...";
  return lineError(line, std::string(what) + ": \"" + shown + "\"");
}

// RFC 6868's caret encoding of parameter values.
std::string decodeCarets(std::string_view value) {
  // Decodes in a single pass from the left, so "^^n" gives "^n" and not a caret with a line break.
  // A caret before another character, or at the end, stays as it is.
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char next = i + 1 < value.size() ? value[i + 1] : '\0';
    if (value[i] == '^' && (next == 'n' || next == 'N')) {
      out += '\n';
    } else if (value[i] == '^' && next == '\'') {
      out += '"';
    } else if (value[i] == '^' && next == '^') {
      out += '^';
    } else {
      out += value[i];
      continue;
    }
    // Steps over the second character of the pair; the plain case above skips this with its
    // `continue`.
    ++i;
  }
  return out;
}

// The inverse of decodeCarets. A parameter value cannot hold a double quote or a line break even
// when quoted, so these are written as pairs, and the caret itself is doubled to stay distinct.
std::string encodeCarets(std::string_view value) {
  std::string out;
  for (char c : value) {
    if (c == '^') {
      out += "^^";
    } else if (c == '"') {
      out += "^'";
    } else if (c == '\n') {
      out += "^n";
    } else {
      out += c;
    }
  }
  return out;
}

// Reads a name made of letters, digits and '-' from `at`; "" when there is none.
std::string_view nameAt(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  while (at < text.size() && isNameChar(text[at])) ++at;
  return text.substr(start, at - start);
}

// The parameters from `at` (just after a ';') up to the ':' before the value.
Status readParameters(std::string_view text, std::size_t& at, std::size_t lineNo,
                      std::vector<Parameter>& parameters) {
  // Each turn starts with `at` on the first character of a parameter's name.
  while (true) {
    const std::string_view name = nameAt(text, at);
    if (name.empty()) return brokenLine(lineNo, "a parameter without a name", text);
    Parameter parameter{upper(name), {}};
    if (at < text.size() && text[at] == '=') {
      // The step at the top passes the '=' the first time and a ',' after that: TYPE=work,"a:b"
      // gives the values work and a:b. An empty value is kept as an empty string.
      do {
        ++at;
        std::string value;
        if (at < text.size() && text[at] == '"') {
          // Between quotes, commas, semicolons and colons are text, so only the closing quote ends
          // the value.
          const std::size_t close = text.find('"', at + 1);
          if (close == std::string_view::npos)
            return brokenLine(lineNo, "a quote that is not closed", text);
          value = text.substr(at + 1, close - at - 1);
          at = close + 1;
        } else {
          const std::size_t end = text.find_first_of(",;:\"", at);
          if (end == std::string_view::npos)
            return brokenLine(lineNo, "a line without a colon", text);
          if (text[end] == '"') return brokenLine(lineNo, "a quote inside a parameter value", text);
          value = text.substr(at, end - at);
          at = end;
        }
        parameter.values.push_back(decodeCarets(value));
      } while (at < text.size() && text[at] == ',');
    } else {
      // vCard 2.1's bare types ("TEL;WORK;VOICE:"), still written by some
      // programs in version 3.0 files.
      parameter.values.push_back(parameter.name);
      parameter.name = "TYPE";
    }
    parameters.push_back(std::move(parameter));
    if (at >= text.size()) return brokenLine(lineNo, "a line without a colon", text);
    // `at` is left on the colon, where parseContentLine expects it.
    if (text[at] == ':') return {};
    if (text[at] != ';')
      return brokenLine(lineNo, "a parameter that is not followed by ';' or ':'", text);
    ++at;
  }
}

// In UTF-8 the bytes of a character after its first have the form 10xxxxxx.
bool isContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

Error lineError(std::size_t line, const std::string& what) {
  return fail("Line " + std::to_string(line) + ": " + what);
}

// Strips spaces and tabs only; line breaks at the ends stay.
std::string trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return "";
  return std::string(text.substr(start, text.find_last_not_of(" \t") - start + 1));
}

// A parameter may be repeated: TYPE=work;TYPE=voice gives both values, in the order of the line.
std::vector<std::string> ContentLine::parameter(std::string_view wanted) const {
  std::vector<std::string> values;
  for (const Parameter& p : parameters) {
    if (sameName(p.name, wanted)) values.insert(values.end(), p.values.begin(), p.values.end());
  }
  return values;
}

bool ContentLine::hasParameterValue(std::string_view wanted, std::string_view expected) const {
  // A quoted list ("work,voice") counts as its values.
  return std::ranges::any_of(parameter(wanted), [&](const std::string& listed) {
    std::string_view rest = listed;
    while (true) {
      const std::size_t comma = rest.find(',');
      // Without a comma the substring is the whole rest, so the last value is compared before the
      // search gives up.
      if (sameName(rest.substr(0, comma), expected)) return true;
      if (comma == std::string_view::npos) return false;
      rest.remove_prefix(comma + 1);
    }
  });
}

Result<std::vector<UnfoldedLine>> unfoldLines(std::string_view text) {
  // The byte order mark some programs write before UTF-8 text.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<UnfoldedLine> lines;
  // Counts physical lines, blank ones included, so that errors match what an editor shows. A
  // folded line keeps the number of its first part.
  std::size_t number = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view physical = text.substr(at, end - at);
    // CR LF is one break, and a lone CR or LF is one too. After a last line without a break this
    // moves past the end, which stops the loop.
    at = text.substr(end).starts_with("\r\n") ? end + 2 : end + 1;
    ++number;
    if (physical.empty()) continue;
    // No text of the tables holds one, and C libraries would end the line there.
    if (const std::size_t nul = physical.find('\0'); nul != std::string_view::npos)
      return brokenLine(number, "a line holding a NUL byte", physical.substr(0, nul));
    if (physical.front() == ' ' || physical.front() == '\t') {
      if (lines.empty())
        return brokenLine(number, "a continuation line with no line before it", physical);
      // Only the one character that marks the fold is dropped; further blanks belong to the text.
      lines.back().text += physical.substr(1);
    } else {
      lines.push_back({number, std::string(physical)});
    }
  }
  return lines;
}

Result<ContentLine> parseContentLine(const UnfoldedLine& unfolded) {
  const std::string_view text = unfolded.text;
  ContentLine line;
  line.line = unfolded.line;
  std::size_t at = 0;
  std::string_view name = nameAt(text, at);
  // A name may have a group before it, as in "item1.TEL"; the name proper then follows the dot.
  if (at < text.size() && text[at] == '.' && !name.empty()) {
    line.group = name;
    ++at;
    name = nameAt(text, at);
  }
  if (name.empty())
    return brokenLine(line.line, "a line that does not start with a property name", text);
  line.name = upper(name);
  if (at < text.size() && text[at] == ';') {
    ++at;
    if (Status read = readParameters(text, at, line.line, line.parameters); !read)
      return read.error();
  }
  if (at >= text.size() || text[at] != ':')
    return brokenLine(line.line, "a line without a colon", text);
  line.value = text.substr(at + 1);
  return line;
}

// Writes the value as given, so it must be escaped already; a raw line break in it would break the
// line.
std::string formatContentLine(const ContentLine& line) {
  std::string out = line.group.empty() ? line.name : line.group + "." + line.name;
  for (const Parameter& p : line.parameters) {
    out += ";" + p.name + "=";
    for (std::size_t i = 0; i < p.values.size(); ++i) {
      const std::string& value = p.values[i];
      if (i > 0) out += ',';
      const std::string encoded = encodeCarets(value);
      // Unquoted, a comma would split the value and a colon or semicolon would end it when read
      // back.
      const bool quoted = value.find_first_of(":;,\"\n^") != std::string::npos;
      out += quoted ? "\"" + encoded + "\"" : encoded;
    }
  }
  return foldLine(out + ":" + line.value);
}

std::string foldLine(std::string_view line) {
  std::string out;
  std::size_t room = kFoldOctets;
  while (line.size() > room) {
    // `cut` is the first byte of the next line and moves back to where a character starts. With 75
    // bytes of room and a three-byte character at offsets 74 to 76, the cut falls at 74 and the
    // character stays whole.
    std::size_t cut = room;
    while (cut > 0 && isContinuationByte(line[cut])) --cut;
    // A cut of 0 would take nothing off the line and the loop would never end.
    if (cut == 0) cut = room;  // no character starts in reach: bytes that are not UTF-8
    out += line.substr(0, cut);
    out += "\r\n ";
    line.remove_prefix(cut);
    // The space that opens a continuation line counts too: 160 ASCII bytes are split into 75, 74
    // and 11.
    room = kFoldOctets - 1;
  }
  out += line;
  out += "\r\n";
  return out;
}

// Carriage returns are dropped, so CR LF becomes a single \n. Without `semicolons`, a ';' is left
// as it is.
std::string escapeText(std::string_view text, bool semicolons) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == ',' || (c == ';' && semicolons)) {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out;
}

std::string unescapeText(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept. Elsewhere it is dropped and
    // the next character stands for itself, except that n and N give a line break.
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    const char next = value[++i];
    out += (next == 'n' || next == 'N') ? '\n' : next;
  }
  return out;
}

// Splits at ';' into components and at ',' into their values. The raw text is split before it is
// unescaped, so escaped separators stay text: Doe\, Jr;Ann,May gives "Doe, Jr" and then "Ann" and
// "May". An empty value gives one component holding one empty string.
std::vector<std::vector<std::string>> splitStructured(std::string_view value) {
  std::vector<std::vector<std::string>> components(1);
  std::size_t start = 0;
  auto take = [&](std::size_t end) {
    components.back().push_back(unescapeText(value.substr(start, end - start)));
    start = end + 1;
  };
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\') {
      // Skips the escaped character, so it cannot count as a separator.
      ++i;
    } else if (value[i] == ',') {
      take(i);
    } else if (value[i] == ';') {
      take(i);
      components.emplace_back();
    }
  }
  take(value.size());
  return components;
}

// The inverse of splitStructured. An empty component still gets its semicolon, because readers
// find components by position: a, nothing and b give "a;;b".
std::string joinStructured(const std::vector<std::vector<std::string>>& components) {
  std::string out;
  for (std::size_t c = 0; c < components.size(); ++c) {
    if (c > 0) out += ';';
    for (std::size_t v = 0; v < components[c].size(); ++v) {
      if (v > 0) out += ',';
      out += escapeText(components[c][v], true);
    }
  }
  return out;
}

}  // namespace almanor::exchange
