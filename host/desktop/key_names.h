#pragma once
// A key pressed in a widget as the engine's key map names it. Which keys go
// to the engine depends on where they are pressed: a text being edited keeps
// its own cursor keys; a table frame or a button hands every key over.

#include <QKeyEvent>
#include <optional>
#include <string>

namespace almanor::desktop {

enum class KeyContext {
  LineText,  // a one-line field being typed into
  MemoText,  // a formatted memo: Enter and the cursor keys stay in the text
  Grid,      // table frames, buttons, read-only fields: every key
};

// The key-map name ("Enter", "Shift+Tab", "F9" ...), or nothing when the
// widget keeps the key.
std::optional<std::string> mappedKey(const QKeyEvent& event, KeyContext context);

}  // namespace almanor::desktop
