/*
 * Reads vCards in one pass over the unfolded lines, with a stack of open components that matches
 * each END to its BEGIN. A line is first joined with its quoted-printable continuations, then
 * moves the stack, sets the version or becomes a property of the last card in the list. Property
 * values are turned into UTF-8 on the way in, and parameters that described their old encoding are
 * removed, but the values stay escaped. The first error ends the read, and no cards are returned.
 */
#include "planner/exchange/vcard_reader.h"

#include <iconv.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <string>

#include "host/core/utf8.h"
#include "host/core/value.h"

namespace almanor::exchange {
namespace {

struct IconvClose {
  void operator()(iconv_t handle) const { iconv_close(handle); }
};
using Converter = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvClose>;

// The bytes in `charset` as UTF-8; nothing for a charset iconv does not know
// or bytes that are not text in it.
std::optional<std::string> toUtf8(std::string_view bytes, const std::string& charset) {
  iconv_t opened = iconv_open("UTF-8", charset.c_str());
  // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open fails with (iconv_t)-1
  if (opened == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Wrapped only after the failure check, as the deleter would otherwise pass the failed handle to
  // iconv_close.
  const Converter converter(opened);
  std::string in(bytes);
  // Room for the longest UTF-8 character, four bytes, for each input byte, and four to spare: 3
  // bytes get 16. Should the room still run out, iconv fails and the conversion gives nothing.
  std::string out(bytes.size() * 4 + 4, '\0');
  char* inAt = in.data();
  std::size_t inLeft = in.size();
  char* outAt = out.data();
  std::size_t outLeft = out.size();
  if (iconv(converter.get(), &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1)) {
    return std::nullopt;
  }
  out.resize(out.size() - outLeft);
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> decodeQuotedPrintable(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '=') {
      out += value[i];
      continue;
    }
    if (i + 1 == value.size()) break;  // a soft line break at the very end
    // An escape needs two digits after its '=', so "=4" at the end is refused.
    if (i + 2 >= value.size()) return std::nullopt;
    const int high = hexDigit(value[i + 1]);
    const int low = hexDigit(value[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // "=C3" gives 12 * 16 + 3 = 195, a single byte; a character of two UTF-8 bytes takes two
    // escapes, such as "=C3=A9".
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

bool isQuotedPrintable(const ContentLine& line) {
  return line.hasParameterValue("ENCODING", "QUOTED-PRINTABLE") ||
         line.hasParameterValue("TYPE", "QUOTED-PRINTABLE");
}

void dropParameters(ContentLine& line) {
  // ENCODING and TYPE go only if the marker is their sole value, so TYPE=HOME,QUOTED-PRINTABLE
  // stays whole.
  std::erase_if(line.parameters, [](const Parameter& p) {
    if (sameName(p.name, "CHARSET")) return true;
    if (sameName(p.name, "ENCODING"))
      return p.values.size() == 1 && sameName(p.values[0], "QUOTED-PRINTABLE");
    return sameName(p.name, "TYPE") && p.values.size() == 1 &&
           sameName(p.values[0], "QUOTED-PRINTABLE");
  });
}

// The value as UTF-8 text still escaped as written: quoted-printable decoded,
// another charset converted.
Status decodeValue(ContentLine& line, const std::string& version) {
  // Decoded before the charset is applied, since CHARSET describes the bytes behind the escapes:
  // under ISO-8859-1, "=E9" becomes the byte E9 and only then the UTF-8 bytes C3 A9.
  if (isQuotedPrintable(line)) {
    auto decoded = decodeQuotedPrintable(line.value);
    if (!decoded) return lineError(line.line, "a QUOTED-PRINTABLE value with a broken '=' escape");
    line.value = std::move(*decoded);
  }
  // Must be read before dropParameters removes it.
  const std::vector<std::string> charset = line.parameter("CHARSET");
  dropParameters(line);
  if (!charset.empty() && !sameName(charset.front(), "UTF-8")) {
    auto converted = toUtf8(line.value, charset.front());
    if (!converted)
      return lineError(line.line, "text that is not in its CHARSET " + charset.front());
    line.value = std::move(*converted);
  }
  // Checked after decoding, which can bring one in through "=00".
  if (line.value.find('\0') != std::string::npos)
    return lineError(line.line, "a value holding a NUL byte");
  if (isValidUtf8(line.value)) return {};
  // Version 3.0 files without a CHARSET come from programs that wrote the
  // system's own code page.
  if (version == "3.0") {
    if (auto converted = toUtf8(line.value, "WINDOWS-1252")) {
      line.value = std::move(*converted);
      return {};
    }
  }
  return lineError(line.line, "text that is not UTF-8");
}

struct Open {
  std::string name;
  std::size_t line = 0;
};

}  // namespace

Result<std::vector<VCard>> readVCards(std::string_view text) {
  auto unfolded = unfoldLines(text);
  if (!unfolded) return unfolded.error();
  std::vector<VCard> cards;
  std::vector<Open> open;
  const std::vector<UnfoldedLine>& lines = *unfolded;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The line is not tested for UTF-8 yet, as its bytes may be in another charset until
    // decodeValue has run.
    auto parsed = parseContentLine(lines[i]);
    if (!parsed) return parsed.error();
    ContentLine line = std::move(*parsed);
    // A quoted-printable value ending in '=' goes on on the next line.
    while (isQuotedPrintable(line) && !line.value.empty() && line.value.back() == '=' &&
           i + 1 < lines.size()) {
      // The '=' goes and the next line's text is appended as it stands, not parsed as a property:
      // "one=" and "two" give "onetwo". Errors keep naming the first line.
      line.value.pop_back();
      line.value += lines[++i].text;
    }
    if (line.name == "BEGIN") {
      const std::string component = unescapeText(line.value);
      if (open.empty()) {
        if (!sameName(component, "VCARD"))
          return lineError(line.line, "BEGIN:" + component + " where a card should begin");
        // The version is blank rather than the struct's default of 4.0, so that the closing END
        // can tell that no VERSION line came.
        cards.push_back(VCard{.version = "", .properties = {}, .line = line.line});
      }
      open.push_back({component, line.line});
      continue;
    }
    if (open.empty()) return lineError(line.line, "a line outside any BEGIN:VCARD and END:VCARD");
    if (line.name == "END") {
      const std::string component = unescapeText(line.value);
      if (!sameName(component, open.back().name)) {
        return lineError(line.line, "END:" + component +
                                        " does not close BEGIN:" + open.back().name + " of line " +
                                        std::to_string(open.back().line));
      }
      open.pop_back();
      if (open.empty() && cards.back().version.empty()) {
        return lineError(cards.back().line, "a card without a VERSION line");
      }
      continue;
    }
    // Properties of a component nested in the card are skipped, though its BEGIN and END are still
    // matched above.
    if (open.size() > 1) continue;
    VCard& card = cards.back();
    if (line.name == "VERSION") {
      if (line.value != "3.0" && line.value != "4.0") {
        return lineError(line.line,
                         "vCard version " + line.value + " is not read (only 3.0 and 4.0)");
      }
      card.version = line.value;
      continue;
    }
    // The version is still blank ahead of the VERSION line, so the code page fallback for 3.0
    // applies only to properties after it.
    if (Status decoded = decodeValue(line, card.version); !decoded) return decoded.error();
    card.properties.push_back(std::move(line));
  }
  if (!open.empty()) {
    return lineError(open.back().line,
                     "BEGIN:" + open.back().name + " has no END:" + open.back().name);
  }
  return cards;
}

}  // namespace almanor::exchange
