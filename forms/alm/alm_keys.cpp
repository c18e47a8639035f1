// The window's own keys: Ctrl+PageUp and Ctrl+PageDown show the week before
// or after the one shown, wherever the focus is in the window.

#include "forms/alm/alm_calendar.h"
#include "host/form/field_input.h"

namespace almanor::alm {
namespace {

constexpr std::string_view kPriorWeekKey = "Ctrl+PageUp";
constexpr std::string_view kNextWeekKey = "Ctrl+PageDown";
constexpr int kDaysInWeek = 7;

}  // namespace

// Seen first by the window, whatever object has the focus.
void AlmCalendar::keyPhysical(form::Event& event) {
  if (!event.isPreFilter()) return;
  const bool prior = event.keyName() == kPriorWeekKey;
  if (!prior && event.keyName() != kNextWeekKey) return;
  event.disableDefault();
  const Date sunday = displayedWeek().sunday + (prior ? -kDaysInWeek : kDaysInWeek);
  // Before the first or past the last storable week the key does nothing.
  if (almanor::storableWeekEnding(sunday) == sunday) chooseWeek(sunday);
}

// As the user chooses a Sunday in the week field's list: the focus goes to
// the field, any text typed there is dropped, and the field's change
// switches the week.
void AlmCalendar::chooseWeek(Date sunday) {
  form::FormObject& field = obj("WeekEndingDate");
  if (focus() != &field && !moveTo(field)) return;
  if (!form::FieldInput::mayType(field)) return;
  field.setPendingText(std::nullopt);
  form::FieldInput::change(field, Value::date(sunday));
}

}  // namespace almanor::alm
