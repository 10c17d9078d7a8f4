/*
 * Sorts files into pictures, generator output and the program's own style and gallery files, and
 * finds substitutes for missing button, background and banner pictures. ContainsImages walks one
 * folder and joins two of the tests: a file counts when IsImage accepts it and IsKelnoWebImage
 * does not. Both tests read the global Settings at the time of the call, so a changed option can
 * change the answer for the same file. The three picture checks share one search and differ in the
 * folder they hand to it.
 */
#include "core/KelnoUtils.h"

#include "core/Globals.h"
#include "core/ImageFileTypes.h"
#include "core/ImageInfoList.h"
#include "core/ImageServices.h"
#include "core/ShippedPictures.h"
#include "core/twshared/TwFileUtils.h"
#include "core/twshared/TwUtils.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

// Tries the shipped picture first, then the name as it stands, then the bare file name in aFolder.
// The shipped test must come before the plain file test: the other installation's file may still
// exist, and the gallery would go on using it. When the result is false the name is unchanged.
bool FindInFolder(QString &aFullFileName, const QString &aFolder)
{
  if (aFullFileName.isEmpty())
    return false;
  // Another installation's shipped picture is this one's.
  if (const QString lOwn = ThisInstallationsShippedPicture(aFullFileName); !lOwn.isEmpty()) {
    aFullFileName = lOwn;
    return true;
  }
  if (QFileInfo(aFullFileName).isFile())
    return true;
  const QString lName = QFileInfo(aFullFileName).fileName();
  if (lName.isEmpty() || aFolder.isEmpty())
    return false;
  const QString lCandidate = QDir(aFolder).filePath(lName);
  if (!QFileInfo(lCandidate).isFile())
    return false;
  aFullFileName = lCandidate;
  return true;
}

// The pictures the navigation bar and page design copy into a gallery.
QStringList NavigationImageNames()
{
  const TKelnoSettings &s = Settings;
  const QString lFiles[] = {s.IndexNavHomeImage,      s.IndexNavUpImage,        s.IndexNavFirstImage,
                            s.IndexNavPrevImage,      s.IndexNavNextImage,      s.IndexNavLastImage,
                            s.ImageNavHomeImage,      s.ImageNavSlideShowImage, s.ImageNavUpImage,
                            s.ImageNavIndexImage,     s.ImageNavFirstImage,     s.ImageNavPrevImage,
                            s.ImageNavNextImage,      s.ImageNavLastImage,      s.TableBackground,
                            s.IndexBackground,        s.ImageBackground,        s.IndexBannerTopImage,
                            s.IndexBannerBottomImage, s.ImageBannerTopImage,    s.ImageBannerBottomImage};
  // The spacer is in the list even when no navigation or background picture is set. The others go
  // in without their folders, because a copy in the gallery lies elsewhere than the picture it
  // came from.
  QStringList lNames{QStringLiteral("spacer.gif")};
  for (const QString &f : lFiles)
    if (!f.isEmpty())
      lNames.append(QFileInfo(f).fileName());
  return lNames;
}

// A name the generator makes from a source picture's name with a prefix and
// a suffix: "<prefix><name><suffix>.<ext>", while that source picture exists.
bool IsDerivedName(const QString &aFolder, const QString &aName, const QString &aPrefix, const QString &aSuffix)
{
  if (!aPrefix.isEmpty() && !aName.startsWith(aPrefix))
    return false;
  // The suffix is expected right before the first dot. With prefix "tn_" and suffix "_s",
  // "tn_cat_s.jpg" has its dot at 8, the suffix at 6, and comes down to "cat.jpg".
  const qsizetype lDot = aName.indexOf(QLatin1Char('.'));
  QString lSource = aName;
  if (!aSuffix.isEmpty()) {
    if (lDot < 0 || lDot < aSuffix.size() || aName.mid(lDot - aSuffix.size(), aSuffix.size()) != aSuffix)
      return false;
    lSource.remove(lDot - aSuffix.size(), aSuffix.size());
  }
  // The prefix goes last: lDot was measured in the full name, and removing the prefix first would
  // shift the place of the suffix.
  if (!aPrefix.isEmpty())
    lSource.remove(0, aPrefix.size());
  // A picture that merely happens to carry the prefix or suffix has no such source beside it and
  // stays a picture of the user's.
  return QFileInfo(QDir(aFolder).filePath(lSource)).exists();
}

// An empty prefix would claim every file with the page extension, so it matches nothing. The
// extension setting is stored without its dot.
bool IsPageName(const QString &aName, const QString &aExtension, const QString &aPrefix)
{
  return !aPrefix.isEmpty() && ExtractFileExt(aName) == QLatin1Char('.') + aExtension && aName.startsWith(aPrefix);
}

} // namespace

bool ButtonImageCheck(QString &aFullFileName)
{
  return FindInFolder(aFullFileName, Settings.ButtonsFolder);
}

bool BackgroundImageCheck(QString &aFullFileName)
{
  return FindInFolder(aFullFileName, Settings.BackgroundsFolder);
}

bool BannerImageCheck(QString &aFullFileName)
{
  return FindInFolder(aFullFileName, Settings.BannersFolder);
}

bool IsImage(const QString &aFileName, bool aIncludeHTMLFiles)
{
  if (IsKnownImageFormat(aFileName))
    return true;
  // A movie gets its answer from ShowMovies alone and does not reach the web page test below.
  if (IsMovieImageFile(aFileName))
    return Settings.ShowMovies;
  if (Settings.ShowHTMLImages && aIncludeHTMLFiles)
    return IsHTMLImageFile(aFileName);
  return false;
}

bool IsKelnoWebImage(const QString &aFullFileName)
{
  const TKelnoSettings &s = Settings;
  // Only a gallery written into its own source folder leaves files there.
  if (!Images || !SameFolder(Images->SourceFolder(), s.TargetFolder))
    return false;
  const QFileInfo lInfo(aFullFileName);
  const QString lName = lInfo.fileName();
  const QString lFolder = lInfo.path();
  // Each location setting is checked first, because output sent to another folder cannot be what
  // lies here beside the sources.
  if (s.NavImagesLocationType == flTargetFolder && NavigationImageNames().contains(lName))
    return true;
  if (s.ThumbnailsLocationType == flTargetFolder) {
    // With prefix and suffix both empty, IsDerivedName would strip nothing, find the file itself
    // and take every picture for a thumbnail. The test for full-size images below needs the same
    // guard.
    if ((!s.ThumbFilePrefix.isEmpty() || !s.ThumbFileSuffix.isEmpty())
        && IsDerivedName(lFolder, lName, s.ThumbFilePrefix, s.ThumbFileSuffix))
      return true;
    // For subcategory thumbnails the prefix alone decides; no source picture is looked for.
    if (s.SubcategoriesGenerate && !s.SubcategoryThumbFilePrefix.isEmpty()
        && lName.startsWith(s.SubcategoryThumbFilePrefix))
      return true;
  }
  if (s.ImagesLocationType == flTargetFolder && (!s.ImageFilePrefix.isEmpty() || !s.ImageFileSuffix.isEmpty())
      && IsDerivedName(lFolder, lName, s.ImageFilePrefix, s.ImageFileSuffix))
    return true;
  // Web pages are always among the picture kinds the program handles.
  if (IsPageName(lName, s.IndexFileNameExtension, s.IndexFileNamePrefix))
    return true;
  // Index pages were tested above whatever this location is; image pages and frame pages count
  // when they go to the target folder.
  if (s.ImagesHTMLLocationType != flTargetFolder)
    return false;
  if (s.ImagePageFileNameType == ipfUserDefined
      && IsPageName(lName, s.ImagePageFileNameExtension, s.ImageFileNamePrefix))
    return true;
  return ImageServices().FramesUsed() && IsPageName(lName, s.IndexFileNameExtension, s.IndexFrameFileNamePrefix);
}

bool ContainsImages(const QString &aFolder)
{
  if (aFolder.isEmpty() || !QFileInfo(aFolder).isDir())
    return false;
  // Subfolders are not entered, and the walk ends at the first picture found.
  QDirIterator lIt(aFolder, QDir::Files | QDir::NoDotAndDotDot);
  while (lIt.hasNext()) {
    const QString lFile = lIt.next();
    if (IsImage(lFile, true) && !IsKelnoWebImage(lFile))
      return true;
  }
  return false;
}

bool IsKelnoWebPageCreatorFile(const QString &aFileName)
{
  const QString lExt = ExtractFileExt(aFileName).toUpper();
  return lExt == QLatin1String(".KLS") || lExt == QLatin1String(".KLN");
}
