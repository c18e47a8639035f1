/*
 * Turns field values and record places into byte strings that compare bytewise in the wanted
 * order. fieldKey encodes one value at a time, and such keys can be joined because each value ends
 * where its own bytes say it does. positionAfter and positionBetween make the places of unkeyed
 * records: the first counts on in fixed steps, and falls back on the second when its eight-byte
 * number would run over.
 */
#include "host/table/order_key.h"

#include <bit>
#include <cstdint>

namespace almanor::table {
namespace {

constexpr std::uint64_t kFirstPosition = std::uint64_t{1} << 40;
constexpr std::uint64_t kAppendStep = std::uint64_t{1} << 20;

void putBigEndian(std::string& out, std::uint64_t bits, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) {
    out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
  }
}

std::uint64_t getBigEndian(std::string_view bytes) {
  std::uint64_t bits = 0;
  for (char c : bytes) bits = (bits << 8) | static_cast<unsigned char>(c);
  return bits;
}

void putFoldedText(std::string& out, std::string_view text) {
  for (char c : text) {
    // The two lowest bytes are escaped so that the closing 0x00 sorts below any byte of a longer
    // text: "a" gives 61 00, which stays below 61 01 01 00 for "a" followed by a zero byte.
    if (c == '\0' || c == '\x01') {
      out.push_back('\x01');
      out.push_back(static_cast<char>(c + 1));
    } else {
      out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
  }
  out.push_back('\0');
}

void putLetterCases(std::string& out, std::string_view text) {
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    const bool upper = c >= 'A' && c <= 'Z';
    if (!upper && !(c >= 'a' && c <= 'z')) continue;
    bits = (bits << 1) | (upper ? 0U : 1U);
    if (++count == 8) {
      out.push_back(static_cast<char>(bits));
      bits = 0;
      count = 0;
    }
  }
  // The last bits move to the top of their byte: "Ab" gives 01, so 0x40, and "aB" gives 10, so
  // 0x80.
  if (count > 0) out.push_back(static_cast<char>(bits << (8 - count)));
}

}  // namespace

std::string fieldKey(FieldType type, const Value& value) {
  std::string out;
  if (value.isBlank()) {
    out.push_back('\0');
    return out;
  }
  switch (type) {
    case FieldType::Alpha:
    case FieldType::Memo: {
      const std::string_view text = value.text().value_or("");
      putFoldedText(out, text);
      putLetterCases(out, text);
      break;
    }
    case FieldType::Date: {
      out.push_back('\x01');
      const auto days =
          static_cast<std::uint64_t>(value.asDate().value_or(kFirstDate) - kFirstDate);
      putBigEndian(out, days, 3);
      break;
    }
    case FieldType::Number: {
      out.push_back('\x01');
      double n = value.number().value_or(0);
      if (n == 0) n = 0;  // -0 equals 0
      const auto bits = std::bit_cast<std::uint64_t>(n);
      // Inverting all bits reverses the order of the negatives: -2 starts 3F FF, -1 starts 40 0F
      // and 1 starts BF F0.
      putBigEndian(out, (bits >> 63) != 0 ? ~bits : bits ^ (std::uint64_t{1} << 63), 8);
      break;
    }
    case FieldType::Short: {
      out.push_back('\x01');
      const auto n = static_cast<std::uint16_t>(value.shortInt().value_or(0));
      putBigEndian(out, n ^ 0x8000U, 2);
      break;
    }
    case FieldType::Logical:
      out.push_back('\x01');
      out.push_back(value.logical().value_or(false) ? '\x01' : '\0');
      break;
  }
  return out;
}

std::string positionAfter(std::optional<std::string_view> last) {
  if (!last) {
    std::string first;
    putBigEndian(first, kFirstPosition, 8);
    return first;
  }
  // The leading eight bytes, padded with zeros, as a number.
  const std::string_view head = last->substr(0, 8);
  const std::uint64_t lead = head.empty() ? 0 : getBigEndian(head) << (8 * (8 - head.size()));
  if (lead < UINT64_MAX - kAppendStep) {
    std::string next;
    putBigEndian(next, lead + kAppendStep, 8);
    return next;
  }
  return positionBetween(*last, std::nullopt);
}

// Needs `before` below `after`. Between 0x10 and 0x20 it answers 0x18; between 0x10 and 0x11 no
// byte fits, so 0x10 is kept and 0x80 follows.
std::string positionBetween(std::string_view before, std::optional<std::string_view> after) {
  std::string out;
  for (std::size_t i = 0;; ++i) {
    const int low = i < before.size() ? static_cast<unsigned char>(before[i]) : 0;
    const int high = after && i < after->size() ? static_cast<unsigned char>((*after)[i]) : 256;
    if (high - low > 1) {
      out.push_back(static_cast<char>(low + (high - low) / 2));
      return out;
    }
    out.push_back(static_cast<char>(low));
    if (high - low == 1) after.reset();  // already below `after`
  }
}

}  // namespace almanor::table
