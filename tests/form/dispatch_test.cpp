// How events travel: the form's prefilter, the target, its containers, the
// form; passEvent, refusal, doDefault and disableDefault; the focus events;
// posted actions.

#include "form_test_support.h"

namespace almanor::form::test {
namespace {

// Checks the order in which a form's objects see events by letting handlers write to a shared log
// and comparing it with the expected list. SetUp opens a fresh probe form for each test; a test
// then installs handlers, raises events through gestures_, moveTo or action, and reads log_.
// Handlers stay installed until the test ends, so a test that goes on to a second step clears the
// log in between.
class DispatchTest : public FormTest {
 protected:
  void SetUp() override {
    makeItems();
    form_ = &open("probe.FDL");
  }

  // Records each event of `type` seen by the form and by the objects at `paths`.
  void record(EventType type, const std::vector<std::string>& paths, bool pass) {
    // The form's handler is called twice for an event that travels the whole way, first as
    // prefilter and at the end as the last stop. isPreFilter() tells the two apart.
    form_->onForm(type, [this](Event& e) {
      log_.push_back(std::string(e.isPreFilter() ? "pre:" : "form:") +
                     (e.target() ? e.target()->name() : std::string("-")));
    });
    for (const auto& path : paths) {
      // path and pass are captured by value because the handler runs after this function has
      // returned.
      form_->on(path, type, [this, path, pass](Event& e) {
        log_.push_back(path + ":" + e.target()->name());
        if (pass) e.passEvent();
      });
    }
  }

  Form* form_ = nullptr;
  std::vector<std::string> log_;
};

TEST_F(DispatchTest, ABubblingEventGoesFromPrefilterThroughContainersToTheForm) {
  record(EventType::MouseEnter, {"FieldGroup.Name", "FieldGroup", ""}, true);
  ASSERT_TRUE(gestures_->hover(at(*form_, "FieldGroup.Name")));
  // The target stays Name at every stop. The empty path is a container of its own between
  // FieldGroup and the form, which gives the entry ":Name".
  EXPECT_EQ(log_, (std::vector<std::string>{"pre:Name", "FieldGroup.Name:Name", "FieldGroup:Name",
                                            ":Name", "form:Name"}));
}

TEST_F(DispatchTest, AHandlerKeepsTheEventUnlessItPassesIt) {
  record(EventType::MouseEnter, {"FieldGroup.Name", "FieldGroup"}, false);
  ASSERT_TRUE(gestures_->hover(at(*form_, "FieldGroup.Name")));
  // The prefilter did not pass the event either, yet it reached its target: only handlers on the
  // way up have to pass it.
  EXPECT_EQ(log_, (std::vector<std::string>{"pre:Name", "FieldGroup.Name:Name"}));
  log_.clear();
  // An object without a handler lets the event on to its container.
  ASSERT_TRUE(gestures_->hover(at(*form_, "FieldGroup.TaskNo")));
  EXPECT_EQ(log_, (std::vector<std::string>{"pre:TaskNo", "FieldGroup:TaskNo"}));
}

TEST_F(DispatchTest, FocusEventsGoToEachObjectLeftAndEnteredWithoutBubbling) {
  // The focus is placed before the handlers are installed, so this move is not in the log.
  ASSERT_TRUE(form_->moveTo("Note"));
  for (auto type : {EventType::CanDepart, EventType::RemoveFocus, EventType::SetFocus}) {
    form_->onForm(type, [this](Event& e) {
      if (e.isPreFilter())
        log_.push_back("pre " + std::string(eventTypeName(e.type())) + " " + e.target()->name());
    });
    // The object with the empty path has a handler too but never shows up in the log: it contains
    // both the old and the new focus, so it is neither left nor entered.
    for (const std::string path : {"Note", "FieldGroup", "FieldGroup.Name", ""})
      form_->on(path, type, [this](Event& e) {
        log_.push_back(std::string(eventTypeName(e.type())) + " " + e.target()->name());
      });
  }
  ASSERT_TRUE(form_->moveTo("FieldGroup.Name"));
  // Objects are entered from the outside in, FieldGroup before Name.
  EXPECT_EQ(log_, (std::vector<std::string>{"pre canDepart Note", "canDepart Note",
                                            "pre removeFocus Note", "removeFocus Note",
                                            "pre setFocus FieldGroup", "setFocus FieldGroup",
                                            "pre setFocus Name", "setFocus Name"}));
  log_.clear();
  ASSERT_TRUE(form_->moveTo("Note"));
  // Objects are left from the inside out. Every canDepart comes before the first removeFocus, so a
  // refusal finds the focus still whole.
  EXPECT_EQ(log_, (std::vector<std::string>{"pre canDepart Name", "canDepart Name",
                                            "pre canDepart FieldGroup", "canDepart FieldGroup",
                                            "pre removeFocus Name", "removeFocus Name",
                                            "pre removeFocus FieldGroup", "removeFocus FieldGroup",
                                            "pre setFocus Note", "setFocus Note"}));

  // Moving to a container of the focus: the field departs, the frame gets the focus.
  ASSERT_TRUE(form_->moveTo("ITEMS.Name"));
  for (auto type : {EventType::CanDepart, EventType::SetFocus})
    form_->on("ITEMS", type, [this](Event& e) {
      log_.push_back(std::string(eventTypeName(e.type())) + " ITEMS");
    });
  // The move to ITEMS.Name was logged by the handlers from above and must not count.
  log_.clear();
  ASSERT_TRUE(form_->moveTo("ITEMS"));
  // ITEMS contains the old focus, so it is not asked to let it depart, but it does get setFocus.
  // ItemsRecord has no handler and is seen only by the prefilter.
  EXPECT_EQ(log_, (std::vector<std::string>{"pre canDepart Name", "pre canDepart ItemsRecord",
                                            "pre removeFocus Name", "pre removeFocus ItemsRecord",
                                            "pre setFocus ITEMS", "setFocus ITEMS"}));
}

TEST_F(DispatchTest, ARefusedDepartureKeepsTheFocus) {
  ASSERT_TRUE(form_->moveTo("FieldGroup.Name"));
  // The refusal comes from the container; the field itself lets the focus go.
  form_->on("FieldGroup", EventType::CanDepart,
            [](Event& e) { e.setErrorCode(ErrorCode::CanNotDepart); });
  EXPECT_FALSE(form_->moveTo("Note"));
  EXPECT_EQ(form_->focus(), &at(*form_, "FieldGroup.Name"));
  // Inside the group nothing is left, so nothing refuses.
  EXPECT_TRUE(form_->moveTo("FieldGroup.TaskNo"));
}

TEST_F(DispatchTest, RefusalDisableDefaultAndDoDefault) {
  int toggles = 0;
  bool editInside = false;
  std::string mode = "refuse";
  // The handler reads mode by reference, so one handler plays all three parts as the test changes
  // the string.
  form_->on("FieldGroup", EventType::Action, [&](Event& e) {
    if (!e.isAction(Action::DataToggleEdit)) return;
    ++toggles;
    if (mode == "refuse") e.setErrorCode(ErrorCode::CanNotDepart);
    if (mode == "disable") e.disableDefault();
    if (mode == "now") {
      // doDefault() runs the default within the handler, so isEdit() is already true on the next
      // line.
      EXPECT_TRUE(e.doDefault());
      editInside = form_->isEdit();
    }
  });
  ASSERT_TRUE(form_->moveTo("FieldGroup.Name"));
  EXPECT_FALSE(form_->action(Action::DataToggleEdit));
  EXPECT_FALSE(form_->isEdit());
  mode = "disable";
  // Disabling the default is no refusal: action() reports success although edit mode has not
  // changed.
  EXPECT_TRUE(form_->action(Action::DataToggleEdit));
  EXPECT_FALSE(form_->isEdit());
  mode = "now";
  EXPECT_TRUE(form_->action(Action::DataToggleEdit));
  EXPECT_TRUE(editInside);
  // The action toggles, so a second run of the default would have switched edit mode off again.
  EXPECT_TRUE(form_->isEdit());  // the default ran once, not again after the dispatch
  // One count for each action() call: doDefault() does not call the handler again.
  EXPECT_EQ(toggles, 3);
}

TEST_F(DispatchTest, PostedActionsRunInOrderOnceTheHandlersHaveReturned) {
  form_->onForm(EventType::Action, [this](Event& e) {
    // Without this, each action would be logged and its follow-ups posted twice.
    if (e.isPreFilter()) return;
    log_.push_back(std::string(actionName(e.action())));
    if (e.isAction(Action::DataBeginRecord)) {
      form_->postAction(Action::DataBeginEdit);
      form_->postAction(Action::DataEndEdit);
      log_.push_back("handler done");
    }
  });
  ASSERT_TRUE(form_->moveTo("Note"));  // unbound: record actions reach the form
  form_->action(Action::DataBeginRecord);
  // "handler done" stands before DataBeginEdit, so posting only queues. Both posted actions have
  // run by the time action() returns.
  EXPECT_EQ(log_, (std::vector<std::string>{"DataBeginRecord", "handler done", "DataBeginEdit",
                                            "DataEndEdit"}));
  // In the reverse order, the begin would have come last and left the form in edit mode.
  EXPECT_FALSE(form_->isEdit());
}

TEST_F(DispatchTest, AButtonClickIsAMouseClickThenAPushAndTakesNoFocus) {
  ASSERT_TRUE(form_->moveTo("FieldGroup.Name"));
  form_->on("Close_Button", EventType::MouseClick, [this](Event&) { log_.push_back("click"); });
  form_->on("Close_Button", EventType::PushButton, [this](Event&) {
    log_.push_back("push");
    form_->action(Action::DataNextRecord);
  });
  // While the button is pushed, requests go to the button: its shield refuses them.
  form_->on("Close_Button", EventType::Action, [this](Event& e) {
    log_.push_back("shield");
    e.setErrorCode(ErrorCode::CanNotDepart);
  });
  // The click lands on the label inside the button, whose handlers still get it.
  ASSERT_TRUE(gestures_->click(at(*form_, "Close_Button.Label_Text")));
  EXPECT_EQ(log_, (std::vector<std::string>{"click", "push", "shield"}));
  EXPECT_EQ(form_->focus(), &at(*form_, "FieldGroup.Name"));
  // The refused DataNextRecord has left the group on its first record.
  EXPECT_EQ(form_->recNo(at(*form_, "FieldGroup")), 1);
}

TEST_F(DispatchTest, HandlersThatRaiseEachOtherEndlesslyAreStopped) {
  // The handler hovers over its own object, so each call raises the same event again before it
  // returns.
  form_->on("FieldGroup.Name", EventType::MouseEnter,
            [this](Event&) { static_cast<void>(gestures_->hover(at(*form_, "FieldGroup.Name"))); });
  ASSERT_TRUE(gestures_->hover(at(*form_, "FieldGroup.Name")));
  // The stop is reported in a message box, not through the result of hover(). There must be a box
  // before its text is read.
  ASSERT_FALSE(ui_.boxes.empty());
  EXPECT_NE(ui_.boxes[0].text.find("nested too deeply"), std::string::npos);
}

}  // namespace
}  // namespace almanor::form::test
