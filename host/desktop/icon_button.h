#pragma once
// A push button that draws its icon in the part of its face above its text
// objects (or in the middle when it has none); the texts are widgets of
// their own on the face.

#include <QToolButton>

namespace almanor::desktop {

class IconButton : public QToolButton {
 public:
  using QToolButton::QToolButton;
  void setIconArea(QRect area) { iconArea_ = area; }
  // A button without text objects shows its own caption the usual way.
  void setCaptionFace(bool caption) { caption_ = caption; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect iconArea_;
  bool caption_ = false;
};

}  // namespace almanor::desktop
