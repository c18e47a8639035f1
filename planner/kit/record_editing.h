#pragma once
// The record requests of a form's field group, wherever the form handles
// them: leaving a changed record asks to save it, an insert asks in view
// mode and fills the new record in, a delete always asks. A form whose
// records carry a TaskNo (appointments, to-do items) gets the next TaskNo
// and "New record" in a new record, and the record moves that the main
// window asks for by TaskNo; a form whose key the user types (the card
// file's Alias) gets a blank record with the focus in its key field.

#include <functional>
#include <string>
#include <string_view>

#include "host/core/value.h"
#include "host/form/event.h"
#include "planner/kit/save_question.h"

namespace almanor::form {
class Form;
class FormObject;
}  // namespace almanor::form

namespace almanor::kit {

class RecordEditing {
 public:
  static constexpr std::string_view kNoTaskNo = "Error getting TaskNo from VAR.DB";
  static constexpr std::string_view kNewName = "New record";
  // The questions before an insert and a delete.
  static constexpr std::string_view kInsertCaption = "Insert record";
  static constexpr std::string_view kInsertText = "Do you want to insert a new record?";
  static constexpr std::string_view kDeleteCaption = "Delete record";
  static constexpr std::string_view kDeleteText = "Do you want to delete this record?";

  struct Options {
    std::string_view group = "FieldGroup";  // the bound group holding the fields below
    // The field of the group holding the key the user types. Empty: the
    // records carry a TaskNo, drawn for a new record, and a Name. Set: a new
    // record stays blank and the focus goes to this field before the insert.
    std::string_view typedKey = {};
    std::function<void()> beforePost = {};   // before a posting the user asked for
    std::function<void()> fillIn = {};       // after TaskNo and Name of an inserted record
    std::function<void()> afterDelete = {};  // after the user deleted a record here
  };

  // The objects are looked up when used: the editing may be made before
  // the form's objects.
  RecordEditing(form::Form& form, Options options);

  // The handler of DataUnlockRecord, DataInsertRecord and DataDeleteRecord,
  // for the group or for the whole form; other requests pass untouched.
  void action(form::Event& event);
  SaveQuestion& saveQuestion() { return save_; }

  // The moves by TaskNo, for the forms whose records carry one.
  // The next TaskNo from VAR.DB; 0 when it cannot be drawn.
  double NextTaskNo() const;
  // The current record's TaskNo (0 when blank).
  double taskNo() const;
  // Stands on the record with that TaskNo; true without moving when already
  // there or when the current record has no number.
  bool SyncToRec(const Value& keyValue);
  // A new record after the last one, in edit mode, without a question:
  // the next TaskNo and Name "New record". False when the insertion failed
  // or no number could be drawn (the record is then dropped, as on insert).
  bool addRecord();
  // Finds the record with that TaskNo and asks before deleting it;
  // `beforeDelete` runs just before the deletion. True when it was deleted
  // (the form is then out of edit mode).
  bool deleteByKey(const Value& keyValue, const std::function<void()>& beforeDelete = {});

  form::FormObject& group() const;

 private:
  void insertRequest(form::Event& event);
  void deleteRequest(form::Event& event);
  bool confirmed(std::string_view caption, std::string_view text);
  void focusTypedKey();
  bool drawNumber();
  void fillNew();

  form::FormObject& field(std::string_view name) const;

  form::Form& form_;
  Options options_;
  SaveQuestion save_;
};

}  // namespace almanor::kit
