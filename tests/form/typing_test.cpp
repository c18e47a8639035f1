// What the user types and chooses: edit mode, committing typed text,
// values that do not fit, keys, radio options and drop-down lists.

#include "form_test_support.h"

namespace almanor::form::test {
namespace {

// The form opens outside edit mode here, so a test that changes a bound field calls edit() itself,
// and the refusal without it can be tested too.
class TypingTest : public FormTest {
 protected:
  void SetUp() override {
    makeItems();
    form_ = &open("probe.FDL");
  }
  Form* form_ = nullptr;
};

TEST_F(TypingTest, ABoundFieldTakesTypingOnlyInEditMode) {
  FormObject& name = at(*form_, "FieldGroup.Name");
  // Returns true although the field takes nothing; the status line and the unchanged text show the
  // refusal.
  ASSERT_TRUE(gestures_->type(name, "Zulu"));
  EXPECT_EQ(ui_.status, "Not in Edit Mode");
  EXPECT_EQ(name.displayText(), "Alpha");

  ASSERT_TRUE(form_->edit());
  std::vector<std::string> log;
  // During this event value() still gives the old "Alpha", even though it gave the pending "Zulu"
  // before the commit; the incoming value is in newValue(). By NewValue the field holds the new
  // one.
  form_->on("FieldGroup.Name", EventType::ChangeValue, [&](Event& e) {
    log.push_back("change " + name.value().toText() + " -> " + e.newValue().toText());
  });
  form_->on("FieldGroup.Name", EventType::NewValue,
            [&](Event&) { log.push_back("new " + name.value().toText()); });
  ASSERT_TRUE(gestures_->type(name, "Zulu"));
  EXPECT_EQ(name.value(), Value::alpha("Zulu"));  // the typed text counts while pending
  // Typing alone does not lock the record; the commit on Enter does.
  EXPECT_FALSE(form_->locked());
  ASSERT_TRUE(gestures_->key(name, "Enter"));  // commits, then the next field
  EXPECT_EQ(log, (std::vector<std::string>{"change Alpha -> Zulu", "new Zulu"}));
  EXPECT_TRUE(form_->locked());
  EXPECT_EQ(form_->focus(), &at(*form_, "FieldGroup.TaskNo"));
}

// The refused text stays in the field as typed and the focus with it, so
// that the user can correct it; the stored value is untouched.
TEST_F(TypingTest, AValueThatDoesNotFitRaisesErrorAndStaysAsTyped) {
  ASSERT_TRUE(form_->edit());
  struct Case {
    std::string field;
    std::string typed;
    std::string status;
  };
  // One case per field type: a month of 13 with day 45, a word for a number, and 20 characters for
  // a field of 12.
  const std::vector<Case> cases = {
      {"FieldGroup.Due", "13/45/94", "Value is not a valid date"},
      {"FieldGroup.TaskNo", "ten", "Value is not a valid number"},
      {"FieldGroup.Name", "Much too long a name", "Value is too long for the field"},
  };
  for (const auto& c : cases) {
    FormObject& field = at(*form_, c.field);
    // Taken before typing, because value() would give the pending text afterwards. Once the commit
    // is refused, value() is back to this one.
    const Value before = field.value();
    ui_.status.clear();
    ASSERT_TRUE(gestures_->type(field, c.typed));
    EXPECT_FALSE(form_->moveTo("Note")) << c.field;
    EXPECT_EQ(ui_.status, c.status) << c.field;
    EXPECT_EQ(form_->focus(), &field) << c.field;
    EXPECT_EQ(field.displayText(), c.typed) << c.field;
    EXPECT_EQ(field.value(), before) << c.field;
    // Neither Tab nor a move to another record carries it away.
    ASSERT_TRUE(gestures_->key(field, "Tab"));
    ASSERT_TRUE(gestures_->key(field, "Down"));
    EXPECT_EQ(form_->focus(), &field) << c.field;
    EXPECT_EQ(form_->recNo(field), 1) << c.field;
    EXPECT_EQ(field.displayText(), c.typed) << c.field;
    // Escape drops the refused text, which would otherwise hold the focus and block the next case.
    ASSERT_TRUE(gestures_->key(field, "Escape"));
    EXPECT_FALSE(field.pendingText()) << c.field;
  }
  EXPECT_FALSE(form_->locked());

  // A handler may take the error over.
  form_->on("FieldGroup.Due", EventType::Error, [&](Event& e) {
    form_->message("Mine: " + e.errorText());
    // Stops the standard message from replacing the handler's own. The text is refused all the
    // same, so the move still fails.
    e.disableDefault();
  });
  ASSERT_TRUE(gestures_->type(at(*form_, "FieldGroup.Due"), "nonsense"));
  EXPECT_FALSE(form_->moveTo("Note"));
  EXPECT_EQ(ui_.status, "Mine: Value is not a valid date");

  // Typing again replaces the refused text. Once accepted, the date is shown with two-digit month
  // and day, so "8/21/94" becomes "08/21/94".
  ASSERT_TRUE(gestures_->type(at(*form_, "FieldGroup.Due"), "8/21/94"));
  ASSERT_TRUE(form_->moveTo("Note"));
  EXPECT_EQ(at(*form_, "FieldGroup.Due").displayText(), "08/21/94");
}

TEST_F(TypingTest, KeysTypeUnlessAHandlerTakesThem) {
  FormObject& note = at(*form_, "Note");
  // Note takes keys although the form is not in edit mode. The steps give "a", "ab", "a" and "ac".
  for (const char* k : {"a", "b", "Backspace", "c"}) ASSERT_TRUE(gestures_->key(note, k));
  EXPECT_EQ(note.displayText(), "ac");
  int codes = 0;
  // Both keys pass through here, so codes adds up 13 for Enter and the code of 'd'. Enter's
  // default is stopped at this stage; 'd' goes on and is stopped by the KeyChar handler.
  form_->on("Note", EventType::KeyPhysical, [&](Event& e) {
    codes += e.charAnsiCode();
    if (e.charAnsiCode() == 13) e.disableDefault();
  });
  form_->on("Note", EventType::KeyChar, [&](Event& e) { e.disableDefault(); });
  ASSERT_TRUE(gestures_->key(note, "Enter"));
  ASSERT_TRUE(gestures_->key(note, "d"));
  EXPECT_EQ(codes, 13 + 'd');
  EXPECT_EQ(form_->focus(), &note);  // Enter's default did not run
  EXPECT_EQ(note.displayText(), "ac");
  EXPECT_FALSE(gestures_->key(note, "NoSuchKey"));

  // A key replaces the field's text; in field view (F2) it adds to it.
  ASSERT_TRUE(form_->edit());
  FormObject& name = at(*form_, "FieldGroup.Name");
  ASSERT_TRUE(gestures_->key(name, "x"));
  EXPECT_EQ(name.displayText(), "x");
  FormObject& taskNo = at(*form_, "FieldGroup.TaskNo");
  // TaskNo shows "10", and after F2 the 5 is added at its end, giving "105"; without F2 it would
  // replace the text.
  for (const char* k : {"F2", "5"}) ASSERT_TRUE(gestures_->key(taskNo, k));
  EXPECT_EQ(taskNo.displayText(), "105");
}

TEST_F(TypingTest, KeysOfTheKeyMapMoveTheRecordAndToggleEditMode) {
  addItem(40, "Delta");
  addItem(50, "Echo");
  addItem(60, "Foxtrot");
  FormObject& cell = at(*form_, "ITEMS.Name");
  FormObject& group = at(*form_, "FieldGroup");
  // With six records and a page of four, PageDown goes from 2 to 6 and PageUp from 6 back to 2.
  // The keys go to the table frame, while the record number is read through FieldGroup on the same
  // table.
  const std::vector<std::pair<std::string, std::int64_t>> steps = {
      {"Down", 2}, {"PageDown", 6}, {"PageUp", 2}, {"Up", 1}, {"End", 6}, {"Home", 1}};
  for (const auto& [key, row] : steps) {
    ASSERT_TRUE(gestures_->key(cell, key));
    EXPECT_EQ(form_->recNo(group), row) << key;  // a page is the four rows the frame shows
  }
  ASSERT_TRUE(gestures_->key(cell, "F9"));
  EXPECT_TRUE(form_->isEdit());
  ASSERT_TRUE(gestures_->key(cell, "Insert"));
  EXPECT_TRUE(form_->locked());
  BoundTable& items = *form_->data().tableOf(group);
  EXPECT_EQ(items.rowCount(), 7);
  // Discards the inserted record but leaves edit mode on, as the later F9 shows by switching it
  // off.
  ASSERT_TRUE(gestures_->key(cell, "Escape"));
  EXPECT_EQ(items.rowCount(), 6);
  ASSERT_TRUE(gestures_->key(cell, "Delete"));
  EXPECT_EQ(rows(), 5);
  ASSERT_TRUE(gestures_->key(cell, "F9"));
  EXPECT_FALSE(form_->isEdit());

  FormObject& name = at(*form_, "FieldGroup.Name");
  ASSERT_TRUE(gestures_->key(name, "Tab"));
  EXPECT_EQ(form_->focus(), &at(*form_, "FieldGroup.TaskNo"));
  ASSERT_TRUE(gestures_->key(at(*form_, "FieldGroup.TaskNo"), "Shift+Tab"));
  EXPECT_EQ(form_->focus(), &name);
}

TEST_F(TypingTest, RadioOptionsAndDropDownItems) {
  FormObject& choice = at(*form_, "Choice");
  int pushes = 0;
  form_->on("Choice", EventType::PushButton, [&](Event& e) {
    // Runs the default inside the handler, so the choice already has its new value when the next
    // line compares it with the text of the chosen option.
    EXPECT_TRUE(e.doDefault());
    EXPECT_EQ(choice.value(), Value::alpha(e.target()->text()));
    ++pushes;
  });
  // Options match without regard to case, and the field takes the option's own spelling, "Two".
  ASSERT_TRUE(gestures_->choose(choice, "two"));
  EXPECT_EQ(choice.displayText(), "Two");
  EXPECT_EQ(form_->focus(), &choice);
  EXPECT_FALSE(gestures_->choose(choice, "Three"));
  // The unknown option "Three" raises no PushButton event, so the count stays at one.
  EXPECT_EQ(pushes, 1);

  FormObject& pick = at(*form_, "Pick");
  ASSERT_TRUE(gestures_->choose(pick, "Green"));
  EXPECT_EQ(pick.value(), Value::alpha("Green"));
  // A text that is not in the list is refused.
  EXPECT_FALSE(gestures_->choose(pick, "Blue"));
}

}  // namespace
}  // namespace almanor::form::test
