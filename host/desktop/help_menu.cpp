/*
 * Adds the Help menu to a window and builds the window behind each of its two entries. addHelpMenu
 * connects the entries to showKeyMap and showAbout, which run at the click and create a new widget
 * each time. keyMapRows joins the bindings of form::KeyMap, worded by whatItDoes, with fixed rows
 * written out here, and showKeyMap lays the result in a table.
 */
#include "host/desktop/help_menu.h"

#include <QHeaderView>
#include <QMenuBar>
#include <QMessageBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "host/form/key_map.h"

namespace almanor::desktop {
namespace {

using form::Action;

constexpr const char* kLicenceLine = "Almanor is not yet published under a licence.";

// A binding may carry no action, so this is tested before the switch dereferences it. An action
// without a case of its own is shown by its engine name, so a newly added one still gets a row.
QString whatItDoes(const form::KeyBinding& key) {
  if (!key.action) return QStringLiteral("Removes the last character typed");
  switch (*key.action) {
    case Action::FieldEnter:
      return QStringLiteral("Enter: in a day list or the to-do list, opens the row's record");
    case Action::FieldNext:
      return QStringLiteral("Next field");
    case Action::FieldPrior:
      return QStringLiteral("Previous field");
    case Action::DataPriorRecord:
      return QStringLiteral("Previous record");
    case Action::DataNextRecord:
      return QStringLiteral("Next record");
    case Action::DataPriorPage:
      // One action serves more than one binding, so the key's name picks the wording: a name such
      // as "Ctrl+PageUp" gets the planner text, "PageUp" the plain one.
      return key.name.starts_with("Ctrl")
                 ? QStringLiteral("Previous page; in the planner, the week before")
                 : QStringLiteral("Previous page");
    case Action::DataNextPage:
      return key.name.starts_with("Ctrl")
                 ? QStringLiteral("Next page; in the planner, the week after")
                 : QStringLiteral("Next page");
    case Action::DataBeginRecord:
      return QStringLiteral("First record");
    case Action::DataEndRecord:
      return QStringLiteral("Last record");
    case Action::DataToggleEdit:
      return QStringLiteral("Edit mode on or off");
    case Action::DataInsertRecord:
      return QStringLiteral("Insert a record");
    case Action::DataDeleteRecord:
      return QStringLiteral("Delete the record");
    case Action::EditEnterFieldView:
      return QStringLiteral("Field view: edit within the field");
    case Action::DataPostRecord:
      return QStringLiteral("Post the record");
    case Action::DataCancelRecord:
      return QStringLiteral("Cancel the record's changes");
    default:
      return QString::fromUtf8(form::actionName(*key.action));
  }
}

void showKeyMap(QMainWindow& window) {
  // The parent makes the form's window the owner, while Qt::Window still makes this a window of
  // its own. It is freed when closed, or with its parent if that goes first, so no pointer to it
  // is kept.
  auto* dialog = new QWidget(&window, Qt::Window);
  dialog->setObjectName(QStringLiteral("KeyMap"));
  dialog->setWindowTitle(QStringLiteral("Key map"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  const auto rows = keyMapRows();
  auto* table = new QTableWidget(static_cast<int>(rows.size()), 2, dialog);
  table->setHorizontalHeaderLabels({QStringLiteral("Key"), QStringLiteral("What it does")});
  table->verticalHeader()->hide();
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int row = 0; row < table->rowCount(); ++row) {
    const auto& [key, what] = rows[static_cast<std::size_t>(row)];
    table->setItem(row, 0, new QTableWidgetItem(key));
    table->setItem(row, 1, new QTableWidgetItem(what));
  }
  // Widths are measured from the cells, so this comes after the loop that fills them.
  table->resizeColumnsToContents();
  table->horizontalHeader()->setStretchLastSection(true);
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(table);
  dialog->resize(560, 520);
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
}

void showAbout(QMainWindow& window, const std::filesystem::path& dataFolder) {
  auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("About Almanor"),
                              QStringLiteral("Almanor %1").arg(QStringLiteral(ALMANOR_VERSION)),
                              QMessageBox::Ok, &window);
  box->setObjectName(QStringLiteral("About"));
  // Both values go in with one arg() call: with two chained calls, a "%2" inside the folder's path
  // would be taken for a placeholder.
  box->setInformativeText(
      QStringLiteral("Data folder: %1\n\n%2")
          .arg(QString::fromStdString(dataFolder.string()), QString::fromLatin1(kLicenceLine)));
  box->setAttribute(Qt::WA_DeleteOnClose);
  // show() returns at once and the box does not block the form, which is why it lives on the heap
  // and deletes itself on closing.
  box->setModal(false);
  box->show();
  box->raise();
  box->activateWindow();
}

}  // namespace

std::vector<std::pair<QString, QString>> keyMapRows() {
  std::vector<std::pair<QString, QString>> rows;
  for (const form::KeyBinding& key : form::KeyMap::bindings())
    rows.emplace_back(QString::fromStdString(key.name), whatItDoes(key));
  // Outside the Grid context, mappedKey turns these Ctrl keys into plain "Home", "End" and
  // "Delete"; the row explains that difference to the user.
  rows.emplace_back(
      QStringLiteral("Ctrl+Home, Ctrl+End, Ctrl+Delete"),
      QStringLiteral("In a field you type into: first record, last record, delete the record "
                     "(Left, Right, Home, End, Delete and Backspace stay the field's)"));
  rows.emplace_back(QStringLiteral("Ctrl+F4"), QStringLiteral("Close the window"));
  rows.emplace_back(QStringLiteral("Ctrl+F6, Ctrl+Shift+F6"),
                    QStringLiteral("Next window, previous window"));
  return rows;
}

void addHelpMenu(QMainWindow& window, const std::filesystem::path& dataFolder) {
  QMenu* help = window.menuBar()->addMenu(QObject::tr("&Help"));
  help->setObjectName(QStringLiteral("HelpMenu"));
  QObject::connect(help->addAction(QObject::tr("&Key map")), &QAction::triggered, &window,
                   [&window] { showKeyMap(window); });
  // The folder is copied into the lambda because the reference may be gone by the time of the
  // click. The window can be held by reference: it is also the connection's context object, so the
  // connection ends with it.
  QObject::connect(help->addAction(QObject::tr("&About Almanor")), &QAction::triggered, &window,
                   [&window, dataFolder] { showAbout(window, dataFolder); });
}

}  // namespace almanor::desktop
