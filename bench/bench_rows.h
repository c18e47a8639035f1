#pragma once
// The rows every benchmark works on, made the same way at every run: the
// appointments of the shared benchmark data (twenty years from 1 January
// 2010, drawn as its generator draws them) and a card file.

#include <cstdint>
#include <functional>
#include <string>

#include "host/core/date.h"

namespace almanor::bench {

struct Appointment {
  Date date;
  std::string rank;  // "1" .. "9"
  std::string name;  // "HH:MM text", or the text alone for an untimed one; at most 55 characters
  std::int64_t taskNo;
};

// "2020-06-15", as the tables and the floor hold dates.
std::string isoDate(Date day);

// The first and last day the appointments fall on.
Date firstAppointmentDay();
Date lastAppointmentDay();

// Calls `take` for appointments 1 .. count, in TaskNo order.
void forEachAppointment(std::int64_t count, const std::function<void(const Appointment&)>& take);

struct Card {
  std::string alias, last, first, firm, phone, address, city, state, zip;
};

// Calls `take` for `count` cards, each with a firm and a unique alias.
void forEachCard(std::int64_t count, const std::function<void(const Card&)>& take);

}  // namespace almanor::bench
