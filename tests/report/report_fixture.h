#pragma once
// Small tables and layouts shared by the report tests.

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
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

// What one of poppler's tools prints for a PDF: `pdftotext` (the text),
// `pdftotext -raw` (the text in the order it was drawn), `pdfinfo`,
// `pdfimages -list`.
inline std::string pdfText(const std::filesystem::path& pdf,
                           const std::string& tool = "pdftotext") {
  const bool text = tool.rfind("pdftotext", 0) == 0;
  const std::string command =
      tool + " '" + pdf.string() + "' " + (text ? "- " : "") + "2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  std::array<char, 4096> buffer{};
  while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
  return out;
}

}  // namespace almanor::report::testing
