#include "app/exchange_command.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "host/core/date_text.h"
#include "host/table/table.h"
#include "host/table/write_batch.h"
#include "planner/exchange/calendar_reader.h"
#include "planner/exchange/calendar_writer.h"
#include "planner/exchange/card_vcard.h"
#include "planner/tables/identity.h"
#include "planner/tables/system_tables.h"
#include "planner/tables/task_counter.h"

namespace almanor::app {
namespace {

using exchange::Entry;

constexpr std::string_view kDiary = "DIARY.DB";
constexpr std::string_view kChore = "CHORE.DB";
constexpr std::string_view kCards = "CARD.DB";
// Recurring events are expanded into the weeks the week list offers.
constexpr std::int64_t kWeeksBefore = 52;
constexpr std::int64_t kWeeksAfter = 104;

std::size_t fieldOf(const table::TableDef& def, std::string_view name) {
  return *def.fieldIndex(name);
}

// The records of a table as entries, each with its UID; `keep` chooses them
// and ends the walk (a walk in key order from a first day stops past the last).
enum class Take { Record, Skip, Stop };
Result<std::vector<Entry>> entriesOf(table::Table& t, std::optional<table::RecordId> from,
                                     const std::function<Take(const table::Record&)>& keep) {
  const std::size_t uid = fieldOf(t.definition(), tables::kUidField);
  std::vector<Entry> entries;
  for (auto id = from; id; id = t.next(*id)) {
    auto record = t.read(*id);
    if (!record) return record.error();
    const Take taken = keep(*record);
    if (taken == Take::Stop) break;
    if (taken == Take::Skip) continue;
    const std::string text(record->at(uid).text().value_or(""));
    entries.push_back({.record = std::move(*record), .uid = text});
  }
  return entries;
}

Result<std::string> exportText(const ExportOptions& options, DayRange days,
                               table::TableSpace& space, std::chrono::sys_seconds now) {
  const std::string_view file = options.what == ExportOptions::What::Calendar ? kDiary
                                : options.what == ExportOptions::What::ToDo   ? kChore
                                                                              : kCards;
  auto opened = space.open(file);
  if (!opened) return opened.error();
  table::Table& t = **opened;
  if (options.what == ExportOptions::What::Calendar) {
    const std::size_t date = fieldOf(t.definition(), "Date");
    auto entries =
        entriesOf(t, t.seekAtOrAfter(Value::date(days.first)), [&](const table::Record& r) {
          const std::optional<Date> day = r[date].asDate();
          return day && *day > days.last ? Take::Stop : Take::Record;
        });
    if (!entries) return entries.error();
    return exchange::writeCalendar(*entries, {}, now);
  }
  auto entries = entriesOf(t, t.first(), [](const table::Record&) { return Take::Record; });
  if (!entries) return entries.error();
  if (options.what == ExportOptions::What::ToDo) return exchange::writeCalendar({}, *entries, now);
  return exchange::writeCards(*entries);
}

Status writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) return fail("The file " + path.string() + " cannot be written");
  return {};
}

// ---- import

// The entries of one table, each with the file it came from.
struct Incoming {
  std::vector<Entry> entries;
  std::vector<std::filesystem::path> files;
  void take(std::vector<Entry>& read, const std::filesystem::path& file) {
    files.insert(files.end(), read.size(), file);
    std::ranges::move(read, std::back_inserter(entries));
  }
};

bool startsWithWord(std::string_view text, std::string_view word) {
  const std::size_t start = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
  if (start == std::string_view::npos || text.size() - start < word.size()) return false;
  return std::equal(
      word.begin(), word.end(), text.begin() + static_cast<std::ptrdiff_t>(start),
      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

std::string lowerExtension(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// Files larger than this are not read: no planner's export comes near it,
// and the whole file and its lines are held at once.
constexpr std::size_t kLargestFile = std::size_t{64} << 20;

// The bytes of a regular file of at most kLargestFile (a directory, a pipe
// or a device is refused before it is opened: a pipe would wait, a device
// could never end).
Result<std::string> fileText(const std::filesystem::path& path) {
  std::error_code code;
  const std::filesystem::file_status status = std::filesystem::status(path, code);
  if (code || !std::filesystem::exists(status))
    return fail("The file " + path.string() + " cannot be read");
  if (!std::filesystem::is_regular_file(status)) return fail(path.string() + " is not a file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("The file " + path.string() + " cannot be read");
  std::string text;
  std::vector<char> chunk(std::size_t{1} << 16);
  while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
    text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    if (text.size() > kLargestFile) {
      return fail("The file " + path.string() + " is larger than " +
                  std::to_string(kLargestFile >> 20) + " MB");
    }
  }
  if (in.bad()) return fail("The file " + path.string() + " cannot be read");
  return text;
}

// One file read into `incoming`, by its extension or, for another name, by
// the component it begins with.
Status readFile(const std::filesystem::path& path, exchange::DateRange range,
                Incoming& appointments, Incoming& toDos, Incoming& cards) {
  auto bytes = fileText(path);
  if (!bytes) return bytes.error();
  const std::string& text = *bytes;
  const std::string ext = lowerExtension(path);
  const bool calendar = ext == ".ics" || (ext != ".vcf" && startsWithWord(text, "BEGIN:VCALENDAR"));
  const bool vcards = ext == ".vcf" || (ext != ".ics" && startsWithWord(text, "BEGIN:VCARD"));
  auto named = [&](const Error& error) { return fail(path.string() + ": " + error.message); };
  if (calendar) {
    auto read = exchange::readCalendar(text, range);
    if (!read) return named(read.error());
    appointments.take(read->appointments, path);
    toDos.take(read->toDos, path);
    return {};
  }
  if (vcards) {
    auto read = exchange::readCards(text);
    if (!read) return named(read.error());
    cards.take(*read, path);
    return {};
  }
  return fail(path.string() + ": neither an iCalendar (.ics) nor a vCard (.vcf) file");
}

struct Counts {
  int added = 0;
  int updated = 0;
  int unchanged = 0;
  int skipped = 0;
};

// How a skipped record is named: a card by its alias, an appointment by its
// name and day, a to-do item by its name.
std::string describeEntry(std::string_view file, const table::Record& r,
                          const table::TableDef& def) {
  auto text = [&](std::string_view name) {
    return std::string(r[fieldOf(def, name)].text().value_or(""));
  };
  if (file == kCards) return "the card \"" + text("Alias") + "\"";
  if (file == kChore) return "the to-do item \"" + text("Name") + "\"";
  const std::optional<Date> day = r[fieldOf(def, "Date")].asDate();
  return "the appointment \"" + text("Name") + "\"" + (day ? " on " + strVal(*day) : std::string());
}

// The UID a record read from a file is stored under: an occurrence of a
// recurring event is named by its event's UID and its day.
std::string storedUid(const Entry& entry) {
  if (entry.uid.empty() || !entry.occurrence) return entry.uid;
  return entry.uid + "/" + formatDate(*entry.occurrence, DateFormat::Iso);
}

// Stores the entries in the table `file` in one write batch: a UID the table
// holds updates that record when a field differs (its TaskNo stays), any
// other entry is added (with the next TaskNo for a numbered table). A record
// the table refuses (a key another record holds) is skipped, named on `err`.
// The batch is left open in `batches`: the caller commits every table's
// together, once all are stored.
Status store(table::TableSpace& space, std::string_view file, const Incoming& incoming,
             Counts& counts, std::ostream& err, std::vector<table::WriteBatch>& batches) {
  if (incoming.entries.empty()) return {};
  auto opened = space.open(file);
  if (!opened) return opened.error();
  table::Table& t = **opened;
  const table::TableDef& def = t.definition();
  const std::size_t uid = fieldOf(def, tables::kUidField);
  const std::size_t modified = fieldOf(def, tables::kModifiedField);
  const bool numbered = file != kCards;
  const std::size_t taskNo = numbered ? fieldOf(def, tables::TaskCounter::kNumber) : 0;
  auto batch = table::WriteBatch::begin(*opened);
  if (!batch) return batch.error();
  for (std::size_t i = 0; i < incoming.entries.size(); ++i) {
    const Entry& entry = incoming.entries[i];
    table::Record record = entry.record;
    record.resize(def.fields.size());
    record[uid] = Value::alpha(storedUid(entry));
    const auto skip = [&](const Error& why) {
      ++counts.skipped;
      err << "almanor: " << incoming.files[i].string() << ": " << describeEntry(file, record, def)
          << " is skipped: " << why.message << "\n";
    };
    const std::optional<table::RecordId> held =
        record[uid].isBlank() ? std::nullopt : t.find(uid, record[uid]);
    if (held) {
      auto stored = t.read(*held);
      if (!stored) return stored.error();
      if (numbered) record[taskNo] = (*stored)[taskNo];
      record[modified] = (*stored)[modified];
      if (record == *stored) {
        ++counts.unchanged;
      } else if (Status updated = t.update(*held, record); updated) {
        ++counts.updated;
      } else {
        skip(updated.error());
      }
      continue;
    }
    if (numbered) {
      const double next = tables::TaskCounter::next(space);
      if (next == 0) return fail("The TaskNo counter in VAR.DB cannot be advanced");
      record[taskNo] = Value::number(next);
    }
    if (auto added = t.insert(record); added) {
      ++counts.added;
    } else {
      skip(added.error());
    }
  }
  batches.push_back(std::move(*batch));
  return {};
}

// The notes for texts cut to fit their fields.
void reportShortened(const Incoming& incoming, std::string_view file, std::ostream& err) {
  const table::TableDef& def = tables::definitionOf(file);
  for (std::size_t i = 0; i < incoming.entries.size(); ++i) {
    for (const std::string& field : incoming.entries[i].shortened) {
      err << "almanor: " << incoming.files[i].string() << ": "
          << describeEntry(file, incoming.entries[i].record, def) << ": the text of " << field
          << " was cut to fit\n";
    }
  }
}

}  // namespace

int exportRecords(const ExportOptions& options, DayRange days, table::TableSpace& tables,
                  std::chrono::sys_seconds now, std::ostream& err) {
  auto text = exportText(options, days, tables, now);
  Status written = text ? writeFile(options.file, *text) : Status(text.error());
  if (!written) {
    err << "almanor: " << written.error().message << "\n";
    return 1;
  }
  return 0;
}

int importFiles(const ImportOptions& options, table::TableSpace& tables, Date today,
                std::ostream& out, std::ostream& err) {
  const Date sunday = storableWeekEnding(today).value_or(weekEnding(today - 7));
  const exchange::DateRange range{std::max(kFirstDate, sunday - (kWeeksBefore * 7 + 6)),
                                  std::min(kLastDate, sunday + kWeeksAfter * 7)};
  Incoming appointments, toDos, cards;
  for (const std::filesystem::path& file : options.files) {
    if (Status read = readFile(file, range, appointments, toDos, cards); !read) {
      err << "almanor: " << read.error().message << "\nNothing was imported.\n";
      return 1;
    }
  }
  Counts counts;
  const std::pair<std::string_view, const Incoming*> parts[] = {
      {kDiary, &appointments}, {kChore, &toDos}, {kCards, &cards}};
  for (const auto& [file, incoming] : parts) reportShortened(*incoming, file, err);
  std::vector<table::WriteBatch> batches;
  batches.reserve(std::size(parts));
  for (const auto& [file, incoming] : parts) {
    if (Status stored = store(tables, file, *incoming, counts, err, batches); !stored) {
      err << "almanor: " << stored.error().message << "\nNothing was imported.\n";
      return 1;  // the open batches undo what was stored
    }
  }
  // The last begun first: a batch begun inside another's transaction ends before it.
  for (auto batch = batches.rbegin(); batch != batches.rend(); ++batch) {
    if (Status committed = batch->commit(); !committed) {
      err << "almanor: " << committed.error().message << "\n";
      return 1;
    }
  }
  out << counts.added << " added, " << counts.updated << " updated, " << counts.skipped
      << " skipped";
  if (counts.unchanged > 0) out << " (" << counts.unchanged << " unchanged)";
  out << "\n";
  return 0;
}

}  // namespace almanor::app
