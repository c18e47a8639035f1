/*
 * Finds groups and bands by scanning the layout, and returns pointers into its vectors, which hold
 * only while those vectors stay unchanged.
 */
#include "host/report/layout.h"

#include "host/core/value.h"

namespace almanor::report {

const Group* Layout::group(const std::string& groupName) const {
  for (const auto& g : groups) {
    if (sameName(g.name, groupName)) return &g;
  }
  return nullptr;
}

std::vector<const Band*> Layout::bandsOf(BandKind kind, const std::string& groupName) const {
  std::vector<const Band*> found;
  for (const auto& band : bands) {
    // Detail, page and report bands carry no group, so the default empty name matches them.
    if (band.kind == kind && sameName(band.group, groupName)) found.push_back(&band);
  }
  return found;
}

}  // namespace almanor::report
