/*
 * Keeps a rich text editor and the engine's HTML in step. edited() sends changes out and
 * syncEditor() brings them in; both compare with shown_, the last text exchanged, so that neither
 * answers the other. The format commands go through merge(), and the change they make to selected
 * text reaches the engine by the same textChanged path as typing.
 */
#include "host/desktop/memo_field_view.h"

#include <QAction>
#include <QColorDialog>
#include <QFontDialog>
#include <QMenu>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTextDocumentFragment>

#include "host/core/memo_html.h"
#include "host/desktop/input_router.h"

namespace almanor::desktop {
namespace {

// Pasted or dropped formatted text passes the memo sanitizer before the
// editor lays it out, so that it never loads a picture from disk.
class MemoEditor final : public QTextEdit {
 protected:
  // Qt calls this for both paste and drop. HTML is preferred to Markdown, which is first converted
  // to HTML so that both pass the same sanitizer. Without any HTML, or when read-only, the base
  // class handles the data.
  void insertFromMimeData(const QMimeData* source) override {
    QString html;
    if (source->hasHtml()) {
      html = source->html();
    } else if (const QString markdown = QStringLiteral("text/markdown");
               source->hasFormat(markdown)) {
      html =
          QTextDocumentFragment::fromMarkdown(QString::fromUtf8(source->data(markdown))).toHtml();
    }
    if (html.isEmpty() || isReadOnly()) {
      QTextEdit::insertFromMimeData(source);
      return;
    }
    textCursor().insertHtml(toQt(sanitizeMemoHtml(fromQt(html))));
    ensureCursorVisible();
  }
};

}  // namespace

MemoFieldView::MemoFieldView(form::FormObject& field, QWidget* parent, InputRouter& router)
    : FieldView(field, area(field, parent, new MemoEditor), router, KeyContext::MemoText),
      edit_(static_cast<QTextEdit*>(editor())) {
  edit_->setAcceptRichText(true);
  // Mouse presses in a text edit arrive at its viewport, so a filter on the editor alone would
  // miss them.
  filter().watchAlso(edit_->viewport());
  edit_->setContextMenuPolicy(Qt::CustomContextMenu);
  addFormatActions();
  QObject::connect(edit_, &QTextEdit::customContextMenuRequested, edit_,
                   [this](const QPoint& at) { contextMenu(at); });
  QObject::connect(edit_, &QTextEdit::textChanged, edit_, [this] { edited(); });
}

void MemoFieldView::addFormatActions() {
  struct Format {
    const char* text;
    QKeySequence keys;
    void (MemoFieldView::*apply)();
  };
  const Format formats[] = {
      {"&Bold", QKeySequence::Bold, &MemoFieldView::toggleBold},
      {"&Italic", QKeySequence::Italic, &MemoFieldView::toggleItalic},
      {"&Underline", QKeySequence::Underline, &MemoFieldView::toggleUnderline},
      {"&Font...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), &MemoFieldView::chooseFont},
      {"&Colour...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &MemoFieldView::chooseColor},
  };
  for (const Format& f : formats) {
    auto* action = new QAction(QObject::tr(f.text), edit_);
    action->setShortcut(f.keys);
    // Only the memo with the keyboard focus answers; with a window-wide context, two memos in one
    // window would make each shortcut ambiguous.
    action->setShortcutContext(Qt::WidgetShortcut);
    // The member pointer is copied because the formats array is gone when the action fires.
    QObject::connect(action, &QAction::triggered, edit_,
                     [this, apply = f.apply] { (this->*apply)(); });
    edit_->addAction(action);
  }
}

void MemoFieldView::contextMenu(const QPoint& at) {
  // The caller owns the standard menu, hence the unique_ptr. The format actions added to it still
  // belong to the editor and outlive it.
  std::unique_ptr<QMenu> menu(edit_->createStandardContextMenu(at));
  if (!edit_->isReadOnly()) {
    menu->addSeparator();
    menu->addActions(edit_->actions());
  }
  menu->exec(edit_->viewport()->mapToGlobal(at));
}

// Changes only the properties set in the format: bold text made italic stays bold. The read-only
// test is needed here because the shortcuts stay active in a read-only memo.
void MemoFieldView::merge(const QTextCharFormat& format) {
  if (edit_->isReadOnly()) return;
  edit_->mergeCurrentCharFormat(format);
}

void MemoFieldView::toggleBold() {
  QTextCharFormat f;
  // Any weight from Bold up counts as bold: Black (900) goes to Normal, Medium (500) to Bold.
  f.setFontWeight(edit_->fontWeight() >= QFont::Bold ? QFont::Normal : QFont::Bold);
  merge(f);
}

void MemoFieldView::toggleItalic() {
  QTextCharFormat f;
  f.setFontItalic(!edit_->fontItalic());
  merge(f);
}

void MemoFieldView::toggleUnderline() {
  QTextCharFormat f;
  f.setFontUnderline(!edit_->fontUnderline());
  merge(f);
}

void MemoFieldView::chooseFont() {
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, edit_->currentFont(), edit_);
  if (!ok) return;
  QTextCharFormat f;
  f.setFont(font);
  merge(f);
}

void MemoFieldView::chooseColor() {
  const QColor color = QColorDialog::getColor(edit_->textColor(), edit_);
  if (!color.isValid()) return;
  QTextCharFormat f;
  f.setForeground(color);
  merge(f);
}

void MemoFieldView::edited() {
  if (!router().attached() || router().syncing()) return;
  // toHtml() returns a full HTML frame even for an empty document, so an emptied memo is sent as
  // an empty string instead.
  const QString html = edit_->document()->isEmpty() ? QString() : edit_->toHtml();
  if (html == shown_) return;
  // Set before the text is handed over: the sync that follows the gesture then finds its own text
  // and skips setHtml(), which would reset the cursor while the user types.
  shown_ = html;
  router().type(object(), fromQt(html));
}

void MemoFieldView::setTyping(bool typing) {
  edit_->setReadOnly(!typing);
}

void MemoFieldView::syncEditor() {
  const std::string stored = object().displayText();
  const QString text = toQt(stored);
  if (text == shown_) return;
  // Holds the stored text, not the sanitized one, so that the next sync compares like with like
  // and leaves an unchanged memo alone.
  shown_ = text;
  // Without the blocker, setHtml() would emit textChanged and run edited() on text that came from
  // the engine.
  const QSignalBlocker blocker(edit_);
  // Memos stored before they were sanitized on every write come here too.
  edit_->setHtml(toQt(sanitizeMemoHtml(stored)));
}

}  // namespace almanor::desktop
