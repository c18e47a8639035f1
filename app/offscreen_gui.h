#pragma once
// Qt's fonts and painting for a process that shows no window: a
// QGuiApplication on the offscreen platform, for as long as the object lives.

#include <QGuiApplication>

namespace almanor::app {

class OffscreenGui {
 public:
  OffscreenGui() = default;
  OffscreenGui(const OffscreenGui&) = delete;
  OffscreenGui& operator=(const OffscreenGui&) = delete;

 private:
  // Qt keeps the arguments for the application's life.
  char program_[8] = "almanor";
  char platformOption_[10] = "-platform";
  char platform_[10] = "offscreen";
  char* argv_[4] = {program_, platformOption_, platform_, nullptr};
  int argc_ = 3;
  QGuiApplication application_{argc_, argv_};
};

}  // namespace almanor::app
