/*
 * Decides what a drag or drop does and turns dropped data into files. ReadDropData sorts the MIME
 * data into files, an address with its title, and a picture; FileListMimeData writes the same cut
 * markers that IsCut reads back. GetDropEffect picks copy, move or link from the folders and keys,
 * and GetTreeDropEffect puts the folder tree's refusals before it. WriteDroppedAddress and
 * SaveDroppedImage ask for a unique name before anything is written.
 */
#include "explorer/ExplorerDropRules.h"

#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "core/twshared/TwFileUtils.h"
#include "database/DBPaths.h"
#include "explorer/ExplorerRules.h"
#include "imaging/ImgUtils.h"
#include "imaging/PngCodec.h"

#include <QColor>
#include <QIcon>
#include <QMimeData>
#include <QUrl>

namespace {

// The data is a verb, "cut" or "copy", followed by one encoded address per line.
const QString kGnomeCopiedFiles = QStringLiteral("x-special/gnome-copied-files");
const QString kKdeCutSelection = QStringLiteral("application/x-kde-cutselection");
// Browsers' link formats that carry the title after the address.
const QString kMozURL = QStringLiteral("text/x-moz-url");
const QString kNetscapeURL = QStringLiteral("_NETSCAPE_URL");

// Read in both directions by DropActionOf and DropEffectOf; a value without a row becomes
// Qt::IgnoreAction or deNone.
const struct {
  Qt::DropAction Action;
  TDropEffect Effect;
} kEffects[] = {{Qt::CopyAction, deCopy}, {Qt::MoveAction, deMove}, {Qt::LinkAction, deLink}};

// The KDE marker decides alone when it is present; the GNOME list is asked only without it.
bool IsCut(const QMimeData &aData)
{
  if (aData.hasFormat(kKdeCutSelection))
    return aData.data(kKdeCutSelection).startsWith('1');
  return aData.hasFormat(kGnomeCopiedFiles) && aData.data(kGnomeCopiedFiles).startsWith("cut");
}

QString LinkTitle(const QMimeData &aData)
{
  if (aData.hasFormat(kMozURL)) {
    const QByteArray b = aData.data(kMozURL);
    // This format is UTF-16, so two bytes make one code unit and an odd last byte is left out.
    const QString s = QString::fromUtf16(reinterpret_cast<const char16_t *>(b.constData()), b.size() / 2);
    // Section 1 is the second line; text without a line break has none and gives an empty title.
    return s.section(QLatin1Char('\n'), 1, 1);
  }
  if (aData.hasFormat(kNetscapeURL))
    return QString::fromUtf8(aData.data(kNetscapeURL)).section(QLatin1Char('\n'), 1, 1);
  return QString();
}

bool HasControlCharacters(const QString &aText)
{
  return std::any_of(aText.begin(), aText.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

bool IsWebAddress(const QUrl &aURL)
{
  const QString s = aURL.scheme().toLower();
  return s == QLatin1String("http") || s == QLatin1String("https");
}

QString InFolder(const QString &aFolder, const QString &aName)
{
  return WithTrailingSlash(aFolder) + aName;
}

} // namespace

Qt::DropAction DropActionOf(TDropEffect aEffect)
{
  for (const auto &e : kEffects)
    if (e.Effect == aEffect)
      return e.Action;
  return Qt::IgnoreAction;
}

TDropEffect DropEffectOf(Qt::DropAction aAction)
{
  for (const auto &e : kEffects)
    if (e.Action == aAction)
      return e.Effect;
  return deNone;
}

TDropData ReadDropData(const QMimeData &aData)
{
  TDropData d;
  for (const QUrl &u : aData.urls()) {
    // Local files are all kept, but of other addresses only the first that is not empty.
    if (u.isLocalFile())
      d.Files << ExcludeTrailingSlash(u.toLocalFile());
    else if (d.URL.isEmpty() && !u.isEmpty())
      d.URL = u.toString(QUrl::FullyEncoded);
  }
  // Files win over an address, so Files and URL are never both filled, and a title is read only
  // when no files came.
  if (!d.Files.isEmpty())
    d.URL.clear();
  else
    d.Title = LinkTitle(aData);
  if (aData.hasImage())
    d.Image = qvariant_cast<QImage>(aData.imageData());
  d.Cut = IsCut(aData);
  return d;
}

QMimeData *FileListMimeData(const QStringList &aFiles, bool aCut)
{
  // The caller owns the object until it hands it to a drag or the clipboard, which take ownership.
  auto *d = new QMimeData;
  QList<QUrl> lURLs;
  QByteArray lGnome = aCut ? "cut" : "copy";
  for (const QString &f : aFiles) {
    lURLs << QUrl::fromLocalFile(f);
    // The line break goes before each address, so two files give "cut", first address, second
    // address, with no empty line at the end.
    lGnome += '\n' + lURLs.last().toEncoded();
  }
  d->setUrls(lURLs);
  d->setData(kGnomeCopiedFiles, lGnome);
  // Written for copies too, so IsCut finds its answer here either way.
  d->setData(kKdeCutSelection, aCut ? "1" : "0");
  return d;
}

bool CanPasteData(const QMimeData *aData)
{
  return aData && (aData->hasUrls() || aData->hasImage());
}

TDropEffect GetDropEffect(const TDragOver &aDrag)
{
  if (!aDrag.HasFiles && aDrag.HasURL)
    return deLink;
  // Between different folders Ctrl is asked before Shift, so both together copy. Without keys, one
  // file system means move and two mean copy.
  if (aDrag.DragFolder != aDrag.DropFolder) {
    if (aDrag.Ctrl)
      return deCopy;
    if (aDrag.Shift)
      return deMove;
    return aDrag.SameDrive ? deMove : deCopy;
  }
  // Within the folder shown a drop only reorders, whatever the keys.
  return aDrag.OverDraggedItem ? deNone : deMove;
}

TDropEffect GetTreeDropEffect(const TDragOver &aDrag, const QStringList &aFiles)
{
  // Equal folders are refused here, so GetDropEffect's reorder case is not reached from the tree
  // and what remains is copy or move.
  if (!aDrag.HasFiles || aDrag.DropFolder.isEmpty() || aDrag.DragFolder == aDrag.DropFolder)
    return deNone;
  // IsPathInside also holds for equal paths, which refuses dropping a folder on itself.
  for (const QString &f : aFiles)
    if (IsPathInside(aDrag.DropFolder, f))
      return deNone;
  return GetDropEffect(aDrag);
}

QString URLFileName(const QString &aURL)
{
  // The path stays encoded while the last "/" is sought, so an encoded slash does not split the
  // name: "/a/b%2Fc.jpg" gives "b%2Fc.jpg", decoded "b/c.jpg", and in the end "b_c.jpg".
  const QString lPath = QUrl(aURL).path(QUrl::FullyEncoded);
  QString lName = QUrl::fromPercentEncoding(lPath.mid(lPath.lastIndexOf(QLatin1Char('/')) + 1).toUtf8());
  for (QChar &c : lName)
    if (c == QLatin1Char('/') || c.unicode() < 0x20 || c.unicode() == 0x7f)
      c = QLatin1Char('_');
  // Leading dots would hide the file from the view ("." and ".." vanish).
  while (lName.startsWith(QLatin1Char('.')))
    lName.remove(0, 1);
  return lName;
}

QString ShortcutFileName(const QString &aTitle)
{
  const QString lTitle = aTitle.trimmed();
  const QString lExt = QStringLiteral(".url");
  const QString lName = lTitle.isEmpty() ? QString() : CreateWebSafeFileName(lTitle + lExt, false, 100);
  // A title of characters no web-safe name keeps leaves only the extension.
  return lName.size() > lExt.size() ? lName : QStringLiteral("Internet Shortcut.url");
}

QString WriteDroppedAddress(const QString &aFolder, const QString &aURL, const QString &aTitle,
                            const TDownloadFunc &aDownload)
{
  const QString lName = URLFileName(aURL);
  // Only http and https addresses whose name has an image type are downloaded; an address with an
  // empty file name becomes a shortcut.
  if (IsWebAddress(QUrl(aURL)) && !lName.isEmpty() && IsImage(lName, false)) {
    if (aDownload)
      aDownload(aURL, GetUniqueNewFileName(InFolder(aFolder, lName)));
    return QString();
  }
  // A ".url" file is text read line by line, so a line break in the address could add entries of
  // its own.
  if (HasControlCharacters(aURL))
    throw EKelnoException(QStringLiteral("The dropped address holds control characters; no shortcut was written."));
  const QString lTarget = GetUniqueNewFileName(InFolder(aFolder, ShortcutFileName(aTitle)), QStringLiteral("-"));
  SaveURLAsFile(lTarget, aURL);
  return lTarget;
}

QString SaveDroppedImage(const QString &aFolder, const QImage &aImage)
{
  const QString lTarget = GetUniqueNewFileName(InFolder(aFolder, QStringLiteral("image.png")));
  SaveBitmapAsPNG(lTarget, aImage, kPngFilterPaeth);
  return lTarget;
}

QVariant GhostedData(int aRole, const QVariant &aValue)
{
  switch (aRole) {
  case Qt::ForegroundRole: return QColor(Qt::gray);
  case Qt::DecorationRole: {
    const QIcon lIcon = qvariant_cast<QIcon>(aValue);
    // The icon's disabled form serves as the ghosted look; a null icon leaves the value as it was.
    return lIcon.isNull() ? aValue : QVariant(lIcon.pixmap(16, QIcon::Disabled));
  }
  default: return aValue;
  }
}
