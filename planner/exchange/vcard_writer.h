#pragma once
// Writes vCards as version 4.0: BEGIN:VCARD, VERSION:4.0, the properties
// as given, END:VCARD, every line folded at 75 octets and ended by CRLF.

#include <string>
#include <vector>

#include "planner/exchange/vcard.h"

namespace almanor::exchange {

std::string writeVCards(const std::vector<VCard>& cards);

}  // namespace almanor::exchange
