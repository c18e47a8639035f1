/*
 * Lists the tables and layouts found in one directory, tables first and each group sorted without
 * regard to case. The list is filled by refresh(), not by the constructor, and each refresh
 * rebuilds it from the directory.
 */
#include "host/desktop/folder_window.h"

#include <QRegularExpression>
#include <QStringList>
#include <system_error>

namespace almanor::desktop {
namespace {

// Tables end in ".DB"; the layouts are named ALM and three letters.
bool isTable(const QString& name) {
  return name.endsWith(QStringLiteral(".DB"), Qt::CaseInsensitive);
}
bool isLayout(const QString& name) {
  // ALMABC and ALMABC.R match, ALMABCD does not. ALMABC.DB fits the pattern too, so the table
  // check must exclude it.
  static const QRegularExpression layout(QStringLiteral("^ALM[A-Z]{3}(\\.[^.]+)?$"),
                                         QRegularExpression::CaseInsensitiveOption);
  return layout.match(name).hasMatch() && !isTable(name);
}

}  // namespace

FolderWindow::FolderWindow(std::filesystem::path directory) : directory_(std::move(directory)) {
  setObjectName(QStringLiteral("Folder"));
  setWindowTitle(QStringLiteral("Folder: %1").arg(QString::fromStdString(directory_.string())));
  resize(320, 360);
}

void FolderWindow::refresh() {
  QStringList tables;
  QStringList layouts;
  std::error_code error;
  // If the directory cannot be opened, the error overload gives an end iterator instead of
  // throwing, and the list ends up with only the placeholder row.
  for (const auto& entry : std::filesystem::directory_iterator(directory_, error)) {
    if (!entry.is_regular_file(error)) continue;
    const QString name = QString::fromStdString(entry.path().filename().string());
    if (isTable(name))
      tables << name;
    else if (isLayout(name))
      layouts << name;
  }
  tables.sort(Qt::CaseInsensitive);
  layouts.sort(Qt::CaseInsensitive);
  clear();
  for (const QString& t : tables) addItem(QStringLiteral("Table   %1").arg(t));
  for (const QString& l : layouts) addItem(QStringLiteral("Report  %1").arg(l));
  if (count() == 0) addItem(QStringLiteral("(no tables or reports)"));
}

}  // namespace almanor::desktop
