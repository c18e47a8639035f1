#pragma once
// A form: one window of the system, written as a class. It builds its objects
// from a design list, registers its event handlers and custom methods, binds
// tables through its objects, and calls other forms through handles.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/core/date.h"
#include "host/core/result.h"
#include "host/core/value.h"
#include "host/form/data_model.h"
#include "host/form/event.h"
#include "host/form/form_handle.h"
#include "host/form/form_object.h"
#include "host/form/geometry.h"
#include "host/form/report_request.h"
#include "host/form/user_interface.h"

namespace almanor::table {
class TableSpace;
}

namespace almanor::form {

class Engine;

using Handler = std::function<void(Event&)>;

// A custom method's parameter: a field type, or any value.
struct Param {
  std::string name;
  std::optional<FieldType> type;  // nothing: AnyType
};
using MethodBody = std::function<Value(const std::vector<Value>& args)>;
struct CustomMethod {
  std::string name;
  std::vector<Param> params;
  std::optional<FieldType> result;  // nothing: no result
  MethodBody body;
};

// Opens the engine side of a form: only the engine's own parts can make one,
// so a form module cannot call what needs it.
class EngineKey {
  EngineKey() = default;
  friend class ActionDefaults;
  friend class Engine;
  friend class FocusChange;
  friend class Gestures;
};

// An entry a form offers in its window's File menu: the text (with & before
// the key letter) and the form's own menu command it gives.
struct FileMenuEntry {
  std::string text;
  int id;  // from kFormCommandBase on
};

// The state of a form's window, as the engine keeps it.
struct WindowState {
  bool visible = true;
  bool maximized = false;
  bool minimized = false;
  bool dialog = false;
  std::optional<Rect> place;
};

class Form {
 public:
  Form(Engine& engine, std::string formName, std::string title, Size page);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  // Identity.
  Engine& engine() const { return engine_; }
  std::uint64_t id() const { return id_; }
  const std::string& formName() const { return formName_; }
  const std::string& title() const { return title_; }
  Size pageSize() const { return pageSize_; }
  FormHandle self() const;

  // Building (in the constructor).
  FormObject& page() { return *page_; }
  const FormObject& page() const { return *page_; }
  void build(const std::vector<ObjectSpec>& design);
  FormObject& add(const ObjectSpec& row);
  // A handler for events of one object (by path), or of the form itself.
  // A path the form lacks is a name fault (below) and the handler is left
  // out.
  void on(std::string_view path, EventType type, Handler handler);
  void onForm(EventType type, Handler handler);
  void method(CustomMethod method);
  // The table whose record the form's own events and bare record calls use.
  void setMaster(std::string tableFile) { master_ = std::move(tableFile); }
  const std::string& master() const { return master_; }

  // Objects. object() gives nothing for a path the form lacks; obj() records
  // a name fault and gives a stand-in that lies on no page (moves, record
  // calls and focus on it are refused), so a handler reads plainly and goes
  // on. The engine shows the faults in an "Error" box once the running
  // handler or method returns; faults met while the form is built refuse
  // its open.
  FormObject* object(std::string_view path) const;
  FormObject& obj(std::string_view path) const;
  // The objects the handlers reach by path once the form is open, beyond
  // those its design and registrations name: the engine looks each up before
  // the open event, so that a path the form lacks refuses the open.
  virtual std::vector<std::string> objectsUsed() const { return {}; }

  // Focus.
  FormObject* focus() const { return focus_; }
  // The focus is on the object or below it, and this form is the active
  // window: a form moved by another window's call does not have the focus,
  // so its arrivals are not passed back (no echo between linked forms).
  bool hasFocus(const FormObject& object) const;
  // The object that record requests and actions raised now go to: the
  // button being pushed while its handlers run, else the focus.
  FormObject* activeObject() const { return pressed_ ? pressed_ : focus_; }
  // Moves the focus, raising canDepart, removeFocus and setFocus (and the
  // record requests when it changes the row of a table frame). False when
  // refused.
  bool moveTo(FormObject& object);
  bool moveTo(std::string_view path) { return moveTo(obj(path)); }
  // The same to a row of the table frame the object lies in (1-based; 0:
  // the current row): the focus moves first, then the record.
  bool moveTo(FormObject& object, std::int64_t row);
  // The field entered in field view or memo view (EditEnterFieldView,
  // EditEnterMemoView); nothing once the focus has left it.
  FormObject* fieldView() const { return fieldView_; }
  bool memoView() const { return memoView_; }

  // Edit mode and the current record of a bound table. The calls without an
  // object act on the table of the focused object, else on the master table.
  bool edit();
  bool endEdit();  // raises DataUnlockRecord for a locked record first
  bool isEdit() const { return editing_; }
  bool locked() const;
  bool locked(const FormObject& bound) const;
  bool postRecord();
  bool postRecord(const FormObject& bound);
  bool unlockRecord();
  bool unlockRecord(const FormObject& bound);
  bool cancelEdit();
  bool cancelEdit(const FormObject& bound);
  // Record moves on a bound object (group, frame or field): each raises the
  // unlock request first when the record is locked and DataArriveRecord after.
  bool locate(const FormObject& bound, std::string_view field, const Value& value);
  bool locatePattern(const FormObject& bound, std::string_view field, std::string_view pattern);
  bool locateNextPattern(const FormObject& bound, std::string_view field, std::string_view pattern);
  bool home(const FormObject& bound);
  bool end(const FormObject& bound);
  bool nextRecord(const FormObject& bound);
  bool priorRecord(const FormObject& bound);
  bool moveToRecord(const FormObject& bound, std::int64_t position);  // 1-based
  std::int64_t nRecords(const FormObject& bound) const;
  std::int64_t recNo(const FormObject& bound) const;
  // Inserting and deleting through the form (edit mode), without the
  // DataInsertRecord / DataDeleteRecord requests.
  bool insertRecord(const FormObject& bound);
  bool insertAfterRecord(const FormObject& bound);
  bool deleteRecord(const FormObject& bound);

  // Actions. action() raises one now, as the user would; postAction queues
  // one until the running handlers have returned.
  bool action(Action action);
  void postAction(Action action);
  bool menuAction(int id);
  void delayScreenUpdates(bool delay);
  // The File menu entries the form offers, in order (added while it is
  // built); choosing one raises its menu command on the form.
  void addFileMenuEntry(std::string text, int id) { fileMenu_.push_back({std::move(text), id}); }
  const std::vector<FileMenuEntry>& fileMenuEntries() const { return fileMenu_; }

  // Window.
  const WindowState& window() const { return window_; }
  void maximize();
  void hide();
  void show();
  bool close();  // raises the form's close event; true when it closed

  // A choice the form keeps between runs of the program, by a name of its
  // own (kept under the form's name): none until it is first kept.
  std::optional<std::string> kept(std::string_view name) const;
  void keep(std::string_view name, std::string_view value);

  // Other forms.
  FormHandle openForm(std::string_view file, const OpenOptions& options = {});
  FormHandle attach(std::string_view title);
  std::vector<std::string> enumFormNames() const;

  // Messages.
  void msgStop(std::string_view caption, std::string_view text);
  void msgInfo(std::string_view caption, std::string_view text);
  Answer msgYesNoCancel(std::string_view caption, std::string_view text);
  void message(std::string_view text);

  // Reports, run by the window system (the error is the form's to show).
  Status viewReport(const ReportRequest& request);
  Status printReport(const ReportRequest& request);

  Date today() const;
  table::TableSpace& tables() const;

  // Engine side.
  const std::vector<std::pair<EventType, Handler>>* handlers(const FormObject* object) const;
  const Handler* formHandler(EventType type) const;
  const CustomMethod* findMethod(std::string_view name) const;
  DataModel& data() { return *data_; }
  const DataModel& data() const { return *data_; }
  FormObject* pressed() const { return pressed_; }
  void setId(EngineKey, std::uint64_t id) { id_ = id; }
  void setFocusObject(EngineKey, FormObject* object) { focus_ = object; }
  WindowState& windowState(EngineKey) { return window_; }
  void setPressed(EngineKey, FormObject* button) { pressed_ = button; }
  void setFieldView(EngineKey, FormObject* field, bool memo) {
    fieldView_ = field, memoView_ = memo;
  }
  // The name faults met since the last call, one sentence each.
  std::vector<std::string> takeNameFaults(EngineKey);

 private:
  bool step(const FormObject& bound, DataModel::Step step);
  bool onTable(BoundTable* table, bool (DataModel::*operation)(BoundTable&));

  Engine& engine_;
  std::uint64_t id_ = 0;
  std::string formName_;
  std::string title_;
  Size pageSize_;
  std::unique_ptr<FormObject> page_;
  std::unique_ptr<DataModel> data_;
  std::string master_;
  FormObject* focus_ = nullptr;
  FormObject* pressed_ = nullptr;
  FormObject* fieldView_ = nullptr;
  bool memoView_ = false;
  bool editing_ = false;
  WindowState window_;
  std::vector<FileMenuEntry> fileMenu_;
  std::map<const FormObject*, std::vector<std::pair<EventType, Handler>>> handlers_;
  std::map<EventType, Handler> formHandlers_;
  std::vector<CustomMethod> methods_;
  // Written by the const lookups: what a missed name left behind.
  mutable std::vector<std::string> nameFaults_;
  mutable std::map<std::string, std::unique_ptr<FormObject>, std::less<>> standIns_;  // by path
};

}  // namespace almanor::form

// The one C entry point of a form module: creates its form for an engine.
// Never lets an exception out; nothing on failure.
// NOLINTBEGIN(bugprone-macro-parentheses): it reads `Form* name(` as a product
#define ALMANOR_FORM_ENTRY(FormClass)                                                         \
  extern "C" __attribute__((visibility("default"))) almanor::form::Form* almanor_create_form( \
      almanor::form::Engine* engine) noexcept {                                               \
    try {                                                                                     \
      return new FormClass(*engine);                                                          \
    } catch (...) {                                                                           \
      return nullptr;                                                                         \
    }                                                                                         \
  }
// NOLINTEND(bugprone-macro-parentheses)
