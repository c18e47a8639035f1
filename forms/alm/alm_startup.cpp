// Start-up and shut-down of the application, the single-instance test and
// the colouring of the paste target.

#include <string>

#include "forms/alm/alm_calendar.h"
#include "host/table/could_not_open.h"
#include "planner/kit/companion_links.h"
#include "planner/kit/form_methods.h"
#include "planner/kit/single_instance.h"

namespace almanor::alm {
namespace {

using form::Event;
using form::FormHandle;
using form::OpenOptions;

constexpr std::string_view kReportsTitle = "Almanor Reports";
// Where the window's own date picker comes up.
constexpr form::Rect kPickerPlace = {2480, 1340, 7000, 3550};

}  // namespace

bool AlmCalendar::IsAlreadyOpen() const {
  return kit::isAlreadyOpen(*this);
}

void AlmCalendar::open(Event& event) {
  if (!event.isFormEvent()) return;
  if (IsAlreadyOpen()) {
    event.disableDefault();
    close();
    return;
  }
  if (!event.doDefault()) return;  // a table of the window failed to open
  storeWeek(WeekEnding(today()));
  endEdit();
  maximize();
  EOWUpdate();
  if (!openCompanions()) {
    DiaryUpdate();  // the week tables follow the week stored above
    close();        // the shut-down closes whatever did open
    return;
  }
  maximize();
  postAction(form::Action::DataPriorRecord);
  postAction(form::Action::DataEndEdit);
  DiaryUpdate();
  MoveToDay(today(), Value::number(0));
  // The hidden appointment form stands on the record of the row the focus
  // came to, as the Window menu would show it.
  if (const ListSide side = dayList(tables::weekDayOf(today())); rowHoldsRecord(side))
    showRowRecord(side);
}

bool AlmCalendar::reportFailedOpen(FormHandle& handle, std::string_view file) {
  if (handle.isAssigned()) return true;
  msgStop("Error", table::couldNotOpen(file));
  return false;
}

// Opens the companions in their order, each hidden and linked back to this
// window. Every file that fails is reported; false when any failed.
bool AlmCalendar::openCompanions() {
  const OpenOptions hidden{.hidden = true};
  bool all = true;
  auto linkBack = [&](FormHandle& handle, std::string_view file) {
    if (!reportFailedOpen(handle, file)) {
      all = false;
      return;
    }
    handle.call(kit::methods::kSetOtherForm, {Value::alpha(title())});
  };

  ChoreForm = openForm("chore.FDL", hidden);
  linkBack(ChoreForm, "chore.FDL");
  DiaryForm = openForm("diary.FDL", hidden);
  linkBack(DiaryForm, "diary.FDL");
  CardForm = openForm("card.FDL", hidden);
  linkBack(CardForm, "card.FDL");
  RepForm = attach(kReportsTitle);
  if (!RepForm.isAssigned()) RepForm = openForm("almrep.FDL", hidden);
  linkBack(RepForm, "almrep.FDL");
  SearchForm = openForm("EOW.FDL", {.hidden = true, .dialog = true, .place = kPickerPlace});
  linkBack(SearchForm, "EOW.FDL");
  return all;
}

// The shut-down: every companion lets go of its changed record first, and
// a Cancel to its save question keeps every window open; then they close.
void AlmCalendar::close(Event& event) {
  if (!event.isFormEvent()) return;
  const std::initializer_list<FormHandle*> companions = {&ChoreForm, &DiaryForm, &CardForm,
                                                         &RepForm, &SearchForm};
  for (FormHandle* companion : companions) {
    if (form::Form* other = companion->get(); other && !other->data().releaseForClose()) {
      event.setErrorCode(form::ErrorCode::CanNotDepart);
      return;
    }
  }
  if (CurrentDate) obj("WeekEndingDate").setColor(form::Color::white());
  for (FormHandle* companion : companions) {
    if (companion->isAssigned()) companion->close();
  }
}

void AlmCalendar::setFocus(Event& event) {
  if (!event.isFormEvent()) return;
  form::FormObject& week = obj("WeekEndingDate");
  if (CurrentDate) week.setColor(form::Color::white());
  // Back in front with the focus in the week field (the date picker's paste
  // ended edit mode): the window is in edit mode while the field has it.
  if (focus() == &week) edit();
}

void AlmCalendar::removeFocus(Event& event) {
  if (event.isFormEvent() && CurrentDate) {
    obj("WeekEndingDate").setColor(form::Color::lightBlue());
  }
}

// What no handler of the lists, the week field or the buttons took: the day
// numbers and the texts show the one VAR.DB record, which the window never
// inserts nor deletes, and only the week field puts the window into edit mode.
void AlmCalendar::action(Event& event) {
  if (event.isPreFilter()) return;
  if (event.isAction(form::Action::DataInsertRecord) ||
      event.isAction(form::Action::DataDeleteRecord) ||
      event.isAction(form::Action::DataToggleEdit) || event.isAction(form::Action::DataBeginEdit)) {
    event.setErrorCode(form::ErrorCode::CanNotDepart);
  }
}

}  // namespace almanor::alm
