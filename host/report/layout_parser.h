#pragma once
// Reads the text of a layout file into a Layout. Every error names the file
// and the line: "ALMCTP.layout, line 12: unknown item kind \"lable\"".
// The file format is described in docs/reports.md.

#include <cstddef>
#include <string>
#include <string_view>

#include "host/core/result.h"
#include "host/report/layout.h"
#include "host/report/layout_statement.h"

namespace almanor::report {

class LayoutParser {
 public:
  // `file` names the source in messages; `name` becomes the layout's name.
  LayoutParser(std::string file, std::string name);

  Result<Layout> parse(std::string_view text);

 private:
  Status statement(LayoutStatement& s);
  Status page(LayoutStatement& s);
  Status margins(LayoutStatement& s);
  Status group(LayoutStatement& s);
  Status band(LayoutStatement& s, BandKind kind);
  Status item(LayoutStatement& s, ItemKind kind);
  Status itemLook(LayoutStatement& s, Item& item);
  Result<FontStyle> font(LayoutStatement& s, FontStyle base);
  Error at(int line, const std::string& message) const;

  std::string file_;
  Layout layout_;
  std::size_t items_ = 0;
};

}  // namespace almanor::report
