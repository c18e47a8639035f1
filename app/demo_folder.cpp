/*
 * Fills an empty data folder with sample appointments, to-do items and cards dated around a given
 * day. writeDemoRecords builds the records in memory from the constant lists, checks that the
 * three tables are empty, then inserts under one write batch per table and starts to commit only
 * when the inserts have all succeeded. One task counter runs through the appointments and on into
 * the to-do items, so no number occurs in both tables. writeDemo adds the message and the exit
 * status for the command line.
 */
#include "app/demo_folder.h"

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/table/table.h"
#include "host/table/write_batch.h"
#include "planner/tables/record_of.h"
#include "planner/tables/system_tables.h"

namespace almanor::app {
namespace {

// Adds a record of `file` from the named fields, the others blank.
Status add(std::vector<table::Record>& records, std::string_view file, tables::FieldValues fields) {
  // A record that cannot be built leaves `records` as it was, and the caller passes the error on.
  auto record = tables::recordOf(file, fields);
  if (!record) return record.error();
  records.push_back(std::move(*record));
  return {};
}

// The texts are views, not copies, so an entry must be made from string literals or other text
// that outlives it. Days 0 to 6 are this week and 7 to 13 the next, Monday to Sunday.
struct Appointment {
  int day;  // from the Monday of this week: 0 .. 13
  std::string_view rank;
  std::string_view name;
  std::string_view desc;  // formatted, or empty
};

// This week and the next, Saturday of this week and Wednesday of the next
// left free.
constexpr std::array kAppointments = {
    Appointment{0, "09", "Team meeting", ""},
    Appointment{0, "13", "Lunch with Ann Miller",
                "<p>At <b>Rosa's</b>, corner of Main and 5th.</p>"},
    Appointment{1, "08", "Dentist, 8:30",
                "<p>Bring the <i>insurance card</i>.</p><ul><li>Ask about the check-up"
                "</li><li>Next visit in six months</li></ul>"},
    Appointment{1, "17", "Pick up the dry cleaning", ""},
    Appointment{2, "10", "Budget review", "<p><b>Figures due</b> the day before.</p>"},
    Appointment{3, "", "Call the plumber", ""},
    Appointment{3, "15", "Project kick-off", ""},
    Appointment{4, "12", "Haircut", ""},
    Appointment{4, "19", "Dinner with the Bakers",
                "<p>Bring <span style=\"color:#aa0000;\">dessert</span>.</p>"},
    Appointment{6, "11", "Brunch with Sam", ""},
    Appointment{7, "09", "Weekly planning", ""},
    Appointment{7, "14", "Car service",
                "<p>Garage opens at <u>8</u>; ask for the winter tyres.</p>"},
    Appointment{8, "16", "Piano lesson", ""},
    Appointment{10, "10", "Quarterly report due", "<p>Send to <b>all department heads</b>.</p>"},
    Appointment{10, "18", "Book club", ""},
    Appointment{11, "09", "Flight to Chicago, 9:45", "<p>Terminal B. Check in online.</p>"},
    Appointment{12, "", "Conference, day 2", ""},
    Appointment{13, "17", "Back home", ""},
};

// The state decides which dates chores() fills in: none of Started and Finished for Open, Started
// alone for Started, both for Finished.
enum class ChoreState { Open, Started, Finished };

// An item starts the day after `created` and a finished one ends yesterday. A finished item
// therefore needs a `created` of at least 2, or it would end before it started; a started one
// needs at least 1, or its start would lie in the future.
struct Chore {
  ChoreState state;
  std::string_view rank;
  std::string_view name;
  int created;  // days before today
  std::string_view desc;
};

constexpr std::array kChores = {
    Chore{ChoreState::Open, "A1", "Renew passport", 12,
          "<p>Form, <b>two photos</b> and the old passport.</p>"},
    Chore{ChoreState::Open, "A2", "Book the holiday flat", 5, ""},
    Chore{ChoreState::Open, "B1", "Clear out the garage", 20, ""},
    Chore{ChoreState::Started, "A1", "Tax return", 30,
          "<ul><li>Bank statements</li><li>Receipts for the study</li></ul>"},
    Chore{ChoreState::Started, "B2", "Paint the fence", 9, ""},
    Chore{ChoreState::Finished, "", "Send birthday card to Mum", 14, ""},
    Chore{ChoreState::Finished, "", "Pay the electricity bill", 6, ""},
};

// The to-do form's mark of a finished item.
constexpr std::string_view kFinishedRank = "___ ";

// The entries below are filled by position and the members all have one type, so reordering the
// members would shift the texts into wrong fields without an error from the compiler.
struct Card {
  std::string_view alias, last, first, firm, phone, ext, address, city, state, zip;
};

constexpr std::array kCards = {
    Card{"ann", "Miller", "Ann", "", "(555) 123-4567", "", "12 Elm Street", "Springfield", "IL",
         "62701"},
    Card{"bob", "Baker", "Bob", "Baker & Sons", "(555) 987-6543", "12", "4 Mill Road",
         "Springfield", "IL", "62702"},
    Card{"carol", "Diaz", "Carol", "", "(555) 246-8100", "", "88 Oak Avenue", "Riverton", "WY",
         "82501"},
    Card{"dentist", "Okafor", "Grace", "Smile Dental", "(555) 300-1200", "", "1 Clinic Way",
         "Springfield", "IL", "62703"},
    Card{"ed", "Novak", "Ed", "", "(555) 777-0001", "", "5 Lake Drive", "Madison", "WI", "53703"},
    Card{"fran", "Lee", "Frances", "Lee Design", "(555) 410-2020", "7", "200 Market St", "Chicago",
         "IL", "60601"},
    Card{"garage", "", "", "Main Street Garage", "(555) 222-3344", "", "301 Main Street",
         "Springfield", "IL", "62701"},
    Card{"hank", "Schmidt", "Hank", "", "(555) 640-9988", "", "17 Birch Lane", "Dayton", "OH",
         "45402"},
    Card{"library", "", "", "Springfield Public Library", "(555) 555-0199", "", "10 Library Plaza",
         "Springfield", "IL", "62704"},
    Card{"mum", "Miller", "Rose", "", "(555) 123-9000", "", "3 Hill Road", "Peoria", "IL", "61602"},
    Card{"plumber", "", "", "Quick Fix Plumbing", "(555) 808-4321", "", "", "Springfield", "IL",
         ""},
    Card{"sam", "Patel", "Sam", "", "(555) 350-7070", "", "41 River Street", "Springfield", "IL",
         "62702"},
};

Value alphaOf(std::string_view text) {
  return Value::alpha(std::string(text));
}
// For the Desc fields, whose text carries formatting tags; the plain fields go through alphaOf.
Value memoOf(std::string_view html) {
  return Value::memo(std::string(html));
}

Status appointments(Date today, double& taskNo, std::vector<table::Record>& records) {
  // weekEnding gives the Sunday that closes the week, so six days back is its Monday, the day 0 of
  // the list.
  const Date monday = weekEnding(today) - 6;
  records.reserve(kAppointments.size());
  for (const Appointment& a : kAppointments) {
    // TaskNo is raised before use, so the first record gets 1. Created moves on by half the
    // appointment's day, in whole numbers: day 0 gives ten days before today, and day 13 adds 6,
    // which gives four days before. It thus stays in the past for the whole list.
    Status added = add(records, "DIARY.DB",
                       {{"Date", Value::date(monday + a.day)},
                        {"Rank", alphaOf(a.rank)},
                        {"Name", alphaOf(a.name)},
                        {"TaskNo", Value::number(++taskNo)},
                        {"Created", Value::date(today - 10 + a.day / 2)},
                        {"Desc", memoOf(a.desc)}});
    if (!added) return added;
  }
  return {};
}

Status chores(Date today, double& taskNo, std::vector<table::Record>& records) {
  records.reserve(kChores.size());
  for (const Chore& c : kChores) {
    // Dates count back from today. With `created` 30 the tax return was created 30 days ago and
    // started 29 days ago; with 6 the electricity bill was created 6 days ago, started 5 days ago
    // and finished yesterday.
    const Date created = today - c.created;
    const bool finished = c.state == ChoreState::Finished;
    // A blank Finished is what the agenda command takes for an open item, so the open and the
    // started ones are both listed there. A finished item gets kFinishedRank, whatever rank its
    // entry holds.
    Status added =
        add(records, "CHORE.DB",
            {{"Finished", finished ? Value::date(today - 1) : Value()},
             {"Rank", alphaOf(finished ? kFinishedRank : c.rank)},
             {"Created", Value::date(created)},
             {"TaskNo", Value::number(++taskNo)},
             {"Name", alphaOf(c.name)},
             {"Desc", memoOf(c.desc)},
             {"Started", c.state == ChoreState::Open ? Value() : Value::date(created + 1)}});
    if (!added) return added;
  }
  return {};
}

// Cards carry no TaskNo, so the counter is not handed on to here.
Status cards(std::vector<table::Record>& records) {
  records.reserve(kCards.size());
  for (const Card& c : kCards) {
    Status added = add(records, "CARD.DB",
                       {{"Alias", alphaOf(c.alias)},
                        {"Last", alphaOf(c.last)},
                        {"First", alphaOf(c.first)},
                        {"Firm", alphaOf(c.firm)},
                        {"Phone", alphaOf(c.phone)},
                        {"Ext", alphaOf(c.ext)},
                        {"Address1", alphaOf(c.address)},
                        {"City", alphaOf(c.city)},
                        {"State", alphaOf(c.state)},
                        {"Zip", alphaOf(c.zip)}});
    if (!added) return added;
  }
  return {};
}

}  // namespace

Status writeDemoRecords(table::TableSpace& tables, Date today) {
  // Passed by reference through both builders: the 18 appointments take 1 to 18 and the 7 to-do
  // items 19 to 25.
  double taskNo = 0;
  // The order here sets the indexes used below: samples[i], opened[i] and the batch begun for i
  // belong to the same table.
  std::array<std::pair<std::string_view, std::vector<table::Record>>, 3> samples = {{
      {"DIARY.DB", {}},
      {"CHORE.DB", {}},
      {"CARD.DB", {}},
  }};
  // The records are all built before a table is opened, so a failure here has touched nothing in
  // the folder.
  if (Status built = appointments(today, taskNo, samples[0].second); !built) return built;
  if (Status built = chores(today, taskNo, samples[1].second); !built) return built;
  if (Status built = cards(samples[2].second); !built) return built;
  std::vector<std::shared_ptr<table::Table>> opened;
  for (const auto& [file, records] : samples) {
    auto table = tables.open(file);
    if (!table) return table.error();
    // The three tables are all checked before the first insert. A single record in one of them
    // refuses the whole demo, so the samples never mix with a user's own data.
    if ((*table)->count() != 0) {
      return fail("The data folder " + tables.directory().string() + " holds records already (" +
                  std::string(file) + "); --demo fills only a new or empty folder");
    }
    opened.push_back(*table);
  }
  // All three tables or none: a write refused in one undoes the others'.
  std::vector<table::WriteBatch> batches;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    auto batch = table::WriteBatch::begin(opened[i]);
    if (!batch) return batch.error();
    // Moving the batch into the vector keeps it open beyond this turn of the loop, since no commit
    // may come before the last table's insert.
    batches.push_back(std::move(*batch));
    if (Status written = opened[i]->insertAll(samples[i].second); !written) return written;
  }
  for (table::WriteBatch& batch : batches) {
    if (Status committed = batch.commit(); !committed) return committed;
  }
  // The set-up raises the TaskNo counter to the numbers now in use.
  return tables::setUpDataDirectory(tables);
}

// On failure the reason goes to `err` and nothing to `out`.
int writeDemo(table::TableSpace& tables, Date today, std::ostream& out, std::ostream& err) {
  if (Status written = writeDemoRecords(tables, today); !written) {
    err << "almanor: " << written.error().message << "\n";
    return 1;
  }
  const std::string folder = tables.directory().string();
  // The counts come from the lists themselves, so the message stays right when entries are added
  // or taken out.
  out << "The data folder " << folder << " holds " << kAppointments.size() << " appointments, "
      << kChores.size() << " to-do items and " << kCards.size()
      << " cards around today; start the planner on it with: almanor --data " << folder << "\n";
  return 0;
}

}  // namespace almanor::app
