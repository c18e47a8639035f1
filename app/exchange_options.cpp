/*
 * Turns the words after export or import into option structs, and an export's date texts into a
 * range of days. The parsers keep --from and --to as text; exportDays reads them later, given
 * today, so a bad date passes parsing and is refused there. Both parsers also write through two
 * references of the caller, the data folder and the help flag. Their errors go through withUsage,
 * while those of exportDays carry no usage text.
 */
#include "app/exchange_options.h"

#include <functional>
#include <map>

#include "app/command_options.h"
#include "host/core/date_text.h"

namespace almanor::app {
namespace {

constexpr std::string_view kExportUsage =
    "Usage: almanor export --calendar FILE.ics | --todo FILE.ics | --cards FILE.vcf\n"
    "         [--from MM/DD/YY] [--to MM/DD/YY] [--data DIR]\n";
constexpr std::string_view kImportUsage = "Usage: almanor import FILE... [--data DIR]\n";

// Whatever makes dateVal refuse the text, the message names the option and quotes the text, so the
// user can tell which of the two dates is meant.
Result<Date> dayOf(std::string_view option, const std::string& text, Date today) {
  auto day = dateVal(text, today);
  if (!day) return fail(std::string(option) + " takes a date as MM/DD/YY, not \"" + text + "\"");
  return *day;
}

}  // namespace

std::string_view exportUsage() {
  return kExportUsage;
}
std::string_view importUsage() {
  return kImportUsage;
}

std::string exportHelp() {
  return std::string(kExportUsage) +
         "Writes the appointments, the to-do items or the card file to a file other\n"
         "calendar and contacts programs read, each record with its UID. Exits 0 once\n"
         "written, 2 for a wrong argument, 1 when the tables cannot be read or the file\n"
         "cannot be written, saying why. It sets up the data folder as the planner\n"
         "does, so it needs the folder to itself.\n"
         "  --calendar FILE.ics  the appointments, each an all-day event (iCalendar)\n"
         "  --todo FILE.ics      the to-do items (iCalendar)\n"
         "  --cards FILE.vcf     the cards (vCard 4.0)\n"
         "  --from MM/DD/YY      with --calendar: the first day (default: the first)\n"
         "  --to MM/DD/YY        with --calendar: the last day (default: the last)\n";
}

std::string importHelp() {
  return std::string(kImportUsage) +
         "Reads iCalendar (.ics: appointments and to-do items) and vCard (.vcf: cards)\n"
         "files, a file of another name by what it begins with, and stores what they\n"
         "hold by UID: a UID the tables hold updates that record when it differs, a\n"
         "new one adds a record. A record whose key another record holds (a card's\n"
         "alias) is skipped and named on standard error. A file with a broken line is\n"
         "reported with its line and nothing of any file is stored. A recurring event\n"
         "becomes one appointment per occurrence from 52 weeks before to 104 weeks\n"
         "after this week. Prints \"N added, M updated, K skipped\". Exits 0 once\n"
         "stored, 2 for a wrong argument, 1 when a file cannot be read or stored.\n";
}

Result<ExportOptions> parseExportOptions(const std::vector<std::string>& args,
                                         std::optional<std::filesystem::path>& dataDirectory,
                                         bool& help) {
  ExportOptions options;
  int targets = 0;
  auto target = [&](ExportOptions::What what) {
    // what is copied because it is a parameter of the outer lambda and gone once that returns;
    // targets and options are locals of the whole function and outlive the map.
    return [&, what](const std::string&, const std::string& value) {
      ++targets;
      options.what = what;
      options.file = value;
      return Status{};
    };
  };
  const std::map<std::string, ValueOption> valued = {
      {"--calendar", target(ExportOptions::What::Calendar)},
      {"--todo", target(ExportOptions::What::ToDo)},
      {"--cards", target(ExportOptions::What::Cards)},
      {"--from", into(options.from)},
      {"--to", into(options.to)},
      {"--data", into(dataDirectory)}};
  Status read = readWords(args, valued, helpFlags(help), [](const std::string& word) -> Status {
    return fail("unexpected argument " + word);
  });
  // With help asked for, an incomplete command passes: export --help names no target and must
  // still reach the help text. An error from readWords is kept, with help or without.
  if (read && !help) {
    if (targets == 0)
      read = fail("what to export is missing (--calendar, --todo or --cards)");
    else if (targets > 1)
      read = fail("export writes one file: give one of --calendar, --todo and --cards");
    else if ((options.from || options.to) && options.what != ExportOptions::What::Calendar)
      read = fail("--from and --to are for --calendar only");
  }
  if (!read) return withUsage(read, kExportUsage).error();
  return options;
}

Result<ImportOptions> parseImportOptions(const std::vector<std::string>& args,
                                         std::optional<std::filesystem::path>& dataDirectory,
                                         bool& help) {
  ImportOptions options;
  Status read = readWords(args, {{"--data", into(dataDirectory)}}, helpFlags(help),
                          [&](const std::string& word) -> Status {
                            options.files.emplace_back(word);
                            return {};
                          });
  // A line such as import --data DIR reads without error, so the lack of files has to be caught
  // here.
  if (read && !help && options.files.empty()) read = fail("the files to import are missing");
  if (!read) return withUsage(read, kImportUsage).error();
  return options;
}

Result<DayRange> exportDays(const ExportOptions& options, Date today) {
  DayRange range{kFirstDate, kLastDate};
  if (options.from) {
    auto day = dayOf("--from", *options.from, today);
    if (!day) return day.error();
    range.first = *day;
  }
  if (options.to) {
    auto day = dayOf("--to", *options.to, today);
    if (!day) return day.error();
    range.last = *day;
  }
  // The comparison is strict: the same day for both options gives a range of one day. The message
  // reads both texts, which relies on a single given date lying within kFirstDate to kLastDate, so
  // that the range can be reversed only when both were given.
  if (range.last < range.first)
    return fail("--to " + *options.to + " lies before --from " + *options.from);
  return range;
}

}  // namespace almanor::app
