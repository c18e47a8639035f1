#pragma once
// Hrefs, the names a WebDAV server gives its resources. A server may send
// one as a path or as an absolute URL, and may percent-encode a character or
// not; this client names each resource by one canonical path, so that two
// hrefs of the same resource compare equal as strings.

#include <string>
#include <string_view>

namespace almanor::dav {

// `text` percent-encoded: every byte but RFC 3986's unreserved characters.
std::string percentEncode(std::string_view text);

// The canonical path of `href` as a server sent it in answer to a request
// for `requestPath` (a canonical path): an absolute URL gives its path, a
// relative reference is resolved against the request's, dot segments go,
// and each segment is decoded and encoded again as percentEncode does.
std::string canonicalHref(std::string_view href, std::string_view requestPath);

}  // namespace almanor::dav
