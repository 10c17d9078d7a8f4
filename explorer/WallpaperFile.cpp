/*
 * Picks a target size from the monitors and writes a picture, turned and fitted to a given size,
 * as a JPEG file.
 */
#include "explorer/WallpaperFile.h"

#include "core/Globals.h"
#include "imaging/Bitmap32.h"
#include "imaging/ImgUtils.h"

#include <QDir>
#include <QFileInfo>

QSize WallpaperTargetSize(const QList<QSize> &aMonitors)
{
  QSize lTarget(0, 0);
  // A monitor larger in either direction replaces the whole size: 1920 x 1080 followed by 1080 x
  // 1920 gives 1080 x 1920. An empty list gives 0 x 0.
  for (const QSize &m : aMonitors)
    if (m.height() > lTarget.height() || m.width() > lTarget.width())
      lTarget = m;
  return lTarget;
}

QString WallpaperFileName()
{
  return Settings.KelnoLocalAppDataPath + QStringLiteral("Kelno Wallpaper.jpg");
}

bool MakeWallpaperFile(const QString &aImageFileName, int aRotation, const QSize &aTarget, bool aCropToFit,
                       const QString &aWallpaperFileName)
{
  TBitmap32 lBitmap;
  LoadImage32(lBitmap, aImageFileName, aRotation, 0, 0);
  // Returns before the save, so a picture that yields no bitmap leaves an existing wallpaper file
  // alone.
  if (lBitmap.Empty())
    return false;
  if (QSize(lBitmap.Width(), lBitmap.Height()) != aTarget)
    ResizeImage(lBitmap, aTarget.width(), aTarget.height(), aCropToFit, false);
  QDir().mkpath(QFileInfo(aWallpaperFileName).absolutePath());
  SaveImage(aWallpaperFileName, lBitmap, 95, ogtJPEG, false, Color32(0, 0, 0), false, false, QString());
  return true;
}
