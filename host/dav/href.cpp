/*
 * Reduces the different spellings a server may use for one resource to a single string.
 * canonicalHref takes the path out of the href, joins a relative one to the request's folder, and
 * then works segment by segment: decode, drop dot segments, encode again through percentEncode. It
 * keeps no state and handles all text as bytes.
 */
#include "host/dav/href.h"

#include <vector>

namespace almanor::dav {
namespace {

bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A malformed escape ("%", "%4", "%zz") stays as its characters.
std::string percentDecode(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int high = text[i] == '%' && i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
    const int low = high >= 0 ? hexValue(text[i + 2]) : -1;
    if (low >= 0) {
      decoded += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

// The path of an absolute URL ("scheme://authority/path?query"), or of a
// reference with no scheme; without its query and fragment.
std::string_view pathOf(std::string_view href) {
  const std::size_t scheme = href.find("://");
  if (scheme != std::string_view::npos && href.find_first_of("/?#") > scheme) {
    const std::size_t path = href.find_first_of("/?#", scheme + 3);
    href = path == std::string_view::npos ? std::string_view("/") : href.substr(path);
  }
  return href.substr(0, href.find_first_of("?#"));
}

}  // namespace

std::string percentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (unreserved(c)) {
      encoded += ch;
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 0x0F];
    }
  }
  return encoded;
}

std::string canonicalHref(std::string_view href, std::string_view requestPath) {
  std::string_view path = pathOf(href);
  std::string joined;
  if (path.empty() || path.front() != '/') {
    // Relative: against the request's folder.
    joined = std::string(requestPath.substr(0, requestPath.rfind('/') + 1)) + std::string(path);
    if (joined.empty() || joined.front() != '/') joined.insert(joined.begin(), '/');
    path = joined;
  }
  std::vector<std::string> segments;
  std::size_t start = 1;
  bool folder = false;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    // Split first, decoded second: "a%2Fb" stays one segment, and its slash is encoded again below
    // instead of becoming a separator.
    const std::string segment = percentDecode(path.substr(start, end - start));
    // After the loop this tells how the last segment ended: "/a/b" gets no closing slash, while
    // "/a/b/" and "/a/b/." both become "/a/b/".
    folder = end < path.size() || segment.empty() || segment == "." || segment == "..";
    if (segment == "..") {
      // At the root there is nothing to remove, so a surplus ".." is dropped and the path cannot
      // climb above "/".
      if (!segments.empty()) segments.pop_back();
    } else if (segment != "." && !(segment.empty() && end == path.size())) {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  std::string canonical;
  for (const std::string& segment : segments) canonical += "/" + percentEncode(segment);
  if (canonical.empty() || folder) canonical += '/';
  return canonical;
}

}  // namespace almanor::dav
