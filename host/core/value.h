#pragma once
// The value of a table field or form object: blank, or one of the field types.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "host/core/date.h"

namespace almanor {

enum class FieldType : std::uint8_t { Alpha, Date, Number, Short, Logical, Memo };

std::string_view fieldTypeName(FieldType type);  // "alpha", "date", ...

class Value {
 public:
  Value() = default;  // blank

  static Value alpha(std::string text);  // "" is blank
  static Value date(Date day);
  static Value date(std::optional<Date> day);  // nothing is blank
  static Value number(double n);
  static Value shortInt(std::int16_t n);
  static Value logical(bool b);
  static Value memo(std::string richTextHtml);  // "" is blank

  bool isBlank() const { return std::holds_alternative<std::monostate>(data_); }
  // The type of a non-blank value; nothing for blank.
  std::optional<FieldType> type() const;

  // Accessors answer nothing when the value is blank or of another kind.
  // number() also answers for a short; text() for alpha and memo.
  std::optional<std::string_view> text() const;
  std::optional<Date> asDate() const;
  std::optional<double> number() const;
  std::optional<std::int16_t> shortInt() const;
  std::optional<bool> logical() const;

  // The text a field shows by default: dates in the short form, whole numbers
  // without decimals, logicals as "True"/"False", blank as "".
  std::string toText() const;

  // Order used by keys and comparisons: blank before everything; numbers and
  // shorts by value; alpha and memo case-insensitively, the exact text
  // breaking ties; values of different types by type.
  friend std::strong_ordering compare(const Value& a, const Value& b);
  friend bool operator==(const Value& a, const Value& b) {
    return compare(a, b) == std::strong_ordering::equal;
  }
  friend std::strong_ordering operator<=>(const Value& a, const Value& b) { return compare(a, b); }

 private:
  struct Memo {
    std::string html;
    bool operator==(const Memo&) const = default;
  };
  std::variant<std::monostate, std::string, Date, double, std::int16_t, bool, Memo> data_;
  template <class T>
  static Value holding(T content) {
    Value v;
    v.data_ = std::move(content);
    return v;
  }
};

// Case-insensitive comparison of names (fields, objects, methods, files).
bool sameName(std::string_view a, std::string_view b);

}  // namespace almanor
