#pragma once
// Positions and sizes in twips (1440 to the inch), relative to the container.

#include <cstdint>
#include <string>

namespace almanor::form {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

struct Size {
  int w = 0, h = 0;
  bool operator==(const Size&) const = default;
};

// An RGB colour; a named few are the ones the forms set.
struct Color {
  std::uint32_t rgb = 0xFFFFFF;
  bool operator==(const Color&) const = default;
  static constexpr Color white() { return {0xFFFFFF}; }
  static constexpr Color lightBlue() { return {0xADD8E6}; }
  static constexpr Color black() { return {0x000000}; }
  static constexpr Color gray() { return {0xC0C0C0}; }
};
// "White", "LightBlue", "Black", "Gray" for those, else "#rrggbb"; and back.
std::string colorName(Color color);
bool colorByName(std::string_view name, Color& color);

}  // namespace almanor::form
