/*
 * Turns a name into an icon: first by a linear search of a fixed table, then by a bundled drawing
 * of that very name, and else as a null icon.
 */
#include "host/desktop/icons.h"

#include <QFile>
#include <QString>
#include <array>

namespace almanor::desktop {
namespace {

struct IconName {
  std::string_view name;   // as the forms name it
  std::string_view file;   // our drawing in the resources
  std::string_view theme;  // the freedesktop name; "" where it has none of its own
};

// Two names may share a drawing, as "exit" and "close" do. The size is written out, so an added
// entry does not compile until 14 is raised.
constexpr std::array<IconName, 14> kIcons = {{
    {"calendar", "calendar", "x-office-calendar"},
    {"today", "today", "go-jump-today"},
    {"cardfile", "cardfile", "x-office-address-book"},
    {"reports", "reports", "x-office-document"},
    {"close", "close", "application-exit"},
    {"exit", "close", "application-exit"},
    {"return", "return", "go-previous"},
    {"showtable", "showtable", "view-list-details"},
    {"showform", "showform", "view-form"},
    {"paste", "paste", "edit-paste"},
    {"view", "view", "document-print-preview"},
    {"print", "print", "document-print"},
    {"portrait", "portrait", ""},
    {"landscape", "landscape", ""},
}};

}  // namespace

QIcon iconNamed(std::string_view name) {
  for (const IconName& icon : kIcons) {
    if (icon.name != name) continue;
    const QString file =
        QStringLiteral(":/icons/%1.svg")
            .arg(QString::fromUtf8(icon.file.data(), static_cast<qsizetype>(icon.file.size())));
    if (icon.theme.empty()) return QIcon(file);
    // The bundled drawing is the fallback for a theme that lacks the icon; names with an empty
    // theme entry, such as "portrait", have returned above without asking the theme.
    return QIcon::fromTheme(
        QString::fromLatin1(icon.theme.data(), static_cast<qsizetype>(icon.theme.size())),
        QIcon(file));
  }
  const QString own = QStringLiteral(":/icons/%1.svg")
                          .arg(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  // The null icon lets a caller test for an unknown name, as IconButton does with isNull() before
  // drawing.
  return QFile::exists(own) ? QIcon(own) : QIcon();
}

}  // namespace almanor::desktop
