/*
 * Splits one layout line into a keyword and a list of settings, then hands the settings out by
 * key. read() does the splitting and stops at the first error. The getters mark what they hand out
 * as used, even when its value is then refused, so finish() belongs after the last getter: it
 * reports the first setting still unused.
 */
#include "host/report/layout_statement.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "host/core/value.h"

namespace almanor::report {
namespace {

bool isSpace(char c) {
  // std::isspace is undefined for a negative char, which a byte above 127 is where char is signed;
  // the cast prevents that.
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Reads a "quoted text" starting at text[pos] == '"'; \" and \\ escape.
Result<std::string> readQuoted(std::string_view text, std::size_t& pos) {
  std::string out;
  // The first ++pos steps over the opening quote; on success pos is left just past the closing
  // one.
  for (++pos; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c == '"') {
      ++pos;
      return out;
    }
    // The character after a backslash is taken as it stands, so \n gives n. A backslash ending the
    // line is kept, and the text then counts as not closed.
    if (c == '\\' && pos + 1 < text.size()) {
      out += text[++pos];
      continue;
    }
    out += c;
  }
  return fail("a quoted text is not closed");
}

// Stops before a space, '=', '"' or '#', so width=10#note gives 10. The result may be empty, which
// read() treats as an error.
std::string readWord(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < text.size() && !isSpace(text[pos]) && text[pos] != '=' && text[pos] != '"' &&
         text[pos] != '#') {
    ++pos;
  }
  return std::string(text.substr(start, pos - start));
}

}  // namespace

Result<std::optional<LayoutStatement>> LayoutStatement::read(std::string_view line, int number) {
  LayoutStatement statement;
  statement.line_ = number;
  std::size_t pos = 0;
  while (true) {
    while (pos < line.size() && isSpace(line[pos])) ++pos;
    if (pos >= line.size() || line[pos] == '#') break;
    Setting setting;
    if (line[pos] == '"') {
      auto text = readQuoted(line, pos);
      if (!text) return text.error();
      setting.value = std::move(*text);
      setting.hasValue = true;
    } else {
      setting.key = readWord(line, pos);
      // Only '=' can lead here, as spaces, '#' and '"' are handled above. Without this return pos
      // would never move on.
      if (setting.key.empty()) return fail("unexpected \"" + std::string(1, line[pos]) + "\"");
      if (pos < line.size() && line[pos] == '=') {
        ++pos;
        setting.hasValue = true;
        if (pos < line.size() && line[pos] == '"') {
          auto text = readQuoted(line, pos);
          if (!text) return text.error();
          setting.value = std::move(*text);
        } else {
          setting.value = readWord(line, pos);
          // No space may follow '=', so "x= 5" is refused, while x="" passes as an empty value.
          if (setting.value.empty()) return fail("no value after \"" + setting.key + "=\"");
        }
      }
    }
    if (statement.keyword_.empty()) {
      if (setting.key.empty() || setting.hasValue) return fail("a line must begin with a keyword");
      statement.keyword_ = std::move(setting.key);
    } else {
      statement.settings_.push_back(std::move(setting));
    }
  }
  if (statement.keyword_.empty()) return std::optional<LayoutStatement>();
  return std::optional<LayoutStatement>(std::move(statement));
}

// Takes the first unused match. If a key is written twice and asked for once, the second stays
// unused for finish() to report. With wantValue false, bold matches but bold=1 does not.
LayoutStatement::Setting* LayoutStatement::find(std::string_view key, bool wantValue) {
  for (auto& s : settings_) {
    if (!s.used && !s.key.empty() && s.hasValue == wantValue && sameName(s.key, key)) {
      s.used = true;
      return &s;
    }
  }
  return nullptr;
}

std::optional<std::string> LayoutStatement::text(std::string_view key) {
  if (auto* s = find(key, true)) return s->value;
  return std::nullopt;
}

Result<int> LayoutStatement::integer(std::string_view key, int fallback, int most) {
  auto* s = find(key, true);
  if (!s) return fallback;
  std::int64_t value = 0;
  const char* end = s->value.data() + s->value.size();
  const auto [ptr, ec] = std::from_chars(s->value.data(), end, value);
  // "12x" stops at the x, before end; an empty value gives ptr == end but sets ec. Too many digits
  // is let through to the range message below.
  if (ptr != end || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
    return fail(std::string(key) + " must be a whole number of twips, not \"" + s->value + "\"");
  }
  // ec is tested because from_chars leaves value at 0 on overflow, which would pass as in range.
  if (ec != std::errc() || value < 0 || value > most) {
    return fail(std::string(key) + " must be from 0 to " + std::to_string(most) + " twips, not \"" +
                s->value + "\"");
  }
  return static_cast<int>(value);
}

Result<double> LayoutStatement::number(std::string_view key, double fallback, double least,
                                       double most) {
  auto* s = find(key, true);
  if (!s) return fallback;
  double value = 0;
  const char* end = s->value.data() + s->value.size();
  const auto [ptr, ec] = std::from_chars(s->value.data(), end, value);
  // from_chars also reads "nan" and "inf", and NaN would slip past both comparisons, hence
  // isfinite.
  if (ec != std::errc() || ptr != end || !std::isfinite(value) || value < least || value > most) {
    std::ostringstream range;
    range << std::string(key) << " must be a number from " << least << " to " << most << ", not \""
          << s->value << "\"";
    return fail(range.str());
  }
  return value;
}

bool LayoutStatement::flag(std::string_view key) {
  return find(key, false) != nullptr;
}

// Repeated calls give the bare texts in the order written.
std::optional<std::string> LayoutStatement::quoted() {
  for (auto& s : settings_) {
    if (!s.used && s.key.empty()) {
      s.used = true;
      return s.value;
    }
  }
  return std::nullopt;
}

Status LayoutStatement::finish() const {
  for (const auto& s : settings_) {
    if (s.used) continue;
    if (s.key.empty()) return fail("unexpected text \"" + s.value + "\"");
    return fail("unknown setting \"" + s.key + "\" for " + keyword_);
  }
  return {};
}

}  // namespace almanor::report
