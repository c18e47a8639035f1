#pragma once
// ALM_Calendar, the main planner window ("Almanor"): one week of
// appointments in seven day lists beside the to-do list. It starts and ends
// the application: it opens the companion forms hidden, links them back to
// itself and closes them when it closes.

#include <optional>
#include <string>
#include <string_view>

#include "host/form/form.h"
#include "host/table/table_space.h"
#include "planner/tables/week.h"
#include "planner/tables/week_tables.h"

namespace almanor::alm {

class AlmCalendar : public form::Form {
 public:
  explicit AlmCalendar(form::Engine& engine);
  using form::Form::close;
  std::vector<std::string> objectsUsed() const override;

  // Custom methods, as other forms call them.
  Date WeekEnding(Date theDate) const;
  void DiaryUpdate();
  void DiaryUpdate_2();
  void EOWUpdate();
  bool IsAlreadyOpen() const;
  void MoveToDay(std::optional<Date> theDate, const Value& keyValue);
  void MoveToChore(const Value& keyValue);
  bool DiarySyncToRec(const Value& keyValue, std::optional<Date> theDate);
  bool ChoreSyncToRec(const Value& keyValue);
  void PasteDate(std::optional<Date> theDate);
  void DiarySyncToEOW(std::optional<Date> theDate);

 private:
  // One of the eight lists: a day list (with its weekday) or the to-do list.
  struct ListSide {
    std::string_view frame;      // "WED", "CHORE"
    std::string_view record;     // "WED.WedRecord"
    const tables::WeekDay* day;  // nothing for the to-do list
  };
  // A companion form that a list hands its work to.
  struct Companion {
    form::FormHandle& handle;
    std::string_view file;       // "diary.FDL"
    std::string_view nameField;  // its title field, "Name" or "name"
  };

  // alm_design.cpp
  void buildDesign();
  void registerMethods();
  void registerHandlers();

  // alm_startup.cpp: the window's own events.
  void open(form::Event& event);
  void close(form::Event& event);
  void setFocus(form::Event& event);
  void removeFocus(form::Event& event);
  void action(form::Event& event);
  bool openCompanions();

  // alm_file_menu.cpp: the File menu's import, exports and sync.
  void offerFileMenu();
  void fileCommand(form::Event& event);
  void importFiles();
  void runSync();

  // alm_keys.cpp: the window's own keys.
  void keyPhysical(form::Event& event);
  void chooseWeek(Date sunday);

  // alm_lists.cpp: the day lists and the to-do list.
  void list_action(const ListSide& side, form::Event& event);
  void list_mouseClick(const ListSide& side, form::Event& event);
  void Name_mouseClick(const ListSide& side, form::Event& event);
  ListSide dayList(const tables::WeekDay& day) const;
  ListSide choreList() const;
  Companion companionOf(const ListSide& side);
  Value rowTaskNo(const ListSide& side) const;
  bool rowHoldsRecord(const ListSide& side) const;
  bool listHasFocus(const ListSide& side) const;
  bool reach(const ListSide& side);
  void showRowRecord(const ListSide& side);
  void addRecord(const ListSide& side);
  void selectRow(const ListSide& side, form::FormObject& field, std::int64_t row);
  void list_setFocus(const ListSide& side);
  // The list has the focus on a row holding a record: its companion is
  // told to stand on that record.
  void followRow(const ListSide& side);
  bool locateRow(const ListSide& side, const Value& keyValue);
  bool syncList(const ListSide& side, const Value& keyValue);

  // alm_week_field.cpp: the week field and the buttons.
  void WeekEndingDate_setFocus(form::Event& event);
  void WeekEndingDate_removeFocus(form::Event& event);
  void WeekEndingDate_changeValue(form::Event& event);
  void WeekEndingDate_keyPhysical(form::Event& event);
  void WeekEndingDate_newValue(form::Event& event);
  void WeekEndingDate_error(form::Event& event);
  void WeekEndingDate_action(form::Event& event);
  void WeekEnding_List_open(form::Event& event);
  void Today_Text_open(form::Event& event);
  void WeekPick_Button_pushButton(form::Event& event);
  void Today_Button_pushButton(form::Event& event);
  void CardFile_Button_pushButton(form::Event& event);
  void Reports_Button_pushButton(form::Event& event);
  void Exit_Button_pushButton(form::Event& event);

  // The week the lists show (the one last rebuilt), the week VAR.DB holds,
  // and the steps that change them.
  tables::Week displayedWeek() const;
  tables::Week storedWeek() const;
  // The Sunday ending the week of `day`, when there is a day and a table
  // can hold that Sunday; else "Value is not a valid date" in the status
  // line, and nothing.
  std::optional<Date> storableWeekEnding(std::optional<Date> day);
  void storeWeek(Date sunday);  // edit, set WeekEndingDate, post, unlock
  void postWeek();              // post and release the VAR.DB record
  bool weekSwitch(Date day);    // storeWeek, end edit, showStoredWeek
  // Whether a rebuild rewrites week tables that hold the stored week as
  // DIARY.DB stands already (the week field's paths), or always does.
  enum class Rewrite { Always, WhenStale };
  void rebuild(tables::DiaryWalk walk, Rewrite rewrite);
  // The rebuild of the week field's paths: a week entered again costs no
  // write, while the window shows all a rebuild shows.
  void showStoredWeek();
  tables::Rebuilt rewriteWeekTables(tables::Week week, tables::DiaryWalk walk);
  tables::Rebuilt followDiary(tables::Week week, tables::DiaryWalk walk);
  bool reportFailedOpen(form::FormHandle& handle, std::string_view file);

  form::FormHandle ChoreForm;
  form::FormHandle DiaryForm;
  form::FormHandle CardForm;
  form::FormHandle RepForm;
  form::FormHandle SearchForm;
  bool DiaryUpdating = false;
  std::optional<std::string> CurrentDate;  // the paste target, once chosen
  // The week of the last rebuild. VAR.DB's record is shared: the reports
  // form may have stored another week there already.
  std::optional<tables::Week> shownWeek_;
  // The week the week tables hold, set by a rebuild that succeeded, and the
  // changes of DIARY.DB since (diaryWatch_ gathers them) that they are yet
  // to follow.
  std::optional<tables::Week> currentWeek_;
  tables::DiaryChanges diaryChanges_;
  table::Subscription diaryWatch_;
  bool selectingRow_ = false;  // a click is moving the focus onto a row
  bool rowFollowed_ = false;   // the companion was told a row's record during that move
};

}  // namespace almanor::alm
