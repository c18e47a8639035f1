/*
 * Turns the arguments of the report and agenda commands into option structs, and holds their usage
 * and help texts. readWords walks the words once and passes each to a handler its caller supplied.
 * The report parser mostly gathers values in a map and checks them after the last word, because
 * what is allowed depends on the kind of report; the agenda parser checks a count or format as it
 * arrives. Both parsers send a refusal through withUsage, which puts the usage text after the
 * reason.
 */
#include "app/command_options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <map>
#include <span>

#include "planner/reports/report_registry.h"

namespace almanor::app {
namespace {

using reports::Option;

constexpr int kMostCounted = 255;  // weeks or pages, as the reports form takes them

// Both usage texts must end in a line end: withUsage cuts off their last character without looking
// at it.
constexpr std::string_view kReportUsage =
    "Usage: almanor report calendar|todo|cards [--week MM/DD/YY] [--weeks N|all]\n"
    "         [--pages N|all] [--filter CASE] [--depth DEPTH] [--paper letter|half]\n"
    "         [--two-up [--sheet letter|a4] [--cut-marks]] -o FILE.pdf [--data DIR]\n";
constexpr std::string_view kAgendaUsage =
    "Usage: almanor agenda [--week MM/DD/YY] [--weeks N] [--format text|tsv|json] [--data DIR]\n";

// The first of each pair is the word typed, the second the label kept in ReportOptions::kind,
// which the checks below compare with the same constants.
constexpr std::array<Option, 3> kKindWords = {
    {{"calendar", reports::kCalendar}, {"todo", reports::kToDo}, {"cards", reports::kCardFile}}};

// Only A to Z change, by adding 32: 'Q' is 81 and becomes 113, 'q'. The locale plays no part, and
// bytes above 127, as in UTF-8 text, stay as they are.
std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  });
  return out;
}

// The words of the options, as `a|b|c`.
std::string wordsOf(std::span<const Option> options) {
  std::string words;
  for (const Option& o : options) words += (words.empty() ? "" : "|") + lower(o.name);
  return words;
}

// The label of the option whose name is `word`, without regard to case.
Result<std::string> labelOf(std::string_view what, std::span<const Option> options,
                            std::string_view word) {
  // Both sides are lowered, so "JSON" finds "json". The label comes back as the table spells it,
  // and the refusal names the words that would have been accepted.
  for (const Option& o : options)
    if (lower(o.name) == lower(word)) return std::string(o.label);
  return fail(std::string(what) + " takes " + wordsOf(options) + ", not \"" + std::string(word) +
              "\"");
}

Result<int> countOf(std::string_view what, std::string_view text) {
  // from_chars skips no spaces and takes no plus sign. Its error covers empty text and a number
  // too large for int; the test of `end` refuses trailing characters, as in "3x"; the range
  // refuses 0, -1 and 256.
  int n = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size() || n < 1 || n > kMostCounted)
    return fail(std::string(what) + " takes a number from 1 to " + std::to_string(kMostCounted) +
                ", not \"" + std::string(text) + "\"");
  return n;
}

}  // namespace

// Handlers run at once, in the order of the words, and the first failure ends the walk. What
// earlier words have set stays set then, so a caller should not use its options after an error.
Status readWords(const std::vector<std::string>& args,
                 const std::map<std::string, ValueOption>& valued,
                 const std::map<std::string, std::function<void()>>& flags,
                 const std::function<Status(const std::string&)>& positional) {
  std::vector<std::string> seen;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Only flags and options with a value are entered in `seen`, so a repeated plain word goes to
    // `positional` to be judged. The spelling is compared: -h and --help count as two different
    // flags.
    if (std::find(seen.begin(), seen.end(), arg) != seen.end())
      return fail(arg + " is given twice");
    if (auto flag = flags.find(arg); flag != flags.end()) {
      seen.push_back(arg);
      flag->second();
    } else if (auto option = valued.find(arg); option != valued.end()) {
      // An empty value counts as a missing one. Otherwise the next word is taken as the value
      // whatever it looks like, even when it begins with a dash.
      if (i + 1 == args.size() || args[i + 1].empty()) return fail(arg + " needs a value");
      seen.push_back(arg);
      // The increment steps over the value, or the next turn of the loop would read it as a word
      // of its own.
      if (Status s = option->second(arg, args[++i]); !s) return s;
    } else if (arg.starts_with("-")) {
      return fail("unknown option " + arg);
    } else if (Status s = positional(arg); !s) {
      return s;
    }
  }
  return {};
}

// The handlers keep a reference to `help`, so the map must not be used after that variable is
// gone.
std::map<std::string, std::function<void()>> helpFlags(bool& help) {
  return {{"--help", [&help] { help = true; }}, {"-h", [&help] { help = true; }}};
}

// A success passes through unchanged, so the callers that take .error() from the result must hold
// a failure already.
Status withUsage(const Status& status, std::string_view usage) {
  if (status) return status;
  // The line "Try almanor --help" follows the usage at once.
  return fail(status.error().message + "\n" + std::string(usage.substr(0, usage.size() - 1)));
}

namespace {

// A length of weeks or pages: a count, or `all` to the end.
Status readLength(ReportOptions& options, std::string_view counted, const std::string& option,
                  const std::string& value) {
  // `all` leaves `quantity` empty; a count such as 3 sets it to 3 and `length` to the unit in
  // `counted`.
  if (lower(value) == reports::kToTheEnd) {
    options.length = std::string(reports::kToTheEnd);
    return {};
  }
  auto n = countOf(option, value);
  if (!n) return n.error();
  options.length = std::string(counted);
  options.quantity = *n;
  return {};
}

// What a kind takes: the options given for another kind are refused.
Status checkFitsKind(const ReportOptions& options,
                     const std::map<std::string, std::string>& given) {
  // A card file is neither of these two, so its rows for --week, --weeks and --pages are false and
  // only --filter fits. `report cards --pages 2` is therefore refused.
  const bool calendar = options.kind == reports::kCalendar;
  const bool todo = options.kind == reports::kToDo;
  const std::pair<const char*, bool> fits[] = {
      {"--week", calendar}, {"--weeks", calendar}, {"--pages", todo}, {"--filter", !calendar}};
  // No kind accepts both --weeks and --pages, so once this check passes at most one of them sets
  // the length.
  for (const auto& [option, fitting] : fits) {
    if (!fitting && given.contains(option))
      return fail(std::string(option) + " is not for a report of the kind " + options.kind);
  }
  return {};
}

}  // namespace

std::string_view reportUsage() {
  return kReportUsage;
}
std::string_view agendaUsage() {
  return kAgendaUsage;
}

// The limit of 255 in this text and in agendaHelp is written out by hand; it has to follow
// kMostCounted.
std::string reportHelp() {
  return std::string(kReportUsage) +
         "Prepares a report as the reports form does, with its choices (what is not\n"
         "given keeps the form's default), and writes it to FILE.pdf. Exits 0 once\n"
         "written, 2 for a wrong argument, 1 when the report cannot be prepared or\n"
         "written, saying why. Like the form it writes the report's tables and the\n"
         "choices the form keeps, so it needs the data folder to itself: one in use\n"
         "by the planner is refused.\n"
         "  calendar         the appointments of a week or more: --week MM/DD/YY, a day\n"
         "                   of the first week (default: this week); --weeks N|all,\n"
         "                   1 to 255 weeks or all to the last (default 1)\n"
         "  todo             the to-do items: --filter open|started|finished|all\n"
         "                   (default all); --pages N|all (default 1)\n"
         "  cards            the card file: --filter business|nonbusiness|all (default all)\n"
         "  --depth DEPTH    titles|descriptions|notes for calendar and todo (default\n"
         "                   titles), phones|addresses|notes for cards (default phones)\n"
         "  --paper PAPER    letter: 8.5 x 11 in., portrait (default); half: 5.5 x 8.5 in.,\n"
         "                   landscape\n"
         "  --two-up         two pages side by side on a landscape sheet, each with a\n"
         "                   binding margin of 0.25 in. at the fold (without it: one page\n"
         "                   to a sheet of its own size)\n"
         "  --sheet SHEET    the sheet of two pages: letter (default) or a4, A5 pages\n"
         "  --cut-marks      marks at the fold, where the sheet is cut in two\n"
         "  -o FILE.pdf      the PDF file to write\n";
}

std::string agendaHelp() {
  return std::string(kAgendaUsage) +
         "Lists the appointments of the weeks (date, rank, name, TaskNo) and the open\n"
         "to-do items (no finished date; rank, name, TaskNo, started) on standard\n"
         "output. Reads the tables only, and may run beside the planner.\n"
         "  --week MM/DD/YY  a day of the first week (default: this week)\n"
         "  --weeks N        how many weeks, 1 to 255 (default 1)\n"
         "  --format FORMAT  text (default); tsv: a line of column names, then a line\n"
         "                   per item, dates as YYYY-MM-DD; json: one object with\n"
         "                   \"appointments\" and \"todo\"\n";
}

Result<ReportOptions> parseReportOptions(const std::vector<std::string>& args,
                                         std::optional<std::filesystem::path>& dataDirectory,
                                         bool& help) {
  ReportOptions options;
  // The words for depth and filter depend on the kind, which may come last.
  std::map<std::string, std::string> given;
  // Nothing is overwritten here, since readWords refuses an option given twice before it calls the
  // handler again.
  auto keep = [&](const std::string& option, const std::string& value) {
    given[option] = value;
    return Status{};
  };
  // --data is stored at once because it does not depend on the kind; the other values wait in
  // `given`.
  const std::map<std::string, ValueOption> valued = {
      {"--week", keep},
      {"--weeks", keep},
      {"--pages", keep},
      {"--filter", keep},
      {"--depth", keep},
      {"--paper", keep},
      {"--sheet", keep},
      {"-o", keep},
      {"--data", [&](const std::string&, const std::string& value) {
         dataDirectory = value;
         return Status{};
       }}};
  const std::map<std::string, std::function<void()>> flags = {
      {"--help", [&] { help = true; }},
      {"-h", [&] { help = true; }},
      {"--two-up", [&] { options.twoUp = true; }},
      {"--cut-marks", [&] { options.cutMarks = true; }}};
  Status read = readWords(args, valued, flags, [&](const std::string& word) -> Status {
    // An empty kind means that none was named yet, so a second plain word is refused even if it
    // repeats the first.
    if (!options.kind.empty()) return fail("more than one kind of report: " + word);
    auto kind = labelOf("a report", kKindWords, word);
    if (!kind) return kind.error();
    options.kind = *kind;
    return {};
  });
  if (!read) return withUsage(read, kReportUsage).error();
  // Help skips the checks below, or `--help` alone would be refused for its missing kind. A word
  // that readWords refuses is still an error, with or without help.
  if (help) return options;
  // Gathering the checks in a lambda lets each return a plain reason, while the usage is added in
  // one place after it. The kind comes first because the later checks depend on it.
  auto check = [&]() -> Status {
    if (options.kind.empty()) return fail("the kind of report is missing");
    if (Status s = checkFitsKind(options, given); !s) return s;
    if (!given.contains("-o")) return fail("the PDF file to write is missing (-o FILE.pdf)");
    options.output = given["-o"];
    const bool cards = options.kind == reports::kCardFile;
    if (given.contains("--week")) options.week = given["--week"];
    if (given.contains("--weeks")) {
      if (Status s = readLength(options, reports::kWeeks, "--weeks", given["--weeks"]); !s)
        return s;
    }
    if (given.contains("--pages")) {
      if (Status s = readLength(options, reports::kPages, "--pages", given["--pages"]); !s)
        return s;
    }
    // The depths and papers are those the kind's reports offer.
    const std::vector<Option> depths = reports::choicesOf(options.kind, &reports::Report::depth);
    const std::vector<Option> papers = reports::choicesOf(options.kind, &reports::Report::paper);
    // Each row ties an option to its choices and to the member that receives the label. The spans
    // only point into `depths` and `papers`, so both vectors must stay in scope until the loop is
    // done.
    const struct {
      const char* option;
      std::span<const Option> choices;
      std::optional<std::string>* target;
    } labelled[] = {
        {"--filter", cards ? std::span<const Option>(reports::kCardFilters) : reports::kTaskFilters,
         &options.filter},
        {"--depth", depths, &options.depth},
        {"--paper", papers, &options.paper},
        {"--sheet", reports::kSheetPapers, &options.sheet}};
    for (const auto& [option, choices, target] : labelled) {
      // An option that was not given leaves its member empty, which keeps it distinct from a
      // choice that was made.
      if (!given.contains(option)) continue;
      auto label = labelOf(option, choices, given[option]);
      if (!label) return label.error();
      *target = *label;
    }
    // This follows the loop, so a wrong word for --sheet is reported as such before the missing
    // --two-up.
    if ((options.sheet || options.cutMarks) && !options.twoUp)
      return fail("--sheet and --cut-marks are for two pages per sheet (--two-up)");
    return {};
  };
  if (Status s = check(); !s) return withUsage(s, kReportUsage).error();
  return options;
}

Result<AgendaOptions> parseAgendaOptions(const std::vector<std::string>& args,
                                         std::optional<std::filesystem::path>& dataDirectory,
                                         bool& help) {
  // Name and label are the same here; the table is there so that labelOf can ignore case and list
  // the words in its refusal.
  constexpr std::array<Option, 3> kFormats = {{{"text", "text"}, {"tsv", "tsv"}, {"json", "json"}}};
  AgendaOptions options;
  const std::map<std::string, ValueOption> valued = {
      {"--week",
       [&](const std::string&, const std::string& value) {
         // The week is kept as typed. It is not read as a date until listAgenda does so, which
         // then reports a bad one itself.
         options.week = value;
         return Status{};
       }},
      {"--weeks",
       [&](const std::string& option, const std::string& value) -> Status {
         // Unlike the report's --weeks, this takes a count only: `all` fails in countOf.
         auto n = countOf(option, value);
         if (!n) return n.error();
         options.weeks = *n;
         return {};
       }},
      {"--format",
       [&](const std::string& option, const std::string& value) -> Status {
         auto format = labelOf(option, kFormats, value);
         if (!format) return format.error();
         // labelOf returned one of the three labels, so the last branch can only mean text.
         options.format = *format == "json"  ? AgendaOptions::Format::Json
                          : *format == "tsv" ? AgendaOptions::Format::Tsv
                                             : AgendaOptions::Format::Text;
         return {};
       }},
      {"--data", [&](const std::string&, const std::string& value) {
         dataDirectory = value;
         return Status{};
       }}};
  const std::map<std::string, std::function<void()>> flags = {{"--help", [&] { help = true; }},
                                                              {"-h", [&] { help = true; }}};
  // The agenda has no plain words, so the first one ends the parse. --help does not end it: the
  // caller has to look at `help` before using the options, which then hold whatever else was
  // given.
  Status read = readWords(args, valued, flags, [](const std::string& word) -> Status {
    return fail("agenda takes no word " + word);
  });
  if (!read) return withUsage(read, kAgendaUsage).error();
  return options;
}

}  // namespace almanor::app
