#include "host/desktop/file_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QStringList>
#include <QWidget>

#include "host/desktop/object_view.h"

namespace almanor::desktop {
namespace {

// Qt's filter string: the filters one a line.
QString filterText(const std::vector<std::string>& filters) {
  QStringList list;
  for (const std::string& filter : filters) list << toQt(filter);
  return list.join(QStringLiteral(";;"));
}

std::filesystem::path pathOf(const QString& file) {
  return std::filesystem::path(file.toStdU16String());
}

// The window that asked is the active one again once the dialog has gone,
// whether or not the window manager hands the activation back by itself.
void handBack(QWidget* parent) {
  if (!parent || !parent->isVisible()) return;
  parent->raise();
  parent->activateWindow();
}

}  // namespace

std::vector<std::filesystem::path> chooseFilesToOpen(QWidget* parent, std::string_view caption,
                                                     const std::vector<std::string>& filters) {
  const QStringList chosen = QFileDialog::getOpenFileNames(
      parent, toQt(caption), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
      filterText(filters));
  handBack(parent);
  std::vector<std::filesystem::path> files;
  for (const QString& file : chosen) files.push_back(pathOf(file));
  return files;
}

std::optional<std::filesystem::path> chooseFileToSave(QWidget* parent, std::string_view caption,
                                                      std::string_view suggested,
                                                      const std::vector<std::string>& filters) {
  const QString start = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                            .filePath(toQt(suggested));
  const QString chosen =
      QFileDialog::getSaveFileName(parent, toQt(caption), start, filterText(filters));
  handBack(parent);
  if (chosen.isEmpty()) return std::nullopt;
  return pathOf(chosen);
}

}  // namespace almanor::desktop
