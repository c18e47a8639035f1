#pragma once
// Owners of libical's handles: each frees its handle when it goes.

#include <libical/ical.h>

#include <cstdlib>
#include <memory>

namespace almanor::exchange {

struct IcalFree {
  void operator()(icalcomponent* component) const { icalcomponent_free(component); }
  void operator()(icalparser* parser) const { icalparser_free(parser); }
  void operator()(icalrecur_iterator* iterator) const { icalrecur_iterator_free(iterator); }
  void operator()(char* text) const { std::free(text); }  // what the *_r functions return
};

using IcalComponent = std::unique_ptr<icalcomponent, IcalFree>;
using IcalParser = std::unique_ptr<icalparser, IcalFree>;
using IcalRecurIterator = std::unique_ptr<icalrecur_iterator, IcalFree>;
using IcalText = std::unique_ptr<char, IcalFree>;

}  // namespace almanor::exchange
