// The data model: the shared current record, locks and the unlock request,
// arrivals, inserting and deleting, posting, and views following changes
// made by another form.

#include "form_test_support.h"

namespace almanor::form::test {
namespace {

// Watches FieldGroup through one action handler. Arrivals are logged by the name on display, and
// unlock requests are counted and, when refuseUnlock_ is set, refused. The handler is attached
// after the form opens, so arrivals_ holds only what the test itself causes.
class RecordsTest : public FormTest {
 protected:
  void SetUp() override {
    makeItems();
    form_ = &open("probe.FDL");
    group_ = &at(*form_, "FieldGroup");
    form_->on("FieldGroup", EventType::Action, [this](Event& e) {
      if (e.isAction(Action::DataArriveRecord))
        arrivals_.push_back(at(*form_, "FieldGroup.Name").displayText());
      if (e.isAction(Action::DataUnlockRecord)) {
        ++unlockRequests_;
        // An error code set on the event is what refuses the departure; counting alone lets the
        // default run.
        if (refuseUnlock_) e.setErrorCode(ErrorCode::CanNotDepart);
      }
    });
  }

  std::string name() { return at(*form_, "FieldGroup.Name").displayText(); }

  Form* form_ = nullptr;
  FormObject* group_ = nullptr;
  std::vector<std::string> arrivals_;
  int unlockRequests_ = 0;
  bool refuseUnlock_ = false;
};

TEST_F(RecordsTest, MovesAndLocatesArriveAtTheRecord) {
  EXPECT_EQ(name(), "Alpha");
  EXPECT_TRUE(form_->nextRecord(*group_));
  EXPECT_TRUE(form_->end(*group_));
  EXPECT_FALSE(form_->nextRecord(*group_));  // no record after the last: no arrival
  EXPECT_TRUE(form_->locate(*group_, "TaskNo", Value::number(20)));
  EXPECT_FALSE(form_->locate(*group_, "TaskNo", Value::number(99)));
  EXPECT_TRUE(form_->locatePattern(*group_, "Name", "c.."));
  EXPECT_TRUE(form_->home(*group_));
  EXPECT_TRUE(form_->moveToRecord(*group_, 3));
  // Eight calls give six arrivals: the move past the end and the search for 99 add none. The
  // pattern "c.." finds "Charlie", so case does not matter.
  EXPECT_EQ(arrivals_,
            (std::vector<std::string>{"Bravo", "Charlie", "Bravo", "Charlie", "Alpha", "Charlie"}));
  EXPECT_EQ(form_->recNo(*group_), 3);
  EXPECT_EQ(form_->nRecords(*group_), 3);
}

TEST_F(RecordsTest, APatternLocateFindsTheNextMatchAndDoesNotWrap) {
  addItem(40, "Bob");
  // Records lie in TaskNo order: Alpha, Bravo, Charlie, Bob. The search finds Bravo at 20, the
  // next one passes over Charlie to Bob at 40, and a third finds nothing and leaves Bob current.
  ASSERT_TRUE(form_->locatePattern(*group_, "Name", "B.."));
  EXPECT_EQ(name(), "Bravo");
  ASSERT_TRUE(form_->locateNextPattern(*group_, "Name", "B.."));
  EXPECT_EQ(name(), "Bob");
  EXPECT_FALSE(form_->locateNextPattern(*group_, "Name", "B.."));
  EXPECT_EQ(name(), "Bob");
}

TEST_F(RecordsTest, ObjectsOnOneTableShareTheRecord) {
  // Clicks row 2 of the table frame. The move shows in FieldGroup too, and the focus check below
  // reaches the same field by its shorter path, "ITEMS.Name".
  ASSERT_TRUE(gestures_->click(at(*form_, "ITEMS.ItemsRecord.Name"), 2));
  EXPECT_EQ(name(), "Bravo");
  EXPECT_EQ(at(*form_, "FieldGroup.Double").displayText(), "40");     // calculated from TaskNo
  EXPECT_EQ(at(*form_, "FieldGroup.Double").displayTextAt(3), "60");  // ... in any row
  EXPECT_EQ(form_->focus(), &at(*form_, "ITEMS.Name"));
  EXPECT_EQ(at(*form_, "ITEMS.Name").displayTextAt(3), "Charlie");
  // Two objects show the record, yet FieldGroup hears of one arrival.
  EXPECT_EQ(arrivals_, (std::vector<std::string>{"Bravo"}));
}

TEST_F(RecordsTest, LeavingALockedRecordAsksAndARefusalKeepsIt) {
  ASSERT_TRUE(form_->edit());
  // The text is only pending after this; the attempt to leave commits it, which locks the record
  // and so raises the unlock request.
  ASSERT_TRUE(gestures_->type(at(*form_, "FieldGroup.Name"), "Alfa"));
  refuseUnlock_ = true;
  EXPECT_FALSE(form_->nextRecord(*group_));
  EXPECT_EQ(unlockRequests_, 1);
  EXPECT_TRUE(form_->locked());
  EXPECT_EQ(name(), "Alfa");
  EXPECT_EQ(form_->recNo(*group_), 1);
  EXPECT_FALSE(form_->endEdit());  // ending edit mode asks as well
  EXPECT_TRUE(form_->isEdit());

  refuseUnlock_ = false;
  // The same call as before, now without a refusal: the post stores "Alfa" at position 1 before
  // Bravo becomes current.
  EXPECT_TRUE(form_->nextRecord(*group_));  // the default posts the change
  EXPECT_EQ(nameAt(1), "Alfa");
  EXPECT_EQ(name(), "Bravo");
  EXPECT_FALSE(form_->locked());
}

TEST_F(RecordsTest, InsertAndDeleteDefaults) {
  ASSERT_TRUE(form_->moveTo("ITEMS.Name"));
  EXPECT_FALSE(form_->action(Action::DataInsertRecord));
  EXPECT_EQ(ui_.status, "Not in Edit Mode");

  ASSERT_TRUE(form_->edit());
  EXPECT_TRUE(form_->action(Action::DataInsertRecord));
  EXPECT_TRUE(form_->locked());
  EXPECT_EQ(name(), "");
  BoundTable& items = *form_->data().tableOf(*group_);
  // The bound table counts the unposted record as a row, so it shows 4 while the stored table
  // still has 3.
  EXPECT_EQ(items.rowCount(), 4);
  EXPECT_EQ(items.currentRow(), 2);  // after the row it was inserted from
  EXPECT_EQ(rows(), 3);              // nothing written yet
  EXPECT_TRUE(form_->cancelEdit());
  EXPECT_EQ(items.rowCount(), 3);  // a discarded new record disappears
  EXPECT_EQ(name(), "Alpha");

  ASSERT_TRUE(form_->moveToRecord(*group_, 2));
  // Deletes Bravo, record 2 of three, leaving Alpha and Charlie.
  EXPECT_TRUE(form_->action(Action::DataDeleteRecord));
  EXPECT_EQ(rows(), 2);
  EXPECT_EQ(name(), "Charlie");  // the next record becomes current
}

TEST_F(RecordsTest, ANewRecordIsPostedWhenLeftAndAKeyViolationKeepsItLocked) {
  ASSERT_TRUE(form_->edit());
  ASSERT_TRUE(form_->insertAfterRecord(*group_));
  // 20 is already Bravo's key, so the post below must fail. The new record stays current and
  // locked with its values, ready for a corrected key.
  ASSERT_TRUE(at(*form_, "FieldGroup.TaskNo").setValue(Value::number(20)));
  ASSERT_TRUE(at(*form_, "FieldGroup.Name").setValue(Value::alpha("Twin")));
  EXPECT_FALSE(form_->postRecord());
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].caption, "Error");
  EXPECT_NE(ui_.boxes[0].text.find("Key violation"), std::string::npos) << ui_.boxes[0].text;
  EXPECT_TRUE(form_->locked());
  EXPECT_EQ(name(), "Twin");
  EXPECT_EQ(rows(), 3);

  // A handler that posts before the unlock default runs: the refusal is told once.
  form_->on("FieldGroup", EventType::Action, [this](Event& e) {
    // When the handler's own post fails, it does not call the default, yet the record must still
    // not be left. The box count checks that the same key violation is not reported a second time.
    if (e.isAction(Action::DataUnlockRecord) && form_->postRecord()) e.doDefault();
  });
  // Clears the box from the first post, so the count covers only this attempt to leave.
  ui_.boxes.clear();
  EXPECT_FALSE(form_->nextRecord(*group_));
  EXPECT_EQ(ui_.boxes.size(), 1u);
  EXPECT_TRUE(form_->locked());

  ASSERT_TRUE(at(*form_, "FieldGroup.TaskNo").setValue(Value::alpha("25")));  // read as typed
  EXPECT_EQ(at(*form_, "FieldGroup.TaskNo").value(), Value::number(25));
  EXPECT_TRUE(form_->nextRecord(*group_));  // the unlock request's default posts it
  EXPECT_EQ(rows(), 4);
  // Key 25 sorts between 20 and 30, so the new record lands at position 3 and the move goes on
  // from there to Charlie.
  EXPECT_EQ(nameAt(3), "Twin");
  EXPECT_EQ(name(), "Charlie");
}

TEST_F(RecordsTest, AViewFollowsWhatAnotherFormPosts) {
  Form& viewer = open("viewer.FDL");
  FormObject& list = at(viewer, "LIST");
  // Puts the viewer on Charlie, the record that form_ deletes at the end of the test. As Charlie
  // is the last record, the nearest one left is Bravo, before it.
  ASSERT_TRUE(viewer.moveToRecord(list, 3));
  ASSERT_TRUE(form_->edit());
  ASSERT_TRUE(at(*form_, "FieldGroup.Name").setValue(Value::alpha("Able")));
  // The change is still private to the form that made it; the viewer picks it up from the post
  // without any call of its own.
  EXPECT_EQ(at(viewer, "LIST.Name").displayTextAt(1), "Alpha");  // not posted yet
  ASSERT_TRUE(form_->postRecord());
  EXPECT_EQ(at(viewer, "LIST.Name").displayTextAt(1), "Able");

  // The viewer's current record vanishes: it moves to the nearest one left.
  ASSERT_TRUE(form_->moveToRecord(*group_, 3));
  ASSERT_TRUE(form_->deleteRecord(*group_));
  EXPECT_EQ(at(viewer, "LIST.Name").displayText(), "Bravo");
}

TEST_F(RecordsTest, AnEmptyTableShowsOneBlankRow) {
  auto table = *space_.open("ITEMS.DB");
  // Empties the table underneath the open form, which has to follow without being reopened.
  ASSERT_TRUE(table->clear());
  BoundTable& items = *form_->data().tableOf(*group_);
  // The bound table reports 1 row for display, but nRecords() and recNo() both give 0, since the
  // blank row is not counted as a record.
  EXPECT_EQ(items.rowCount(), 1);
  EXPECT_EQ(at(*form_, "ITEMS.TaskNo").displayText(), "");
  EXPECT_TRUE(at(*form_, "ITEMS.TaskNo").value().isBlank());
  EXPECT_EQ(form_->nRecords(*group_), 0);
  EXPECT_EQ(form_->recNo(*group_), 0);
  // Deleting with no record present just returns false; no message box appears.
  EXPECT_FALSE(form_->action(Action::DataDeleteRecord));
  EXPECT_TRUE(ui_.boxes.empty());

  // The blank row is no record: a change of it is refused, typing into it
  // too; a record comes from an insert.
  ASSERT_TRUE(form_->edit());
  EXPECT_FALSE(at(*form_, "FieldGroup.TaskNo").setValue(Value::number(5)));
  // The gesture still returns true, so the refusal has to be read from the status line and from
  // the absence of pending text.
  ASSERT_TRUE(gestures_->type(at(*form_, "FieldGroup.Name"), "Typed"));
  EXPECT_EQ(ui_.status, "There is no record here: insert one first");
  EXPECT_FALSE(at(*form_, "FieldGroup.Name").pendingText());
  EXPECT_FALSE(items.locked());
  EXPECT_EQ(rows(), 0);
  // After the insert the same two fields accept values, and the post makes the first stored
  // record.
  ASSERT_TRUE(form_->action(Action::DataInsertRecord));
  ASSERT_TRUE(at(*form_, "FieldGroup.TaskNo").setValue(Value::number(5)));
  ASSERT_TRUE(at(*form_, "FieldGroup.Name").setValue(Value::alpha("First")));
  EXPECT_TRUE(form_->postRecord());
  EXPECT_EQ(rows(), 1);
  EXPECT_EQ(nameAt(1), "First");
}

}  // namespace
}  // namespace almanor::form::test
