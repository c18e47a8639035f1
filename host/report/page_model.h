#pragma once
// A laid-out report, apart from any output: pages of elements placed in
// twips from the top left corner of the sheet.

#include <string>
#include <vector>

#include "host/report/font_style.h"
#include "host/report/layout.h"

namespace almanor::report {

enum class ElementKind {
  Text,         // plain text on one line, which it fits
  WrappedText,  // plain text too wide for one line, wrapped within its box
  RichText,     // a memo, wrapped within its box
  Line,
  Box
};

struct PageElement {
  ElementKind kind = ElementKind::Text;
  Rect box;
  std::string text;  // Text, WrappedText: plain text; RichText: rich text (HTML) or plain text
  FontStyle font;
  Align align = Align::Left;
  int pen = 15;
  int offset = 0;  // WrappedText, RichText: the part shown starts this far into the text
};

struct Page {
  std::vector<PageElement> elements;
};

struct PageModel {
  int width = 12240;  // the sheet as it prints, after its orientation
  int height = 15840;
  std::vector<Page> pages;
};

}  // namespace almanor::report
