/*
 * Looks icons up in the desktop's theme first and falls back to SVG files in the program's
 * resources.
 */
#include "core/twshared/TwDesktopIcons.h"

#include <QFile>
#include <QImageReader>
#include <QString>

QIcon DesktopIcon(std::initializer_list<const char *> aNames)
{
  for (const char *n : aNames)
    if (QIcon::hasThemeIcon(QLatin1String(n)))
      return QIcon::fromTheme(QLatin1String(n));
  // Without Qt's SVG support our own would be empty buttons: texts serve better.
  static const bool lSvg = QImageReader::supportedImageFormats().contains("svg");
  // An empty list must stop here, as the next line reads its first name. Callers get a null icon
  // to test for.
  if (aNames.size() == 0 || !lSvg)
    return QIcon();
  const QString lOwn = QStringLiteral(":/kelno/icons/") + QLatin1String(*aNames.begin()) + QStringLiteral(".svg");
  return QFile::exists(lOwn) ? QIcon(lOwn) : QIcon();
}

QIcon SortDirectionIcon(bool aReversed)
{
  return aReversed ? DesktopIcon({"view-sort-descending"}) : DesktopIcon({"view-sort-ascending"});
}
