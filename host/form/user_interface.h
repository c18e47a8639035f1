#pragma once
// What the engine asks of the window system: message boxes, the status line,
// and word of windows opening, closing and changing. The desktop implements
// it with real windows; the script driver with prepared answers.

#include <string>
#include <string_view>

namespace almanor::form {

class Form;

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual void msgStop(std::string_view caption, std::string_view text) = 0;
  virtual void msgInfo(std::string_view caption, std::string_view text) = 0;
  // "Yes", "No" or "Cancel".
  virtual std::string msgYesNoCancel(std::string_view caption, std::string_view text) = 0;
};

class StatusLine {
 public:
  virtual ~StatusLine() = default;
  virtual void message(std::string_view text) = 0;  // "" clears
  virtual std::string current() const = 0;
};

enum class Arrangement { Cascade, Tile, ArrangeIcons };

// Told of changes so that a window system can mirror the engine. Every
// method has a do-nothing default.
class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  virtual void formOpened(Form&) {}
  virtual void formClosing(Form&) {}
  virtual void windowChanged(Form&) {}   // visibility, size state, activation, title
  virtual void contentChanged(Form&) {}  // values, records, properties, focus
  virtual void screenUpdatesDelayed(bool /*delayed*/) {}
  virtual void arrange(Arrangement) {}
  virtual void showFolder() {}           // the folder command's default
};

class UserInterface : public MessageBoxes, public StatusLine, public WindowSystem {};

}  // namespace almanor::form
