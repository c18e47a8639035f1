/*
 * Runs the checks of a script by comparing the expected words with what the engine, the user
 * interface and the tables hold now. run() hands the words to runCommand() with the commands_
 * table, and the handler finds its target, reads its state and returns an Outcome: empty when the
 * check holds, else a Mismatch with the expected and the seen. Checks on boxes and reports also
 * move the user interface on to its next unchecked one, so their order in a script matters.
 */
#include "host/script/check_commands.h"

#include "host/form/engine.h"
#include "host/form/form.h"
#include "host/form/form_object.h"
#include "host/form/geometry.h"
#include "host/script/script_targets.h"
#include "host/script/script_user_interface.h"
#include "host/table/table.h"
#include "host/table/table_space.h"

namespace almanor::script {
namespace {

// Both sides are written through yesNo(), so any spelling parseYesNo() accepts compares equal to
// the state it means.
Outcome sameYesNo(const std::string& word, bool seen) {
  auto expected = parseYesNo(word);
  if (!expected) return Mismatch{"yes or no", inQuotes(word)};
  return same(std::string(yesNo(*expected)), std::string(yesNo(seen)));
}

Outcome sameNumber(const std::string& word, std::int64_t seen) {
  auto expected = parseNumber(word, 0);
  if (!expected) return Mismatch{"a number from 0", inQuotes(word)};
  return same(std::to_string(*expected), std::to_string(seen));
}

}  // namespace

// The comparison is exact, letter case and spaces included; both texts are quoted in the mismatch
// so that an empty one still shows.
Outcome same(const std::string& expected, const std::string& seen) {
  if (expected == seen) return std::nullopt;
  return Mismatch{inQuotes(expected), inQuotes(seen)};
}

CheckCommands::CheckCommands(form::Engine& engine, const ScriptTargets& targets,
                             ScriptUserInterface& ui, table::TableSpace& tables)
    : engine_(engine), targets_(targets), ui_(ui), tables_(tables) {
  // Each entry holds the name, the usage text, the fewest and the most words after the name, and
  // the handler. The handlers index their words without checking, so these bounds must cover every
  // a[i] they read. They also capture this, so a copy of the object would still run them on the
  // original.
  commands_ = {
      {"open", "expect open TITLE N", 2, 2,
       [this](const Args& a) {
         // The title is counted, not looked up as a window, so "expect open TITLE 0" can check
         // that no such window is open.
         return sameNumber(a[1], static_cast<std::int64_t>(engine_.countOf(a[0])));
       }},
      {"active", "expect active TITLE", 1, 1, [this](const Args& a) { return active(a); }},
      {"visible", "expect visible TITLE yes|no", 2, 2,
       [this](const Args& a) -> Outcome {
         Found<form::Form> w = targets_.window(a[0]);
         if (!w) return w.why();
         return sameYesNo(a[1], w->window().visible);
       }},
      {"edit", "expect edit TITLE yes|no", 2, 2,
       [this](const Args& a) -> Outcome {
         Found<form::Form> w = targets_.window(a[0]);
         if (!w) return w.why();
         return sameYesNo(a[1], w->isEdit());
       }},
      {"focus", "expect focus TITLE PATH", 2, 2, [this](const Args& a) { return focus(a); }},
      {"value", "expect value TITLE PATH [ROW] TEXT", 3, 4,
       [this](const Args& a) { return value(a); }},
      {"shown", "expect shown TITLE PATH yes|no", 3, 3,
       [this](const Args& a) -> Outcome {
         Found<form::FormObject> o = targets_.object(a[0], a[1]);
         if (!o) return o.why();
         return sameYesNo(a[2], o->shown());
       }},
      {"color", "expect color TITLE PATH COLOR", 3, 3, [this](const Args& a) { return color(a); }},
      {"highlighted", "expect highlighted TITLE PATH yes|no", 3, 3,
       [this](const Args& a) -> Outcome {
         Found<form::FormObject> o = targets_.object(a[0], a[1]);
         if (!o) return o.why();
         return sameYesNo(a[2], o->highlighted());
       }},
      {"record", "expect record TITLE PATH N", 3, 3, [this](const Args& a) { return record(a); }},
      {"locked", "expect locked TITLE PATH yes|no", 3, 3,
       [this](const Args& a) -> Outcome {
         Found<form::FormObject> o = targets_.object(a[0], a[1]);
         if (!o) return o.why();
         return sameYesNo(a[2], o->form().locked(*o));
       }},
      {"status", "expect status TEXT", 1, 1,
       [this](const Args& a) { return same(a[0], ui_.current()); }},
      {"box", "expect box CAPTION TEXT", 2, 2, [this](const Args& a) { return box(a); }},
      {"nobox", "expect nobox", 0, 0, [this](const Args&) { return nobox(); }},
      {"report",
       "expect report view|print NAME TABLE portrait|landscape ENDPAGE|all [one|two letter|a4]", 5,
       7, [this](const Args& a) { return report(a); }},
      {"noreport", "expect noreport", 0, 0, [this](const Args&) { return noreport(); }},
      {"rows", "expect rows FILE N", 2, 2, [this](const Args& a) { return rows(a); }},
      {"field", "expect field FILE N FIELD TEXT", 4, 4, [this](const Args& a) { return field(a); }},
  };
}

Outcome CheckCommands::run(const std::vector<std::string>& words) const {
  return runCommand(commands_, words, "check");
}

Outcome CheckCommands::active(const Args& a) const {
  // The window is looked up first, so a title that finds none is reported as such and not as
  // another window being active.
  if (Found<form::Form> w = targets_.window(a[0]); !w) return w.why();
  const form::Form* now = engine_.active();
  if (!now) return Mismatch{inQuotes(a[0]), "no active window"};
  return same(a[0], now->title());
}

Outcome CheckCommands::focus(const Args& a) const {
  Found<form::FormObject> o = targets_.object(a[0], a[1]);
  if (!o) return o.why();
  // The focus inside that window, whether or not the window is active.
  const form::FormObject* now = o->form().focus();
  // Naming a container is enough: the check holds when the focus is on an object inside it.
  if (now && o->contains(*now)) return std::nullopt;
  return Mismatch{"the focus on " + o->path(), now ? "the focus on " + now->path() : "no focus"};
}

Outcome CheckCommands::value(const Args& a) const {
  Found<form::FormObject> o = targets_.object(a[0], a[1]);
  if (!o) return o.why();
  // Three words mean that no row was given and the last is the text; with four, the third is the
  // row, counted from 1.
  if (a.size() == 3) return same(a[2], o->displayText());
  auto row = parseNumber(a[2], 1);
  if (!row) return Mismatch{"a row number from 1", inQuotes(a[2])};
  return same(a[3], o->displayTextAt(*row));
}

Outcome CheckCommands::color(const Args& a) const {
  Found<form::FormObject> o = targets_.object(a[0], a[1]);
  if (!o) return o.why();
  const std::optional<form::Color> seen = o->color();
  const std::string seenName = seen ? form::colorName(*seen) : "Default";
  if (sameName(a[2], "Default")) return same("Default", seenName);
  form::Color expected;
  if (!form::colorByName(a[2], expected)) {
    return Mismatch{"a colour: White, LightBlue, Black, Gray, #rrggbb or Default", inQuotes(a[2])};
  }
  // Both colours go through colorName(), so a colour given as #rrggbb matches the same colour
  // given by name.
  return same(form::colorName(expected), seenName);
}

Outcome CheckCommands::record(const Args& a) const {
  Found<form::FormObject> o = targets_.object(a[0], a[1]);
  if (!o) return o.why();
  // Asked before recNo(), so an unbound object fails with that reason rather than over a record
  // number.
  if (!o->boundContainer()) return Mismatch{a[1] + " bound to a table", "it is not bound"};
  return sameNumber(a[2], o->form().recNo(*o));
}

Outcome CheckCommands::box(const Args& a) const {
  const ShownBox* oldest = ui_.nextUnchecked();
  const std::string expected = "a box " + inQuotes(a[0]) + " saying " + inQuotes(a[1]);
  if (!oldest) return Mismatch{expected, "no box left unchecked"};
  // The box is used up before it is compared: after a mismatch the next check looks at the next
  // box. oldest is still read below, so markChecked() must leave the box in place.
  ui_.markChecked();
  if (oldest->caption == a[0] && oldest->text == a[1]) return std::nullopt;
  return Mismatch{expected,
                  "a box " + inQuotes(oldest->caption) + " saying " + inQuotes(oldest->text)};
}

// Looks without marking, so the box it complains of is still there for a later "expect box".
Outcome CheckCommands::nobox() const {
  const ShownBox* oldest = ui_.nextUnchecked();
  if (!oldest) return std::nullopt;
  return Mismatch{"every box checked", std::to_string(ui_.uncheckedCount()) +
                                           " unchecked, the oldest " + inQuotes(oldest->caption) +
                                           " saying " + inQuotes(oldest->text)};
}

namespace {

// A report as the check line spells it: "view ALMCDP DIARYREP.DB portrait all",
// with its pages to a sheet and the sheet's paper when asked: "... two a4".
std::string reportText(const RunReport& run, bool withSheets = false) {
  const form::ReportRequest& r = run.request;
  // The order and spelling of the words must follow the usage line of "expect report", as the two
  // are compared as one string. Copies are named only when their number is not 1, so a run of 2
  // copies reads "... all copies 2" and differs from a line that ends in "all".
  return std::string(run.kind == RunReport::Kind::View ? "view" : "print") + " " + r.name + " " +
         r.masterTable + " " +
         (r.orient == form::PrintOrientation::Portrait ? "portrait" : "landscape") + " " +
         (r.endPage ? std::to_string(*r.endPage) : "all") +
         (r.nCopies == 1 ? "" : " copies " + std::to_string(r.nCopies)) +
         (withSheets ? std::string(r.twoPerSheet ? " two " : " one ") +
                           (r.paper == form::SheetPaper::A4 ? "a4" : "letter")
                     : "");
}

}  // namespace

Outcome CheckCommands::report(const Args& a) const {
  const RunReport* oldest = ui_.nextUncheckedReport();
  std::string expected = a[0];
  for (std::size_t i = 1; i < a.size(); ++i) expected += " " + a[i];
  if (!oldest) return Mismatch{"the report " + inQuotes(expected), "no report left unchecked"};
  ui_.markReportChecked();
  // Five words leave the sheets out, so a script that does not name them passes whatever they are;
  // more words compare them too.
  return same(expected, reportText(*oldest, a.size() > 5));
}

Outcome CheckCommands::noreport() const {
  const RunReport* oldest = ui_.nextUncheckedReport();
  if (!oldest) return std::nullopt;
  return Mismatch{"every report checked", std::to_string(ui_.uncheckedReportCount()) +
                                              " unchecked, the oldest " +
                                              inQuotes(reportText(*oldest))};
}

Outcome CheckCommands::rows(const Args& a) const {
  auto t = tables_.open(a[0]);
  if (!t) return Mismatch{"the table " + inQuotes(a[0]), t.error().message};
  return sameNumber(a[1], (*t)->count());
}

Outcome CheckCommands::field(const Args& a) const {
  auto t = tables_.open(a[0]);
  if (!t) return Mismatch{"the table " + inQuotes(a[0]), t.error().message};
  auto position = parseNumber(a[1], 1);
  if (!position) return Mismatch{"a record number from 1", inQuotes(a[1])};
  const table::Table& table = **t;
  const auto& fields = table.definition().fields;
  std::size_t index = 0;
  while (index < fields.size() && !sameName(fields[index].name, a[2])) ++index;
  // The index found here also picks the value in the record below, so a record must hold its
  // values in the order of the definition's fields.
  if (index == fields.size()) return Mismatch{"a field " + a[2] + " in " + a[0], "no such field"};
  // Positions count from 1: in a table of 3 records, position 4 finds no id and the mismatch says
  // there are 3.
  auto id = table.atPosition(*position);
  if (!id) {
    return Mismatch{"a record " + a[1] + " in " + a[0], std::to_string(table.count()) + " records"};
  }
  auto record = table.read(*id);
  if (!record) return Mismatch{"record " + a[1] + " of " + a[0], record.error().message};
  return same(a[3], (*record)[index].toText());
}

}  // namespace almanor::script
