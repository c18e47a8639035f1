/*
 * Lists the appointments of a span of weeks and the open to-do items as text, tab-separated lines
 * or JSON. listAgenda turns the options into a range of days, reads both tables through one
 * TableSpace and gathers the items in an Agenda before a writer starts, so a table that cannot be
 * read leaves `out` untouched. The two readers find their columns by name through FieldReader.
 * Each walks its table in the table's own order and stops at the first record past the part it
 * wants, so both depend on that order.
 */
#include "app/agenda_command.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdint>
#include <iomanip>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/report_command.h"
#include "host/core/date_text.h"
#include "host/table/table.h"
#include "host/table/table_space.h"

namespace almanor::app {
namespace {

// One shape serves both lists. An appointment has its `date` set, since the reader stops at a
// record without a day, and writeText relies on that when it dereferences it. A to-do item that
// was not started has none.
struct Item {
  std::optional<Date> date;  // an appointment's day; a to-do item's start
  std::string rank;
  std::string name;
  std::int64_t taskNo = 0;
};

struct Agenda {
  Date from;
  Date to;
  std::vector<Item> appointments;
  std::vector<Item> todo;  // open: no finished date
};

// The named fields of a table, found once, then taken from each record.
class FieldReader {
 public:
  // The first name the table lacks fails the whole reader, before a record is read. Positions are
  // kept in the order of `names`, so the caller finds the first name's value at index 0 of what
  // take() returns.
  static Result<FieldReader> of(const table::Table& t,
                                std::initializer_list<std::string_view> names) {
    FieldReader reader;
    for (std::string_view name : names) {
      auto i = t.definition().fieldIndex(name);
      if (!i) return fail("The table " + t.fileName() + " has no field named " + std::string(name));
      reader.fields_.push_back(*i);
    }
    return reader;
  }
  // The record's fields in the order named.
  std::vector<Value> take(const table::Record& record) const {
    std::vector<Value> values;
    for (std::size_t i : fields_) values.push_back(record[i]);
    return values;
  }

 private:
  std::vector<std::size_t> fields_;
};

// A value that holds no text becomes an empty string, not an error.
std::string textOf(const Value& v) {
  return std::string(v.text().value_or(""));
}
// A value that holds no number counts as 0, and the cast drops a fraction.
std::int64_t numberOf(const Value& v) {
  return static_cast<std::int64_t>(v.number().value_or(0));
}

// Starts at the first record on or after `from` and ends after `to`, both days included. This
// works only while DIARY.DB is ordered by date.
Result<std::vector<Item>> appointments(table::TableSpace& tables, Date from, Date to) {
  auto diary = tables.open("DIARY.DB");
  if (!diary) return diary.error();
  auto reader = FieldReader::of(**diary, {"Date", "Rank", "Name", "TaskNo"});
  if (!reader) return reader.error();
  std::vector<Item> items;
  for (auto id = (*diary)->seekAtOrAfter(Value::date(from)); id; id = (*diary)->next(*id)) {
    auto record = (*diary)->read(*id);
    if (!record) return record.error();
    const std::vector<Value> v = reader->take(*record);
    const std::optional<Date> day = v[0].asDate();
    // A record without a day ends the walk too, so each Item made here has a date.
    if (!day || *day > to) break;
    items.push_back({day, textOf(v[1]), textOf(v[2]), numberOf(v[3])});
  }
  return items;
}

// The items without a finished date come first in the table's order.
Result<std::vector<Item>> openToDo(table::TableSpace& tables) {
  auto chore = tables.open("CHORE.DB");
  if (!chore) return chore.error();
  // The order of these names fixes the indexes v[0] to v[4] below; change them together.
  auto reader = FieldReader::of(**chore, {"Finished", "Started", "Rank", "Name", "TaskNo"});
  if (!reader) return reader.error();
  std::vector<Item> items;
  for (auto id = (*chore)->first(); id; id = (*chore)->next(*id)) {
    auto record = (*chore)->read(*id);
    if (!record) return record.error();
    const std::vector<Value> v = reader->take(*record);
    // The first finished item ends the walk, and the records after it are not read.
    if (!v[0].isBlank()) break;
    items.push_back({v[1].asDate(), textOf(v[2]), textOf(v[3]), numberOf(v[4])});
  }
  return items;
}

std::string iso(const std::optional<Date>& day) {
  return day ? formatDate(*day, DateFormat::Iso) : std::string();
}

void writeText(const Agenda& agenda, std::ostream& out) {
  out << "Appointments from " << strVal(agenda.from) << " to " << strVal(agenda.to) << "\n";
  if (agenda.appointments.empty()) out << "  none\n";
  for (const Item& a : agenda.appointments) {
    // setw holds for a single output, so it is set again for each rank. It pads a short rank to
    // four characters and does not cut a longer one.
    out << "  " << weekdayName(a.date->dowOrd()).substr(0, 3) << " " << strVal(*a.date) << "  "
        << std::left << std::setw(4) << a.rank << "  " << a.name << "  (" << a.taskNo << ")\n";
  }
  out << "Open to-do items\n";
  if (agenda.todo.empty()) out << "  none\n";
  for (const Item& t : agenda.todo) {
    out << "  " << std::left << std::setw(4) << t.rank << "  " << t.name << "  (" << t.taskNo
        << ")";
    if (t.date) out << "  started " << strVal(*t.date);
    out << "\n";
  }
}

// A field of a tab-separated line: tabs, line ends and backslashes escaped.
std::string tsvField(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      // Escaping the backslash itself keeps the text recoverable: a real tab becomes \t, while a
      // backslash followed by a t in the text becomes \\t.
      case '\\':
        out += "\\\\";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void writeTsv(const Agenda& agenda, std::ostream& out) {
  // Both kinds of line have these six columns. An appointment leaves `started` empty, and a to-do
  // item leaves `date` empty, hence the two tabs after its kind.
  out << "kind\tdate\trank\tname\ttaskno\tstarted\n";
  for (const Item& a : agenda.appointments) {
    out << "appointment\t" << iso(a.date) << "\t" << tsvField(a.rank) << "\t" << tsvField(a.name)
        << "\t" << a.taskNo << "\t\n";
  }
  for (const Item& t : agenda.todo) {
    out << "todo\t\t" << tsvField(t.rank) << "\t" << tsvField(t.name) << "\t" << t.taskNo << "\t"
        << iso(t.date) << "\n";
  }
}

QString qText(const std::string& text) {
  return QString::fromStdString(text);
}

void writeJson(const Agenda& agenda, std::ostream& out) {
  QJsonArray appointments;
  for (const Item& a : agenda.appointments) {
    // On 64-bit Linux std::int64_t is long but qint64 is long long, so without the cast to qint64
    // the choice of QJsonValue constructor would be ambiguous.
    appointments.append(QJsonObject{{"date", qText(iso(a.date))},
                                    {"rank", qText(a.rank)},
                                    {"name", qText(a.name)},
                                    {"taskNo", static_cast<qint64>(a.taskNo)}});
  }
  QJsonArray todo;
  for (const Item& t : agenda.todo) {
    // An item that was not started gets null for `started`, not an empty string; the key is
    // present either way.
    todo.append(QJsonObject{{"rank", qText(t.rank)},
                            {"name", qText(t.name)},
                            {"taskNo", static_cast<qint64>(t.taskNo)},
                            {"started", t.date ? QJsonValue(qText(iso(t.date))) : QJsonValue()}});
  }
  const QJsonObject root{{"from", qText(iso(agenda.from))},
                         {"to", qText(iso(agenda.to))},
                         {"appointments", appointments},
                         {"todo", todo}};
  // QJsonObject keeps its keys sorted, so `appointments` is written ahead of `from` whatever the
  // order above.
  out << QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}

}  // namespace

int listAgenda(const AgendaOptions& options, const std::filesystem::path& folder, Date today,
               std::ostream& out, std::ostream& err) {
  // The week is checked ahead of the folder, so a bad date gives status 2 even when the folder is
  // missing too.
  auto sunday = firstWeekOf(options.week, today);
  if (!sunday) {
    err << "almanor: " << sunday.error().message << "\n" << agendaUsage();
    return 2;
  }
  std::error_code error;
  // With the error code given, a folder that cannot be examined counts as missing and throws
  // nothing.
  if (!std::filesystem::is_directory(folder, error)) {
    err << "almanor: There is no data folder " << folder.string() << "\n";
    return 1;
  }
  table::TableSpace tables(std::filesystem::absolute(folder, error),
                           table::TableSpace::OlderFormats::Refuse);
  // The first week runs from the Monday six days before `sunday`. One week adds 0 days to the end,
  // three weeks add 14, which makes 21 days in all. The end is held at kLastDate.
  Agenda agenda{
      *sunday - 6, std::min(*sunday + std::int64_t{7} * (options.weeks - 1), kLastDate), {}, {}};
  auto listed = appointments(tables, agenda.from, agenda.to);
  // The to-do table is opened only once the appointments are read. Otherwise their error is
  // carried into `open`, so the one check below covers both reads.
  auto open = listed ? openToDo(tables) : Result<std::vector<Item>>(listed.error());
  if (!open) {
    err << "almanor: " << open.error().message << "\n";
    return 1;
  }
  agenda.appointments = std::move(*listed);
  agenda.todo = std::move(*open);
  switch (options.format) {
    case AgendaOptions::Format::Text:
      writeText(agenda, out);
      break;
    case AgendaOptions::Format::Tsv:
      writeTsv(agenda, out);
      break;
    case AgendaOptions::Format::Json:
      writeJson(agenda, out);
      break;
  }
  return 0;
}

}  // namespace almanor::app
