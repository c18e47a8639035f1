// Text reaching a field, typed or assigned: sizes count characters, not
// bytes, and text that is not UTF-8 is refused before it can be stored.

#include "host/form/field_input.h"

#include "form_test_support.h"

namespace almanor::form::test {
namespace {

// Every test starts in edit mode with the first ITEMS.DB record current, because a bound field
// takes no typing outside edit mode. SetUp fills the table before it opens the form on it.
class FieldInputTest : public FormTest {
 protected:
  void SetUp() override {
    makeItems();
    form_ = &open("probe.FDL");
    ASSERT_TRUE(form_->edit());
  }
  Form* form_ = nullptr;
};

// Name is alpha 12.
TEST_F(FieldInputTest, SizesCountCharacters) {
  struct Case {
    std::string text;
    bool fits;
  };
  const std::vector<Case> cases = {
      {"Zahnärztin M", true},                 // 12 characters, 13 bytes
      {"歯科医院の予約の確認です。", false},  // 13 characters
      {"歯科医院の予約の確認です", true},     // 12 characters, 36 bytes
      {"Zahnärztin Mü", false},
  };
  FormObject& name = at(*form_, "FieldGroup.Name");
  for (const Case& c : cases) {
    ui_.status.clear();
    ASSERT_TRUE(gestures_->type(name, c.text));
    // The commit is the step that measures the text. Refused text stays on display as typed, so
    // displayText() matches in both outcomes.
    EXPECT_EQ(FieldInput::commit(name), c.fits) << c.text;
    EXPECT_EQ(ui_.status, c.fits ? "" : "Value is too long for the field") << c.text;
    EXPECT_EQ(name.displayText(), c.text);
    // The program's assignment counts the same way.
    EXPECT_EQ(name.setValue(Value::alpha(c.text)).ok(), c.fits) << c.text;
    // Drops the refused text or the uncommitted change, so the next case starts from an unlocked
    // record.
    ASSERT_TRUE(gestures_->key(name, "Escape"));
  }
  ASSERT_TRUE(gestures_->type(name, "歯科医院の予約の確認です"));
  // The text is still pending here; posting commits it first and then stores all 36 bytes.
  ASSERT_TRUE(form_->postRecord());
  EXPECT_EQ(nameAt(1), "歯科医院の予約の確認です");
}

TEST_F(FieldInputTest, BackspaceTakesOffAWholeCharacter) {
  FormObject& name = at(*form_, "FieldGroup.Name");
  ASSERT_TRUE(gestures_->type(name, "Müller 予約"));
  // The first step removes three bytes at once, as 約 is one character; removing one byte would
  // leave a broken sequence on display.
  for (const char* left : {"Müller 予", "Müller ", "Müller"}) {
    ASSERT_TRUE(gestures_->key(name, "Backspace"));
    EXPECT_EQ(name.displayText(), left);
  }
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(gestures_->key(name, "Backspace"));
  EXPECT_EQ(name.displayText(), "Mü");
  ASSERT_TRUE(gestures_->key(name, "Backspace"));
  EXPECT_EQ(name.displayText(), "M");
}

TEST_F(FieldInputTest, TextThatIsNotUtf8IsRefused) {
  FormObject& name = at(*form_, "FieldGroup.Name");
  // Two of the texts start with good letters, so a valid beginning does not get the rest accepted.
  for (const std::string bad : {"\xC3\x28", "Ab\xFF", "\xED\xA0\x80", "\xC0\xAF", "caf\xC3"}) {
    ui_.status.clear();
    ASSERT_TRUE(gestures_->type(name, bad));
    // Typing itself succeeds; the check comes when leaving the field tries to commit.
    EXPECT_FALSE(form_->moveTo("Note"));
    EXPECT_EQ(ui_.status, "Value is not valid UTF-8 text");
    EXPECT_EQ(name.value(), Value::alpha("Alpha"));
    EXPECT_FALSE(name.setValue(Value::alpha(bad)));
    ASSERT_TRUE(gestures_->key(name, "Escape"));
  }
  // A key is one well-formed character.
  EXPECT_FALSE(gestures_->key(name, "\x80\x80"));
  // A refused key leaves no trace: nothing pending, no lock, and the stored name unchanged.
  EXPECT_FALSE(name.pendingText());
  EXPECT_FALSE(form_->locked());
  EXPECT_EQ(nameAt(1), "Alpha");
}

}  // namespace
}  // namespace almanor::form::test
