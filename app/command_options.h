#pragma once
// The command lines of the program's commands for scripts and cron jobs:
//   almanor report KIND [--week MM/DD/YY] [--weeks N|all] [--pages N|all]
//                  [--filter CASE] [--depth DEPTH] [--paper letter|half]
//                  [--two-up [--sheet letter|a4] [--cut-marks]] -o FILE.pdf [--data DIR]
//   almanor agenda [--week MM/DD/YY] [--weeks N] [--format text|tsv|json] [--data DIR]
// The report's choices are held as the reports form's own option labels.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/result.h"

namespace almanor::app {

struct ReportOptions {
  std::string kind;                   // "Calendar", "To Do" or "Card File"
  std::optional<std::string> week;    // a day of the first week, as given
  std::optional<std::string> length;  // "week(s)", "page(s)" or "all"
  std::optional<int> quantity;        // of weeks or pages, with a counted length
  std::optional<std::string> filter;  // "Open", "Non Business" ...
  std::optional<std::string> depth;   // "Titles and Descriptions" ...
  std::optional<std::string> paper;   // "8.5 x 11 in." or "5.5 x 8.5 in."
  bool twoUp = false;                 // two pages side by side on a landscape sheet
  std::optional<std::string> sheet;   // of two pages: "Letter" or "A4"
  bool cutMarks = false;              // at the fold of a sheet of two pages
  std::filesystem::path output;
};

struct AgendaOptions {
  enum class Format { Text, Tsv, Json };
  std::optional<std::string> week;  // a day of the first week, as given
  int weeks = 1;
  Format format = Format::Text;
};

// Reads the words of a command line: a handler per option with a value, a
// handler per flag, and each word that is no option to `positional`. Options
// given twice, unknown options and an option without its value are refused.
using ValueOption = std::function<Status(const std::string& option, const std::string& value)>;
Status readWords(const std::vector<std::string>& args,
                 const std::map<std::string, ValueOption>& valued,
                 const std::map<std::string, std::function<void()>>& flags,
                 const std::function<Status(const std::string&)>& positional);
// An option whose value goes into `target`.
template <typename T>
ValueOption into(std::optional<T>& target) {
  return [&target](const std::string&, const std::string& value) {
    target = T(value);
    return Status{};
  };
}
// --help and -h, which set `help`.
std::map<std::string, std::function<void()>> helpFlags(bool& help);
// A refused command line's message with the command's usage after it.
Status withUsage(const Status& status, std::string_view usage);

// A command's arguments after its name, --data and --help among them:
// `dataDirectory` and `help` are set from those.
Result<ReportOptions> parseReportOptions(const std::vector<std::string>& args,
                                         std::optional<std::filesystem::path>& dataDirectory,
                                         bool& help);
Result<AgendaOptions> parseAgendaOptions(const std::vector<std::string>& args,
                                         std::optional<std::filesystem::path>& dataDirectory,
                                         bool& help);

// The commands' usage lines, as every usage error prints them, and their
// whole help, usage line first.
std::string_view reportUsage();
std::string_view agendaUsage();
std::string reportHelp();
std::string agendaHelp();

}  // namespace almanor::app
