/*
 * Queues answers, shows boxes through the msg methods, and looks at what they return and leave
 * behind. A box takes the oldest answer queued for its caption. When there is none, or it names a
 * button the box lacks, the box leaves a problem that takeProblem hands out once. Shown boxes are
 * also kept in a list, which nextUnchecked and markChecked walk from the oldest on.
 */
#include "host/script/script_user_interface.h"

#include <gtest/gtest.h>

#include <utility>

namespace almanor::script {
namespace {

using form::Answer;

TEST(ScriptUserInterface, ButtonsAreNamedAsOnScreen) {
  for (const auto& [name, button] :
       {std::pair{"Yes", Answer::Yes}, std::pair{"No", Answer::No},
        std::pair{"Cancel", Answer::Cancel}, std::pair{"OK", Answer::Ok}}) {
    EXPECT_EQ(ScriptUserInterface::button(name), button) << name;
    EXPECT_EQ(ScriptUserInterface::buttonName(button), name);
  }
  // Names must match exactly, case included: "OK" is a button and "Ok" is not.
  for (const char* other : {"yes", "Ok", "", "Maybe"})
    EXPECT_FALSE(ScriptUserInterface::button(other)) << other;
}

TEST(ScriptUserInterface, QuestionsTakeTheFirstAnswerQueuedForTheirCaption) {
  ScriptUserInterface ui;
  ui.queueAnswer("Save changes", Answer::No);
  ui.queueAnswer("Delete", Answer::Yes);
  ui.queueAnswer("Save changes", Answer::Cancel);
  // Queued second but asked for first: order counts only among answers of one caption, so both
  // "Save changes" answers are still waiting.
  EXPECT_EQ(ui.msgYesNoCancel("Delete", "Delete this record?"), Answer::Yes);
  EXPECT_EQ(ui.msgYesNoCancel("Save changes", "Save?"), Answer::No);
  EXPECT_EQ(ui.msgYesNoCancel("Save changes", "Save?"), Answer::Cancel);
  EXPECT_FALSE(ui.takeProblem());
  EXPECT_TRUE(ui.queuedAnswers().empty());
  ASSERT_EQ(ui.boxes().size(), 3u);
  EXPECT_EQ(ui.boxes()[0].caption, "Delete");
  EXPECT_EQ(ui.boxes()[2].answer, Answer::Cancel);
}

TEST(ScriptUserInterface, AQuestionWithoutAnswerIsCancelledAndReported) {
  ScriptUserInterface ui;
  ui.queueAnswer("Other", Answer::Yes);
  EXPECT_EQ(ui.msgYesNoCancel("Save changes", "Save your changes?"), Answer::Cancel);
  EXPECT_EQ(ui.takeProblem(),
            "the box \"Save changes\" saying \"Save your changes?\" found no answer");
  EXPECT_FALSE(ui.takeProblem());  // taken once
  // The answer for "Other" stays queued, since a box does not take one meant for another caption.
  EXPECT_EQ(ui.queuedAnswers().size(), 1u);
}

TEST(ScriptUserInterface, StopAndInfoBoxesNeedAnOK) {
  ScriptUserInterface ui;
  ui.msgStop("Error", "Cannot open card.FDL");
  EXPECT_EQ(ui.takeProblem(), "the box \"Error\" saying \"Cannot open card.FDL\" found no answer");
  ui.queueAnswer("Note", Answer::Ok);
  ui.msgInfo("Note", "Saved");
  EXPECT_TRUE(ui.queuedAnswers().empty());
  EXPECT_FALSE(ui.takeProblem());

  // An answer that names a button the box lacks is reported and used up.
  ui.queueAnswer("Note", Answer::Yes);
  ui.msgInfo("Note", "Saved");
  EXPECT_EQ(ui.takeProblem(), "the box \"Note\" saying \"Saved\" has no button \"Yes\"");
  ui.queueAnswer("Ask", Answer::Ok);
  // "OK" is no button of a question, so the result falls back to Cancel, just as with no answer
  // queued.
  EXPECT_EQ(ui.msgYesNoCancel("Ask", "Really?"), Answer::Cancel);
  EXPECT_EQ(ui.takeProblem(), "the box \"Ask\" saying \"Really?\" has no button \"OK\"");
  EXPECT_TRUE(ui.queuedAnswers().empty());
}

TEST(ScriptUserInterface, BoxesAreCheckedOldestFirst) {
  ScriptUserInterface ui;
  ui.msgInfo("One", "1");
  ui.msgStop("Two", "2");
  // Stops the test on a null pointer, which the next line would dereference.
  ASSERT_NE(ui.nextUnchecked(), nullptr);
  EXPECT_EQ(ui.nextUnchecked()->caption, "One");
  ui.markChecked();
  EXPECT_EQ(ui.nextUnchecked()->caption, "Two");
  // Two boxes were shown and one markChecked call passes just one of them, so one is left.
  EXPECT_EQ(ui.uncheckedCount(), 1u);
  ui.markChecked();
  EXPECT_EQ(ui.nextUnchecked(), nullptr);
}

}  // namespace
}  // namespace almanor::script
