#pragma once
// The widget of one engine object. It carries the object's name, lies where
// the design puts it and shows what the engine holds; sync() reads the
// engine again and changes only what differs.

#include <QWidget>
#include <optional>

#include "host/desktop/page_scale.h"
#include "host/form/form_object.h"

namespace almanor::desktop {

class ObjectView {
 public:
  ObjectView(form::FormObject& object, QWidget* widget);
  virtual ~ObjectView() = default;
  ObjectView(const ObjectView&) = delete;
  ObjectView& operator=(const ObjectView&) = delete;

  form::FormObject& object() const { return object_; }
  QWidget* widget() const { return widget_; }

  virtual void place(const PageScale& scale);
  // Visibility, colour and tooltip; kinds add what they show.
  virtual void sync();
  // Whether the view shows this object (itself or a part of it).
  virtual bool shows(const form::FormObject& object) const { return &object == &object_; }
  // Takes the keyboard focus for the engine's focus `focus`, one of shows().
  virtual void takeFocus(const form::FormObject& focus);
  // The engine's focus has just come to this view (or its window to the front).
  virtual void focusEntered() {}
  // The object is going: the widget must not read it any more.
  virtual void detach() {}

 protected:
  // Paints a background in the object's colour, if it has one.
  static void applyColor(QWidget* widget, std::optional<form::Color> color);

 private:
  form::FormObject& object_;
  QWidget* widget_;
};

// Black or white, whichever reads better on `back`.
QColor readableOn(const QColor& back);

QString toQt(std::string_view text);
std::string fromQt(const QString& text);

}  // namespace almanor::desktop
