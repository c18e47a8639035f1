/*
 * Builds an item's path from its collection, its percent-encoded UID and an extension.
 */
#include "host/dav/collection.h"

#include "host/dav/href.h"

namespace almanor::dav {

std::string itemHref(std::string_view collection, std::string_view uid,
                     std::string_view extension) {
  std::string href(collection);
  // The empty test guards back(); an empty path becomes "/".
  if (href.empty() || href.back() != '/') href += '/';
  href += percentEncode(uid);
  href += extension;
  return href;
}

}  // namespace almanor::dav
