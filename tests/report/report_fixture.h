#pragma once
// Small tables and layouts shared by the report tests.

#include <string>
#include <vector>

#include "host/report/data_source.h"

namespace almanor::report::testing {

// A DIARYREP.DB-like table: Date, Name, Desc (memo), WeekStart.
inline table::TableDef diaryDefinition() {
  return {{{"Date", FieldType::Date, 0},
           {"Name", FieldType::Alpha, 55},
           {"Desc", FieldType::Memo, 240},
           {"WeekStart", FieldType::Date, 0}},
          0};
}

inline table::Record diaryRow(Date day, std::string name, std::string desc = {}) {
  return {Value::date(day), Value::alpha(std::move(name)), Value::memo(std::move(desc)),
          Value::date(day - (day.dowOrd() + 5) % 7)};
}

inline Date day(int year, unsigned month, unsigned d) {
  return *Date::fromYmd(year, month, d);
}

}  // namespace almanor::report::testing
