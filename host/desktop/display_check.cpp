#include "host/desktop/display_check.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace almanor::desktop {

namespace {

std::string_view env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

// A local X display ":N" (or ":N.S") has its socket in /tmp/.X11-unix; a
// remote one ("host:N") cannot be checked without connecting and counts.
bool reachableX(std::string_view display) {
  if (display.empty()) return false;
  if (display.front() != ':') return true;
  std::string_view number = display.substr(1);
  number = number.substr(0, number.find('.'));
  if (number.empty()) return false;
  return std::filesystem::exists("/tmp/.X11-unix/X" + std::string(number));
}

}  // namespace

std::optional<std::string> missingDisplay() {
  if (!env("QT_QPA_PLATFORM").empty()) return std::nullopt;
  if (!env("WAYLAND_DISPLAY").empty()) return std::nullopt;
  if (reachableX(env("DISPLAY"))) return std::nullopt;
  return std::string(
      "almanor: no display to open the windows on. Run it on a desktop, "
      "under xvfb-run (for example: xvfb-run almanor), or without windows "
      "with --script FILE.");
}

}  // namespace almanor::desktop
