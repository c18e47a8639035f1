#pragma once
// One line of a layout file: a keyword followed by settings. A setting is
// key=value (the value a word or a "quoted text"), a bare word (a flag) or a
// bare "quoted text". '#' outside quotes starts a comment.
//   field x=0 y=0 width=1400 height=280 field=Date format=short bold

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/result.h"

namespace almanor::report {

class LayoutStatement {
 public:
  // Nothing for a blank or comment line; an error for a broken one.
  static Result<std::optional<LayoutStatement>> read(std::string_view line, int number);

  const std::string& keyword() const { return keyword_; }
  int line() const { return line_; }

  // Each taking marks the setting as used; errors name the setting.
  std::optional<std::string> text(std::string_view key);
  // A whole number from 0 to `most`; read in 64 bits, so that no number
  // written in the file wraps around.
  Result<int> integer(std::string_view key, int fallback, int most);
  // A finite number from `least` to `most`.
  Result<double> number(std::string_view key, double fallback, double least, double most);
  bool flag(std::string_view key);
  std::optional<std::string> quoted();  // the bare quoted text
  // The first setting nobody took, as an error.
  Status finish() const;

 private:
  struct Setting {
    std::string key;    // empty for a bare quoted text
    std::string value;  // empty for a flag
    bool hasValue = false;
    bool used = false;
  };
  Setting* find(std::string_view key, bool wantValue);

  std::string keyword_;
  int line_ = 0;
  std::vector<Setting> settings_;
};

}  // namespace almanor::report
