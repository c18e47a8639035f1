/*
 * Turns colours into text and back. Four colours go by name and the rest as "#rrggbb", so a colour
 * of up to 24 bits written by one function is read back unchanged by the other.
 */
#include "host/form/geometry.h"

#include <array>
#include <cstdio>
#include <utility>

#include "host/core/value.h"

namespace almanor::form {
namespace {

constexpr std::array<std::pair<std::string_view, Color>, 4> kNamed{{
    {"White", Color::white()},
    {"LightBlue", Color::lightBlue()},
    {"Black", Color::black()},
    {"Gray", Color::gray()},
}};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string colorName(Color color) {
  for (const auto& [name, c] : kNamed)
    if (c == color) return std::string(name);
  // Room for "#", six digits and the closing zero; the mask keeps larger numbers from needing
  // more.
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%06x", static_cast<unsigned>(color.rgb & 0xFFFFFFu));
  return buffer;
}

bool colorByName(std::string_view name, Color& color) {
  for (const auto& [n, c] : kNamed) {
    if (sameName(n, name)) {
      color = c;
      return true;
    }
  }
  if (name.size() != 7 || name[0] != '#') return false;
  std::uint32_t rgb = 0;
  for (char c : name.substr(1)) {
    const int d = hexDigit(c);
    if (d < 0) return false;
    rgb = rgb * 16u + static_cast<std::uint32_t>(d);
  }
  // Reached only when all six digits were good, so a failed call leaves the caller's colour alone.
  color = Color{rgb};
  return true;
}

}  // namespace almanor::form
