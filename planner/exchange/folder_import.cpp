#include "planner/exchange/folder_import.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <system_error>
#include <utility>

#include "host/core/date_text.h"
#include "host/table/write_batch.h"
#include "planner/exchange/calendar_reader.h"
#include "planner/exchange/card_vcard.h"
#include "planner/exchange/uid_digest.h"
#include "planner/tables/identity.h"
#include "planner/tables/system_tables.h"
#include "planner/tables/task_counter.h"

namespace almanor::exchange {
namespace {

constexpr std::string_view kDiary = "DIARY.DB";
constexpr std::string_view kChore = "CHORE.DB";
constexpr std::string_view kCards = "CARD.DB";
// Recurring events are expanded into the weeks the week list offers.
constexpr std::int64_t kWeeksBefore = 52;
constexpr std::int64_t kWeeksAfter = 104;
// Files larger than this are not read: no planner's export comes near it,
// and the whole file and its lines are held at once.
constexpr std::size_t kLargestFile = std::size_t{64} << 20;
constexpr std::string_view kNothingStored = "\nNothing was imported.";

std::size_t fieldIndexOf(const table::TableDef& def, std::string_view name) {
  return *def.fieldIndex(name);
}

// The entries of one table, each with the file it came from.
struct Incoming {
  std::vector<Entry> entries;
  std::vector<std::filesystem::path> files;
  void take(std::vector<Entry>& read, const std::filesystem::path& file) {
    files.insert(files.end(), read.size(), file);
    std::ranges::move(read, std::back_inserter(entries));
  }
};

std::string occurrenceSuffix(const Entry& entry) {
  return entry.occurrence ? "/" + formatDate(*entry.occurrence, DateFormat::Iso) : "";
}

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

// One file read into the entries of its tables, by its extension or, for
// another name, by the component it begins with.
Status readFile(const std::filesystem::path& path, DateRange range, Incoming& appointments,
                Incoming& toDos, Incoming& cards) {
  auto bytes = fileText(path);
  if (!bytes) return bytes.error();
  const std::string& text = *bytes;
  const std::string ext = lowerExtension(path);
  const bool calendar = ext == ".ics" || (ext != ".vcf" && startsWithWord(text, "BEGIN:VCALENDAR"));
  const bool vcards = ext == ".vcf" || (ext != ".ics" && startsWithWord(text, "BEGIN:VCARD"));
  auto named = [&](const Error& error) { return fail(path.string() + ": " + error.message); };
  if (calendar) {
    auto read = readCalendar(text, range);
    if (!read) return named(read.error());
    appointments.take(read->appointments, path);
    toDos.take(read->toDos, path);
    return {};
  }
  if (vcards) {
    auto read = readCards(text);
    if (!read) return named(read.error());
    cards.take(*read, path);
    return {};
  }
  return fail(path.string() + ": neither an iCalendar (.ics) nor a vCard (.vcf) file");
}

// The UID an entry is stored under in a table of `def`: a record that came
// without one is named by its content.
std::string uidToStore(const Entry& entry, const table::TableDef& def) {
  if (!entry.uid.empty()) return storedUid(entry);
  return contentUid(entry.record, def) + occurrenceSuffix(entry);
}

Result<StoredEntry> storeNamed(table::TableSpace& space, table::Table& t, const Entry& entry,
                               const std::string& name) {
  const table::TableDef& def = t.definition();
  const std::size_t uid = fieldIndexOf(def, tables::kUidField);
  const std::size_t modified = fieldIndexOf(def, tables::kModifiedField);
  const std::optional<std::size_t> taskNo = def.fieldIndex(tables::TaskCounter::kNumber);
  table::Record record = entry.record;
  record.resize(def.fields.size());
  record[uid] = Value::alpha(name);
  const std::optional<table::RecordId> held = t.find(uid, record[uid]);
  if (held) {
    auto stored = t.read(*held);
    if (!stored) return stored.error();
    if (taskNo) record[*taskNo] = (*stored)[*taskNo];
    record[modified] = (*stored)[modified];
    if (record == *stored) return StoredEntry{.how = StoredEntry::How::Unchanged, .record = held};
    if (Status updated = t.update(*held, record); !updated)
      return StoredEntry{.how = StoredEntry::How::Refused, .refusal = updated.error().message};
    return StoredEntry{.how = StoredEntry::How::Updated, .record = held};
  }
  if (taskNo) {
    const double next = tables::TaskCounter::next(space);
    if (next == 0) return fail("The TaskNo counter in VAR.DB cannot be advanced");
    record[*taskNo] = Value::number(next);
  }
  auto added = t.insert(record);
  if (!added)
    return StoredEntry{.how = StoredEntry::How::Refused, .refusal = added.error().message};
  return StoredEntry{.how = StoredEntry::How::Added, .record = *added};
}

// Begins a write batch of the table `file`, left open in `batches`.
Status beginBatch(table::TableSpace& space, std::string_view file,
                  std::vector<table::WriteBatch>& batches) {
  auto opened = space.open(file);
  if (!opened) return opened.error();
  auto batch = table::WriteBatch::begin(*opened);
  if (!batch) return batch.error();
  batches.push_back(std::move(*batch));
  return {};
}

// Stores the entries in the table `file` in one write batch, left open in
// `batches`: the caller commits every table's together, once all are stored.
// Of entries that share a UID the one read last is stored (an edited copy
// named after its original on the command line wins); an earlier one is
// skipped, and named unless it holds the same record.
Status storeAll(table::TableSpace& space, std::string_view file, const Incoming& incoming,
                ImportOutcome& outcome, std::vector<table::WriteBatch>& batches) {
  if (incoming.entries.empty()) return {};
  auto opened = space.open(file);
  if (!opened) return opened.error();
  const table::TableDef& def = (*opened)->definition();
  std::vector<std::string> uids;
  std::map<std::string_view, std::size_t> last;
  uids.reserve(incoming.entries.size());
  for (const Entry& entry : incoming.entries) uids.push_back(uidToStore(entry, def));
  for (std::size_t i = 0; i < uids.size(); ++i) last[uids[i]] = i;
  if (Status begun = beginBatch(space, file, batches); !begun) return begun;
  for (std::size_t i = 0; i < incoming.entries.size(); ++i) {
    const Entry& entry = incoming.entries[i];
    if (const std::size_t later = last.at(uids[i]); later != i) {
      if (incoming.entries[later].record != entry.record) {
        outcome.skipped.push_back(
            {incoming.files[i], describeEntry(file, entry.record),
             "the same UID comes again later in " + incoming.files[later].filename().string()});
      }
      continue;
    }
    auto stored = storeNamed(space, **opened, entry, uids[i]);
    if (!stored) return stored.error();
    switch (stored->how) {
      case StoredEntry::How::Added:
        ++outcome.added;
        break;
      case StoredEntry::How::Updated:
        ++outcome.updated;
        break;
      case StoredEntry::How::Unchanged:
        ++outcome.unchanged;
        break;
      case StoredEntry::How::Refused:
        outcome.skipped.push_back(
            {incoming.files[i], describeEntry(file, entry.record), stored->refusal});
        break;
    }
  }
  return {};
}

// How many recurring events the appointments were made from: their
// occurrences share the event's UID (one without a UID counts once).
int recurringEvents(const Incoming& appointments) {
  std::set<std::string_view> events;
  for (const Entry& entry : appointments.entries)
    if (entry.occurrence) events.insert(entry.uid);
  return static_cast<int>(events.size());
}

void noteShortened(const Incoming& incoming, std::string_view file, ImportOutcome& outcome) {
  for (std::size_t i = 0; i < incoming.entries.size(); ++i) {
    for (const std::string& field : incoming.entries[i].shortened) {
      outcome.shortened.push_back(
          {incoming.files[i], describeEntry(file, incoming.entries[i].record), field});
    }
  }
}

}  // namespace

std::string storedUid(const Entry& entry) {
  if (entry.uid.empty()) return "";
  return fittingUid(entry.uid, occurrenceSuffix(entry));
}

std::string describeEntry(std::string_view file, const table::Record& record) {
  const table::TableDef& def = tables::definitionOf(file);
  if (file == kCards) return "the card \"" + textOf(record, def, "Alias") + "\"";
  if (file == kChore) return "the to-do item \"" + textOf(record, def, "Name") + "\"";
  const std::optional<Date> day = fieldOf(record, def, "Date").asDate();
  return "the appointment \"" + textOf(record, def, "Name") + "\"" +
         (day ? " on " + strVal(*day) : std::string());
}

Result<StoredEntry> storeEntry(table::TableSpace& space, table::Table& t, const Entry& entry) {
  return storeNamed(space, t, entry, uidToStore(entry, t.definition()));
}

DateRange importRange(Date today) {
  const Date sunday = storableWeekEnding(today).value_or(weekEnding(today - 7));
  return {std::max(kFirstDate, sunday - (kWeeksBefore * 7 + 6)),
          std::min(kLastDate, sunday + kWeeksAfter * 7)};
}

std::vector<std::pair<std::filesystem::path, std::string>> ImportOutcome::notes() const {
  std::vector<std::pair<std::filesystem::path, std::string>> all;
  for (const ImportNote& cut : shortened)
    all.emplace_back(cut.file, cut.record + ": the text of " + cut.detail + " was cut to fit");
  for (const ImportNote& skip : skipped)
    all.emplace_back(skip.file, skip.record + " is skipped: " + skip.detail);
  return all;
}

std::string ImportOutcome::summary() const {
  std::string text = std::to_string(added) + " added, " + std::to_string(updated) + " updated, " +
                     std::to_string(skipped.size()) + " skipped";
  if (unchanged > 0) text += " (" + std::to_string(unchanged) + " unchanged)";
  if (recurring > 0) {
    text += "; " + std::to_string(recurring) +
            (recurring == 1 ? " recurring event" : " recurring events") + " shown from " +
            strVal(expanded.first) + " to " + strVal(expanded.last);
  }
  return text;
}

Result<ImportOutcome> importFiles(const std::vector<std::filesystem::path>& files,
                                  table::TableSpace& space, Date today) {
  const DateRange range = importRange(today);
  Incoming appointments, toDos, cards;
  for (const std::filesystem::path& file : files) {
    if (Status read = readFile(file, range, appointments, toDos, cards); !read)
      return fail(read.error().message + std::string(kNothingStored));
  }
  ImportOutcome outcome;
  outcome.recurring = recurringEvents(appointments);
  outcome.expanded = range;
  const std::pair<std::string_view, const Incoming*> parts[] = {
      {kDiary, &appointments}, {kChore, &toDos}, {kCards, &cards}};
  for (const auto& [file, incoming] : parts) noteShortened(*incoming, file, outcome);
  std::vector<table::WriteBatch> batches;
  batches.reserve(std::size(parts) + 1);
  // The TaskNo counter's writes join a batch of their own, committed with
  // the records that drew from it: one write of VAR.DB for the import, not
  // one for every record added. The tables it looks through for numbers in
  // use stay open meanwhile, not opened anew for every number.
  std::vector<std::shared_ptr<table::Table>> numbered;
  if (!appointments.entries.empty() || !toDos.entries.empty()) {
    for (std::string_view file : tables::TaskCounter::kNumbered) {
      if (!space.exists(file)) continue;
      auto opened = space.open(file);
      if (!opened) return fail(opened.error().message + std::string(kNothingStored));
      numbered.push_back(std::move(*opened));
    }
    if (Status counted = beginBatch(space, tables::TaskCounter::kTable, batches); !counted)
      return fail(counted.error().message + std::string(kNothingStored));
  }
  for (const auto& [file, incoming] : parts) {
    // On failure the open batches undo what was stored.
    if (Status stored = storeAll(space, file, *incoming, outcome, batches); !stored)
      return fail(stored.error().message + std::string(kNothingStored));
  }
  // The last begun first: a batch begun inside another's transaction ends before it.
  for (auto batch = batches.rbegin(); batch != batches.rend(); ++batch) {
    if (Status committed = batch->commit(); !committed) return committed.error();
  }
  return outcome;
}

}  // namespace almanor::exchange
