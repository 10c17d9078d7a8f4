#pragma once
// Desktop icons where the style's own picture would be too small.

#include <QIcon>
#include <QStyle>
#include <initializer_list>

// DesktopIcon of aNames, else aStyle's picture aFallback. Some of the
// style's pictures come in small sizes only, which a toolbar beside larger
// icons, or a screen with more pixels per point, shows at half size.
QIcon ScalableIcon(const QStyle *aStyle, std::initializer_list<const char *> aNames, QStyle::StandardPixmap aFallback);
