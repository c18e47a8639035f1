// The reports form's behaviour: opening with the defaults, the choices and
// what each of them shows and sets, the quantity and week fields, and the
// way out of the window.

#include "forms/almrep/reports_form.h"

#include "host/core/date_text.h"
#include "planner/kit/form_methods.h"
#include "planner/kit/single_instance.h"
#include "planner/reports/report_registry.h"
#include "planner/reports/reports_objects.h"

namespace almanor::almrep {
namespace {

using form::Action;
using form::ErrorCode;
using form::Event;
using namespace reports::objects;

constexpr std::string_view kNotADate = "Value is not a valid date";
constexpr std::string_view kKeptSheet = "SheetPaper";
constexpr int kMaxQty = 255;

}  // namespace

std::vector<std::string> ReportsForm::objectsUsed() const {
  return {kUsed.begin(), kUsed.end()};
}

bool ReportsForm::IsAlreadyOpen() const {
  return kit::isAlreadyOpen(*this);
}

Date ReportsForm::WeekEnding(Date theDate) const {
  return weekEnding(theDate);
}

// A second reports form closes at once. Otherwise every choice returns to
// its default; only the two titles carry over in VAR.DB.
void ReportsForm::open(Event& event) {
  if (!event.isFormEvent()) return;
  if (IsAlreadyOpen()) {
    event.disableDefault();
    close();
    return;
  }
  obj(kCard).setVisible(false);
  obj(kTask).setVisible(true);
  RepInfo.orient = form::PrintOrientation::Portrait;
  if (!event.doDefault()) return;
  edit();
  setDefaults();
  ReportSetup(reports::kCalendar);
}

void ReportsForm::setDefaults() {
  (void)obj(kPaper).setValue(Value::alpha(std::string(reports::kLetter)));
  const std::optional<std::string> sheet = kept(kKeptSheet);
  (void)obj(kSheetPaper)
      .setValue(Value::alpha(sheet && reports::hasLabel(reports::kSheetPapers, *sheet)
                                 ? *sheet
                                 : std::string(reports::kLetterSheet)));
  (void)obj(kQty).setValue(Value::shortInt(1));
  (void)obj(kWeek).setValue(Value::date(WeekEnding(today())));
  writeVar();
  const std::pair<std::string_view, std::string_view> defaults[] = {
      {kTaskDepth, reports::kTaskDepths[0].label},
      {kTaskFilter, reports::kAll},
      {kDiaryLength, reports::kWeeks},
      {kChoreLength, reports::kPages},
      {kCardDepth, reports::kCardDepths[0].label},
      {kCardFilter, reports::kAll},
  };
  for (const auto& [path, label] : defaults)
    (void)obj(path).setValue(Value::alpha(std::string(label)));
}

// The VAR.DB record is shared with the main window and the TaskNo counter:
// every change made here is written and released at once, so this form never
// holds a copy of it between gestures.
void ReportsForm::writeVar() {
  postRecord();
  unlockRecord();
}

void ReportsForm::setFocus(Event& event) {
  if (!event.isFormEvent()) return;
  maximize();
  edit();
  obj(kCloseCaption).setText(std::string(links_.closeCaption()));
}

// VAR.DB keeps its one record.
void ReportsForm::action(Event& event) {
  if (event.isPreFilter()) return;
  if (event.isAction(Action::DataInsertRecord) || event.isAction(Action::DataDeleteRecord)) {
    event.setErrorCode(ErrorCode::CanNotDepart);
  }
}

std::string ReportsForm::choice(std::string_view radioPath) const {
  return std::string(obj(radioPath).value().text().value_or(""));
}

// The report of the kind, depth and paper chosen; none when no kind is.
const reports::Report* ReportsForm::chosenReport() const {
  const std::string kind = choice(kKindRadio);
  const bool cards = kind == reports::kCardFile;
  return reports::findReport(kind, choice(cards ? kCardDepth : kTaskDepth), choice(kPaper));
}

// The kind given, else the one chosen (the calendar when none is); then the
// objects it shows and the print settings of the choices.
void ReportsForm::ReportSetup(std::string_view theReport) {
  form::FormObject& report = obj(kKindRadio);
  if (theReport > " ") {
    (void)report.setValue(Value::alpha(std::string(theReport)));
  } else if (report.value().isBlank()) {
    (void)report.setValue(Value::alpha(std::string(reports::kCalendar)));
  }
  const std::string kind = choice(kKindRadio);
  if (reports::hasLabel(reports::kKinds, kind)) {
    arrangeFor(kind);
    // A kind chosen from another window may hide the group the focus is in;
    // text refused there goes with it (the stored value stays).
    if (form::FormObject* focused = focus(); focused && !focused->shown()) {
      focused->setPendingText(std::nullopt);
      moveTo(report);
    }
    if (const reports::Report* chosen = chosenReport()) RepInfo.name = chosen->layout;
    RepInfo.orient = reports::isPortrait(choice(kPaper)) ? form::PrintOrientation::Portrait
                                                         : form::PrintOrientation::Landscape;
  }
  const bool landscape = RepInfo.orient == form::PrintOrientation::Landscape;
  obj(kLandscape).setVisible(landscape);
  obj(kPortrait).setVisible(!landscape);
  setUpSheets();
}

// A new paper sets the pages per sheet (two for the half sheet); the sheet's
// paper chosen is kept for the next run.
void ReportsForm::setUpSheets() {
  const std::string paper = choice(kPaper);
  if (paper != sheetsSetFor_) {
    sheetsSetFor_ = paper;
    const std::string_view perSheet =
        reports::isPortrait(paper) ? reports::kOnePerSheet : reports::kTwoPerSheet;
    (void)obj(kPerSheet).setValue(Value::alpha(std::string(perSheet)));
  }
  RepInfo.twoPerSheet = choice(kPerSheet) == reports::kTwoPerSheet;
  const std::string sheet = choice(kSheetPaper);
  RepInfo.paper = sheet == reports::kA4Sheet ? form::SheetPaper::A4 : form::SheetPaper::Letter;
  if (reports::hasLabel(reports::kSheetPapers, sheet) && kept(kKeptSheet) != sheet)
    keep(kKeptSheet, sheet);
}

void ReportsForm::arrangeFor(std::string_view kind) {
  (void)obj(kTitle2).setValue(Value::alpha(std::string(kind)));
  const bool cards = kind == reports::kCardFile;
  obj(kTask).setVisible(!cards);
  obj(kCard).setVisible(cards);
  RepInfo.nCopies = 1;
  RepInfo.endPage.reset();
  if (cards) return;
  const bool calendar = kind == reports::kCalendar;
  obj(kDiaryLength).setVisible(calendar);
  obj(kChoreLength).setVisible(!calendar);
  obj(kTaskFilter).setVisible(!calendar);
  obj(kFilterText).setVisible(!calendar);
  obj(kWeek).setVisible(calendar);
  obj(kWeekText).setVisible(calendar);
  const bool counted =
      calendar ? choice(kDiaryLength) == reports::kWeeks : choice(kChoreLength) == reports::kPages;
  obj(kQty).setVisible(counted);
  if (!calendar && counted) RepInfo.endPage = qty();
}

void ReportsForm::SetWeekEnding(std::optional<Date> theDate) {
  if (!isEdit()) edit();
  (void)obj(kWeek).setValue(Value::date(theDate));
  writeVar();
}

// The option is chosen first; a kind's option sets up its own kind.
void ReportsForm::option_pushButton(Event& event, bool kindOption) {
  const form::FormObject* option = event.target();
  if (!option || option->kind() != form::ObjectKind::RadioOption) return;
  event.doDefault();
  ReportSetup(kindOption ? std::string_view(option->text()) : std::string_view());
}

// The number of weeks or pages, 1 to 255.
int ReportsForm::qty() const {
  const std::optional<double> n = obj(kQty).value().number();
  return n && *n >= 1 && *n <= kMaxQty ? static_cast<int>(*n) : 1;
}

// A quantity outside 1 to 255, or none, becomes 1.
void ReportsForm::keepQtyInRange() {
  const std::optional<double> n = obj(kQty).value().number();
  if (!n || *n < 1 || *n > kMaxQty) (void)obj(kQty).setValue(Value::shortInt(1));
}

void ReportsForm::Qty_changeValue(Event& event) {
  if (!event.doDefault()) return;
  keepQtyInRange();
  ReportSetup("");
  writeVar();
}

void ReportsForm::Qty_keyPhysical(Event& event) {
  const bool enter = event.charAnsiCode() == 13;
  if (enter) keepQtyInRange();
  event.doDefault();
  ReportSetup("");
  if (enter) writeVar();
}

// The field always holds a Sunday: the one ending the week of the date, or
// of today when the field was cleared.
void ReportsForm::snapToSunday() {
  form::FormObject& field = obj(kWeek);
  const std::optional<Date> day = field.value().asDate();
  (void)field.setValue(Value::date(WeekEnding(day ? *day : today())));
}

// A date in the last days of 9999 names a week whose Sunday no table can
// store: refused like a text that is no date, and it stays in the field.
bool ReportsForm::weekIsStorable(const Value& day) {
  const std::optional<Date> date = day.asDate();
  if (!date || storableWeekEnding(*date)) return true;
  message(kNotADate);
  return false;
}

void ReportsForm::WeekEndingDate_changeValue(Event& event) {
  if (!weekIsStorable(event.newValue())) {
    event.setErrorCode(ErrorCode::CanNotDepart);
    return;
  }
  if (!event.doDefault()) return;
  snapToSunday();
  writeVar();
}

// Enter snaps the week to its Sunday and writes it; text that is no date is
// left for the default to refuse.
void ReportsForm::WeekEndingDate_keyPhysical(Event& event) {
  if (event.charAnsiCode() != 13) return;
  const auto& typed = obj(kWeek).pendingText();
  if (typed) {
    const auto day = dateVal(*typed, today());
    if (!day) return;
    if (!weekIsStorable(Value::date(*day))) {
      event.disableDefault();
      return;
    }
  }
  snapToSunday();
  event.doDefault();
  writeVar();
}

void ReportsForm::WeekEndingDate_error(Event& event) {
  message(kNotADate);
  event.disableDefault();
}

void ReportsForm::WeekEnding_List_open(Event&) {
  obj(kWeekList).setDataSource("EOW.DB", "Eow_date");
}

void ReportsForm::Title_changeValue(Event& event) {
  if (event.doDefault()) writeVar();
}

// A changed heading is written as the focus leaves the titles.
void ReportsForm::TitleGroup_removeFocus(Event&) {
  postRecord(obj(kTitle1));
}

void ReportsForm::View_Button_pushButton(Event&) {
  postRecord();
  ViewReport();
}

void ReportsForm::Print_Button_pushButton(Event&) {
  postRecord();
  PrintReport();
}

void ReportsForm::Close_Button_pushButton(Event&) {
  menuAction(form::MenuControlClose);
}

// Linked, the form hands the focus back and stays open behind it; the main
// window then shows the week chosen here. Standalone, it closes.
void ReportsForm::LeaveForm() {
  if (!links_.linked()) {
    close();
    return;
  }
  writeVar();
  links_.OtherForm.moveto();
  if (links_.OtherForm.formName() == "ALM_Calendar") {
    links_.OtherForm.call(kit::methods::kDiarySyncToEOW, {obj(kWeek).value()});
  }
}

}  // namespace almanor::almrep
