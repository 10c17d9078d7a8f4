#include "core/twshared/TwDesktopIcons.h"

#include <QFile>
#include <QString>

QIcon DesktopIcon(std::initializer_list<const char *> aNames)
{
  for (const char *n : aNames)
    if (QIcon::hasThemeIcon(QLatin1String(n)))
      return QIcon::fromTheme(QLatin1String(n));
  if (aNames.size() == 0)
    return QIcon();
  const QString lOwn = QStringLiteral(":/kelno/icons/") + QLatin1String(*aNames.begin()) + QStringLiteral(".svg");
  return QFile::exists(lOwn) ? QIcon(lOwn) : QIcon();
}
