#pragma once
// Reads vCard files of version 3.0 and 4.0: content lines unfolded, 3.0's
// QUOTED-PRINTABLE values (with their soft line breaks) decoded and text in
// another CHARSET turned into UTF-8, BEGIN:VCARD and END:VCARD matched. Any
// line the reader cannot take is an error naming its line: nothing of a
// broken file is read.

#include <string_view>
#include <vector>

#include "host/core/result.h"
#include "planner/exchange/vcard.h"

namespace almanor::exchange {

// The cards of the file in order. A component nested inside a card (an
// embedded AGENT card) is checked for its BEGIN and END and left out.
Result<std::vector<VCard>> readVCards(std::string_view text);

}  // namespace almanor::exchange
