/*
 * Makes the benchmarks' appointments and cards and formats their dates and times. Each generator
 * seeds its own PythonRandom, so a smaller count gives the first rows of a larger one. The draws
 * form a single sequence: adding, dropping or reordering one changes the rows after it, which is
 * why some results are drawn and thrown away.
 */
#include "bench/bench_rows.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "bench/bench_days.h"
#include "bench/python_random.h"

namespace almanor::bench {
namespace {

constexpr std::uint32_t kAppointmentSeed = 20240615;
constexpr std::uint32_t kCardSeed = 7;
// The days of 2010 to 2029: 20 * 365 plus the five leap days from 2012 to 2028.
constexpr std::uint64_t kDays = 7305;
constexpr std::size_t kNameSize = 55;

constexpr std::array<std::string_view, 38> kWords = {
    "review",    "budget",  "call",   "with",      "team",    "lunch",  "dentist", "project",
    "status",    "sync",    "plan",   "quarterly", "report",  "client", "visit",   "doctor",
    "school",    "meeting", "gym",    "train",     "flight",  "hotel",  "board",   "interview",
    "follow-up", "design",  "draft",  "invoice",   "tax",     "garden", "car",     "service",
    "birthday",  "party",   "dinner", "notes",     "release", "demo"};
// The generator draws a person for every appointment; the planner's rows
// have no field for one, but the draw keeps the rows the same as its.
constexpr std::uint64_t kPeople = 40;
// Drawn from for each timed appointment, but the result goes into no row.
constexpr std::array<int, 7> kDurations = {15, 30, 45, 60, 90, 120, 180};

std::string clockText(std::uint64_t minutes) {
  char text[8];
  std::snprintf(text, sizeof text, "%02u:%02u", static_cast<unsigned>(minutes / 60),
                static_cast<unsigned>(minutes % 60));
  return text;
}

// Words may repeat. A count of 0 gives an empty text, while forEachAppointment needs a first
// letter to capitalize.
std::string words(PythonRandom& random, std::int64_t count) {
  std::string text;
  for (std::int64_t i = 0; i < count; ++i) {
    if (i > 0) text += ' ';
    text += random.choice(kWords);
  }
  return text;
}

// The leading characters of `text`, at most `size` of them (the texts are ASCII).
std::string cut(std::string text, std::size_t size) {
  if (text.size() > size) text.resize(size);
  return text;
}

}  // namespace

std::string isoDate(Date day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", day.year(), day.month(), day.day());
  return text;
}

std::string typedDate(Date day) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u/%02u/%04d", day.month(), day.day(), day.year());
  return text;
}

Date firstAppointmentDay() {
  return *Date::fromYmd(2010, 1, 1);
}
Date lastAppointmentDay() {
  return firstAppointmentDay() + static_cast<int>(kDays - 1);
}

void forEachAppointment(std::int64_t count, const std::function<void(const Appointment&)>& take) {
  PythonRandom random(kAppointmentSeed);
  const Date first = firstAppointmentDay();
  for (std::int64_t no = 1; no <= count; ++no) {
    Appointment row;
    row.date = first + static_cast<int>(random.below(kDays));
    row.rank = std::to_string(random.between(1, 9));
    (void)random.below(kPeople);
    std::string start;
    // About one row in ten is untimed and skips both draws below, so rows do not all use the same
    // number of draws.
    if (random.unit() >= 0.10) {
      // Quarter hours from 07:00: the division gives 52, so the draw is 0 to 51 and the last start
      // is 420 + 765 = 1185 minutes, or 19:45.
      start = clockText(std::uint64_t{7} * 60 + 15 * random.below((13 * 60 + 14) / 15)) + " ";
      (void)random.choice(kDurations);
    }
    std::string text = words(random, random.between(3, 8));
    // Works because every entry of kWords starts with a lowercase ASCII letter.
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
    // The cut falls on the end, so a long name loses some or all of its number: appointment 2 ends
    // in "dentist n".
    row.name = cut(start + text + " no. " + std::to_string(no), kNameSize);
    row.taskNo = no;
    take(row);
  }
}

void forEachCard(std::int64_t count, const std::function<void(const Card&)>& take) {
  static constexpr std::array<std::string_view, 12> kLast = {
      "Baker",  "Carter", "Diaz",  "Evans", "Fischer", "Garcia",
      "Hughes", "Ito",    "Jones", "Khan",  "Lopez",   "Moreau"};
  static constexpr std::array<std::string_view, 10> kFirst = {
      "Ada", "Ben", "Chloe", "Dev", "Elena", "Farid", "Greta", "Hugo", "Iris", "Jon"};
  static constexpr std::array<std::string_view, 6> kCities = {"Springfield", "Riverton", "Lakeside",
                                                              "Fairview",    "Kingston", "Milford"};
  PythonRandom random(kCardSeed);
  for (std::int64_t n = 1; n <= count; ++n) {
    Card card;
    card.last = random.choice(kLast);
    card.first = random.choice(kFirst);
    // The last names repeat, so the number is what makes the alias unique.
    card.alias = card.last + " " + std::to_string(n);
    card.firm = "Firm " + std::to_string(random.below(500)) + " Ltd";
    // The offset keeps the width fixed: 1000 to 9999 here, and 10000 to 99999 for the zip.
    card.phone = "555-" + std::to_string(1000 + random.below(9000));
    card.address = std::to_string(1 + random.below(999)) + " Main Street";
    card.city = random.choice(kCities);
    card.state = "State " + std::to_string(random.below(50));
    card.zip = std::to_string(10000 + random.below(90000));
    take(card);
  }
}

}  // namespace almanor::bench
