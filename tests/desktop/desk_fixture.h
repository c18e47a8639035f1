#pragma once
// A desktop session on desk.FDL over a temporary ITEMS.DB (Name, Qty), and
// the ways a test reaches the widgets and the engine's objects.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "host/core/clock.h"
#include "host/desktop/desktop_session.h"
#include "host/desktop/form_window.h"
#include "host/form/form.h"
#include "host/form/form_modules.h"
#include "host/table/table_space.h"
#include "tests/support/temp_folder.h"

namespace almanor::desktop::test {

class DeskTest : public ::testing::Test {
 protected:
  DeskTest();
  ~DeskTest() override;

  // ITEMS.DB with `count` records "Item 1" .. (Qty 1 ..), before the form opens.
  void makeItems(int count);
  form::Form& open(const form::OpenOptions& options = {});

  FormWindow& window(const form::Form& form) const;
  form::FormObject& obj(std::string_view path) const { return form_->obj(path); }
  // The widget named `name` in the form's window (the first one found).
  template <class W>
  W* widget(const QString& name) const {
    W* found = window(*form_).findChild<W*>(name);
    EXPECT_NE(found, nullptr) << "no widget " << name.toStdString();
    return found;
  }
  // Answers the next modal box with its button of that text, from a timer.
  void answerNextBox(const QString& button);
  // Runs what the last gesture left queued: zero-time timers (which may queue
  // more) and deferred deletions.
  static void settle() {
    for (int round = 0; round < 3; ++round) {
      QApplication::processEvents();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }

  testing::TempFolder dir_{"almanor-desktop-"};
  table::TableSpace tables_;
  FixedClock clock_;
  form::FormModules modules_;
  std::unique_ptr<DesktopSession> session_;
  form::Form* form_ = nullptr;
};

}  // namespace almanor::desktop::test
