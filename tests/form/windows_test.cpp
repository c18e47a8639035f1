// Opening and closing forms, the active window, handles, menu commands,
// custom method calls, and where form modules may come from.

#include <fstream>

#include "form_test_support.h"

namespace almanor::form::test {
namespace {

// Drives a form engine through two test modules, Probe and Viewer, and checks how their windows
// answer. Most tests start from the tables that SetUp makes, open modules by file name and then
// act through handles, the forms themselves or menu commands. What happened is read back from the
// engine's list of form names, the window flags and the recorded boxes. The steps within a test
// build on each other, since the window that was active before decides where the activation goes
// next. The last two tests are about opens that must fail, and they look for the reason in the
// error message.
class WindowsTest : public FormTest {
 protected:
  void SetUp() override { makeItems(); }
};

TEST_F(WindowsTest, OpenAttachEnumerateAndCloseWithHandles) {
  Form& probe = open("probe.FDL");
  Form& viewer = open("viewer.FDL", {.hidden = true});
  EXPECT_EQ(engine_->enumFormNames(), (std::vector<std::string>{"Probe", "Viewer"}));
  EXPECT_EQ(engine_->active(), &probe);  // a hidden form does not take the activation

  // A form answers to more than one name: attach finds it by the title Viewer, while formName
  // gives VIEWER_Form.
  const FormHandle handle = probe.attach("Viewer");
  ASSERT_TRUE(handle.isAssigned());
  EXPECT_EQ(handle.formName(), "VIEWER_Form");
  // The path is given in lower case and must still lead to the very object that the mixed-case
  // path finds, hence the comparison of addresses.
  EXPECT_EQ(handle.object("list.listrecord.name"), &at(viewer, "LIST.ListRecord.Name"));
  EXPECT_FALSE(probe.attach("Nobody").isAssigned());

  ASSERT_TRUE(handle.moveto());
  EXPECT_TRUE(viewer.window().visible);
  EXPECT_EQ(engine_->active(), &viewer);

  // A second probe closes itself while it opens; the first is untouched.
  EXPECT_FALSE(engine_->open("probe.FDL"));
  EXPECT_EQ(engine_->countOf("Probe"), 1u);

  // The handle outlives its form. After the close it reports that it is unassigned, and looking up
  // an object through it gives nullptr.
  ASSERT_TRUE(handle.close());
  EXPECT_FALSE(handle.isAssigned());
  EXPECT_EQ(handle.object("LIST"), nullptr);
  EXPECT_EQ(engine_->enumFormNames(), (std::vector<std::string>{"Probe"}));
  EXPECT_EQ(engine_->active(), &probe);
}

TEST_F(WindowsTest, DialogsAndWindowStates) {
  Form& probe = open("probe.FDL", {.maximized = true});
  EXPECT_TRUE(probe.window().maximized);
  const Rect place{1440, 720, 4320, 2880};
  const FormHandle dialog = probe.openForm("viewer.FDL", {.dialog = true, .place = place});
  ASSERT_TRUE(dialog.isAssigned());
  Form& viewer = *dialog.get();
  EXPECT_TRUE(viewer.window().dialog);
  EXPECT_EQ(viewer.window().place, place);
  EXPECT_EQ(dialog.title(), "Viewer");
  EXPECT_EQ(engine_->active(), &viewer);  // a dialog opened shown takes the activation

  ASSERT_TRUE(dialog.hide());
  EXPECT_FALSE(viewer.window().visible);
  EXPECT_EQ(engine_->active(), &probe);  // back to the window used before
  ASSERT_TRUE(dialog.maximize());
  EXPECT_TRUE(viewer.window().maximized);

  struct Step {
    int command;
    bool maximized, minimized;
  };
  // The steps run in this order on one window. Probe was opened maximized, so the first restore
  // has something to undo. The third step must clear the minimized flag as it sets the maximized
  // one.
  for (const Step& s :
       {Step{MenuControlRestore, false, false}, Step{MenuControlMinimize, false, true},
        Step{MenuControlMaximize, true, false}, Step{MenuControlRestore, false, false}}) {
    ASSERT_TRUE(gestures_->command(probe, s.command));
    EXPECT_EQ(probe.window().maximized, s.maximized) << s.command;
    EXPECT_EQ(probe.window().minimized, s.minimized) << s.command;
  }
}

TEST_F(WindowsTest, ActivationRaisesTheFormsOwnFocusEvents) {
  Form& probe = open("probe.FDL");
  Form& viewer = open("viewer.FDL", {.hidden = true});
  std::vector<std::string> log;
  // The handlers are added after both forms are open, so the log starts empty and holds only the
  // moves made below. f is captured by value, because each pair of handlers must keep its own
  // form.
  for (Form* f : {&probe, &viewer}) {
    f->onForm(EventType::SetFocus, [&log, f](Event& e) {
      // Only events for the form itself are logged, so that a focus change of an object inside it
      // cannot add an entry.
      if (e.isFormEvent()) log.push_back("set " + f->title());
    });
    f->onForm(EventType::RemoveFocus, [&log, f](Event& e) {
      if (e.isFormEvent()) log.push_back("remove " + f->title());
    });
  }
  viewer.self().moveto();
  // The focus stays in the form left behind, but that form no longer has it.
  EXPECT_EQ(probe.focus(), &at(probe, "FieldGroup.Name"));
  EXPECT_FALSE(probe.hasFocus(at(probe, "FieldGroup")));
  ASSERT_TRUE(gestures_->command(viewer, MenuControlNextWindow));
  EXPECT_TRUE(probe.hasFocus(at(probe, "FieldGroup")));
  ASSERT_TRUE(gestures_->command(probe, windowEntry(1)));
  // Three activations, by moveto, by the next-window command and by window entry 1, give two lines
  // each. The form being left loses the focus before the other one gains it.
  EXPECT_EQ(log, (std::vector<std::string>{"remove Probe", "set Viewer", "remove Viewer",
                                           "set Probe", "remove Probe", "set Viewer"}));
  ASSERT_TRUE(gestures_->command(viewer, MenuControlClose));
  EXPECT_EQ(engine_->countOf("Viewer"), 0u);
}

TEST_F(WindowsTest, ClosingALockedRecordAsksFirstAndARefusalKeepsTheFormOpen) {
  Form& probe = open("probe.FDL");
  // Closing has to release the record's lock first. This handler refuses that step, so close
  // returns false and the form stays.
  probe.on("FieldGroup", EventType::Action, [](Event& e) {
    if (e.isAction(Action::DataUnlockRecord)) e.setErrorCode(ErrorCode::CanNotDepart);
  });
  ASSERT_TRUE(probe.edit());
  ASSERT_TRUE(at(probe, "FieldGroup.Name").setValue(Value::alpha("Changed")));
  EXPECT_FALSE(probe.close());
  EXPECT_EQ(engine_->countOf("Probe"), 1u);
  // Giving up the edit works with the refusing handler still in place. With no edit left the form
  // can close, and the table keeps Alpha because the changed name was never posted.
  EXPECT_TRUE(probe.cancelEdit());
  EXPECT_TRUE(probe.close());
  EXPECT_EQ(nameAt(1), "Alpha");
}

TEST_F(WindowsTest, CustomMethodCallsAndBadCalls) {
  Form& probe = open("probe.FDL");
  const FormHandle self = probe.self();
  EXPECT_EQ(self.call("echo", {Value::alpha("hi")}), Value::alpha("hi"));
  // A short integer is accepted where the method wants a number, so 2 and 3 give 5.
  EXPECT_EQ(self.call("Add", {Value::number(2), Value::shortInt(3)}), Value::number(5));
  EXPECT_TRUE(ui_.boxes.empty());

  struct Case {
    std::string method;
    std::vector<Value> args;
    std::string text;
  };
  // One bad call for each kind of fault: an unknown method, too few arguments, the same with the
  // singular "argument", and a wrong type.
  const std::vector<Case> cases = {
      {"SyncToRecc", {}, "Form PROBE_Form has no method SyncToRecc"},
      {"Add", {Value::number(1)}, "Method Add of PROBE_Form takes 2 arguments"},
      {"Echo", {}, "Method Echo of PROBE_Form takes 1 argument"},
      {"Add",
       {Value::alpha("x"), Value()},
       "Argument 1 of method Add of PROBE_Form must be number"},
  };
  for (const auto& c : cases) {
    // The list is cleared before each call so that the comparison below proves exactly one box per
    // bad call.
    ui_.boxes.clear();
    EXPECT_TRUE(self.call(c.method, c.args).isBlank());
    EXPECT_EQ(ui_.boxes, (std::vector<Box>{{"Error", c.text}})) << c.method;
  }
  ASSERT_TRUE(probe.close());
  ui_.boxes.clear();
  EXPECT_TRUE(self.call("Echo", {Value()}).isBlank());
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].caption, "Error");
}

TEST_F(WindowsTest, ModulesOpenOnlyFromTheFormDirectory) {
  // A folder that holds a link to a module elsewhere and a file that is no module.
  const auto forms = dir_.path() / "forms";
  std::filesystem::create_directories(forms);
  // The link has a plain name inside the folder, so a check of the name alone would let it pass.
  // It is refused for where it leads.
  std::filesystem::create_symlink(std::filesystem::path(ALMANOR_TEST_OUTSIDE_DIR) / "outside.FDL",
                                  forms / "link.FDL");
  std::ofstream(forms / "junk.FDL") << "not a module";
  FormModules local(forms);
  Engine engine(space_, clock_, local, ui_);
  // An empty path gives an engine without a known form directory. It shares the tables, clock and
  // boxes with the others.
  FormModules unknown{std::filesystem::path()};
  Engine homeless(space_, clock_, unknown, ui_);

  struct Case {
    Engine* engine;
    std::string file;
    std::string says;
  };
  const std::string outside = std::string(ALMANOR_TEST_OUTSIDE_DIR) + "/outside.FDL";
  const std::vector<Case> cases = {
      {engine_.get(), "nothing.FDL", "not found"},
      {engine_.get(), "../outside.FDL", "only from the form directory"},
      {engine_.get(), outside, "only from the form directory"},
      {&engine, "link.FDL", "outside the form directory"},
      {&engine, "junk.FDL", "Cannot load form file junk.FDL"},
      {&homeless, "probe.FDL", "form directory is unknown"},
  };
  for (const auto& c : cases) {
    auto opened = c.engine->open(c.file);
    ASSERT_FALSE(opened) << c.file;
    EXPECT_NE(opened.error().message.find(c.says), std::string::npos) << opened.error().message;
    // The message names the bare file: for "../outside.FDL" it must contain "outside.FDL".
    EXPECT_NE(opened.error().message.find(std::filesystem::path(c.file).filename().string()),
              std::string::npos);
  }
  EXPECT_TRUE(engine_->enumFormNames().empty());
}

TEST_F(WindowsTest, AFormWhoseTableIsMissingDoesNotOpen) {
  // The table has to go before the open, since the error is expected from opening the form and not
  // from later use.
  ASSERT_TRUE(space_.remove("ITEMS.DB"));
  auto opened = engine_->open("viewer.FDL");
  ASSERT_FALSE(opened);
  EXPECT_NE(opened.error().message.find("ITEMS.DB"), std::string::npos) << opened.error().message;
  EXPECT_TRUE(engine_->enumFormNames().empty());
}

}  // namespace
}  // namespace almanor::form::test
