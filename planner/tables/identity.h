#pragma once
// What names an appointment, a to-do item or a card for other programs, and
// when it last changed: the UID and Modified fields that DIARY.DB, CHORE.DB
// and CARD.DB end in. Every write of those tables passes a stamp that gives
// a record without a UID a new one and sets Modified to the time of the
// write; a UID, once given, stays through every edit.

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/result.h"
#include "host/table/table_def.h"

namespace almanor::table {
class TableSpace;
}

namespace almanor::tables {

inline constexpr std::string_view kUidField = "UID";
inline constexpr std::string_view kModifiedField = "Modified";
// Room for a UUID (36 characters) and for the longer UIDs other programs
// write (a UUID with a host name, a digest): the most an alpha field holds.
inline constexpr int kUidSize = 255;
// "20260105T093000Z": UTC, the form iCalendar and vCard write times in.
inline constexpr int kModifiedSize = 16;
// The tables whose records carry them.
inline constexpr std::array<std::string_view, 3> kIdentified = {"DIARY.DB", "CHORE.DB", "CARD.DB"};

// The two fields, as a definition ends in them.
std::vector<table::FieldDef> identityFields();

// Where the time of a write comes from.
using Now = std::function<std::chrono::sys_seconds()>;
std::chrono::sys_seconds systemNow();

// A random UUID (version 4, RFC 9562 layout), lower case, from the system's
// source of random bytes.
std::string newUuid();
// The time as Modified holds it: "YYYYMMDDTHHMMSSZ".
std::string modifiedText(std::chrono::sys_seconds time);

// Gives each of the identified tables of `tables` its stamp.
void installIdentityStamps(table::TableSpace& tables, const Now& now);

// Every record of the identified tables with a blank UID written again, so
// that the stamp fills it and Modified: one write batch per table, the
// records found through the UID's index.
// A record the table refuses as it stands (a blank key an older program
// stored) is left as it is: the data check names it.
Status fillIdentities(table::TableSpace& tables);

}  // namespace almanor::tables
