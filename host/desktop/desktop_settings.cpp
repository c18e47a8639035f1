/*
 * Keeps small text values between runs through QSettings, using a fresh settings object for each
 * call, so callers share no object.
 */
#include "host/desktop/desktop_settings.h"

#include <QString>

namespace almanor::desktop {
namespace {

QString choiceKey(std::string_view key) {
  return QStringLiteral("forms/") +
         QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

}  // namespace

QSettings desktopSettings() {
  return QSettings(QStringLiteral("Almanor"), QStringLiteral("Almanor"));
}

std::optional<std::string> keptChoice(std::string_view key) {
  const QVariant value = desktopSettings().value(choiceKey(key));
  // A key that was never stored gives an invalid QVariant, which keeps "no choice yet" apart from
  // a stored value.
  if (!value.isValid()) return std::nullopt;
  return value.toString().toStdString();
}

void keepChoice(std::string_view key, std::string_view value) {
  desktopSettings().setValue(choiceKey(key),
                             QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
}

}  // namespace almanor::desktop
