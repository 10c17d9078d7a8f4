#include "core/twshared/TwFileUtils.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QMimeDatabase>
#include <QMutex>
#include <QPainter>
#include <QStyle>
#include <QThread>

namespace {

const int kIconSize = 32;

QMutex gIconLock;
QHash<QString, QImage> gIcons;  // per file type

QString IconKey(const QFileInfo &aInfo)
{
  if (aInfo.isDir())
    return QStringLiteral("inode/directory");
  return QMimeDatabase().mimeTypeForFile(aInfo, QMimeDatabase::MatchExtension).name();
}

// Icons and pixmaps exist on the user-interface thread only.
QImage MakeIcon(const QFileInfo &aInfo)
{
  QIcon lIcon = QFileIconProvider().icon(aInfo);
  if (lIcon.isNull())
    lIcon = QApplication::style()->standardIcon(aInfo.isDir() ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
  QImage lImage = lIcon.pixmap(kIconSize, kIconSize).toImage();
  if (lImage.isNull()) {
    lImage = QImage(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
    lImage.fill(Qt::transparent);
  }
  if (lImage.size() != QSize(kIconSize, kIconSize))
    lImage = lImage.scaled(kIconSize, kIconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return lImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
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
  QCoreApplication *lApp = QCoreApplication::instance();
  if (!qobject_cast<QApplication *>(lApp)) {
    lIcon = QImage(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
    lIcon.fill(Qt::transparent);
    return lIcon;
  }
  if (QThread::currentThread() == lApp->thread())
    lIcon = MakeIcon(lInfo);
  else
    QMetaObject::invokeMethod(lApp, [lInfo] { return MakeIcon(lInfo); }, Qt::BlockingQueuedConnection, &lIcon);
  QMutexLocker lLock(&gIconLock);
  gIcons.insert(lKey, lIcon);
  return lIcon;
}

}  // namespace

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
