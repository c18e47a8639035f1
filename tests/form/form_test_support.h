#pragma once
// What the form engine tests share: a user interface that records what it is
// told and answers questions from a queue, and a fixture with a temporary
// data directory holding ITEMS.DB.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/core/clock.h"
#include "host/form/bound_table.h"
#include "host/form/data_model.h"
#include "host/form/engine.h"
#include "host/form/form_modules.h"
#include "host/form/gestures.h"
#include "host/form/user_interface.h"
#include "host/table/table.h"
#include "host/table/table_space.h"
#include "tests/support/temp_folder.h"

namespace almanor::form::test {

struct Box {
  std::string caption;
  std::string text;
  bool operator==(const Box&) const = default;
};

class RecordingUi : public UserInterface {
 public:
  void msgStop(std::string_view caption, std::string_view text) override;
  void msgInfo(std::string_view caption, std::string_view text) override;
  Answer msgYesNoCancel(std::string_view caption, std::string_view text) override;
  void message(std::string_view text) override { status = std::string(text); }
  std::string current() const override { return status; }
  void screenUpdatesDelayed(bool delayed) override { delayedCalls.push_back(delayed); }

  std::vector<Box> boxes;
  std::deque<Answer> answers;  // for msgYesNoCancel; Cancel when empty
  std::string status;
  std::vector<bool> delayedCalls;
};

class FormTest : public ::testing::Test {
 protected:
  FormTest();
  ~FormTest() override;

  // ITEMS.DB: TaskNo (number, the key), Name (alpha 12), Due (date), with
  // records 10 "Alpha", 20 "Bravo", 30 "Charlie".
  void makeItems();
  void addItem(double taskNo, const std::string& name);
  std::int64_t rows();
  std::string nameAt(std::int64_t position);

  Form& open(std::string_view file, const OpenOptions& options = {});
  FormObject& at(Form& form, std::string_view path) { return form.obj(path); }

  testing::TempFolder dir_;
  table::TableSpace space_;
  FixedClock clock_;
  RecordingUi ui_;
  FormModules modules_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Gestures> gestures_;
};

}  // namespace almanor::form::test
