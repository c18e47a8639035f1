#pragma once
// Paints one page of a page model on a painter whose unit is one twip.

#include <QPainter>

#include "host/report/page_model.h"
#include "host/report/rich_text_device.h"

namespace almanor::report {

class PagePainter {
 public:
  void paint(QPainter& painter, const Page& page) const;

 private:
  // Plain text on one line, in the painter's font (the element's).
  void text(QPainter& painter, const PageElement& e) const;
  // The part of a wrapped text its box shows, from its offset on.
  void wrapped(QPainter& painter, const PageElement& e, TextFormat format) const;

  RichTextDevice device_;
};

}  // namespace almanor::report
