// The names the forms use, checked before use. Every shipped form opens with
// each object its design, registrations and objectsUsed() name, and has each
// custom method the others call on it (kMethodOffers). A name a form lacks
// refuses its open; met by a handler or a method at run time it is shown in
// an "Error" box and the gesture goes on.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/clock.h"
#include "host/form/engine.h"
#include "host/form/form_modules.h"
#include "host/form/gestures.h"
#include "host/script/script_user_interface.h"
#include "host/table/table_space.h"
#include "planner/kit/form_methods.h"
#include "planner/tables/system_tables.h"
#include "tests/support/temp_folder.h"

namespace almanor {
namespace {

using kit::methods::MethodOffer;

const std::vector<std::string_view> kShippedForms = {"alm.FDL",  "diary.FDL", "chore.FDL",
                                                     "card.FDL", "EOW.FDL",   "almrep.FDL"};

// A data folder set up as the program sets it up, and an engine over a form
// folder whose boxes are recorded.
class Session {
 public:
  explicit Session(const char* formDir)
      : space_(dir_.path()),
        clock_(*Date::fromYmd(1994, 8, 16)),
        modules_(formDir),
        engine_(space_, clock_, modules_, ui_),
        gestures_(engine_) {
    EXPECT_TRUE(tables::setUpDataDirectory(space_));
  }
  form::Engine& engine() { return engine_; }
  form::Gestures& gestures() { return gestures_; }
  std::vector<std::string> errorBoxes() const {
    std::vector<std::string> texts;
    for (const script::ShownBox& box : ui_.boxes())
      if (box.caption == "Error") texts.push_back(box.text);
    return texts;
  }

 private:
  testing::TempFolder dir_;
  table::TableSpace space_;
  FixedClock clock_;
  form::FormModules modules_;
  script::ScriptUserInterface ui_;
  form::Engine engine_;
  form::Gestures gestures_;
};

// What the form of `file` lacks of the methods the offers say it has.
std::vector<std::string> missingMethods(const form::Form& form, std::string_view file,
                                        std::span<const MethodOffer> offers) {
  std::vector<std::string> missing;
  for (const MethodOffer& offer : offers) {
    if (offer.file != file) continue;
    const std::string method = std::string(file) + " " + std::string(offer.method);
    const form::CustomMethod* found = form.findMethod(offer.method);
    if (!found) {
      missing.push_back(method + ": no such method");
    } else if (found->params.size() != offer.arguments) {
      missing.push_back(method + ": takes " + std::to_string(found->params.size()) +
                        " arguments, not " + std::to_string(offer.arguments));
    }
  }
  return missing;
}

TEST(Names, EveryShippedFormOpensWithTheObjectsAndMethodsItsCallersName) {
  for (std::string_view file : kShippedForms) {
    SCOPED_TRACE(file);
    Session run(NAMES_FORM_DIR);
    auto opened = run.engine().open(file);
    EXPECT_EQ(run.errorBoxes(), std::vector<std::string>{});
    if (!opened || !opened->get()) {
      ADD_FAILURE() << (opened ? "not open" : opened.error().message);
      continue;
    }
    EXPECT_EQ(missingMethods(*opened->get(), file, kit::methods::kMethodOffers),
              std::vector<std::string>{});
  }
  // No offer names a form that is not shipped, where nobody would check it.
  std::set<std::string_view> offering;
  for (const MethodOffer& offer : kit::methods::kMethodOffers) offering.insert(offer.file);
  for (std::string_view file : offering)
    EXPECT_NE(std::find(kShippedForms.begin(), kShippedForms.end(), file), kShippedForms.end())
        << file;
}

TEST(Names, AFormNamingObjectsItLacksDoesNotOpenAndSaysWhichInAnErrorBox) {
  Session run(NAMES_FIXTURE_DIR);
  auto opened = run.engine().open("misnamed.FDL");
  ASSERT_FALSE(opened);
  EXPECT_NE(opened.error().message.find("has no object Goo"), std::string::npos)
      << opened.error().message;
  EXPECT_EQ(run.errorBoxes(),
            std::vector<std::string>{
                "Form Misnamed has no object Goo\nForm Misnamed has no object Dnoe"});
  EXPECT_TRUE(run.engine().forms().empty());
}

TEST(Names, ANameMissedAtRunTimeIsAnErrorBoxAndTheGestureGoesOn) {
  Session run(NAMES_FIXTURE_DIR);
  auto opened = run.engine().open("lookup.FDL");
  ASSERT_TRUE(opened) << opened.error().message;
  form::Form& form = *opened->get();

  ASSERT_TRUE(run.gestures().click(form.obj("Go")));
  EXPECT_EQ(run.errorBoxes(), std::vector<std::string>{"Form Lookup has no object Gone"});
  EXPECT_EQ(form.obj("Done").text(), "pushed");  // the handler went on past the miss
  ASSERT_TRUE(run.engine().isOpen(form));

  // A method that misses a name reports it once and gives no result.
  EXPECT_FALSE(run.engine().call(form.id(), "Ping", {}));
  EXPECT_EQ(run.errorBoxes().size(), 2u);
  // A method the form lacks: the call is refused the same way.
  EXPECT_FALSE(run.engine().call(form.id(), "Pong", {}));
  EXPECT_EQ(run.errorBoxes().back(), "Form Lookup has no method Pong");
  // Another form's move to a name this one lacks is refused, and said.
  EXPECT_FALSE(opened->moveToObject("Gone"));
  EXPECT_EQ(run.errorBoxes().back(), "Form Lookup has no object Gone");
  EXPECT_EQ(form.focus(), nullptr);
}

TEST(Names, TheMethodCheckFindsAMissingMethodAndAWrongArgumentCount) {
  Session run(NAMES_FIXTURE_DIR);
  auto opened = run.engine().open("lookup.FDL");
  ASSERT_TRUE(opened) << opened.error().message;
  const MethodOffer offers[] = {{"lookup.FDL", "Ping", 0},
                                {"lookup.FDL", "Pong", 0},
                                {"lookup.FDL", "Ping", 1},
                                {"other.FDL", "Pong", 0}};
  EXPECT_EQ(missingMethods(*opened->get(), "lookup.FDL", offers),
            (std::vector<std::string>{"lookup.FDL Pong: no such method",
                                      "lookup.FDL Ping: takes 0 arguments, not 1"}));
}

}  // namespace
}  // namespace almanor
