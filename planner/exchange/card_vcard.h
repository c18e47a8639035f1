#pragma once
// The cards of CARD.DB as vCards, and back: N (Last;First), FN, ORG (Firm;
// a card with a firm and no name is KIND:org), TEL (Phone, with Ext as the
// tel: URI's ";ext="), ADR (Address1 and Address2 as the street's lines,
// City, State, Zip), NOTE (the notes' text) with X-ALMANOR-NOTE-HTML (their
// HTML), X-ALMANOR-ALIAS (Alias) and UID. docs/exchange.md has the details.

#include <string>
#include <string_view>
#include <vector>

#include "host/core/result.h"
#include "planner/exchange/entry.h"
#include "planner/exchange/vcard.h"

namespace almanor::exchange {

// A record of CARD.DB as a vCard; an empty `uid` writes no UID.
VCard cardToVCard(const table::Record& card, std::string_view uid);

// The CARD.DB record a vCard describes, with its UID. A card without an
// X-ALMANOR-ALIAS takes its name (FN, else the names, else the firm) as
// alias; one with none of them is an error naming its BEGIN line.
Result<Entry> cardFromVCard(const VCard& vcard);

// A whole vCard file of cards, and back.
std::string writeCards(const std::vector<Entry>& cards);
Result<std::vector<Entry>> readCards(std::string_view text);

}  // namespace almanor::exchange
