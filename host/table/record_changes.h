#pragma once
// One rule for every view of a record (a form's bound table, a table
// cursor): a view writes only the fields it changed since it read the
// record, laid over the record as it is stored now. A view that holds an
// older copy therefore never puts back a field that another view wrote in
// the meantime (the one VAR.DB record, shared by the week field, the reports
// form and the TaskNo counter, is the case in point).

#include "host/core/result.h"
#include "host/table/table.h"

namespace almanor::table {

// `stored` with each field in which `edited` differs from `read` taken from
// `edited`. Two views that changed the same field: the later write wins.
Record mergeChanges(const Record& read, const Record& edited, const Record& stored);

// Writes the change a view made to record `id` (it read `read` and now holds
// `edited`) into the record as stored now, as one write; nothing is written
// when that leaves the record as it is. Answers the record as stored
// afterwards.
Result<Record> writeChanges(Table& table, RecordId id, const Record& read, const Record& edited);

}  // namespace almanor::table
