// The card form's behaviour: opening and leaving the window, where the record
// requests are handled, and the first-letter search of the list.

#include "forms/card/card_form.h"

#include <cctype>

#include "planner/kit/single_instance.h"

namespace almanor::card {
namespace {

using form::Action;
using form::Event;
using kit::SaveQuestion;

constexpr std::string_view kReportKind = "Card File";
constexpr std::string_view kGroup = "FieldGroup";
constexpr std::string_view kCloseCaption = "Close_Button.Label_Text";

// The typed character in upper case, followed by the wildcard for any run
// of characters.
std::string patternOf(const std::string& typed) {
  std::string pattern = typed;
  if (pattern.size() == 1) {
    pattern[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(pattern[0])));
  }
  return pattern + "..";
}

}  // namespace

std::vector<std::string> CardForm::objectsUsed() const {
  return {std::string(kGroup), std::string(kCloseCaption)};
}

bool CardForm::IsAlreadyOpen() const {
  return kit::isAlreadyOpen(*this);
}

// A second card form closes at once. Otherwise the form's table opens, then
// the shared reports form is attached or opened; without it the form closes.
void CardForm::open(Event& event) {
  if (!event.isFormEvent()) return;
  if (IsAlreadyOpen()) {
    event.disableDefault();
    close();
    return;
  }
  // The table first: a form whose table does not open leaves no reports
  // form behind.
  if (!event.doDefault()) return;
  if (!links_.openReports()) close();
}

// Standalone, the form takes the reports form with it; the main window
// closes it otherwise.
void CardForm::close(Event& event) {
  if (event.isFormEvent()) links_.closeOwn();
}

void CardForm::setFocus(Event& event) {
  if (!event.isFormEvent()) return;
  maximize();
  obj(kCloseCaption).setText(std::string(links_.closeCaption()));
}

// The record requests raised anywhere in the form, in the field group and in
// the list alike. A button that keeps a request (the button shield) keeps it
// from here too.
void CardForm::action(Event& event) {
  if (!event.isPreFilter()) editing_.action(event);
}

// A changed card is asked about as the focus leaves the field group; the
// focus goes on whatever the answer.
void CardForm::FieldGroup_canDepart(Event&) {
  if (locked(obj(kGroup))) action(Action::DataUnlockRecord);
}

// A character typed into the list never reaches the card: it finds the next
// card whose value in this column begins with it, or, for a letter other
// than the last one searched, the first such card. No match: nothing moves.
void CardForm::column_keyChar(form::FormObject& column, Event& event) {
  event.disableDefault();
  const std::string pattern = patternOf(event.character());
  if (LocString == pattern) {
    (void)locateNextPattern(column, column.field(), pattern);
  } else {
    LocString = pattern;
    (void)locatePattern(column, column.field(), pattern);
  }
}

// Backspace is no character to search with; in the list it takes nothing
// off the card either.
void CardForm::column_keyPhysical(Event& event) {
  if (event.keyName() == "Backspace") event.disableDefault();
}

void CardForm::Close_Button_pushButton(Event&) {
  menuAction(form::MenuControlClose);
}

// The way out of the window: a changed card is saved or discarded first and
// edit mode ends; an unchanged card keeps the mode. Linked, the main window
// comes to the front and this form stays open behind it.
void CardForm::LeaveForm() {
  const auto outcome = editing_.saveQuestion().settle(SaveQuestion::EditMode::End);
  if (outcome == SaveQuestion::Outcome::Kept) return;
  if (links_.linked()) {
    links_.OtherForm.moveto();
  } else {
    close();
  }
}

// The reports form comes up preset to the card-file report, also when the
// user chose to keep a changed card.
void CardForm::Reports_Button_pushButton(Event&) {
  (void)editing_.saveQuestion().settle(SaveQuestion::EditMode::End);
  links_.showReports(kReportKind);
}

}  // namespace almanor::card
