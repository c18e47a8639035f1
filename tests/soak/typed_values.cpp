/*
 * Turns a field's value type into text for the soak to type. Dates come from two shared helpers,
 * one that makes only real days and one that also draws from a list of awkward entries.
 * typedValue() mixes ordinary and awkward text, while goodValue() stays with short plain entries
 * and real days. No state is kept here: each choice goes through the caller's Random, so an added
 * or reordered draw can change the values that follow.
 */
#include "tests/soak/typed_values.h"

#include <cstdio>
#include <vector>

#include "host/form/form_object.h"

namespace almanor::soak {
namespace {

const std::vector<std::string> kBadDates = {
    "13/45/94", "02/30/94", "12/31/9999", "01/01/10000", "abc",  "",
    " ",        "10/03/62", "01/01/1900", "00/00/00",    "8/16", "99999999",
};

// The last entry starts with two bytes that never occur in UTF-8. The space after \xfe also ends
// the hex escape, which would swallow a hex digit placed there.
const std::vector<std::string> kTexts = {
    "Dentist",
    "Lunch",
    "Meeting",
    "A",
    "",
    "   ",
    "Zahnärztin Müller AG",
    "Çağrı Öztürk",
    "会議室の予約を確認する日本語のタイトルです",  // 21 characters
    "(555) 123-4567",
    "12345-6789",
    "1",
    "zz",
    "12345",
    "A text far longer than any field of the planner allows, typed on and on",
    "Baker",
    "Dunn",
    "ABCDEFGHIJKLMNOPQRSTU",  // 21 characters
    "\xff\xfe not text",
};

// Kept as text so that the list can hold "x", an empty entry and 99999999999, which is beyond a
// 32-bit integer.
const std::vector<std::string> kNumbers = {"0",  "1", "2", "12",          "255", "256",
                                           "-1", "x", "",  "99999999999", "1.5"};

const std::vector<std::string> kMemos = {
    "",
    "Plain notes",
    "<b>bold</b> and <i>italic</i>",
    "<ul><li>one</li><li>two</li></ul>",
    "<table><tr><td><table><tr><td>nested</td></tr></table></td></tr></table>",
};

// A day from 1993 to 1996, as users type it: month first, two-digit year,
// now and then with slashes left out of the leading zeros or a four-digit year.
std::string goodDate(Random& random) {
  const unsigned year = 1993 + static_cast<unsigned>(random.below(4));
  const unsigned month = 1 + static_cast<unsigned>(random.below(12));
  // Stopping at 28 gives a day that exists in every month, so no month lengths or leap years are
  // needed.
  const unsigned day = 1 + static_cast<unsigned>(random.below(28));
  char text[16];
  if (random.chance(20)) {
    std::snprintf(text, sizeof text, "%u/%u/%u", month, day, year);
  } else {
    std::snprintf(text, sizeof text, "%02u/%02u/%02u", month, day, year % 100);
  }
  return text;
}

std::string date(Random& random) {
  if (random.chance(25)) return random.pick(kBadDates);
  // Mostly the weeks around today, where the seeded records lie.
  if (random.chance(50)) {
    // Gives 8 to 28 August 1994. The day is not padded: a draw of 0 types "08/8/94", a draw of 20
    // "08/28/94".
    const unsigned day = 8 + static_cast<unsigned>(random.below(21));
    return "08/" + std::to_string(day) + "/94";
  }
  return goodDate(random);
}

}  // namespace

std::string typedValue(Random& random, const form::FormObject& field) {
  const auto type = field.valueType();
  // Without a value type nothing says what the field expects, so it gets either a date or a text.
  if (!type) return random.chance(50) ? date(random) : random.pick(kTexts);
  switch (*type) {
    case FieldType::Date:
      return date(random);
    case FieldType::Number:
    case FieldType::Short:
      return random.pick(kNumbers);
    case FieldType::Memo:
      return random.pick(kMemos);
    case FieldType::Logical:
      return random.chance(50) ? "True" : "False";
    case FieldType::Alpha:
      break;
  }
  return random.chance(10) ? date(random) : random.pick(kTexts);
}

std::string goodValue(Random& random, const form::FormObject& field) {
  const auto type = field.valueType();
  // Dates are settled here; the Date case in the switch below only completes the list of types.
  if (!type || *type == FieldType::Date) return goodDate(random);
  switch (*type) {
    case FieldType::Number:
    case FieldType::Short:
      return std::to_string(1 + random.below(9));
    case FieldType::Logical:
      return "True";
    case FieldType::Memo:
      return "Plain notes";
    case FieldType::Alpha:
    case FieldType::Date:
      break;
  }
  return random.pick(std::vector<std::string>{"Dentist", "Lunch", "A", "Baker"});
}

}  // namespace almanor::soak
