#include "planner/exchange/card_vcard.h"

#include <algorithm>
#include <cctype>
#include <regex>

#include "host/core/utf8.h"
#include "planner/exchange/memo_text.h"
#include "planner/exchange/vcard_reader.h"
#include "planner/exchange/vcard_writer.h"
#include "planner/tables/system_tables.h"

namespace almanor::exchange {
namespace {

constexpr std::string_view kCards = "CARD.DB";
constexpr std::string_view kAliasProperty = "X-ALMANOR-ALIAS";
constexpr std::string_view kNoteHtmlProperty = "X-ALMANOR-NOTE-HTML";

const table::TableDef& cardDef() {
  return tables::definitionOf(kCards);
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

// Characters a tel: URI's number holds as they are (digits, the visual
// separators, '+', '*', '#', and the hex digits of a local number).
bool isTelCharacter(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0 ||
         std::string_view("+-.()*#").find(c) != std::string_view::npos;
}

// Text in a tel: URI: spaces dropped (a URI has none), any other character
// that a number does not hold percent-encoded.
std::string telEncoded(std::string_view text) {
  static constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    if (c == ' ') continue;
    if (isTelCharacter(c)) {
      out += c;
    } else {
      const auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

std::string telUri(std::string_view phone, std::string_view ext) {
  std::string uri = "tel:" + telEncoded(phone);
  if (!ext.empty()) uri += ";ext=" + telEncoded(ext);
  return uri;
}

std::string percentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() &&
        std::isxdigit(static_cast<unsigned char>(text[i + 1])) != 0 &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2])) != 0) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

struct Phone {
  std::string number;
  std::string ext;
};

// A tel: URI's number and extension; the card form's "(nnn) nnn-nnnn"
// gets back the space its URI left out.
Phone fromTelUri(std::string_view uri) {
  uri.remove_prefix(4);
  Phone phone;
  const std::size_t semicolon = uri.find(';');
  phone.number = percentDecoded(uri.substr(0, semicolon));
  if (semicolon != std::string_view::npos) {
    for (const std::vector<std::string>& parameter : splitStructured(uri.substr(semicolon + 1))) {
      for (const std::string& p : parameter) {
        if (p.size() > 4 && sameName(p.substr(0, 4), "ext="))
          phone.ext = percentDecoded(p.substr(4));
      }
    }
  }
  static const std::regex kCardForm(R"(\(\d{3}\)\d{3}-\d{4})");
  if (phone.number.size() == 13 && std::regex_match(phone.number, kCardForm))
    phone.number.insert(5, " ");
  return phone;
}

// A text phone, with an extension written after it ("x12", "ext. 12").
// std::regex recurses along the text, so only a text of a phone's length is searched.
Phone fromTelText(const std::string& text) {
  static constexpr std::size_t kLongest = 64;
  static const std::regex kExtension(R"(^(.*?)\s*(?:ext\.?|x)\s*(\d+)\s*$)", std::regex::icase);
  std::smatch match;
  if (text.size() <= kLongest && std::regex_match(text, match, kExtension))
    return {match[1].str(), match[2].str()};
  return {text, ""};
}

// The property a card prefers among several: PREF=1 or TYPE=pref, else the first.
const ContentLine* preferred(const VCard& vcard, std::string_view name) {
  const std::vector<const ContentLine*> all = vcard.all(name);
  if (all.empty()) return nullptr;
  const auto pref = std::ranges::find_if(all, [](const ContentLine* p) {
    return p->hasParameterValue("PREF", "1") || p->hasParameterValue("TYPE", "pref");
  });
  return pref != all.end() ? *pref : all.front();
}

std::string textValue(const VCard& vcard, std::string_view name) {
  const ContentLine* p = vcard.first(name);
  return p ? unescapeText(p->value) : "";
}

// Component `index` of a structured value, its list joined by `separator`.
std::string component(const std::vector<std::vector<std::string>>& components, std::size_t index,
                      std::string_view separator = " ") {
  return index < components.size() ? joined(components[index], separator) : "";
}

void readPhone(const VCard& vcard, EntryMaker& maker) {
  const ContentLine* tel = preferred(vcard, "TEL");
  if (!tel) return;
  const bool uri =
      tel->value.size() >= 4 && sameName(std::string_view(tel->value).substr(0, 4), "tel:");
  // A URI holds no backslash: one there escapes the ';' before a parameter,
  // as servers that write TEL as text do.
  const std::string value = unescapeText(tel->value);
  Phone phone = uri ? fromTelUri(value) : fromTelText(value);
  // A number too long for the field keeps its digits: the separators go first.
  const auto room = static_cast<std::size_t>(cardDef().fields[*cardDef().fieldIndex("Phone")].size);
  if (characterCount(phone.number) > room) {
    std::erase_if(phone.number, [](char c) {
      return std::string_view(" -.()").find(c) != std::string_view::npos;
    });
  }
  maker.setText("Phone", phone.number);
  maker.setText("Ext", phone.ext);
}

void readAddress(const VCard& vcard, EntryMaker& maker) {
  const ContentLine* adr = preferred(vcard, "ADR");
  if (!adr) return;
  const auto parts = splitStructured(adr->value);
  std::vector<std::string> lines;
  auto addLines = [&lines](const std::string& text) {
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      lines.push_back(text.substr(start, end - start));
    }
    lines.push_back(text.substr(start));
  };
  // A comma in a street is taken as text: few programs escape it.
  addLines(component(parts, 2, ","));
  addLines(component(parts, 1, ","));
  for (std::string& line : lines) line = trimmed(line);
  std::erase_if(lines, [](const std::string& line) { return line.empty(); });
  if (!lines.empty()) {
    maker.setText("Address1", lines.front());
    maker.setText("Address2", joined({lines.begin() + 1, lines.end()}, ", "));
  }
  maker.setText("City", component(parts, 3, ","));
  maker.setText("State", component(parts, 4, ","));
  maker.setText("Zip", component(parts, 5, ","));
}

// Last and First from N, else, for a person from another program, from FN
// ("First ... Last"); a card of the system's own has an N when it has names.
void readNames(const VCard& vcard, bool organisation, EntryMaker& maker) {
  if (const ContentLine* n = vcard.first("N")) {
    const auto parts = splitStructured(n->value);
    maker.setText("Last", component(parts, 0));
    maker.setText("First", component(parts, 1));
    return;
  }
  if (organisation || vcard.first(kAliasProperty)) return;
  const std::string fn = textValue(vcard, "FN");
  const std::size_t space = fn.rfind(' ');
  maker.setText("Last", space == std::string::npos ? fn : fn.substr(space + 1));
  maker.setText("First", space == std::string::npos ? "" : fn.substr(0, space));
}

}  // namespace

VCard cardToVCard(const table::Record& card, std::string_view uid) {
  const table::TableDef& def = cardDef();
  auto text = [&](std::string_view name) { return textOf(card, def, name); };
  const std::string last = text("Last");
  const std::string first = text("First");
  const std::string firm = text("Firm");
  const std::string person = joined({first, last}, " ");
  VCard vcard;
  if (!uid.empty()) vcard.add("UID", escapeText(uid));
  if (person.empty() && !firm.empty()) vcard.add("KIND", "org");
  vcard.add("FN", escapeText(!person.empty() ? person : !firm.empty() ? firm : text("Alias")));
  if (!person.empty()) vcard.add("N", joinStructured({{last}, {first}, {}, {}, {}}));
  if (!firm.empty()) vcard.add("ORG", joinStructured({{firm}}));
  if (!text("Phone").empty() || !text("Ext").empty()) {
    vcard.add("TEL", telUri(text("Phone"), text("Ext")), {{"VALUE", {"uri"}}, {"TYPE", {"voice"}}});
  }
  std::string street = joined({text("Address1"), text("Address2")}, "\n");
  if (!street.empty() || !text("City").empty() || !text("State").empty() || !text("Zip").empty()) {
    vcard.add("ADR", joinStructured(
                         {{}, {}, {street}, {text("City")}, {text("State")}, {text("Zip")}, {}}));
  }
  if (const std::string notes = text("Notes"); !notes.empty()) {
    vcard.add("NOTE", escapeText(memoPlainText(notes)));
    if (isHtmlMemo(notes)) vcard.add(std::string(kNoteHtmlProperty), escapeText(notes));
  }
  vcard.add(std::string(kAliasProperty), escapeText(text("Alias")));
  return vcard;
}

Result<Entry> cardFromVCard(const VCard& vcard) {
  EntryMaker maker(cardDef());
  const bool organisation = sameName(textValue(vcard, "KIND"), "org");
  readNames(vcard, organisation, maker);
  std::string firm;
  if (const ContentLine* org = vcard.first("ORG"))
    firm = component(splitStructured(org->value), 0, ",");
  if (firm.empty() && organisation) firm = textValue(vcard, "FN");
  maker.setText("Firm", firm);
  readPhone(vcard, maker);
  readAddress(vcard, maker);
  const Value notes =
      memoFromExchange(textValue(vcard, "NOTE"), textValue(vcard, kNoteHtmlProperty));
  maker.set("Notes", notes);
  std::string alias = textValue(vcard, kAliasProperty);
  if (alias.empty()) alias = textValue(vcard, "FN");
  if (alias.empty()) {
    const table::Record& record = maker.entry().record;
    alias = joined({textOf(record, cardDef(), "First"), textOf(record, cardDef(), "Last")}, " ");
    if (alias.empty()) alias = firm;
  }
  if (alias.empty()) {
    return fail("Line " + std::to_string(vcard.line) +
                ": a card without a name, a firm or an alias");
  }
  maker.setText("Alias", alias);
  maker.entry().uid = textValue(vcard, "UID");
  return std::move(maker.entry());
}

std::string writeCards(const std::vector<Entry>& cards) {
  std::vector<VCard> vcards;
  vcards.reserve(cards.size());
  for (const Entry& card : cards) vcards.push_back(cardToVCard(card.record, card.uid));
  return writeVCards(vcards);
}

Result<std::vector<Entry>> readCards(std::string_view text) {
  auto vcards = readVCards(text);
  if (!vcards) return vcards.error();
  std::vector<Entry> cards;
  for (const VCard& vcard : *vcards) {
    auto card = cardFromVCard(vcard);
    if (!card) return card.error();
    cards.push_back(std::move(*card));
  }
  return cards;
}

}  // namespace almanor::exchange
