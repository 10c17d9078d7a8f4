#pragma once
// The wallpaper picture: the focused picture fitted to the largest monitor
// and written as a JPEG into the local data folder.

#include <QList>
#include <QSize>
#include <QString>

// Walking the monitors in order from 0 x 0: one that is taller than the
// target so far, or not taller but wider, becomes the target.
QSize WallpaperTargetSize(const QList<QSize> &aMonitors);
// KelnoLocalAppDataPath + "Kelno Wallpaper.jpg".
QString WallpaperFileName();
// Loads the picture turned by aRotation, fits it to aTarget (cropped to the
// screen's shape with aCropToFit, else scaled to fit inside) and writes it
// as a JPEG of quality 95 on black, without metadata. False for an empty
// picture; the loader's and writer's errors are passed on.
bool MakeWallpaperFile(const QString &aImageFileName, int aRotation, const QSize &aTarget, bool aCropToFit,
                       const QString &aWallpaperFileName);
