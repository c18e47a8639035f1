// The readers under mutated files: cards and calendars of other programs
// with bytes flipped, cut, doubled and stretched. Every input must come
// back as records or as an error with a message, in bounded time, and the
// records must hold UTF-8 text that the writers can write out again.
//
// ALMANOR_FUZZ_SEED and ALMANOR_FUZZ_ROUNDS run it longer by hand.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "host/core/utf8.h"
#include "planner/exchange/calendar_reader.h"
#include "planner/exchange/calendar_writer.h"
#include "planner/exchange/card_vcard.h"

namespace almanor::exchange {
namespace {

// Feeds damaged vCard and iCalendar text to the readers and checks what comes out. Both tests take
// their seed files in turn, let a Mutator damage a copy and hand the result to readCards or
// readCalendar. A refusal only needs a message, while accepted records pass expectUtf8, go through
// the writer and are read a second time. The Mutator's generator runs on from round to round, so
// an input depends on the seed number and on all rounds before it.
const std::vector<std::string> kCardSeeds = {
    "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1\r\n"
    "FN:J. Doe\r\nN:Doe;J.;;;\r\nORG:ABC\\, Inc.;North American Division;Marketing\r\n"
    "TEL;VALUE=uri;PREF=1;TYPE=\"voice,home\":tel:+1-555-555-5555;ext=5555\r\n"
    "ADR;TYPE=work:;;123 Main Street\\nSuite 4;Any Town;CA;91921-1234;USA\r\n"
    "NOTE:A note\\, with a comma\\nand a second line\r\nX-ALMANOR-ALIAS:jdoe\r\n"
    "END:VCARD\r\n",
    "BEGIN:VCARD\nVERSION:3.0\nN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J=\n"
    "=FCrgen;;;\nFN:J\xC3\xBCrgen M\xC3\xBCller\nitem1.TEL;TYPE=WORK;VOICE:(555) 123-4567 x12\n"
    "item1.X-ABLabel:work\nAGENT:\nBEGIN:VCARD\nVERSION:3.0\nFN:Agent\nEND:VCARD\n"
    "LABEL;ENCODING=QUOTED-PRINTABLE:Street 1=0D=0ATown\n"
    "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQAAAQABAAD\n  /2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsL\n"
    "END:VCARD\nBEGIN:VCARD\nVERSION:3.0\nORG:Firm Only\nKIND:org\nEND:VCARD\n",
};

// Mutations mostly bend what a seed already holds, so the seeds carry the linked structures. The
// second VEVENT repeats the UID of the first and moves its occurrence of 12 January 2026 to the
// 13th, and the third is an all-day yearly event. The second file has bare LF line ends and a
// VALARM nested in a VTODO.
const std::vector<std::string> kCalendarSeeds = {
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//ABC Corporation//NONSGML My Product//EN\r\n"
    "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\nBEGIN:STANDARD\r\nDTSTART:19671029T020000\r\n"
    "RRULE:FREQ=YEARLY;BYDAY=1SU;BYMONTH=11\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\n"
    "TZNAME:EST\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\nDTSTART:19870405T020000\r\n"
    "RRULE:FREQ=YEARLY;BYDAY=2SU;BYMONTH=3\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\n"
    "TZNAME:EDT\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
    "BEGIN:VEVENT\r\nUID:19970901T130000Z-123401@example.com\r\nDTSTAMP:19970901T130000Z\r\n"
    "DTSTART;TZID=America/New_York:20260105T090000\r\nDTEND:19970903T190000Z\r\n"
    "SUMMARY:Annual Employee Review\r\nRRULE:FREQ=WEEKLY;COUNT=10;BYDAY=MO,WE\r\n"
    "EXDATE;TZID=America/New_York:20260107T090000\r\n"
    "DESCRIPTION:Project xyz Review Meeting Minutes\\nAgenda\r\n"
    "X-ALT-DESC;FMTTYPE=text/html:<p>Project <b>xyz</b></p>\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:19970901T130000Z-123401@example.com\r\nDTSTAMP:19970901T130000Z\r\n"
    "RECURRENCE-ID;TZID=America/New_York:20260112T090000\r\n"
    "DTSTART;TZID=America/New_York:20260113T100000\r\nSUMMARY:Moved\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:all-day@example.com\r\nDTSTAMP:20260101T000000Z\r\n"
    "DTSTART;VALUE=DATE:20261224\r\nRRULE:FREQ=YEARLY;UNTIL=20301224\r\n"
    "RDATE;VALUE=DATE:20261226\r\nSUMMARY:Holiday\r\nPRIORITY:2\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n",
    "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Other//EN\nBEGIN:VTODO\nUID:todo-1\n"
    "DTSTAMP:20260301T120000Z\nDTSTART;VALUE=DATE:20260301\nCOMPLETED:20260310T120000Z\n"
    "CREATED:20260201T000000Z\nSUMMARY:Submit Income Taxes\nSTATUS:COMPLETED\n"
    "X-ALMANOR-RANK:\"___ \"\nX-ALMANOR-NOTES:notes\nBEGIN:VALARM\nACTION:AUDIO\n"
    "TRIGGER:20260401T120000Z\nEND:VALARM\nEND:VTODO\nBEGIN:VJOURNAL\nUID:j\n"
    "DTSTAMP:20260301T120000Z\nSUMMARY:left out\nEND:VJOURNAL\nEND:VCALENDAR\n",
};

// Lines and values that the mutations splice in: the shapes readers break on.
const std::vector<std::string> kHostileLines = {
    "BEGIN:VEVENT",
    "END:VEVENT",
    "BEGIN:VCARD",
    "END:VCARD",
    "BEGIN:VTODO",
    " folded",
    "\t",
    "VERSION:2.1",
    "X-;=:",
    ":value",
    "TEL;;TYPE:",
    "N;A=\"unclosed:x",
    "P;X=a\"b:c",
    "RRULE:FREQ=SECONDLY;COUNT=2147483647",
    "RRULE:FREQ=DAILY;INTERVAL=0",
    "RRULE:FREQ=YEARLY;BYYEARDAY=-1,366;BYSETPOS=-1",
    "RRULE:FREQ=MINUTELY;UNTIL=19000101T000000Z",
    "RRULE:FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=30",
    "RRULE:FREQ=MINUTELY;BYDAY=1MO",
    "RRULE:FREQ=HOURLY;COUNT=100",
    "EXDATE:20260105T090000Z,20260112T090000Z,20260119",
    "DTSTART:00010101T000000",
    "DTSTART;VALUE=DATE:99991231",
    "DTSTART;TZID=Nowhere/Unknown:20260101T120000",
    "DTSTART:20260230T250000Z",
    "RECURRENCE-ID:20260105T090000",
    "EXDATE:garbage",
    "RDATE;VALUE=PERIOD:20260101T000000Z/PT1H",
    "COMPLETED:19000101T000000Z",
    "CREATED:99991231T235959Z",
    "X-ALMANOR-NOTE-HTML:<p><b>open",
    "X-ALT-DESC;FMTTYPE=text/html:<table><tr><td>",
    "TEL:tel:%ZZ;ext=%4",
    "N;ENCODING=QUOTED-PRINTABLE:=",
    "N;ENCODING=QUOTED-PRINTABLE:=4",
    "FN;CHARSET=NO-SUCH-CHARSET:x",
    "FN;CHARSET=UTF-16:\xFF",
    "ADR:;;;;;;;;;;;;;;;;;;",
    std::string("SUMMARY:a\0b", 11),
    "\xEF\xBB\xBF",
};

// Makes one damaged text per call. Every choice draws from the same generator, so adding, removing
// or reordering a draw changes all later inputs for a given seed. The standard leaves the
// algorithm of the distributions open, so another standard library may give other inputs for the
// same seed.
class Mutator {
 public:
  explicit Mutator(unsigned seed) : random_(seed) {}

  // The text comes in by value, so the shared seed strings stay as they are.
  std::string mutate(std::string text) {
    // below(4) gives 0 to 3, so one to four edits are stacked, each working on the result of the
    // one before. An edit may change nothing, for example an erase of length 0.
    const int steps = below(4) + 1;
    for (int s = 0; s < steps; ++s) mutateOnce(text);
    return text;
  }

 private:
  // Gives 0 to n - 1. n must be at least 1, because the distribution needs its lower bound not to
  // exceed its upper one.
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  // The result may equal text.size(), so that edits can also happen at the very end. It works for
  // an empty text too, where 0 is the one choice.
  std::size_t at(const std::string& text) {
    return std::uniform_int_distribution<std::size_t>(0, text.size())(random_);
  }
  // The start of a line at or before `pos`.
  static std::size_t lineStart(const std::string& text, std::size_t pos) {
    // Position 0 is handled apart because pos - 1 would wrap around. In "ab\ncd", position 4
    // searches back from 3, finds the newline at 2 and gives 3; position 2, the newline itself,
    // belongs to the first line and gives 0.
    const std::size_t newline = pos == 0 ? std::string::npos : text.rfind('\n', pos - 1);
    return newline == std::string::npos ? 0 : newline + 1;
  }
  const std::string& hostileLine() {
    return kHostileLines[static_cast<std::size_t>(below(static_cast<int>(kHostileLines.size())))];
  }

  void mutateOnce(std::string& text) {
    // The position is drawn anew for each edit, since the edit before may have shortened the text.
    const std::size_t pos = at(text);
    // The values 0 to 12 have their own case and default takes 13 alone. A new case needs a larger
    // bound here, or it takes the share of default.
    switch (below(14)) {
      case 0:  // flip a bit
        // At pos == text.size() there is only the string's terminator, which must not be changed.
        if (pos < text.size()) text[pos] = static_cast<char>(text[pos] ^ (1 << below(8)));
        break;
      case 1:  // a random byte in
        text.insert(pos, 1, static_cast<char>(below(256)));
        break;
      case 2:  // a stretch out
        // erase stops at the end of the text, so a length beyond it needs no check.
        text.erase(pos, static_cast<std::size_t>(below(40)));
        break;
      case 3: {  // a line twice
        const std::size_t start = lineStart(text, pos);
        const std::size_t end = text.find('\n', start);
        // Without a newline the rest of the text counts as the line, and the copy joins it: "ab"
        // becomes "abab". After the edit that turns line ends into CR, that is the whole text.
        const std::string line =
            text.substr(start, end == std::string::npos ? end : end - start + 1);
        text.insert(start, line);
        break;
      }
      case 4:  // a hostile line in
        // The CRLF is added even to seeds with LF line ends, so files with mixed line ends occur
        // too.
        text.insert(lineStart(text, pos), hostileLine() + "\r\n");
        break;
      case 5:  // cut mid-sequence: a lone lead or continuation byte
        text.insert(pos, 1, below(2) ? '\xC3' : '\xA9');
        break;
      case 6:  // a very long value
        // One time in three the run is 100000 bytes long, otherwise 300. The literal holds eight
        // bytes before its terminator, so below(8) reaches each of them and never the NUL.
        text.insert(pos, std::string(static_cast<std::size_t>(below(3) == 0 ? 100000 : 300),
                                     "a\\,;:\xC3\xA9="[below(8)]));
        break;
      case 7:  // deep nesting
        // The line start is looked up again each time because the text grows. Every insertion is
        // at a line start, so 300 whole BEGIN lines result, with no END for them.
        for (int i = 0; i < 300; ++i) text.insert(lineStart(text, pos), "BEGIN:X\r\n");
        break;
      case 8:  // NUL bytes
        text.insert(pos, std::string(static_cast<std::size_t>(below(3) + 1), '\0'));
        break;
      case 9:  // CR-only line ends
        // A CRLF turns into two CRs, so the text then also has empty lines if CR is taken as a
        // line end.
        for (char& c : text) {
          if (c == '\n') c = '\r';
        }
        break;
      case 10:  // a fold at the very start
        text.insert(0, " ");
        break;
      case 11:  // the file cut short
        // pos is at most the present length, so this only shortens. At 0 the reader gets an empty
        // file.
        text.resize(pos);
        break;
      case 12:  // a line break in the middle of a line
        // The first choice splits the line in two; the second is a fold, which a reader should
        // join again.
        text.insert(pos, below(2) ? "\r\n" : "\n ");
        break;
      default:  // a parameter without a value or a name
        text.insert(pos, below(2) ? ";X=" : ";=");
        break;
    }
  }

  std::mt19937 random_;
};

// An unset variable gives the fallback. Text that does not begin with a number gives 0, which as a
// number of rounds means that the loop does not run.
unsigned envNumber(const char* name, unsigned fallback) {
  const char* text = std::getenv(name);
  return text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : fallback;
}

// Every alpha and memo text of the records is UTF-8 without a NUL byte.
void expectUtf8(const std::vector<Entry>& entries, const std::string& input) {
  for (const Entry& entry : entries) {
    // ASSERT leaves only this function, so after a failure here the calling test still goes on
    // with its round.
    ASSERT_TRUE(isValidUtf8(entry.uid)) << testing::PrintToString(input);
    for (const Value& value : entry.record) {
      if (auto text = value.text()) {
        ASSERT_TRUE(isValidUtf8(*text)) << testing::PrintToString(input);
        ASSERT_EQ(text->find('\0'), std::string_view::npos) << testing::PrintToString(input);
      }
    }
  }
}

using Clock = std::chrono::steady_clock;
// No single input may take longer than this, even under the sanitizers.
constexpr auto kSlowest = std::chrono::seconds(3);

TEST(MutatedFiles, CardsAreReadOrRefusedWithAMessage) {
  Mutator mutator(envNumber("ALMANOR_FUZZ_SEED", 20261226));
  const unsigned rounds = envNumber("ALMANOR_FUZZ_ROUNDS", 6000);
  for (unsigned round = 0; round < rounds; ++round) {
    const std::string input = mutator.mutate(kCardSeeds[round % kCardSeeds.size()]);
    const auto started = Clock::now();
    auto read = readCards(input);
    if (!read) {
      ASSERT_FALSE(read.error().message.empty()) << testing::PrintToString(input);
    } else {
      expectUtf8(*read, input);
      // What the reader accepted has to be something the writer can express, so the second read
      // must succeed. Only the number of cards is compared, not their fields.
      auto again = readCards(writeCards(*read));
      ASSERT_TRUE(again) << again.error().message << "\n" << testing::PrintToString(input);
      ASSERT_EQ(again->size(), read->size());
    }
    // The time covers the whole round: the first read, the UTF-8 checks, the writing and the
    // second read.
    ASSERT_LT(Clock::now() - started, kSlowest) << testing::PrintToString(input);
  }
}

TEST(MutatedFiles, CalendarsAreReadOrRefusedWithAMessage) {
  // The + 1 gives this test another sequence of choices than the card test has from the same seed.
  Mutator mutator(envNumber("ALMANOR_FUZZ_SEED", 20261226) + 1);
  const unsigned rounds = envNumber("ALMANOR_FUZZ_ROUNDS", 6000);
  // The first read is limited to four years around the 2026 dates of the seeds.
  const DateRange range{*Date::fromYmd(2025, 1, 1), *Date::fromYmd(2028, 12, 31)};
  for (unsigned round = 0; round < rounds; ++round) {
    const std::string input = mutator.mutate(kCalendarSeeds[round % kCalendarSeeds.size()]);
    const auto started = Clock::now();
    auto read = readCalendar(input, range);
    if (!read) {
      ASSERT_FALSE(read.error().message.empty()) << testing::PrintToString(input);
    } else {
      expectUtf8(read->appointments, input);
      expectUtf8(read->toDos, input);
      auto written = writeCalendar(read->appointments, read->toDos, {});
      // Unlike the cards, a calendar may be refused by its writer; the round then ends without a
      // second read.
      if (written) {
        // The second read gets kFirstDate to kLastDate instead of the four years above, and only
        // its success is checked.
        auto again = readCalendar(*written, {kFirstDate, kLastDate});
        ASSERT_TRUE(again) << again.error().message << "\n" << testing::PrintToString(input);
      }
    }
    ASSERT_LT(Clock::now() - started, kSlowest) << testing::PrintToString(input);
  }
}

}  // namespace
}  // namespace almanor::exchange
