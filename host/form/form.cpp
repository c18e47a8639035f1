#include "host/form/form.h"

#include <algorithm>
#include <utility>

#include "host/form/data_model.h"
#include "host/form/engine.h"
#include "host/form/focus_change.h"

namespace almanor::form {

// The page and the data model receive this form half built: engine, names and size are set by
// then, but focus, handlers and master are not, so their constructors must not ask for those.
Form::Form(Engine& engine, std::string formName, std::string title, Size page)
    : engine_(engine),
      formName_(std::move(formName)),
      title_(std::move(title)),
      pageSize_(page),
      page_(std::make_unique<FormObject>(
          *this, nullptr, ObjectSpec{ObjectKind::Page, "", "", Rect{0, 0, page.w, page.h}})),
      data_(std::make_unique<DataModel>(*this)) {}

Form::~Form() = default;

FormHandle Form::self() const {
  return FormHandle(engine_, id_);
}

void Form::build(const std::vector<ObjectSpec>& design) {
  for (const auto& row : design) add(row);
}

FormObject& Form::add(const ObjectSpec& row) {
  FormObject& parent = row.parent.empty() ? *page_ : obj(row.parent);
  return parent.addChild(row);
}

void Form::on(std::string_view path, EventType type, Handler handler) {
  FormObject& target = obj(path);
  if (page_->contains(target)) handlers_[&target].emplace_back(type, std::move(handler));
}

void Form::onForm(EventType type, Handler handler) {
  formHandlers_[type] = std::move(handler);
}

void Form::method(CustomMethod method) {
  methods_.push_back(std::move(method));
}

FormObject* Form::object(std::string_view path) const {
  if (path.empty()) return page_.get();
  return page_->find(path);
}

FormObject& Form::obj(std::string_view path) const {
  if (FormObject* found = object(path)) return *found;
  std::string fault = "Form " + formName_ + " has no object " + std::string(path);
  // A path missed repeatedly is listed once until takeNameFaults() empties the list; the next miss
  // then lists it again.
  if (std::find(nameFaults_.begin(), nameFaults_.end(), fault) == nameFaults_.end())
    nameFaults_.push_back(std::move(fault));
  // One stand-in per missing path, kept while the form lives, so that a
  // reference taken stays good and a calculation read again and again
  // does not make more.
  auto& standIn = standIns_[std::string(path)];
  if (!standIn) {
    const ObjectSpec hidden{.kind = ObjectKind::Text, .flags = Hidden};
    standIn = std::make_unique<FormObject>(const_cast<Form&>(*this), nullptr, hidden);
  }
  return *standIn;
}

bool Form::hasFocus(const FormObject& object) const {
  return focus_ && object.contains(*focus_) && engine_.active() == this;
}

bool Form::moveTo(FormObject& object) {
  return moveTo(object, 0);
}

bool Form::moveTo(FormObject& object, std::int64_t row) {
  if (!page_->contains(object)) return false;  // a stand-in or another form's
  Engine::Busy busy(engine_);
  // False does not prove that the focus stayed, as the row is tried after the focus has arrived.
  // With 10 rows, a move from another field to row 12 sets the focus, then gives false because 12
  // exceeds the row count.
  return FocusChange::move(*this, object, row);
}

// Edit mode and records.

bool Form::edit() {
  editing_ = true;
  return true;
}

bool Form::endEdit() {
  if (!editing_) return true;
  Engine::Busy busy(engine_);
  // The flag falls last: if a record cannot be released the form stays in edit mode, and handlers
  // run by the release still find isEdit() true.
  if (!data_->releaseAll()) return false;
  editing_ = false;
  return true;
}

bool Form::locked() const {
  const BoundTable* t = data_->formTable();
  return t && t->locked();
}

bool Form::locked(const FormObject& bound) const {
  const BoundTable* t = data_->tableOf(bound);
  return t && t->locked();
}

bool Form::postRecord() {
  return onTable(data_->formTable(), &DataModel::post);
}

bool Form::postRecord(const FormObject& bound) {
  return onTable(data_->tableOf(bound), &DataModel::post);
}

bool Form::unlockRecord() {
  return onTable(data_->formTable(), &DataModel::unlock);
}

bool Form::unlockRecord(const FormObject& bound) {
  return onTable(data_->tableOf(bound), &DataModel::unlock);
}

bool Form::cancelEdit() {
  return onTable(data_->formTable(), &DataModel::cancel);
}

bool Form::cancelEdit(const FormObject& bound) {
  return onTable(data_->tableOf(bound), &DataModel::cancel);
}

bool Form::onTable(BoundTable* table, bool (DataModel::*operation)(BoundTable&)) {
  Engine::Busy busy(engine_);
  // Post, unlock and cancel all end here, with the table looked up by the caller; a null table
  // gives false. The .get() is needed because unique_ptr has no ->* operator.
  return table && (data_.get()->*operation)(*table);
}

bool Form::locate(const FormObject& bound, std::string_view field, const Value& value) {
  Engine::Busy busy(engine_);
  return data_->locate(bound, field, value);
}

bool Form::locatePattern(const FormObject& bound, std::string_view field,
                         std::string_view pattern) {
  Engine::Busy busy(engine_);
  return data_->locatePattern(bound, field, pattern, false);
}

bool Form::locateNextPattern(const FormObject& bound, std::string_view field,
                             std::string_view pattern) {
  Engine::Busy busy(engine_);
  return data_->locatePattern(bound, field, pattern, true);
}

bool Form::home(const FormObject& bound) {
  return step(bound, DataModel::Step::First);
}

bool Form::end(const FormObject& bound) {
  return step(bound, DataModel::Step::Last);
}

bool Form::nextRecord(const FormObject& bound) {
  return step(bound, DataModel::Step::Next);
}

bool Form::priorRecord(const FormObject& bound) {
  return step(bound, DataModel::Step::Prior);
}

bool Form::step(const FormObject& bound, DataModel::Step step) {
  Engine::Busy busy(engine_);
  BoundTable* t = data_->tableOf(bound);
  return t && data_->step(&bound, *t, step);
}

bool Form::moveToRecord(const FormObject& bound, std::int64_t position) {
  Engine::Busy busy(engine_);
  BoundTable* t = data_->tableOf(bound);
  // The position becomes a record id only when the data model calls the lambda. It counts in the
  // table itself, unlike the row given to moveTo(), which goes through idAtRow().
  return t && data_->move(&bound, *t, [t, position] { return t->table().atPosition(position); });
}

std::int64_t Form::nRecords(const FormObject& bound) const {
  const BoundTable* t = data_->tableOf(bound);
  return t && t->isOpen() ? t->table().count() : 0;
}

std::int64_t Form::recNo(const FormObject& bound) const {
  const BoundTable* t = data_->tableOf(bound);
  if (!t || !t->isOpen()) return 0;
  // A new record is answered with its row and the table is not asked for a position; without a
  // current record the result is 0.
  if (t->isNew()) return t->currentRow();
  return t->current() ? t->table().positionOf(*t->current()) : 0;
}

bool Form::insertRecord(const FormObject& bound) {
  Engine::Busy busy(engine_);
  BoundTable* t = data_->tableOf(bound);
  return t && data_->insert(&bound, *t, false);
}

bool Form::insertAfterRecord(const FormObject& bound) {
  Engine::Busy busy(engine_);
  BoundTable* t = data_->tableOf(bound);
  return t && data_->insert(&bound, *t, true);
}

bool Form::deleteRecord(const FormObject& bound) {
  Engine::Busy busy(engine_);
  BoundTable* t = data_->tableOf(bound);
  return t && data_->remove(&bound, *t);
}

// Actions.

bool Form::action(Action action) {
  return engine_.raiseAction(*this, action);
}

void Form::postAction(Action action) {
  engine_.postAction(*this, action);
}

bool Form::menuAction(int id) {
  return engine_.raiseMenu(*this, id);
}

void Form::delayScreenUpdates(bool delay) {
  engine_.ui().screenUpdatesDelayed(delay);
}

// Window.

void Form::maximize() {
  // The state is set before the user interface is told, so that it finds the new values; clearing
  // minimized keeps both flags from being true together.
  window_.maximized = true;
  window_.minimized = false;
  engine_.ui().windowChanged(*this);
}

void Form::hide() {
  engine_.hide(*this);
}

void Form::show() {
  engine_.show(*this);
}

bool Form::close() {
  return engine_.close(*this);
}

// Other forms.

FormHandle Form::openForm(std::string_view file, const OpenOptions& options) {
  auto opened = engine_.open(file, options);
  // The reason for a failed open is dropped here. The handle keeps the engine with id 0, so get()
  // finds nothing but call() still reaches the engine, which can report it.
  return opened ? *opened : FormHandle(engine_, 0);
}

FormHandle Form::attach(std::string_view title) {
  return engine_.attach(title).value_or(FormHandle(engine_, 0));
}

std::vector<std::string> Form::enumFormNames() const {
  return engine_.enumFormNames();
}

// Messages.

void Form::msgStop(std::string_view caption, std::string_view text) {
  engine_.ui().msgStop(caption, text);
}

void Form::msgInfo(std::string_view caption, std::string_view text) {
  engine_.ui().msgInfo(caption, text);
}

Answer Form::msgYesNoCancel(std::string_view caption, std::string_view text) {
  return engine_.ui().msgYesNoCancel(caption, text);
}

void Form::message(std::string_view text) {
  engine_.ui().message(text);
}

Status Form::viewReport(const ReportRequest& request) {
  return engine_.ui().viewReport(request);
}

Status Form::printReport(const ReportRequest& request) {
  return engine_.ui().printReport(request);
}

std::optional<std::string> Form::kept(std::string_view name) const {
  // Form Orders keeps "sort" as "Orders/sort"; keep() has to build the same key, or the choice is
  // not found again.
  return engine_.ui().kept(formName_ + "/" + std::string(name));
}

void Form::keep(std::string_view name, std::string_view value) {
  engine_.ui().keep(formName_ + "/" + std::string(name), value);
}

Date Form::today() const {
  return engine_.clock().today();
}

table::TableSpace& Form::tables() const {
  return engine_.tables();
}

// Engine side.

const std::vector<std::pair<EventType, Handler>>* Form::handlers(const FormObject* object) const {
  const auto it = handlers_.find(object);
  // The pointer leads into the map: registering for other objects leaves it good, but another on()
  // for this object may move the elements during a walk.
  return it == handlers_.end() ? nullptr : &it->second;
}

const Handler* Form::formHandler(EventType type) const {
  const auto it = formHandlers_.find(type);
  return it == formHandlers_.end() ? nullptr : &it->second;
}

std::vector<std::string> Form::takeNameFaults(EngineKey) {
  return std::exchange(nameFaults_, {});
}

const CustomMethod* Form::findMethod(std::string_view name) const {
  // Of two methods with the same name the first registered wins, as method() does not check for
  // duplicates. A later method() call may leave the returned pointer stale.
  for (const auto& m : methods_)
    if (sameName(m.name, name)) return &m;
  return nullptr;
}

}  // namespace almanor::form
