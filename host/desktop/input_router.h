#pragma once
// Where the widgets of one window send the user's input: each call becomes
// one gesture of the engine, after which every window shows the engine's
// state again. Once the window's form closes, input is dropped.

#include <cstdint>
#include <string>
#include <string_view>

namespace almanor::form {
class FormObject;
}

namespace almanor::desktop {

class DesktopSession;

class InputRouter {
 public:
  explicit InputRouter(DesktopSession& session) : session_(session) {}
  InputRouter(const InputRouter&) = delete;
  InputRouter& operator=(const InputRouter&) = delete;

  void detach() { attached_ = false; }
  bool attached() const { return attached_; }
  // True while the widgets are being set from the engine: their signals
  // then are no input.
  bool syncing() const;

  // Each returns whether the engine's focus is on `object` afterwards.
  bool click(form::FormObject& object, std::int64_t row = 0);
  bool key(form::FormObject& object, std::string_view key);
  void type(form::FormObject& object, const std::string& text);
  void choose(form::FormObject& object, const std::string& item);
  void hover(form::FormObject& object);
  void unhover(form::FormObject& object);

 private:
  bool focusIsOn(const form::FormObject& object) const;

  DesktopSession& session_;
  bool attached_ = true;
};

}  // namespace almanor::desktop
