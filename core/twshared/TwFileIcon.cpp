/*
 * Gives the 32-pixel icon of a file as an image, or its size. Both entry points go through
 * FileIcon, which keeps one image per file type in a table shared by all threads and has new ones
 * made on the user-interface thread.
 */
#include "core/twshared/TwFileUtils.h"

#include "core/twshared/TwUserInterfaceThread.h"
#include "core/twshared/TwWindowHooks.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QMimeDatabase>
#include <QMutex>
#include <QPainter>

namespace {

const int kIconSize = 32;

QMutex gIconLock;
QHash<QString, QImage> gIcons; // per file type

QString IconKey(const QFileInfo &aInfo)
{
  if (aInfo.isDir())
    return QStringLiteral("inode/directory");
  // Goes by the name's extension without reading the content, so files of one type share an entry.
  return QMimeDatabase().mimeTypeForFile(aInfo, QMimeDatabase::MatchExtension).name();
}

QImage FileIcon(const QString &aFullFileName)
{
  const QFileInfo lInfo(aFullFileName);
  const QString lKey = IconKey(lInfo);
  {
    QMutexLocker lLock(&gIconLock);
    const auto it = gIcons.constFind(lKey);
    if (it != gIcons.cend())
      return *it;
  }
  QImage lIcon;
  const QCoreApplication *lApp = QCoreApplication::instance();
  // Icons and pixmaps exist on the user-interface thread of a program with windows only.
  const auto &lMakeIcon = TwWindowHooks().MakeFileIcon;
  // The blank image is not stored, so a later call can still get the real icon.
  if (!lMakeIcon || !lApp || !lApp->inherits("QApplication")) {
    lIcon = QImage(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
    lIcon.fill(Qt::transparent);
    return lIcon;
  }
  // Runs without the lock, so a user-interface thread waiting for it cannot block this call. Two
  // threads may make the same icon; the later insert replaces the earlier.
  RunOnUserInterfaceThread([&] { lIcon = lMakeIcon(lInfo); });
  QMutexLocker lLock(&gIconLock);
  gIcons.insert(lKey, lIcon);
  return lIcon;
}

} // namespace

void GetFileIcon32(const QString &aFullFileName, QImage &aBitmap, uint32_t aBackGroundColor)
{
  const QImage lIcon = FileIcon(aFullFileName);
  aBitmap = QImage(lIcon.size(), QImage::Format_ARGB32);
  aBitmap.fill(aBackGroundColor);
  QPainter lPainter(&aBitmap);
  lPainter.drawImage(0, 0, lIcon);
}

void GetFileIconSize(const QString &aFullFileName, int &aWidth, int &aHeight)
{
  const QImage lIcon = FileIcon(aFullFileName);
  aWidth = lIcon.width();
  aHeight = lIcon.height();
}
