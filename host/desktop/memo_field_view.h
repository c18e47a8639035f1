#pragma once
// A formatted memo: a rich text editor with bold, italic, underline, font
// and colour (shortcuts and a context menu). The text goes to the engine as
// HTML, the memo's stored form, at every change; what the editor shows,
// pastes or takes from a drop has passed the memo sanitizer (memo_html.h).

#include <QTextEdit>

#include "host/desktop/field_view.h"

namespace almanor::desktop {

class MemoFieldView : public FieldView {
 public:
  MemoFieldView(form::FormObject& field, QWidget* parent, InputRouter& router);

 protected:
  void syncEditor() override;
  void setTyping(bool typing) override;

 private:
  void contextMenu(const QPoint& at);
  void addFormatActions();
  void toggleBold();
  void toggleItalic();
  void toggleUnderline();
  void chooseFont();
  void chooseColor();
  void merge(const QTextCharFormat& format);
  void edited();

  QTextEdit* edit_;
  QString shown_;  // the engine's text as last shown or handed over
};

}  // namespace almanor::desktop
