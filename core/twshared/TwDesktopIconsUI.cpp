/*
 * Adds a last resort to DesktopIcon: a null result is replaced by the style's picture.
 */
#include "core/twshared/TwDesktopIconsUI.h"

#include "core/twshared/TwDesktopIcons.h"

QIcon ScalableIcon(const QStyle *aStyle, std::initializer_list<const char *> aNames, QStyle::StandardPixmap aFallback)
{
  const QIcon lIcon = DesktopIcon(aNames);
  return lIcon.isNull() ? aStyle->standardIcon(aFallback) : lIcon;
}
