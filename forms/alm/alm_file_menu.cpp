// The window's own File menu entries: import of iCalendar and vCard files,
// export of the appointments, the to-do items or the cards, and the sync
// with a server when the program offers one.

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "forms/alm/alm_calendar.h"
#include "host/core/date.h"
#include "host/form/engine.h"
#include "planner/exchange/folder_export.h"
#include "planner/exchange/folder_import.h"
#include "planner/tables/identity.h"

namespace almanor::alm {
namespace {

using form::Event;

enum FileCommand : int {
  kImport = form::kFormCommandBase,
  kExportAppointments,
  kExportToDos,
  kExportCards,
  kSync,
};

constexpr std::string_view kSyncCommand = "Sync";
constexpr const char* kCalendarFilter = "iCalendar files (*.ics)";
constexpr const char* kCardFilter = "vCard files (*.vcf)";
constexpr const char* kAnyFilter = "All files (*)";

struct ExportEntry {
  int id;
  const char* text;
  exchange::ExportKind kind;
  const char* caption;
  const char* suggested;
  const char* done;  // the status line's text before the file's path
};
const std::array<ExportEntry, 3> kExports{{
    {kExportAppointments, "&Export Appointments...", exchange::ExportKind::Appointments,
     "Export Appointments", "appointments.ics", "Appointments exported to "},
    {kExportToDos, "Export &To-Do Items...", exchange::ExportKind::ToDos, "Export To-Do Items",
     "todo.ics", "To-do items exported to "},
    {kExportCards, "Export C&ards...", exchange::ExportKind::Cards, "Export Cards", "cards.vcf",
     "Cards exported to "},
}};

// What an import left out or cut, one line each.
std::string importNotes(const exchange::ImportOutcome& outcome) {
  std::string text;
  for (const auto& [file, note] : outcome.notes())
    text += (text.empty() ? "" : "\n") + file.filename().string() + ": " + note;
  return text;
}

// Every record of the entry's kind into the file the user chooses.
void exportRecords(form::Form& form, const ExportEntry& entry) {
  const bool cards = entry.kind == exchange::ExportKind::Cards;
  const std::optional<std::filesystem::path> file = form.engine().ui().chooseFileToSave(
      entry.caption, entry.suggested, {cards ? kCardFilter : kCalendarFilter, kAnyFilter});
  if (!file) return;
  if (Status written = exchange::exportFile(entry.kind, {kFirstDate, kLastDate}, form.tables(),
                                            tables::systemNow(), *file);
      !written) {
    form.msgStop("Error", written.error().message);
    return;
  }
  form.message(entry.done + file->string());
}

}  // namespace

void AlmCalendar::offerFileMenu() {
  addFileMenuEntry("&Import...", kImport);
  for (const ExportEntry& entry : kExports) addFileMenuEntry(entry.text, entry.id);
  if (engine().programCommands().offers(kSyncCommand)) addFileMenuEntry("S&ync", kSync);
}

void AlmCalendar::fileCommand(Event& event) {
  // A command meant for an object reaches the form twice: first as the
  // prefilter, then once more if no object kept it. It is handled once.
  if (!event.isPreFilter() && !event.isFormEvent()) return;
  const int id = event.id();
  if (!form::isFormCommand(id)) return;
  event.disableDefault();
  if (id == kImport) return importFiles();
  if (id == kSync) return runSync();
  const auto entry = std::ranges::find(kExports, id, &ExportEntry::id);
  if (entry != kExports.end()) exportRecords(*this, *entry);
}

// The records come in through the tables; the week shown follows DIARY.DB's
// changes as after any companion's post, the lists and companions through
// their tables.
void AlmCalendar::importFiles() {
  const std::vector<std::filesystem::path> files =
      engine().ui().chooseFilesToOpen("Import", {kCalendarFilter, kCardFilter, kAnyFilter});
  if (files.empty()) return;
  auto outcome = exchange::importFiles(files, tables(), today());
  if (!outcome) {
    msgStop("Error", outcome.error().message);
    return;
  }
  DiaryUpdate();
  message(outcome->summary());
  if (const std::string notes = importNotes(*outcome); !notes.empty()) msgInfo("Import", notes);
}

void AlmCalendar::runSync() {
  auto synced = engine().programCommands().run(kSyncCommand);
  DiaryUpdate();  // what the server sent is in DIARY.DB, whatever else failed
  if (!synced) {
    msgStop("Error", synced.error().message);
    return;
  }
  message(*synced);
}

}  // namespace almanor::alm
