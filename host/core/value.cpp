/*
 * Builds, reads, prints and orders field values held in one variant. The factories turn empty text
 * and a missing date into the blank value, so an empty field has a single form. The accessors look
 * at the stored alternative and answer nothing for a wrong kind; toText and compare are built on
 * them and handle blank first, because their later steps dereference without a further check.
 * Names and text are folded for ASCII letters only, independent of the locale.
 */
#include "host/core/value.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "host/core/date_text.h"

namespace almanor {
namespace {

char fold(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::strong_ordering byBytes(std::string_view a, std::string_view b) {
  const int c = a.compare(b);
  return c < 0 ? std::strong_ordering::less
               : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}

// ASCII letters without regard to case, then the exact bytes.
std::strong_ordering compareText(std::string_view a, std::string_view b) {
  // "ab" comes before "abc": the common length decides first, then the shorter text wins.
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Compared as unsigned, so bytes from 0x80 up sort after ASCII even where char is signed.
    const auto x = static_cast<unsigned char>(fold(a[i]));
    const auto y = static_cast<unsigned char>(fold(b[i]));
    if (x != y) return x < y ? std::strong_ordering::less : std::strong_ordering::greater;
  }
  if (a.size() != b.size())
    return a.size() < b.size() ? std::strong_ordering::less : std::strong_ordering::greater;
  // Reached only when the texts differ at most in case. "ABC" then comes before "abc", and equal
  // means identical bytes, so keys differing only in case stay distinct.
  return byBytes(a, b);
}

// The built-in <=> on doubles gives a partial_ordering, which does not convert to strong_ordering,
// hence the two tests. 0.0 and -0.0 come out equal.
std::strong_ordering compareNumbers(double a, double b) {
  if (a < b) return std::strong_ordering::less;
  if (b < a) return std::strong_ordering::greater;
  return std::strong_ordering::equal;
}

// Rank of a kind for ordering values of different kinds; short and number
// share one rank so that they compare by value.
int kindRank(const Value& v) {
  // Needs a non-blank value, since type() is empty for blank; compare sees to that before calling.
  // The ranks set the order of mixed kinds, so changing one changes the order of sorted values.
  switch (*v.type()) {
    case FieldType::Alpha:
      return 1;
    case FieldType::Date:
      return 2;
    case FieldType::Number:
    case FieldType::Short:
      return 3;
    case FieldType::Logical:
      return 4;
    case FieldType::Memo:
      return 5;
  }
  return 0;
}

}  // namespace

std::string_view fieldTypeName(FieldType type) {
  switch (type) {
    case FieldType::Alpha:
      return "alpha";
    case FieldType::Date:
      return "date";
    case FieldType::Number:
      return "number";
    case FieldType::Short:
      return "short";
    case FieldType::Logical:
      return "logical";
    case FieldType::Memo:
      return "memo";
  }
  return "";
}

Value Value::alpha(std::string text) {
  // Empty text never reaches the variant, so "" and blank compare equal.
  return text.empty() ? Value() : holding(std::move(text));
}
Value Value::date(Date day) {
  return holding(day);
}
Value Value::date(std::optional<Date> day) {
  return day ? date(*day) : Value();
}
Value Value::number(double n) {
  return holding(n);
}
Value Value::shortInt(std::int16_t n) {
  return holding(n);
}
Value Value::logical(bool b) {
  return holding(b);
}

Value Value::memo(std::string richTextHtml) {
  return richTextHtml.empty() ? Value() : holding(Memo{std::move(richTextHtml)});
}

std::optional<FieldType> Value::type() const {
  // The numbers are positions in the declaration of data_, with blank at 0. Reordering or
  // inserting an alternative there means changing these cases as well.
  switch (data_.index()) {
    case 1:
      return FieldType::Alpha;
    case 2:
      return FieldType::Date;
    case 3:
      return FieldType::Number;
    case 4:
      return FieldType::Short;
    case 5:
      return FieldType::Logical;
    case 6:
      return FieldType::Memo;
    default:
      return std::nullopt;
  }
}

// The view points into this value and is valid only while the value lives unchanged.
std::optional<std::string_view> Value::text() const {
  if (const auto* s = std::get_if<std::string>(&data_)) return *s;
  if (const auto* m = std::get_if<Memo>(&data_)) return m->html;
  return std::nullopt;
}

std::optional<Date> Value::asDate() const {
  if (const auto* d = std::get_if<Date>(&data_)) return *d;
  return std::nullopt;
}

std::optional<double> Value::number() const {
  if (const auto* d = std::get_if<double>(&data_)) return *d;
  // The short widens to double without loss, which lets compare treat a short 3 and a number 3.0
  // as equal.
  if (const auto* s = std::get_if<std::int16_t>(&data_)) return *s;
  return std::nullopt;
}

std::optional<std::int16_t> Value::shortInt() const {
  // A number is not narrowed: 5.0 stored as a double answers nothing here.
  if (const auto* s = std::get_if<std::int16_t>(&data_)) return *s;
  return std::nullopt;
}

std::optional<bool> Value::logical() const {
  if (const auto* b = std::get_if<bool>(&data_)) return *b;
  return std::nullopt;
}

std::string Value::toText() const {
  if (isBlank()) return "";
  if (auto t = text()) return std::string(*t);
  if (auto d = asDate()) return strVal(*d);
  if (auto b = logical()) return *b ? "True" : "False";
  // Blank, text, date and logical have returned above, so number() holds a value here.
  const double n = *number();
  std::array<char, 40> buffer{};
  // Below 1e15 a whole number has at most 15 digits, so it prints in full and fits the buffer.
  if (std::nearbyint(n) == n && std::fabs(n) < 1e15) {
    std::snprintf(buffer.data(), buffer.size(), "%.0f", n);
  } else {
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 shows as "0.3"; 1e15 shows as
    // "1e+15".
    std::snprintf(buffer.data(), buffer.size(), "%.15g", n);
  }
  return buffer.data();
}

std::strong_ordering compare(const Value& a, const Value& b) {
  if (a.isBlank() || b.isBlank()) {
    // The operands are swapped because false orders before true: with only `a` blank this is false
    // <=> true, which is less. Two blanks are equal.
    return b.isBlank() <=> a.isBlank();  // blank first
  }
  const int ka = kindRank(a);
  const int kb = kindRank(b);
  if (ka != kb) return ka <=> kb;
  // Equal ranks mean `b` answers the same accessor as `a`, so dereferencing its result is valid
  // here and in the lines below.
  if (auto ta = a.text()) return compareText(*ta, *b.text());
  if (auto da = a.asDate()) return *da <=> *b.asDate();
  if (auto la = a.logical()) return *la <=> *b.logical();
  return compareNumbers(*a.number(), *b.number());
}

bool sameName(std::string_view a, std::string_view b) {
  // The sizes must be compared first, as std::equal reads as many characters from `b` as `a` has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return fold(x) == fold(y); });
}

}  // namespace almanor
