#pragma once
// The consistency check of a data folder: what must hold between the
// system's tables whatever the user did, read without changing anything.

#include <string>
#include <vector>

#include "host/table/table_space.h"

namespace almanor::tables {

// One problem found in a data folder: the table file, the record (e.g.
// "TaskNo 12", "record 3", or empty for the table as a whole) and what is
// wrong.
struct Finding {
  std::string file;
  std::string record;
  std::string problem;
};

// One line: "DIARY.DB, TaskNo 12: ...".
std::string describe(const Finding& finding);

// Reads every table of the folder; never writes. It finds:
// - a missing folder or table, a table that does not open, has other fields
//   (one written before records had a UID and Modified is named as such:
//   the next start adds them) or fails SQLite's quick check;
// - a TaskNo held by two records of DIARY.DB and CHORE.DB together, or one
//   that is not a whole number above 0; LastTaskNo below the highest TaskNo;
// - VAR.DB without exactly one record, or a WeekEndingDate that is not a
//   Sunday;
// - a blank key field that identifies a record: CARD.DB Alias, DIARY.DB
//   Date or TaskNo, CHORE.DB TaskNo (a blank Rank, and a to-do item's blank
//   dates, are allowed: a new item gets no date);
// - a record of DIARY.DB, CHORE.DB or CARD.DB without a UID, and a UID that
//   two records of one table hold;
// - a week table whose rows are not the ones the last rebuild wrote, as the
//   stamp it left in the table's note tells (without a stamp: any row), a
//   row that names no appointment, or stamps of different weeks. The week
//   VAR.DB stores is not held to the week tables: a form stores a week
//   before the planner rebuilds, and a companion changes DIARY.DB between
//   rebuilds;
// - an EOW.DB other than empty or 157 consecutive Sundays in ascending order;
// - where a sync made them, a SYNC.DB or SYNCVAR.DB of other fields or
//   failing the quick check, a SYNCVAR.DB of more than one record, a state
//   of no known collection or without a UID or an href, and two states of
//   one collection at one href unless all are occurrences of one recurring
//   event. A state whose record is gone is a removal the next sync carries
//   out, no finding.
// Each table is read in one pass, TaskNos and UIDs in one sorted pass each
// (through their indexes): the memory
// does not grow with the tables. A table with many problems lists the first
// few and counts the rest.
std::vector<Finding> checkDataFolder(table::TableSpace& tables);

}  // namespace almanor::tables
