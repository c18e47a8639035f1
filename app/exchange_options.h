#pragma once
// The command lines of the exchange commands:
//   almanor export --calendar FILE.ics | --todo FILE.ics | --cards FILE.vcf
//                  [--from MM/DD/YY] [--to MM/DD/YY] [--data DIR]
//   almanor import FILE... [--data DIR]

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/date.h"
#include "host/core/result.h"

namespace almanor::app {

struct ExportOptions {
  enum class What { Calendar, ToDo, Cards };
  What what = What::Calendar;
  std::filesystem::path file;
  std::optional<std::string> from;  // the calendar's first day, as given
  std::optional<std::string> to;    // its last day, as given
};

struct ImportOptions {
  std::vector<std::filesystem::path> files;
};

Result<ExportOptions> parseExportOptions(const std::vector<std::string>& args,
                                         std::optional<std::filesystem::path>& dataDirectory,
                                         bool& help);
Result<ImportOptions> parseImportOptions(const std::vector<std::string>& args,
                                         std::optional<std::filesystem::path>& dataDirectory,
                                         bool& help);

// The days the calendar export takes, both included: from --from (else the
// first storable day) to --to (else the last). A date that is not one, or a
// --to before --from, is refused naming the option.
struct DayRange {
  Date first;
  Date last;
};
Result<DayRange> exportDays(const ExportOptions& options, Date today);

std::string_view exportUsage();
std::string_view importUsage();
std::string exportHelp();
std::string importHelp();

}  // namespace almanor::app
