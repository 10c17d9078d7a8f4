/*
 * Builds the gallery's feed as one string and saves it. CreateRSSFeedText writes the channel head
 * and then one item for each selected picture, joining a common base address with paths seen from
 * the feed. RSSBaseAddress and FeedPaths both depend on the gallery style and have to agree, or
 * the links lead nowhere. The settings, the selected pictures and the multi-folder switch are
 * globals, which must be in place before a call.
 */
#include "generator/HTMLRss.h"

#include "core/Globals.h"
#include "core/ImageInfo.h"
#include "core/ImageInfoList.h"
#include "core/TargetPaths.h"
#include "generator/HTMLEscape.h"
#include "generator/HTMLImage.h"
#include "generator/HTMLIndex.h"
#include "generator/HTMLPageHelpers.h"
#include "generator/HTMLPagePass.h"
#include "generator/HTMLTextFile.h"
#include "generator/HTMLUtils.h"
#include "generator/TitleTags.h"

#include <QFileInfo>
#include <QStringList>

namespace {

// A namespace name is matched character by character, so changing even its last slash would make
// readers ignore the media elements.
const char kMediaRSSNamespace[] = "http://search.yahoo.com/mrss/";

bool Frames()
{
  return Settings.GalleryStyle == gsFrames;
}

// Seen from the feed, which lies beside the index pages.
struct TFeedPaths {
  QString ImagePages, Thumbnails, Images;
};

// The image page path is empty for a frames gallery because RSSBaseAddress has already added the
// image-pages folder to the base.
TFeedPaths FeedPaths(THTMLPagePass &aPass)
{
  if (Frames())
    return {QString(), aPass.RelPath_IndexToThumbnails, aPass.RelPath_ImagePagesToImages};
  return {aPass.RelPath_IndexToImagePages, aPass.RelPath_IndexToThumbnails, aPass.RelPath_IndexToImages};
}

// Readers show a feed's titles and descriptions as HTML: the user's own
// markup stays markup, while the names and data of folders and pictures are
// escaped for HTML first, so that they reach the reader as text.
QString PrepareTitle(const QString &aText, bool aIsTitle)
{
  QString lText = Replace_SourceFolder_Tags(aText, true);
  // A title that is blank after its tags are replaced falls back to the folder's title or name; a
  // description may stay empty.
  if (aIsTitle && lText.trimmed().isEmpty())
    lText = Replace_SourceFolder_Tags(QStringLiteral("<FolderTitleOrName>"), true);
  // XML escaping comes last and covers the user's markup too; the feed parser takes it off again
  // and hands HTML to the reader.
  return XMLEscape(lText);
}

QString PrepareItemTitle(const TKelnoImageInfo &aImage, const QString &aText, bool aIsTitle)
{
  QString lText = ReplaceImageTitleTags(aText, aImage, true, QString());
  // A blank title falls back to the file name, which did not pass through the tag replacement and
  // so is HTML-encoded here.
  if (aIsTitle && lText.trimmed().isEmpty())
    lText = HTMLEncodeValue(aImage.FileName);
  return XMLEscape(lText);
}

// aText goes in as it is, so the caller must have escaped it for XML.
QString Element(const char *aName, const QString &aText)
{
  const QString lName = QLatin1String(aName);
  return QLatin1Char('<') + lName + QLatin1Char('>') + aText + QStringLiteral("</") + lName + QLatin1Char('>') + kCRLF;
}

QString Item(const TKelnoImageInfo &aImage, const QString &aBase, const TFeedPaths &aPaths)
{
  const TKelnoSettings &s = Settings;
  // The page address serves as both link and guid, so a changed base or page name makes the item
  // look new to readers.
  const QString lLink = XMLEscape(aBase + aPaths.ImagePages + URLEncodeCheck(aImage.ImagePageFileName()));
  const QString lThumbnail = XMLEscape(aBase + aPaths.Thumbnails + URLEncodeCheck(aImage.ThumbnailFileName()));
  const QString lImage = XMLEscape(aBase + aPaths.Images + URLEncodeCheck(aImage.NewImageFileName()));
  return QStringLiteral("<item>") + kCRLF + Element("title", PrepareItemTitle(aImage, s.RSSFeedImageTitle, true))
         + Element("description", PrepareItemTitle(aImage, s.RSSFeedImageDescription, false)) + Element("link", lLink)
         + QStringLiteral("<guid isPermaLink=\"true\">") + lLink + QStringLiteral("</guid>") + kCRLF
         + QStringLiteral("<media:thumbnail url=\"") + lThumbnail + QStringLiteral("\" />") + kCRLF
         + QStringLiteral("<media:content url=\"") + lImage + QStringLiteral("\" type=\"")
         + GetMIMETypeFromExtension(aImage.NewImageFileName()) + QStringLiteral("\" />") + kCRLF
         + QStringLiteral("</item>") + kCRLF + kCRLF;
}

// Gives the name and path helpers the same setting to refer to, so both calls name one source.
TPathSource RSSFileNameSetting()
{
  return SettingValue("RSSFileName", Settings.RSSFileName);
}

} // namespace

QString RSSBaseAddress(THTMLPagePass &aPass)
{
  QString lBase = Settings.RSSWebsiteLocation.trimmed();
  // Without a website location neither the folder path nor the frames folder is added, and the
  // feed's addresses start with their relative paths.
  if (lBase.isEmpty())
    return lBase;
  // Every address is appended to the base, so it ends in "/" even when the
  // user left that out.
  if (!lBase.endsWith(QLatin1Char('/')))
    lBase += QLatin1Char('/');
  if (MultiFolderProcessing) {
    QString lFromRoot = aPass.RelPath_MFRootToIndex;
    // The base already ends in a slash, so leading ones are dropped: base "site/" and path "/a/b"
    // give "site/a/b/".
    while (lFromRoot.startsWith(QLatin1Char('/')))
      lFromRoot.remove(0, 1);
    if (!lFromRoot.isEmpty() && !lFromRoot.endsWith(QLatin1Char('/')))
      lFromRoot += QLatin1Char('/');
    lBase += lFromRoot;
  }
  // The feed of a frames gallery lies in the image-pages folder, below the
  // address the user gave for the gallery.
  if (Frames())
    lBase += aPass.RelPath_IndexToImagePages;
  return lBase;
}

QString RSSFeedFileName()
{
  // One plain name inside the index folder; a name leading out is refused.
  const QString lName =
      QFileInfo(NameInsideFolder(QString(), Settings.RSSFileName.trimmed(), {RSSFileNameSetting()})).fileName();
  // When no file name is left, the default keeps the feed from being written to the folder's own
  // path.
  return lName.isEmpty() ? QStringLiteral("rss.xml") : lName;
}

QString CreateRSSFeedText(THTMLPagePass &aPass)
{
  const TKelnoSettings &s = Settings;
  const QString lBase = RSSBaseAddress(aPass);
  QString lText = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>") + kCRLF
                  + QStringLiteral("<rss version=\"2.0\" xmlns:media=\"") + QLatin1String(kMediaRSSNamespace)
                  + QStringLiteral("\">") + kCRLF + QStringLiteral("<channel>") + kCRLF + kCRLF
                  + Element("title", PrepareTitle(s.RSSFeedTitle, true))
                  + Element("link", XMLEscape(lBase + URLEncodeCheck(GetIndexFileNameFromPageNumber(aPass, 1))))
                  + Element("description", PrepareTitle(s.RSSFeedDescription, false))
                  + Element("generator", QStringLiteral("Kelno Image Zed Ired Ozizize")) + kCRLF;
  // Computed once, since the paths are the same for every item. Without a picture list the channel
  // is still complete, only without items.
  const TFeedPaths lPaths = FeedPaths(aPass);
  if (SelectedImages)
    for (int i = 0; i < SelectedImages->Count(); ++i)
      lText += Item(*SelectedImages->Items(i), lBase, lPaths);
  return lText + QStringLiteral("</channel>") + kCRLF + QStringLiteral("</rss>");
}

// The bytes are made with toUtf8 and not in the page encoding, because the XML declaration in the
// text promises UTF-8. A failed write is reported by SaveBytesToFile.
void CreateRSSFeed(THTMLPagePass &aPass)
{
  SaveBytesToFile(PathInsideFolder(GetIndexPageLocalPath(), RSSFeedFileName(), {RSSFileNameSetting()}),
                  "\xEF\xBB\xBF" + CreateRSSFeedText(aPass).toUtf8());
}
