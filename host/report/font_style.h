#pragma once
// A font as layouts name it; sizes in points.

#include <string>

namespace almanor::report {

struct FontStyle {
  std::string family = "DejaVu Sans";
  double size = 10.0;
  bool bold = false;
  bool italic = false;
  bool operator==(const FontStyle&) const = default;
};

enum class Align { Left, Center, Right };

}  // namespace almanor::report
