// Closing a form that holds a changed record: the unlock request goes to the
// focused object when it shows that record; otherwise (the focus on a
// shielded button) to the form, so that closing writes the record instead of
// being refused by the button.

#include "form_test_support.h"
#include "planner/kit/button_shield.h"

namespace almanor::form::test {
namespace {

class CloseTest : public FormTest {
 protected:
  void SetUp() override {
    makeItems();
    probe_ = &open("probe.FDL");
    probe_->on("Close_Button", EventType::Action, &kit::ButtonShield::action);
    probe_->on("FieldGroup", EventType::Action, [this](Event& e) {
      if (e.isAction(Action::DataUnlockRecord)) {
        ++groupRequests_;
        e.setErrorCode(ErrorCode::CanNotDepart);
      }
    });
    ASSERT_TRUE(probe_->edit());
    ASSERT_TRUE(at(*probe_, "FieldGroup.Name").setValue(Value::alpha("Changed")));
  }

  Form* probe_ = nullptr;
  int groupRequests_ = 0;
};

TEST_F(CloseTest, FromAShieldedButtonTheChangedRecordIsWrittenAndTheFormCloses) {
  ASSERT_TRUE(probe_->moveTo("Close_Button"));
  EXPECT_TRUE(probe_->close());
  EXPECT_EQ(engine_->countOf("Probe"), 0u);
  EXPECT_EQ(nameAt(1), "Changed");
  EXPECT_EQ(groupRequests_, 0);
}

TEST_F(CloseTest, FromInsideTheRecordTheRequestIsTheRecordsToRefuse) {
  ASSERT_TRUE(probe_->moveTo("FieldGroup.Due"));
  EXPECT_FALSE(probe_->close());
  EXPECT_EQ(groupRequests_, 1);
  EXPECT_EQ(engine_->countOf("Probe"), 1u);
  EXPECT_EQ(nameAt(1), "Alpha");
}

}  // namespace
}  // namespace almanor::form::test
