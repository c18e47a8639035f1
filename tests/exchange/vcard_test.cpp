// vCards: the reader on the RFCs' examples and on other programs' exports,
// the card file's mapping, and the round trip card -> vCard -> card.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "host/core/memo_html.h"
#include "planner/exchange/card_vcard.h"
#include "planner/exchange/vcard_reader.h"
#include "planner/tables/system_tables.h"

namespace almanor::exchange {
namespace {

using Fields = std::map<std::string, std::string>;

// The definition that the helpers share: card() finds a field's position by its name and readOne()
// goes from position back to name, so both agree on the size and order of a record.
const table::TableDef& cards() {
  return tables::definitionOf("CARD.DB");
}

// Builds a record from named texts. Each name must be a field of CARD.DB, since the index is used
// without a check; fields not named keep a default Value.
table::Record card(const Fields& fields) {
  table::Record record(cards().fields.size());
  for (const auto& [name, text] : fields) {
    // Notes is the one memo here. The round trip test compares whole values, so the kind has to
    // match what the reader produces.
    record[*cards().fieldIndex(name)] = name == "Notes" ? Value::memo(text) : Value::alpha(text);
  }
  return record;
}

// The one card a file describes, as the fields that are not blank.
Fields readOne(const std::string& text, std::vector<std::string>* shortened = nullptr) {
  auto read = readCards(text);
  EXPECT_TRUE(read) << read.error().message;
  // A refused file or a wrong number of cards comes back as a made-up field "cards", holding the
  // number or "none". The caller's comparison then fails and shows it, and front() is not reached
  // on an empty result.
  if (!read || read->size() != 1) return {{"cards", read ? std::to_string(read->size()) : "none"}};
  // Filled only when exactly one card was read; otherwise the caller's vector stays as it was.
  if (shortened) *shortened = read->front().shortened;
  Fields fields;
  for (std::size_t i = 0; i < cards().fields.size(); ++i) {
    const Value& value = read->front().record[i];
    // Leaving out blank fields means that a test's expected map also states which fields must be
    // blank.
    if (!value.isBlank()) fields[cards().fields[i].name] = std::string(*value.text());
  }
  return fields;
}

TEST(VCard, ReadsTheExampleOfRfc6350) {
  const std::string text =
      "BEGIN:VCARD\r\n"
      "VERSION:4.0\r\n"
      "FN:Simon Perreault\r\n"
      "N:Perreault;Simon;;;ing. jr,M.Sc.\r\n"
      "BDAY:--0203\r\n"
      "ANNIVERSARY:20090808T1430-0500\r\n"
      "GENDER:M\r\n"
      "LANG;PREF=1:fr\r\n"
      "LANG;PREF=2:en\r\n"
      "ORG;TYPE=work:Viagenie\r\n"
      "ADR;TYPE=work:;Suite D2-630;2875 Laurier;\r\n"
      " Quebec;QC;G1V 2M2;Canada\r\n"
      "TEL;VALUE=uri;TYPE=\"work,voice\";PREF=1:tel:+1-418-656-9254;ext=102\r\n"
      "TEL;VALUE=uri;TYPE=\"work,cell,voice,video,text\":tel:+1-418-262-6501\r\n"
      "EMAIL;TYPE=work:simon.perreault@viagenie.ca\r\n"
      "GEO;TYPE=work:geo:46.772673,-71.282945\r\n"
      "KEY;TYPE=work;VALUE=uri:\r\n"
      " http://www.viagenie.ca/simon.perreault/simon.asc\r\n"
      "TZ:-0500\r\n"
      "URL;TYPE=home:http://nomis80.org\r\n"
      "END:VCARD\r\n";
  // The alias comes from FN, as there is no X-ALMANOR-ALIAS. Of the ADR parts, the third (street)
  // is Address1 and the second (suite) is Address2. The first TEL wins, and its ;ext=102 goes to
  // Ext. With hyphens the number has 15 characters and without them 12; the "(555) 123-4567" of a
  // later test, with 14, keeps its punctuation. Properties without a field, such as BDAY and GEO,
  // leave no trace.
  EXPECT_EQ(readOne(text), (Fields{{"Alias", "Simon Perreault"},
                                   {"Last", "Perreault"},
                                   {"First", "Simon"},
                                   {"Firm", "Viagenie"},
                                   {"Phone", "+14186569254"},
                                   {"Ext", "102"},
                                   {"Address1", "2875 Laurier"},
                                   {"Address2", "Suite D2-630"},
                                   {"City", "Quebec"},
                                   {"State", "QC"},
                                   {"Zip", "G1V 2M2"}}));
}

TEST(VCard, ReadsTheExampleOfRfc2426) {
  const std::string text =
      "BEGIN:vCard\r\n"
      "VERSION:3.0\r\n"
      "FN:Frank Dawson\r\n"
      "ORG:Lotus Development Corporation\r\n"
      "ADR;TYPE=WORK,POSTAL,PARCEL:;;6544 Battleford Drive\r\n"
      " ;Raleigh;NC;27613-3502;U.S.A.\r\n"
      "TEL;TYPE=VOICE,MSG,WORK:+1-919-676-9515\r\n"
      "TEL;TYPE=FAX,WORK:+1-919-676-9564\r\n"
      "EMAIL;TYPE=INTERNET,PREF:Frank_Dawson@Lotus.com\r\n"
      "EMAIL;TYPE=INTERNET:fdawson@earthlink.net\r\n"
      "URL:http://home.earthlink.net/~fdawson\r\n"
      "END:vCard\r\n";
  std::vector<std::string> shortened;
  // There is no N line, so the name is split out of FN: "Frank Dawson" gives First "Frank" and
  // Last "Dawson". The voice number is taken, not the fax number. BEGIN:vCard in mixed case is
  // accepted as well.
  EXPECT_EQ(readOne(text, &shortened), (Fields{{"Alias", "Frank Dawson"},
                                               {"Last", "Dawson"},
                                               {"First", "Frank"},
                                               {"Firm", "Lotus Development Corporation"},
                                               {"Phone", "+19196769515"},
                                               {"Address1", "6544 Battleford Drive"},
                                               {"City", "Raleigh"},
                                               {"State", "NC"},
                                               {"Zip", "27613-3502"}}));
  // Taking the hyphens out of the phone number does not count as shortening, since no digit is
  // lost.
  EXPECT_TRUE(shortened.empty());
}

TEST(VCard, TextTooLongForItsFieldIsCutAndNamed) {
  std::vector<std::string> shortened;
  // FN has 34 characters and is cut to the 19 of "Dr. Françoise-Marie", at the end of a word and
  // not inside the last name. The phone number loses its spaces, brackets and hyphens, which
  // brings it from 20 characters to 14.
  EXPECT_EQ(
      readOne("BEGIN:VCARD\nVERSION:4.0\nFN:Dr. Fran\xC3\xA7oise-Marie Lef\xC3\xA8vre-Dubois\n"
              "N:Lef\xC3\xA8vre-Dubois;Fran\xC3\xA7oise-Marie;;Dr.;\nTEL:+1 (555) "
              "CALL-ME-NOW\nEND:VCARD\n",
              &shortened),
      (Fields{{"Alias", "Dr. Fran\xC3\xA7oise-Marie"},
              {"Last", "Lef\xC3\xA8vre-Dubois"},
              {"First", "Fran\xC3\xA7oise-Marie"},
              {"Phone", "+1555CALLMENOW"}}));
  // Phone is not listed, because dropping its punctuation was enough to make it fit.
  EXPECT_EQ(shortened, (std::vector<std::string>{"Alias"}));

  // A text phone of any length is read, cut to the field.
  const std::string longPhone = "555 " + std::string(200000, '1') + " x 12";
  // The result has 14 characters: 555 and eleven ones, the space dropped. No Ext is expected,
  // although the text ends in "x 12". An FN of a single word goes to Last and leaves First blank.
  EXPECT_EQ(readOne("BEGIN:VCARD\nVERSION:3.0\nFN:Long\nTEL:" + longPhone + "\nEND:VCARD\n"),
            (Fields{{"Alias", "Long"}, {"Last", "Long"}, {"Phone", "55511111111111"}}));
}

TEST(VCard, ReadsQuotedPrintableInTheirCharsets) {
  // As phones export: UTF-8 and Latin-1 bytes quoted-printable, a soft line
  // break ('=' at the end) going on on the next line.
  const std::string text =
      "BEGIN:VCARD\r\n"
      "VERSION:3.0\r\n"
      "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=BCrgen;;;\r\n"
      "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=BCrgen M=C3=BCller\r\n"
      "ADR;HOME;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:;;Stra=DFe 1;K=F6ln;;50667;\r\n"
      "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Erste Zeile=0D=0Azweite Zeile, lang genug "
      "f=\r\n"
      "=C3=BCr einen Umbruch\r\n"
      "TEL;CELL;VOICE:0221 12345 x 67\r\n"
      "END:VCARD\r\n";
  // The two charsets must end up as the same UTF-8: =C3=BC is already the two bytes of ü, while
  // the single Latin-1 byte =DF becomes C3 9F. The soft break is joined without eating a
  // character, so "f" and "=C3=BCr" give "für", and =0D=0A becomes one newline. The street literal
  // is split in two because the "e" after \x9F would be read as another hex digit.
  EXPECT_EQ(readOne(text),
            (Fields{{"Alias", "J\xC3\xBCrgen M\xC3\xBCller"},
                    {"Last", "M\xC3\xBCller"},
                    {"First", "J\xC3\xBCrgen"},
                    {"Phone", "0221 12345"},
                    {"Ext", "67"},
                    {"Address1",
                     "Stra\xC3\x9F"
                     "e 1"},
                    {"City", "K\xC3\xB6ln"},
                    {"Zip", "50667"},
                    {"Notes", "Erste Zeile\nzweite Zeile, lang genug f\xC3\xBCr einen Umbruch"}}));
}

TEST(VCard, ReadsGroupedPropertiesAndAFoldedNote) {
  // An address book's export: "item1." groups with their labels, types in
  // lower case, a street of two lines, a long note folded.
  const std::string text =
      "BEGIN:VCARD\n"
      "VERSION:3.0\n"
      "PRODID:-//Example//Address Book 14.0//EN\n"
      "N:Appleseed;John;;;\n"
      "FN:John Appleseed\n"
      "ORG:Example Corp.;\n"
      "item1.TEL;type=pref:(555) 123-4567\n"
      "item1.X-ABLabel:_$!<Other>!$_\n"
      "TEL;type=CELL;type=VOICE:+1 555 987 6543\n"
      "item2.ADR;type=HOME;type=pref:;;3494 Kuhl Avenue\\nApartment 2;Atlanta;GA;30303;USA\n"
      "item2.X-ABADR:us\n"
      "NOTE:Met at the conference. A long note that goes past the end of the line and\n"
      "  so is folded by the program that wrote it.\n"
      "END:VCARD\n";
  // The "item1." prefix does not hide the TEL behind it. The escaped \n divides the street into
  // Address1 and Address2, and the empty unit after "Example Corp." is dropped. Unfolding removes
  // the line break and one space; the folded line begins with two, so one is left between "and"
  // and "so".
  EXPECT_EQ(readOne(text),
            (Fields{{"Alias", "John Appleseed"},
                    {"Last", "Appleseed"},
                    {"First", "John"},
                    {"Firm", "Example Corp."},
                    {"Phone", "(555) 123-4567"},
                    {"Address1", "3494 Kuhl Avenue"},
                    {"Address2", "Apartment 2"},
                    {"City", "Atlanta"},
                    {"State", "GA"},
                    {"Zip", "30303"},
                    {"Notes",
                     "Met at the conference. A long note that goes past the end of the "
                     "line and so is folded by the program that wrote it."}}));
}

// A CardDAV server that stores cards through a vCard library of its own
// writes them back its way: TEL as text, the tel: URI's ';' escaped.
TEST(VCard, ReadsACardAsAServerRewroteIt) {
  const std::string text =
      "BEGIN:VCARD\r\n"
      "VERSION:4.0\r\n"
      "UID:be463754-0049-44f7-b9e8-b41e448672fb\r\n"
      "ADR:;;4 Mill Road;Springfield;IL;62702;\r\n"
      "FN:Bob Baker\r\n"
      "N:Baker;Bob;;;\r\n"
      "ORG:Baker & Sons\r\n"
      "TEL;TYPE=voice;VALUE=uri:tel:(555)987-6543\\;ext=12\r\n"
      "X-ALMANOR-ALIAS:bob\r\n"
      "END:VCARD\r\n";
  // The escaped "\;" must still part the number from its extension. The URI has no space after the
  // bracket, but the field gets one: "(555)987-6543" becomes "(555) 987-6543". X-ALMANOR-ALIAS
  // goes before FN, so the alias is "bob" and not "Bob Baker".
  EXPECT_EQ(readOne(text), (Fields{{"Alias", "bob"},
                                   {"Last", "Baker"},
                                   {"First", "Bob"},
                                   {"Firm", "Baker & Sons"},
                                   {"Phone", "(555) 987-6543"},
                                   {"Ext", "12"},
                                   {"Address1", "4 Mill Road"},
                                   {"City", "Springfield"},
                                   {"State", "IL"},
                                   {"Zip", "62702"}}));
}

TEST(VCard, AFirmOnlyCardIsAnOrganisation) {
  const std::string text =
      writeCards({{.record = card({{"Alias", "garage"}, {"Firm", "Main Street Garage"}})}});
  // The line breaks on both sides make the search match a whole line, not a part of a longer one.
  EXPECT_NE(text.find("\r\nKIND:org\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nFN:Main Street Garage\r\n"), std::string::npos) << text;
  // With the line break in front, the search for N: cannot hit the end of FN:.
  EXPECT_EQ(text.find("\r\nN:"), std::string::npos) << text;
  // Last and First must stay blank. In a card without KIND:org, an FN without N would be split
  // into a name, as in the RFC 2426 example.
  EXPECT_EQ(readOne(text), (Fields{{"Alias", "garage"}, {"Firm", "Main Street Garage"}}));

  // An organisation from elsewhere with no ORG takes its FN as the firm.
  EXPECT_EQ(readOne("BEGIN:VCARD\nVERSION:4.0\nKIND:org\nFN:ABC Marketing\nEND:VCARD\n"),
            (Fields{{"Alias", "ABC Marketing"}, {"Firm", "ABC Marketing"}}));
}

TEST(VCard, CardsComeBackAsTheyWere) {
  // The notes are put through the sanitizer first because the records are compared exactly below,
  // and text that it would still change could not come back equal.
  const std::string notes = sanitizeMemoHtml(
      "<p>Call <b>before</b> noon, not after; \\ ok</p><p>Second \xE2\x80\x94 line</p>");
  // Each entry covers a case of its own: every field filled with characters that need escaping, an
  // alias alone, an extension without a phone number, letters in the number, and text beyond ASCII
  // with a note of 300 characters, far past the 75 octets after which vCard lines are folded.
  const std::vector<Entry> written = {
      {.record = card({{"Alias", "bob"},
                       {"Last", "Baker"},
                       {"First", "Bob"},
                       {"Firm", "Baker & Sons, Ltd; est. 1901"},
                       {"Phone", "(555) 987-6543"},
                       {"Ext", "12"},
                       {"Address1", "4 Mill Road"},
                       {"Address2", "Unit 7, rear"},
                       {"City", "Springfield"},
                       {"State", "IL"},
                       {"Zip", "62702-1234"},
                       {"Notes", notes}}),
       .uid = "urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1"},
      {.record = card({{"Alias", "only alias"}})},
      {.record = card({{"Alias", "extension only"}, {"Ext", "9"}})},
      {.record = card({{"Alias", "ann"},
                       {"First", "Ann"},
                       {"Phone", "555-CALL-NOW"},
                       {"Notes", "plain, with; text"}})},
      {.record = card({{"Alias", "\xC3\xA9lodie"},
                       {"Last", "\xC3\x89lodie \xE6\x9D\xB1\xE4\xBA\xAC"},
                       {"Notes", std::string(300, 'n')}})},
  };
  const std::string text = writeCards(written);
  auto read = readCards(text);
  ASSERT_TRUE(read) << read.error().message << "\n" << text;
  // The loop indexes both lists with the same i, so a different size has to end the test here.
  ASSERT_EQ(read->size(), written.size());
  for (std::size_t i = 0; i < written.size(); ++i) {
    EXPECT_EQ((*read)[i].record, written[i].record) << "card " << i << "\n" << text;
    // Only the first entry sets a uid. The others must come back with the default one, so neither
    // writer nor reader may make one up.
    EXPECT_EQ((*read)[i].uid, written[i].uid);
    EXPECT_TRUE((*read)[i].shortened.empty());
  }
  // The space in "(555) 987-6543" is left out of the URI, and the ';' before ext stays unescaped.
  EXPECT_NE(text.find("TEL;VALUE=uri;TYPE=voice:tel:(555)987-6543;ext=12\r\n"), std::string::npos)
      << text;
  // NOTE carries the plain text: comma and backslash are escaped, the semicolon is not, and the
  // paragraph break is \n. The bold must travel outside NOTE, since the loop above found the memo
  // unchanged.
  EXPECT_NE(text.find("NOTE:Call before noon\\, not after; \\\\ ok\\nSecond"), std::string::npos)
      << text;
}

TEST(VCard, BrokenFilesAreErrorsNamingTheLine) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"BEGIN:VCARD\nVERSION:4.0\nFN:A\nEND:VCALENDAR\n",
       "Line 4: END:VCALENDAR does not close BEGIN:VCARD of line 1"},
      {"BEGIN:VCARD\nVERSION:4.0\nFN:A\n", "Line 1: BEGIN:VCARD has no END:VCARD"},
      {"BEGIN:VCARD\nVERSION:4.0\nBEGIN:VCARD\nFN:B\nEND:VCARD\nFN:A\n",
       "Line 1: BEGIN:VCARD has no END:VCARD"},
      {"FN:A\nBEGIN:VCARD\n", "Line 1: a line outside any BEGIN:VCARD and END:VCARD"},
      {"BEGIN:VCARD\nVERSION:2.1\nEND:VCARD\n",
       "Line 2: vCard version 2.1 is not read (only 3.0 and 4.0)"},
      {"BEGIN:VCARD\nFN:A\nEND:VCARD\n", "Line 1: a card without a VERSION line"},
      {"BEGIN:VCARD\nVERSION:4.0\nFN:\xC3\n", "Line 3: text that is not UTF-8"},
      {"BEGIN:VCARD\nVERSION:3.0\nFN;ENCODING=QUOTED-PRINTABLE:A=4\n",
       "Line 3: a QUOTED-PRINTABLE value with a broken '=' escape"},
      {"BEGIN:VCARD\nVERSION:4.0\nEMAIL:a@b\nEND:VCARD\n",
       "Line 1: a card without a name, a firm or an alias"},
      {"BEGIN:VCARD\nVERSION:4.0\nFN:A\nNOTE\nEND:VCARD\n",
       "Line 4: a line without a colon: \"NOTE\""},
  };
  for (const Case& c : cases) {
    auto read = readCards(c.text);
    ASSERT_FALSE(read) << c.text;
    // The whole message is compared, so a change of wording in the reader has to be made here too.
    EXPECT_EQ(read.error().message, c.message) << c.text;
  }
  // A card embedded in another (vCard 2.1's AGENT) is matched and left out.
  auto nested =
      readVCards("BEGIN:VCARD\nVERSION:3.0\nFN:A\nBEGIN:VCARD\nFN:B\nEND:VCARD\nEND:VCARD\n");
  // The inner card has no VERSION line, and that must not make the file an error.
  ASSERT_TRUE(nested) << nested.error().message;
  ASSERT_EQ(nested->size(), 1U);
  // One FN means that the inner FN:B was not added to the outer card.
  EXPECT_EQ(nested->front().all("FN").size(), 1U);
}

}  // namespace
}  // namespace almanor::exchange
