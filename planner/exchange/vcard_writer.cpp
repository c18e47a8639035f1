/*
 * Joins the cards in their given order into one string; an empty list gives an empty string, and a
 * card without properties still gets its three fixed lines.
 */
#include "planner/exchange/vcard_writer.h"

namespace almanor::exchange {

std::string writeVCards(const std::vector<VCard>& cards) {
  std::string out;
  for (const VCard& card : cards) {
    out += "BEGIN:VCARD\r\nVERSION:4.0\r\n";
    for (const ContentLine& property : card.properties) out += formatContentLine(property);
    out += "END:VCARD\r\n";
  }
  return out;
}

}  // namespace almanor::exchange
