/*
 * Builds the opening lines of a run as script text, without running anything. The small tables
 * below hold the records, and seedScript() turns each into the key, type, answer and click lines
 * that enter it through a form. Appointments and chores open and close their form once per record,
 * while the cards share one visit to the card file. The closing expect lines check the row counts
 * and the active window before the gestures begin.
 */
#include "tests/soak/seed_script.h"

#include <array>
#include <string_view>

#include "tests/soak/gesture_source.h"

namespace almanor::soak {
namespace {

// An empty rank means that no Rank line is written for the appointment, as for "Standup" and
// "Dentist".
struct Appointment {
  std::string_view list;  // the day list it is inserted from
  std::string_view name;
  std::string_view rank;
};
// Today is Tuesday 16 August 1994: the week of 15 to 21 August.
constexpr std::array<Appointment, 4> kAppointments = {{{"MON.MonRecord.Name", "Standup", ""},
                                                       {"TUE.TueRecord.Name", "Dentist", ""},
                                                       {"TUE.TueRecord.Name", "Lunch", "2"},
                                                       {"THU.ThuRecord.Name", "Meeting", "1"}}};
constexpr std::array<std::string_view, 2> kChores = {"Buy stamps", "Call Bob"};
struct Card {
  std::string_view alias, last, phone;
};
constexpr std::array<Card, 3> kCards = {{{"Baker", "Baker", "(555) 123-4567"},
                                         {"Dunn", "Dunn", ""},
                                         {"Zahn", "Zahn", "(555) 765-4321"}}};

// Quoting keeps a text with a space, such as "Buy stamps", together as one word of the script
// line.
std::string q(std::string_view word) {
  return quoted(std::string(word));
}

}  // namespace

std::vector<std::string> seedScript(bool empty) {
  if (empty) return {"# Every table starts empty.", "start alm.FDL", "# The soak's gestures."};
  std::vector<std::string> lines = {
      "# The seed: a few appointments, to-do items and cards, entered through the forms.",
      "start alm.FDL"};
  for (const Appointment& a : kAppointments) {
    lines.push_back("key Almanor " + q(a.list) + " Insert");
    lines.push_back("type Calendar FieldGroup.Name " + q(a.name));
    if (!a.rank.empty()) lines.push_back("type Calendar FieldGroup.Rank " + q(a.rank));
    // The answer is queued ahead of the click, because a box that finds no fitting answer stops
    // the script.
    lines.push_back("answer \"Save changes\" Yes");
    lines.push_back("click Calendar Close_Button");
  }
  for (std::string_view name : kChores) {
    lines.push_back("key Almanor CHORE.ChoreRecord.Name Insert");
    lines.push_back("type \"To Do\" FieldGroup.Name " + q(name));
    lines.push_back("answer \"Save changes\" Yes");
    lines.push_back("click \"To Do\" Close_Button");
  }
  lines.push_back("click Almanor CardFile_Button");
  // Queued once, before the loop, whereas "Save changes" below is queued anew for each card.
  lines.push_back("answer \"Insert record\" Yes");
  for (const Card& c : kCards) {
    lines.push_back("key \"Card File\" CARD.Alias Insert");
    lines.push_back("type \"Card File\" FieldGroup.Alias " + q(c.alias));
    lines.push_back("type \"Card File\" FieldGroup.Last " + q(c.last));
    if (!c.phone.empty()) lines.push_back("type \"Card File\" FieldGroup.Phone " + q(c.phone));
    lines.push_back("answer \"Save changes\" Yes");
    // The card file stays open between cards: this click in the list follows the typing, and the
    // form is closed only after the last card.
    lines.push_back("click \"Card File\" CARD.Alias 1");
  }
  lines.push_back("click \"Card File\" Close_Button");
  // The counts are taken from the arrays, here 4, 2 and 3, so a record added above changes its
  // expectation with it. Only the non-empty start has these checks.
  lines.insert(lines.end(), {
                                "expect rows DIARY.DB " + std::to_string(kAppointments.size()),
                                "expect rows CHORE.DB " + std::to_string(kChores.size()),
                                "expect rows CARD.DB " + std::to_string(kCards.size()),
                                "expect active Almanor",
                                "# The soak's gestures.",
                            });
  return lines;
}

}  // namespace almanor::soak
