/*
 * Checks and measures UTF-8 text by looking at its bytes. isValidUtf8 walks from lead byte to lead
 * byte, while the other two functions rely on continuation bytes having the form 10xxxxxx and do
 * not check the text themselves.
 */
#include "host/core/utf8.h"

namespace almanor {
namespace {

bool continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char lead = bytes[i];
    std::size_t length = 0;
    // The smallest and largest second byte allowed after this lead byte.
    unsigned char low = 0x80;
    // These bounds are narrowed below for four lead bytes; later bytes need only be continuations.
    unsigned char high = 0xBF;
    if (lead < 0x80) {
      length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;   // overlong
      if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;   // overlong
      if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
      // Covers stray continuation bytes, 0xC0 and 0xC1, which could start only overlong forms, and
      // 0xF5 and above.
      return false;
    }
    // Must come before the bytes after the lead are read, as the text may end inside a character.
    if (n - i < length) return false;
    if (length > 1 && (bytes[i + 1] < low || bytes[i + 1] > high)) return false;
    for (std::size_t k = 2; k < length; ++k)
      if (!continuation(bytes[i + k])) return false;
    i += length;
  }
  return true;
}

std::size_t characterCount(std::string_view text) {
  std::size_t n = 0;
  for (char c : text) {
    // Each character has exactly one byte that is not a continuation: "é" is C3 A9 and counts
    // once.
    if (!continuation(static_cast<unsigned char>(c))) ++n;
  }
  return n;
}

void dropLastCharacter(std::string& text) {
  while (!text.empty() && continuation(static_cast<unsigned char>(text.back()))) text.pop_back();
  // The loop has stopped at the lead byte or the single ASCII byte, which goes too.
  if (!text.empty()) text.pop_back();
}

}  // namespace almanor
