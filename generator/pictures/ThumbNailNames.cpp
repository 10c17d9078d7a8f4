// Output folders, names, extensions and sizes of a gallery's pictures.

#include "generator/pictures/ThumbNail.h"

#include "core/Globals.h"
#include "core/ImageInfo.h"
#include "core/ImageInfoList.h"
#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "core/TargetPaths.h"
#include "core/twshared/TwFileUtils.h"
#include "core/twshared/TwUtils.h"
#include "imaging/ImgUtils.h"
#include "imaging/twImageborders/ImageEffectChain.h"
#include "imaging/twImageborders/imageborders.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Works out where a gallery's files go and how large its pictures become. InitializeFolderNames
// comes first, because file names are checked and joined against its folders. For each picture
// GetBaseImageInfo must then run before GetKelnoImageInfo, which builds on the type, pixel format
// and original size found there. An empty folder name means that there is no such output folder,
// and the full names made from it stay empty too. ImageWillBeModified is asked both here and when
// the image is saved, so the chosen extension and the saved file follow the same rule.
const QChar kDelimiter = QLatin1Char('/');

// A file of an output folder; no folder (user-defined location, or not set
// yet) gives no file rather than one at the root.
QString InFolder(const QString &aFolder, const QString &aFileName)
{
  return aFolder.isEmpty() ? QString() : aFolder + kDelimiter + aFileName;
}

// A subfolder is joined to the target only after its tags are replaced, so the check that it stays
// inside the target sees the final text. A user-defined location gives an empty name. aKey travels
// with the value to tell which setting the path came from.
QString LocationFolder(TFileLocationType aType, const QString &aLocation, const char *aKey)
{
  if (Settings.TargetFolder.isEmpty()) // no target yet: no output folders, never the root
    return QString();
  switch (aType) {
  case flTargetFolder: return Settings.TargetFolder;
  case flSubfolder:
    return PathInsideFolder(Settings.TargetFolder, ReplaceFolderNameTags(aLocation), {SettingValue(aKey, aLocation)});
  default: return QString();
  }
}

QString BaseName(const QString &aFileName)
{
  // Only the last extension is removed: "beach.2.jpg" gives "beach.2", which keeps its output
  // apart from that of "beach.jpg".
  return QFileInfo(aFileName).completeBaseName();
}

bool LinksToOriginals(TThumbnailLinkType aType)
{
  return aType == tltOriginals || aType == tltImagePagesOriginal;
}

// Height comes first in both the results and the calls that use them. Without a chain both are 0,
// so callers can add them unconditionally.
void ChainDeltas(const TEffectChainHolder &aHolder, int &aDeltaHeight, int &aDeltaWidth)
{
  const TImageEffect_Multi *lChain = ImageEffectChain(aHolder);
  aDeltaHeight = lChain ? lChain->GetImageEffectDeltaHeight() : 0;
  aDeltaWidth = lChain ? lChain->GetImageEffectDeltaWidth() : 0;
}

QString DefaultImageExtension()
{
  return Settings.ImageOutputGraphicType == ogtPNG ? QStringLiteral(".png") : QStringLiteral(".jpg");
}

bool SameFolderPath(const QString &a, const QString &b)
{
  // Compares text after tidying: "/a/b/" and "/a//b" are equal, but symbolic links are not
  // followed and letter case counts.
  return QDir::cleanPath(a) == QDir::cleanPath(b);
}

} // namespace

QString GetThumbnailFolderName()
{
  return LocationFolder(Settings.ThumbnailsLocationType, Settings.ThumbnailsLocation, "ThumbnailsLocation");
}

QString GetImagesFolderName()
{
  return LocationFolder(Settings.ImagesLocationType, Settings.ImagesLocation, "ImagesLocation");
}

QString GetOriginalImagesFolderName()
{
  return LocationFolder(Settings.OrigImagesLocationType, Settings.OrigImagesLocation, "OrigImagesLocation");
}

// Sets only these two; the folder for originals is filled in by FindImagesAndLoadImagesInfo.
void InitializeFolderNames(TRunFolders &aFolders)
{
  aFolders.Thumbnail_Folder = GetThumbnailFolderName();
  aFolders.Images_Folder = GetImagesFolderName();
}

bool DoModifyImages()
{
  // Relies on the order in which the link types are declared: each type after tltImagePages means
  // that no images are made, so reordering them changes the answer.
  return !(Settings.S_TN.LinkType > tltImagePages || Settings.ImagesLocationType == flUserDefined);
}

bool ImageWillBeModified(const TKelnoImageInfo &aImageInfo)
{
  return ImageWillBeModified(Settings, aImageInfo);
}

// Tells whether the saved image differs from its source by more than its format, or must be saved
// anyway. The answer decides the extension, whether metadata is kept, and whether the original's
// file size still holds, so a new kind of change to images has to be added here too.
bool ImageWillBeModified(const TKelnoSettings &s, const TKelnoImageInfo &aImageInfo)
{
  const TImageEffect_Multi *lEffects = ImageEffectChain(s.ImageEffects);
  return s.DoResizeImages || s.ImageAlwaysSave || (lEffects && lEffects->IsDrawn()) || s.ImageSharpen
         || s.ImageGraphicFilter != gfNone || aImageInfo.Rotation != 0
         || (aImageInfo.ImageCropRect.Right > 0 && aImageInfo.ImageCropRect.Bottom > 0);
}

bool SaveThumbnailWithTransparency(const TKelnoSettings &s)
{
  return s.ThumbOutputGraphicType == ogtPNG && s.ThumbSaveTransparency;
}

bool SaveImageWithTransparency(const TKelnoSettings &s)
{
  return s.ImageOutputGraphicType == ogtPNG && s.ImageSaveTransparency;
}

// Looks at the rectangle alone, not at the picture's size. The build step uses it to decide
// whether a reduced decode is allowed.
bool CropSpecified(const TRect &aCropRect)
{
  return aCropRect.Left >= 0 && aCropRect.Top >= 0 && aCropRect.Right >= 1 && aCropRect.Bottom >= 1;
}

QString ImageOutputExtension(const TKelnoImageInfo &aImageInfo)
{
  const QString lOwn = ExtractFileExt(aImageInfo.FileName);
  // Types not named in the switch keep this value and are always converted. A JPEG changes
  // extension only when it is modified and the output is PNG. A GIF changes whenever it is
  // modified, because the output is either PNG or JPEG. A PNG depends on the output type alone.
  bool lDefault = true;
  switch (aImageInfo.ImageType) {
  case itJpeg: lDefault = Settings.ImageOutputGraphicType == ogtPNG && ImageWillBeModified(aImageInfo); break;
  case itGif: lDefault = ImageWillBeModified(aImageInfo); break;
  case itPng: lDefault = Settings.ImageOutputGraphicType != ogtPNG; break;
  default: break;
  }
  if (!lDefault)
    return lOwn;
  const QString lSourceFolder = QFileInfo(aImageInfo.FullFileName).absolutePath();
  // The picture's refusal, told by the collection that leaves it out: the
  // run goes on with the others.
  if (Settings.ImagesLocationType == flTargetFolder && SameFolderPath(lSourceFolder, Settings.TargetFolder))
    throw EKelnoException(QStringLiteral("Cannot convert \"") + lSourceFolder + kDelimiter + aImageInfo.FileName
                          + QStringLiteral("\". The images folder location is the same as the source folder. "
                                           "Select a different target folder."));
  return DefaultImageExtension();
}

void Create_ThumbnailFileNames(const TRunFolders &aFolders, TBaseImageInfo &aImageInfo)
{
  // A JPEG with JPEG thumbnails keeps its own spelling of the extension, such as ".JPEG".
  const QString lExtension =
      aImageInfo.ImageType == itJpeg && Settings.ThumbOutputGraphicType == ogtJPEG
          ? ExtractFileExt(aImageInfo.FileName)
          : (Settings.ThumbOutputGraphicType == ogtPNG ? QStringLiteral(".png") : QStringLiteral(".jpg"));
  const TKelnoSettings &s = Settings;
  // With prefix "tn_" and suffix "_s", "beach.JPG" gives "tn_beach_s.JPG" when thumbnails are
  // JPEG. Prefix and suffix are passed along as sources so that a refused name can be traced to
  // its setting.
  aImageInfo.SetThumbnailFileName(NameInsideFolder(
      aFolders.Thumbnail_Folder, {s.ThumbFilePrefix, BaseName(aImageInfo.FileName), s.ThumbFileSuffix + lExtension},
      {SettingValue("ThumbFilePrefix", s.ThumbFilePrefix), SettingValue("ThumbFileSuffix", s.ThumbFileSuffix)}));
  // Puts the subcategory's prefix in front of the name just built, so it must come second: "sub_"
  // turns "tn_beach_s.JPG" into "sub_tn_beach_s.JPG".
  if (!dynamic_cast<TKelnoImageInfo *>(&aImageInfo)) // a subcategory
    aImageInfo.SetThumbnailFileName(NameInsideFolder(
        aFolders.Thumbnail_Folder, {s.SubcategoryThumbFilePrefix, aImageInfo.ThumbnailFileName(), QString()},
        {SettingValue("SubcategoryThumbFilePrefix", s.SubcategoryThumbFilePrefix)}));
  aImageInfo.ThumbnailFullFileName = InFolder(aFolders.Thumbnail_Folder, aImageInfo.ThumbnailFileName());
}

void GetBaseImageInfo(TBaseImageInfo &aImageInfo)
{
  const bool lSubcategory = !dynamic_cast<TKelnoImageInfo *>(&aImageInfo);
  // A size left at 0 is the sign for GetKelnoImageInfo that no size was read, and it then works
  // out no new one.
  aImageInfo.OrigWidth = aImageInfo.OrigHeight = 0;
  const bool lOwnBox = lSubcategory && !Settings.SubcategorySameAsThumbnails;
  aImageInfo.TNMaxWidth = lOwnBox ? Settings.SubcategoryThumbnailMaxWidth : Settings.ThumbMaxWidth;
  aImageInfo.TNMaxHeight = lOwnBox ? Settings.SubcategoryThumbnailMaxHeight : Settings.ThumbMaxHeight;

  const QString lExt = ExtractFileExt(aImageInfo.FileName).toUpper();
  if (lExt == QLatin1String(".JPEG") || lExt == QLatin1String(".JPG"))
    aImageInfo.ImageType = itJpeg;
  else if (lExt == QLatin1String(".GIF"))
    aImageInfo.ImageType = itGif;
  else if (lExt == QLatin1String(".PNG"))
    aImageInfo.ImageType = itPng;
  else if (IsMovieImageFile(aImageInfo.FileName))
    aImageInfo.ImageType = itMovie;
  else if (lExt == QLatin1String(".URL"))
    aImageInfo.ImageType = itURL;
  else if (IsHTMLImageFile(aImageInfo.FileName))
    aImageInfo.ImageType = itHTML;
  else
    aImageInfo.ImageType = itNonInternet;

  if (lSubcategory)
    aImageInfo.TNEffects = Settings.UseCustomSubCategoryThumbnailEffects ? Settings.ThumbnailEffectsSubCategories
                                                                         : Settings.ThumbnailEffects;
  else if (aImageInfo.ImageType == itMovie && Settings.UseCustomThumbnailMovieEffects)
    aImageInfo.TNEffects = Settings.ThumbnailEffectsMovies;
  else
    aImageInfo.TNEffects = Settings.ThumbnailEffects;

  // The picture file is read only for selected pictures and subcategories. The others leave with
  // type, limits and effects set and a size of 0.
  if (!lSubcategory && !aImageInfo.Selected())
    return;
  TImageFileInfo lInfo;
  if (!GetImageFileInfo(aImageInfo.FullFileName, lInfo, Settings.ShowExtensiveErrorMessages)) {
    KelnoLogError(QStringLiteral("Unable to get image information for \"") + aImageInfo.FullFileName
                  + QStringLiteral("\". The file icon will be used instead."));
    // The build step loads the icon in place of the picture when this is set, so the icon's size
    // must stand in for the picture's in all later scaling.
    aImageInfo.SetUseFileIcon(true);
    GetFileIconSize(aImageInfo.FullFileName, lInfo.Width, lInfo.Height);
    lInfo.PixelFormat = pf24bit;
  }
  aImageInfo.PixelFormat = lInfo.PixelFormat;
  // Height comes before width here, the reverse of GetFileIconSize above.
  aImageInfo.SetImageSize(lInfo.Height, lInfo.Width);
}

// Sets links, then names, then sizes. Names are made even when no size is known, and an exception
// from a refused name leaves the record partly filled; LoadImagesInfo then drops the picture from
// the selection.
void GetKelnoImageInfo(const TRunFolders &aFolders, TKelnoImageInfo &aImageInfo)
{
  const TKelnoSettings &s = Settings;
  if (aImageInfo.TrueImage()) {
    aImageInfo.ThumbnailLinkType = s.S_TN.LinkType;
    aImageInfo.ImageLinkType = s.ImagePage.LinkType;
  } else {
    aImageInfo.ThumbnailLinkType = s.ThumbLinkNonImagesToOriginal ? tltOriginals : s.S_TN.LinkType;
    aImageInfo.ImageLinkType = s.ImageLinkNonImagesToOriginal ? iltOriginalFile : s.ImagePage.LinkType;
  }
  // A linked original is not rewritten, so it keeps its own pixel format.
  if (LinksToOriginals(aImageInfo.ThumbnailLinkType))
    aImageInfo.NewPixelFormat = aImageInfo.PixelFormat;
  else
    aImageInfo.NewPixelFormat = SaveImageWithTransparency(s) ? pf32bit : pf24bit;

  Create_ThumbnailFileNames(aFolders, aImageInfo);

  // Image pages that show the original use its name unchanged. ImageOutputExtension is not asked,
  // so its refusal to convert cannot arise here.
  if (s.S_TN.LinkType == tltImagePagesOriginal)
    aImageInfo.SetNewImageFileName(aImageInfo.FileName);
  else
    aImageInfo.SetNewImageFileName(NameInsideFolder(
        aFolders.Images_Folder,
        {s.ImageFilePrefix, BaseName(aImageInfo.FileName), s.ImageFileSuffix + ImageOutputExtension(aImageInfo)},
        {SettingValue("ImageFilePrefix", s.ImageFilePrefix), SettingValue("ImageFileSuffix", s.ImageFileSuffix)}));
  aImageInfo.NewImageFullFileName = InFolder(aFolders.Images_Folder, aImageInfo.NewImageFileName());

  aImageInfo.IsEmbeddedMovie = s.ImagePageEmbedMovies && aImageInfo.ImageType == itMovie;
  if (aImageInfo.IsEmbeddedMovie) {
    const QString lWebSafe = CreateWebSafeFileName(aImageInfo.FileName, true, 32);
    if (lWebSafe != aImageInfo.FileName)
      KelnoLogWarning(
          QStringLiteral("The movie file \"") + aImageInfo.FileName + QStringLiteral("\" has been named \"") + lWebSafe
          + QStringLiteral("\" in the gallery: the image page's movie player links it by a plain web "
                           "name (small letters, digits, \"-\" and \"_\", up to 32 characters), which every browser "
                           "and web server reads alike."));
    aImageInfo.SetNewOriginalFileName(lWebSafe);
  } else {
    aImageInfo.SetNewOriginalFileName(aImageInfo.FileName);
  }
  const QString lOriginals = aImageInfo.IsEmbeddedMovie ? aFolders.Path_Movies : aFolders.NewOrigImages_Path;
  aImageInfo.FullNewOriginalFileName = lOriginals + aImageInfo.NewOriginalFileName();
  // A picture that is its own original (originals kept in the source folder) is never copied.
  if (aImageInfo.FullNewOriginalFileName != aImageInfo.FullFileName)
    aImageInfo.FullNewOriginalFileName =
        PathInsideFolder(lOriginals, {QString(), aImageInfo.NewOriginalFileName(), QString()},
                         {{QStringLiteral("original file"), aImageInfo.NewOriginalFileName()}});

  // The page's folder is known to the page generator, which checks the whole path.
  const QString lPageExt = QLatin1Char('.') + s.ImagePageFileNameExtension;
  const TPathSource lExtension = SettingValue("ImageFileNameExtension", s.ImagePageFileNameExtension);
  // Either the page takes the image's name, "beach.jpg" giving "beach.html", or it is numbered
  // from 1: prefix "page" and index 0 give "page1.html". Numbered names need SelectedIndex to be
  // set already.
  if (s.ImagePageFileNameType == ipfImage)
    aImageInfo.SetImagePageFileName(
        NameInsideFolder(QString(), {QString(), RemoveFileExt(aImageInfo.NewImageFileName()), lPageExt}, {lExtension}));
  else
    aImageInfo.SetImagePageFileName(
        NameInsideFolder(QString(), s.ImageFileNamePrefix + QString::number(aImageInfo.SelectedIndex + 1) + lPageExt,
                         {SettingValue("ImageFileNamePrefix", s.ImageFileNamePrefix), lExtension}));

  if (aImageInfo.OrigWidth <= 0 || aImageInfo.OrigHeight <= 0)
    return;
  int lHeight = aImageInfo.OrigHeight, lWidth = aImageInfo.OrigWidth;
  // Nothing to work out: a linked original keeps its original size.
  if (LinksToOriginals(aImageInfo.ThumbnailLinkType)) {
  } else if (aImageInfo.IsEmbeddedMovie) {
    if (s.DoResizeImages)
      ScaleHeightWidth(aImageInfo.OrigHeight, aImageInfo.OrigWidth, s.ImageResizeHeight, s.ImageResizeWidth, 0, 0,
                       lHeight, lWidth, true, false, s.ImageReduceOnly);
  } else {
    const TRect &c = aImageInfo.ImageCropRect;
    const QRect lCrop(c.Left, c.Top, c.Right - c.Left, c.Bottom - c.Top);
    // A valid crop replaces the original size before scaling: Left 100 and Right 500 give a width
    // of 400. Any other rectangle is ignored.
    if (ValidCrop(aImageInfo.OrigWidth, aImageInfo.OrigHeight, lCrop)) {
      lWidth = c.Right - c.Left;
      lHeight = c.Bottom - c.Top;
    }
    int dh = 0, dw = 0;
    ChainDeltas(s.ImageEffects, dh, dw);
    // With resizing, the border is handed to the scaling together with the limits. Without it, the
    // border is added outside the picture: 800 by 600 with 20 each way becomes 820 by 620.
    if (s.DoResizeImages) {
      ScaleHeightWidth(lHeight, lWidth, s.ImageResizeHeight, s.ImageResizeWidth, dh, dw, lHeight, lWidth, true, false,
                       s.ImageReduceOnly);
    } else {
      lHeight += dh;
      lWidth += dw;
    }
  }
  aImageInfo.NewHeight = lHeight;
  aImageInfo.NewWidth = lWidth;
}

// Finds the size of the file a visitor will get. Linked originals and unchanged pictures have the
// original's size; the rest take the size of the file now in the output folder.
void GetNewImagesInfo()
{
  try {
    for (int i = 0; i < Images->Count(); ++i) {
      TKelnoImageInfo &r = *Images->Items(i);
      const QString lExpected =
          Settings.ImagesLocationType == flTargetFolder
              ? Settings.TargetFolder + kDelimiter + r.NewImageFileName()
              : Settings.TargetFolder + kDelimiter + Settings.ImagesLocation + kDelimiter + r.NewImageFileName();
      // These are the cases in which ImageOutputExtension keeps an unmodified picture's own
      // extension, so the two conditions must be changed together.
      const bool lUnchanged = !ImageWillBeModified(r)
                              && (r.ImageType == itJpeg || r.ImageType == itGif
                                  || (r.ImageType == itPng && Settings.ImageOutputGraphicType == ogtPNG));
      if (LinksToOriginals(r.ThumbnailLinkType) || lUnchanged) {
        r.NewFileSize = r.OrigFileSize;
        continue;
      }
      const QFileInfo lFile(lExpected);
      // Until the image has been built, the original's size stands in for it.
      r.NewFileSize = lFile.isFile() ? lFile.size() : r.OrigFileSize;
    }
  } catch (const std::exception &e) {
    if (Settings.ShowExtensiveErrorMessages)
      MessageDlg(QStringLiteral("Unable to get new image file info (GetNewImagesInfo)\n") + QString::fromUtf8(e.what()),
                 mtError, MsgDlgButtons({mbOK}));
    throw;
  }
}
