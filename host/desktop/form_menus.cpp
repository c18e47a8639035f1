#include "host/desktop/form_menus.h"

#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include "host/desktop/desktop_session.h"
#include "host/desktop/form_window.h"
#include "host/desktop/help_menu.h"
#include "host/desktop/report_window.h"
#include "host/form/form.h"
#include "host/table/table_space.h"

namespace almanor::desktop {
namespace {

using form::Action;

// A menu entry for a record or edit action; the key is the one that gives it.
struct ActionEntry {
  const char* text;
  const char* key;
  Action action;
};

constexpr ActionEntry kEditEntries[] = {
    {"&Edit Mode", "F9", Action::DataToggleEdit},
    {"&Post Record", "F10", Action::DataPostRecord},
    {"&Cancel Changes", "Esc", Action::DataCancelRecord},
};
constexpr ActionEntry kRecordEntries[] = {
    {"&Insert", "Ins", Action::DataInsertRecord},
    {"&Delete", "Ctrl+Del", Action::DataDeleteRecord},
    {"&First", "Ctrl+Home", Action::DataBeginRecord},
    {"P&rior", "Up", Action::DataPriorRecord},
    {"&Next", "Down", Action::DataNextRecord},
    {"&Last", "Ctrl+End", Action::DataEndRecord},
};

struct CommandEntry {
  const char* text;
  int id;
  QKeySequence keys;
};

class Menus {
 public:
  Menus(FormWindow& window, DesktopSession& session) : window_(window), session_(session) {}

  void build() {
    QMenu* file = window_.menuBar()->addMenu(QObject::tr("&File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    addCommand(file, {"&Folder...", form::MenuFolderOpen, {}});
    file->addSeparator();
    // The entries the form offers, given to it as its own menu commands.
    for (const form::FileMenuEntry& entry : window_.form().fileMenuEntries())
      addCommand(file, {entry.text.c_str(), entry.id, {}});
    if (!window_.form().fileMenuEntries().empty()) file->addSeparator();
    addCommand(file, {"&Close", form::MenuControlClose, QKeySequence(Qt::CTRL | Qt::Key_F4)});
    QMenu* edit = window_.menuBar()->addMenu(QObject::tr("&Edit"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    for (const ActionEntry& e : kEditEntries) addAction(edit, e);
    QMenu* record = window_.menuBar()->addMenu(QObject::tr("&Record"));
    record->setObjectName(QStringLiteral("RecordMenu"));
    for (const ActionEntry& e : kRecordEntries) addAction(record, e);
    QMenu* windows = window_.menuBar()->addMenu(QObject::tr("&Window"));
    windows->setObjectName(QStringLiteral("WindowMenu"));
    QObject::connect(windows, &QMenu::aboutToShow, windows,
                     [this, windows] { fillWindowMenu(windows); });
    fillWindowMenu(windows);
    addHelpMenu(window_, session_.engine().tables().directory());
  }

 private:
  // Runs after the menu has closed: the engine may close the window.
  // A window chosen by name comes to the front even when it is the active
  // one already (a report may stand in front of it).
  void later(std::function<Status(form::Gestures&)> gesture, bool toFront = false) {
    QTimer::singleShot(0, &window_, [this, toFront, gesture = std::move(gesture)] {
      if (!window_.router().attached()) return;
      session_.perform(gesture);
      if (toFront) session_.raiseActive();
    });
  }

  void addCommand(QMenu* menu, const CommandEntry& entry) {
    QAction* action = menu->addAction(QObject::tr(entry.text));
    action->setShortcut(entry.keys);
    action->setData(entry.id);
    const int id = entry.id;
    const bool toFront = form::isWindowEntry(id);
    form::Form& form = window_.form();
    QObject::connect(action, &QAction::triggered, menu, [this, &form, id, toFront] {
      later([&form, id](form::Gestures& g) { return g.command(form, id); }, toFront);
    });
  }

  // The keys are the engine's, pressed in the widgets; the menu shows them
  // without taking them.
  void addAction(QMenu* menu, const ActionEntry& entry) {
    QAction* action =
        menu->addAction(QObject::tr(entry.text) + '\t' + QString::fromLatin1(entry.key));
    form::Form& form = window_.form();
    const Action wanted = entry.action;
    QObject::connect(action, &QAction::triggered, menu, [this, &form, wanted] {
      later([&form, wanted](form::Gestures& g) {
        Status ok = g.activate(form);
        if (ok) form.action(wanted);
        return ok;
      });
    });
  }

  void fillWindowMenu(QMenu* menu) {
    menu->clear();
    addCommand(menu, {"&Cascade", form::MenuWindowCascade, {}});
    addCommand(menu, {"&Tile", form::MenuWindowTile, {}});
    addCommand(menu, {"&Arrange Icons", form::MenuWindowArrangeIcons, {}});
    menu->addSeparator();
    addCommand(menu, {"&Next", form::MenuControlNextWindow, QKeySequence(Qt::CTRL | Qt::Key_F6)});
    addCommand(menu, {"&Previous", form::MenuControlPrevWindow,
                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6)});
    if (!window_.router().attached()) return;
    menu->addSeparator();
    // One entry per open window; hidden forms are no window to the user.
    const auto forms = session_.engine().forms();
    int shown = 0;
    for (std::size_t i = 0; i < forms.size(); ++i) {
      if (!forms[i]->window().visible) continue;
      ++shown;
      const QString text = QStringLiteral("&%1 %2").arg(shown).arg(toQt(forms[i]->title()));
      addCommand(menu, {text.toUtf8().constData(), form::windowEntry(static_cast<int>(i)), {}});
      QAction* added = menu->actions().back();
      added->setText(text);
      added->setCheckable(true);
      added->setChecked(forms[i] == session_.engine().active());
    }
    // The report windows follow: they are the user's windows too.
    for (ReportWindow* report : session_.reports().windows()) {
      ++shown;
      QAction* added =
          menu->addAction(QStringLiteral("&%1 %2").arg(shown).arg(report->windowTitle()));
      added->setCheckable(true);
      added->setChecked(report->isActiveWindow());
      QPointer<ReportWindow> target(report);
      QObject::connect(added, &QAction::triggered, menu, [target] {
        if (target) target->bringToFront();
      });
    }
  }

  FormWindow& window_;
  DesktopSession& session_;
};

}  // namespace

void addFormMenus(FormWindow& window, DesktopSession& session) {
  // The menus live as long as the window: they are its children.
  auto* menus = new Menus(window, session);
  QObject::connect(&window, &QObject::destroyed, [menus] { delete menus; });
  menus->build();
}

}  // namespace almanor::desktop
