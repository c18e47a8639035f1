// What a script cannot see or do: where the two forms' date pickers come
// up, that refused window commands leave the window maximised, a second
// copy of a form, and a main window's call when VAR.DB has gone.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "host/core/clock.h"
#include "host/core/date_text.h"
#include "host/form/engine.h"
#include "host/form/form_modules.h"
#include "host/script/script_user_interface.h"
#include "tests/companions/data_set.h"
#include "tests/support/scenario.h"

namespace almanor::companions {
namespace {

using form::Engine;
using form::Form;

class CompanionForms : public ::testing::Test {
 protected:
  CompanionForms() { seedDataSet(space_); }

  Form& opened(std::string_view file) {
    auto handle = engine_.open(file, {.maximized = true});
    EXPECT_TRUE(handle) << file;
    return *handle.value().get();
  }

  testing::ScenarioFolder folder_;
  table::TableSpace& space_ = folder_.space();
  FixedClock clock_{dateVal("1994-08-16", Date()).value()};
  form::FormModules modules_{COMPANION_FORM_DIR};
  script::ScriptUserInterface ui_;
  Engine engine_{space_, clock_, modules_, ui_};
};

TEST_F(CompanionForms, EachFormOpensItsPickerHiddenWhereItBelongs) {
  opened("chore.FDL");
  opened("diary.FDL");
  std::vector<Form*> pickers;
  for (Form* form : engine_.forms())
    if (form->title() == "Calendar Search") pickers.push_back(form);
  ASSERT_EQ(pickers.size(), 2u);
  for (Form* picker : pickers) {
    EXPECT_FALSE(picker->window().visible);
    EXPECT_TRUE(picker->window().dialog);
  }
  const Form& chorePicker = *pickers[0];
  const Form& diaryPicker = *pickers[1];
  EXPECT_EQ(chorePicker.window().place, (form::Rect{1200, 2500, 7000, 3550}));
  // The appointment form leaves the picker its own stored place and size.
  EXPECT_EQ(diaryPicker.window().place, std::nullopt);
}

TEST_F(CompanionForms, RefusedWindowCommandsKeepTheWindowMaximised) {
  for (const char* file : {"diary.FDL", "chore.FDL"}) {
    Form& form = opened(file);
    for (int command :
         {form::MenuControlRestore, form::MenuControlMinimize, form::MenuWindowCascade,
          form::MenuWindowTile, form::MenuWindowArrangeIcons}) {
      EXPECT_FALSE(form.menuAction(command)) << file << " " << command;
      EXPECT_TRUE(form.window().maximized) << file << " " << command;
      EXPECT_FALSE(form.window().minimized) << file << " " << command;
    }
    EXPECT_TRUE(ui_.boxes().empty());
  }
}

// A second copy of either form closes itself while it opens; the copy
// already open keeps its state and its companions.
TEST_F(CompanionForms, ASecondCopyClosesItself) {
  for (const char* file : {"diary.FDL", "chore.FDL"}) {
    Form& first = opened(file);
    first.edit();
    const std::size_t open = engine_.forms().size();
    EXPECT_FALSE(engine_.open(file, {.maximized = true})) << file;
    EXPECT_EQ(engine_.forms().size(), open) << file;
    EXPECT_TRUE(engine_.isOpen(first)) << file;
    EXPECT_TRUE(first.isEdit()) << file;
  }
}

// Without VAR.DB, AddRecord leaves no record without a number behind (it
// could never be reached from the main window's lists).
TEST_F(CompanionForms, AddRecordWithoutACounterLeavesNoRecord) {
  Form& diary = opened("diary.FDL");
  ASSERT_TRUE(space_.remove("VAR.DB"));
  diary.self().call("AddRecord", {Value::date(dateVal("1994-08-17", Date()).value())});
  EXPECT_FALSE(diary.locked());
  EXPECT_EQ(diary.nRecords(diary.obj("FieldGroup")), 3);
  EXPECT_EQ(ui_.current(), "Error getting TaskNo from VAR.DB");
  EXPECT_TRUE(ui_.boxes().empty());
}

}  // namespace
}  // namespace almanor::companions
