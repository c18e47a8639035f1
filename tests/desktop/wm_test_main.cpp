// The window-manager tests run on a display of their own: Xvfb and Openbox
// are started before the QApplication, and Qt talks to them through xcb.
// When they cannot be started the tests skip, saying why (they read it from
// ALMANOR_TEST_WM_MISSING). Listing the tests starts nothing.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "wm_display.h"

namespace {

bool listing(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::optional<almanor::desktop::test::WindowManagerDisplay> display;
  if (!listing(argc, argv)) display.emplace();
  if (display && display->failure().empty()) {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  } else {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("ALMANOR_TEST_WM_MISSING", display ? display->failure().c_str() : "only listed", 1);
  }
  int result = 0;
  {
    QApplication app(argc, argv);
    result = RUN_ALL_TESTS();
  }
  return result;
}
