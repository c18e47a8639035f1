/*
 * Searches a card's property list from front to back and appends to its end, so file order is
 * kept.
 */
#include "planner/exchange/vcard.h"

#include "host/core/value.h"

namespace almanor::exchange {

// The pointer leads into `properties`, as do those of all(), so it must not be used after an
// add().
const ContentLine* VCard::first(std::string_view name) const {
  for (const ContentLine& p : properties) {
    if (sameName(p.name, name)) return &p;
  }
  return nullptr;
}

std::vector<const ContentLine*> VCard::all(std::string_view name) const {
  std::vector<const ContentLine*> found;
  for (const ContentLine& p : properties) {
    if (sameName(p.name, name)) found.push_back(&p);
  }
  return found;
}

void VCard::add(std::string name, std::string value, std::vector<Parameter> parameters) {
  ContentLine property;
  property.name = std::move(name);
  property.parameters = std::move(parameters);
  property.value = std::move(value);
  properties.push_back(std::move(property));
}

}  // namespace almanor::exchange
