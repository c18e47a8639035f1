/*
 * Supplies the recording user interface and the engine set-up that the form tests run on. Tests
 * act through the engine and its gestures, while rows() and nameAt() open the table directly, so
 * they report what is stored and not what a form shows. makeItems() has to run before those
 * helpers, which do not check that the table opened.
 */
#include "form_test_support.h"

#include "host/table/table.h"

namespace almanor::form::test {

void RecordingUi::msgStop(std::string_view caption, std::string_view text) {
  boxes.push_back({std::string(caption), std::string(text)});
}

void RecordingUi::msgInfo(std::string_view caption, std::string_view text) {
  boxes.push_back({std::string(caption), std::string(text)});
}

// The question is recorded even when no answer is queued; each queued answer serves one question,
// in order.
Answer RecordingUi::msgYesNoCancel(std::string_view caption, std::string_view text) {
  boxes.push_back({std::string(caption), std::string(text)});
  if (answers.empty()) return Answer::Cancel;
  const Answer answer = answers.front();
  answers.pop_front();
  return answer;
}

FormTest::FormTest()
    : dir_("almanor-form-"),
      space_(dir_.path()),
      clock_(*Date::fromYmd(1994, 8, 16)),
      modules_(ALMANOR_TEST_FORM_DIR),
      engine_(std::make_unique<Engine>(space_, clock_, modules_, ui_)),
      gestures_(std::make_unique<Gestures>(*engine_)) {}

// The gestures refer to the engine, and the engine to members such as space_ and ui_, so they go
// in this order.
FormTest::~FormTest() {
  gestures_.reset();
  engine_.reset();
}

void FormTest::makeItems() {
  table::TableDef def;
  def.fields = {{"TaskNo", FieldType::Number, 0},
                {"Name", FieldType::Alpha, 12},
                {"Due", FieldType::Date, 0}};
  // Makes the first field, TaskNo, the key.
  def.keyFields = 1;
  ASSERT_TRUE(space_.create("ITEMS.DB", def));
  addItem(10, "Alpha");
  addItem(20, "Bravo");
  addItem(30, "Charlie");
}

void FormTest::addItem(double taskNo, const std::string& name) {
  auto table = space_.open("ITEMS.DB");
  ASSERT_TRUE(table) << table.error().message;
  ASSERT_TRUE((*table)->insert({Value::number(taskNo), Value::alpha(name), Value()}));
}

std::int64_t FormTest::rows() {
  return (*space_.open("ITEMS.DB"))->count();
}

std::string FormTest::nameAt(std::int64_t position) {
  auto table = *space_.open("ITEMS.DB");
  // Positions count from 1, so nameAt(1) is "Alpha" after makeItems().
  auto record = table->read(*table->atPosition(position));
  return (*record)[1].toText();
}

Form& FormTest::open(std::string_view file, const OpenOptions& options) {
  auto handle = engine_->open(file, options);
  if (!handle) {
    ADD_FAILURE() << handle.error().message;
    // Without a form there is no reference to return, so the whole run stops after the failure is
    // reported.
    std::abort();
  }
  return *handle->get();
}

}  // namespace almanor::form::test
