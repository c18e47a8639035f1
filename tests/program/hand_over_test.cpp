// The running planner's side of a second start: its first window comes to
// the front through the engine, restored from an icon and activated.

#include "host/desktop/hand_over.h"

#include <QApplication>

#include "host/form/engine.h"
#include "host/form/ids.h"
#include "tests/desktop/desk_fixture.h"

namespace almanor::desktop::test {
namespace {

// Plays both starts in one process: a HandOverServer listens for the session's data folder, and
// bringRunningPlannerToFront calls it as a second start would. Window changes go through
// session_->perform and are followed by settle(), so that the checks see the state they lead to.
class HandOverTest : public DeskTest {
 protected:
  void SetUp() override { makeItems(1); }
};

TEST_F(HandOverTest, ASecondStartRestoresAndActivatesTheFirstWindow) {
  form::Form& first = open({.maximized = true});
  form::Form& second = open();
  session_->perform(
      [&first](form::Gestures& g) { return g.command(first, form::MenuControlMinimize); });
  settle();
  session_->perform([&second](form::Gestures& g) { return g.activate(second); });
  settle();
  // Without this state, the first window minimized and the second active, the checks after the
  // hand-over could pass though nothing had happened.
  ASSERT_TRUE(first.window().minimized);
  ASSERT_EQ(session_->engine().active(), &second);

  HandOverServer server(*session_);
  ASSERT_TRUE(server.listen(dir_.path()));
  const Status handed = bringRunningPlannerToFront(dir_.path());
  ASSERT_TRUE(handed) << handed.error().message;
  settle();
  EXPECT_EQ(session_->engine().active(), &first);
  EXPECT_FALSE(first.window().minimized);
  EXPECT_TRUE(first.window().maximized);
  EXPECT_TRUE(window(first).isMaximized());
  EXPECT_FALSE(window(first).isMinimized());
}

TEST_F(HandOverTest, OnlyThePlannerOfThatFolderAnswers) {
  open();
  HandOverServer server(*session_);
  ASSERT_TRUE(server.listen(dir_.path()));
  // A server is listening, but for dir_ itself, so the folder given decides whether a planner is
  // reached.
  const Status elsewhere = bringRunningPlannerToFront(dir_.path() / "other");
  ASSERT_FALSE(elsewhere);
  EXPECT_EQ(elsewhere.error().message, "it did not answer");
}

}  // namespace
}  // namespace almanor::desktop::test
