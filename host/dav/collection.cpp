#include "host/dav/collection.h"

namespace almanor::dav {
namespace {

bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string itemHref(std::string_view collection, std::string_view uid,
                     std::string_view extension) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string href(collection);
  if (href.empty() || href.back() != '/') href += '/';
  for (const char ch : uid) {
    const auto c = static_cast<unsigned char>(ch);
    if (unreserved(c)) {
      href += ch;
    } else {
      href += '%';
      href += kHex[c >> 4];
      href += kHex[c & 0x0F];
    }
  }
  href += extension;
  return href;
}

}  // namespace almanor::dav
