// The pictures and files the pages bring into the gallery: navigation
// pictures, banners and backgrounds, include and user files, and the colour
// behind transparent thumbnails.

#include "generator/HTMLPageHelpers.h"

#include "core/CSSStyle.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/TargetPaths.h"
#include "core/twshared/TwFileUtils.h"
#include "generator/HTMLIndexTable.h"
#include "generator/HTMLPagePass.h"
#include "generator/HTMLTextFile.h"
#include "generator/HTMLUtils.h"
#include "generator/TakenFiles.h"
#include "generator/Templates.h"
#include "generator/pictures/ThumbNail.h"
#include "imaging/ImgUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

bool IsFile(const QString &aName)
{
  // Also false for a folder or a web address; the callers use this to tell a local picture from
  // one on the web.
  return !aName.isEmpty() && QFileInfo(aName).isFile();
}

// aSource over aTarget, the target's folder made; false when it failed.
bool CopyReplacing(const QString &aSource, const QString &aTarget)
{
  if (!CopyFileReplacing(aSource, aTarget, ssNoSync))
    return false;
  // Keeps the source's time, so the next run sees an unchanged copy.
  QFile lTarget(aTarget);
  // ReadWrite opens the copy without emptying it, as WriteOnly alone would. If it cannot be
  // opened, the copy still counts as made and merely keeps its own time.
  if (lTarget.open(QIODevice::ReadWrite))
    lTarget.setFileTime(QFileInfo(aSource).lastModified(), QFileDevice::FileModificationTime);
  return true;
}

QString CopyFailed(const QString &aSource, const QString &aTarget)
{
  return QStringLiteral("Cannot copy ") + aSource + QStringLiteral(" to ") + aTarget;
}

// The same name below the template set's folder and below the gallery's;
// raises EKelnoException, without ending the run, for a line it leaves out.
void CopyIncludeFile(const QString &aTemplatePath, const QString &aTo, const QString &aLine)
{
  QString lName;
  try {
    // Sets written on Windows separate folders with "\".
    lName =
        NameInsideFolder(QDir::cleanPath(aTo),
                         TOwnName{QString(), QString(aLine).replace(QLatin1Char('\\'), QLatin1Char('/')), QString()},
                         {{QStringLiteral("include file"), aLine}});
  } catch (const EKelnoException &e) {
    // Adds the line as the user wrote it, so that the logged message shows which entry of the set
    // to look at.
    throw EKelnoException(QStringLiteral("The include file \"%1\" is left out: ").arg(aLine) + e.Message());
  }
  // Plain joining, so both folders must end in a slash; CopyIncludeFiles sees to that for aTo.
  const QString lSource = aTemplatePath + lName, lTarget = aTo + lName;
  // A line that names no existing file is passed over without a message.
  if (lName.isEmpty() || !IsFile(lSource))
    return;
  // A link out of the set would bring an outside file into the gallery, ready to publish.
  if (!RealPathInsideFolder(lSource, aTemplatePath))
    throw EKelnoException(
        QStringLiteral("The include file \"%1\" is left out: a symbolic link takes it out of the template set \"%2\".")
            .arg(lSource, QDir::cleanPath(aTemplatePath)));
  if (!CopyReplacing(lSource, lTarget))
    throw EKelnoException(CopyFailed(lSource, lTarget));
}

TColor32 ColorOr(const QString &aColor, TColor32 aDefault)
{
  // Only a blank setting takes the default; other text goes to the colour conversion.
  return aColor.trimmed().isEmpty() ? aDefault : HTMLColorToColor32(aColor, QStringLiteral("background"));
}

} // namespace

QString CreateKelnoImgTag(THTMLPagePass &aPass, QString TKelnoSettings::*aSetting, const QString &aTitle,
                          bool aOnIndexPage, bool aDisabled)
{
  // The caller names the setting by member pointer, so one function serves all the navigation
  // pictures.
  const QString lPicture = TakenPicture(aSetting);
  if (lPicture.isEmpty())
    return QString();
  QString lAddress = lPicture; // a web address
  int lWidth = 0, lHeight = 0;
  const bool lLocal = IsFile(lPicture);
  if (lLocal) {
    // A disabled item shows the spacer but is measured below from the real picture, so it takes
    // the same room and the row does not shift.
    const QString lShortName = aDisabled ? QStringLiteral("spacer.gif") : QFileInfo(lPicture).fileName();
    try {
      GetImageSize(lPicture, 0, lHeight, lWidth);
    } catch (const std::exception &) {
      lWidth = lHeight = 0; // the picture still gets its element
    }
    // The same folder is reached by different paths from the index page and from the image pages.
    // An index page in frames uses the latter.
    const bool lFromImagePages = !aOnIndexPage || aPass.IndexPage.FramesUsed;
    lAddress = (lFromImagePages ? aPass.RelPath_ImagePagesToNavImages : aPass.RelPath_IndexToNavImages)
               + URLEncodeCheck(lShortName);
  }
  // A web address has not been encoded here, and a double quote in it would end the attribute.
  QString lTag = QStringLiteral("<img src=\"") + QString(lAddress).replace(QLatin1Char('"'), QStringLiteral("%22"))
                 + QStringLiteral("\" border=\"0\"");
  // 0 means that the size is unknown, as for web pictures, and the attribute is left out.
  if (lWidth > 0)
    lTag += QStringLiteral(" width=\"") + QString::number(lWidth) + QLatin1Char('"');
  if (lHeight > 0)
    lTag += QStringLiteral(" height=\"") + QString::number(lHeight) + QLatin1Char('"');
  // The alt text is written even when empty, the title only when there is one.
  lTag += QStringLiteral(" alt=") + QuotedTooltip(aTitle);
  if (!aTitle.isEmpty())
    lTag += QStringLiteral(" title=") + QuotedTooltip(aTitle);
  lTag += aPass.HTML_Tag_End;
  // Web pictures are linked where they are; only local ones are copied, under the names used in
  // the address above.
  if (lLocal) {
    if (aDisabled)
      CopyImageFile(aPass, Settings.SpacerFullFileName, QStringLiteral("spacer.gif"));
    else
      CopyImageFile(aPass, lPicture, QFileInfo(lPicture).fileName());
  }
  return lTag;
}

namespace {

// Where the pages' style sheets find the navigation-images folder: the
// index page's own, or the image pages' (also an index page shown in their
// folder's frames).
QString BackgroundImagePrefix(THTMLPagePass &aPass, bool OnIndexPage)
{
  const TKelnoSettings &s = Settings;
  if (!OnIndexPage || (aPass.IndexPage.FramesUsed && s.ImagesHTMLLocationType == flSubfolder))
    return aPass.RelPath_ImagePagesToNavImages;
  // The folder setting serves as a relative address, with a slash added when it lacks one:
  // "images" becomes "images/".
  if ((s.NavImagesLocationType == flSubfolder || s.NavImagesLocationType == flUserDefined)
      && !s.NavImagesLocation.isEmpty())
    return s.NavImagesLocation.endsWith(QLatin1Char('/')) ? s.NavImagesLocation
                                                          : s.NavImagesLocation + QLatin1Char('/');
  // With no folder of their own, the pictures are addressed by their bare names, next to the page.
  return QString();
}

} // namespace

QString CreateBackgroundImageHTML(THTMLPagePass &aPass, QString TKelnoSettings::*aSetting, bool OnIndexPage,
                                  bool aHTMLStyle)
{
  const QString lPicture = TakenPicture(aSetting);
  if (lPicture.isEmpty())
    return QString();
  QString lResult = lPicture; // a web address
  if (IsFile(lPicture)) {
    const QString lName = QFileInfo(lPicture).fileName();
    lResult = BackgroundImagePrefix(aPass, OnIndexPage) + URLEncodeCheck(lName);
    CopyImageFile(aPass, lPicture, lName);
  }
  // A style sheet gets the bare address. Otherwise it becomes an attribute with a leading blank,
  // ready to be put into a tag.
  if (aHTMLStyle)
    return lResult;
  return QStringLiteral(" background=\"") + QString(lResult).replace(QLatin1Char('"'), QStringLiteral("%22"))
         + QLatin1Char('"');
}

QString TextStyleRule(THTMLPagePass &aPass, const QString &aName, const TCSSStyle &aStyle, bool OnIndexPage)
{
  // Changes go to a copy, so the caller's style keeps its picture for later pages. lFile refers to
  // the original and stays valid when the copy's field is cleared.
  TCSSStyle lStyle = aStyle;
  const QString &lFile = aStyle.background_image;
  if (!lFile.isEmpty() && !IsFile(lFile)) {
    WarnOnce(QStringLiteral("The background picture \"%1\" of the text style \"%2\" does not exist: the style is "
                            "made without it.")
                 .arg(lFile, aName));
    lStyle.background_image.clear();
  } else if (!lFile.isEmpty() && !MayTakeFile(lFile, nfPicture)) {
    lStyle.background_image.clear();
  } else if (!lFile.isEmpty()) {
    // The prefix depends on the page, so the same style can give different rules for index and
    // image pages.
    lStyle.images_path = BackgroundImagePrefix(aPass, OnIndexPage);
    CopyImageFile(aPass, lFile, QFileInfo(lFile).fileName());
  }
  return CreateStyleText(aName, true, lStyle);
}

void CopyImageFile(THTMLPagePass &aPass, const QString &SourceFile, const QString &NewFileName)
{
  // A user-defined navigation folder is never written to; its files have to be there already.
  if (!IsFile(SourceFile) || Settings.NavImagesLocationType == flUserDefined || NewFileName.isEmpty()
      || !MayTakeFile(SourceFile, nfPicture))
    return;
  const QString lFolder = GetKelnoImagesFolderName();
  const QString lTarget = PathInsideFolder(lFolder, NewFileName, {{QStringLiteral("navigation file"), NewFileName}});
  // Many pages ask for the same button. A target that failed once is not tried again in this pass,
  // so its error is logged once.
  if (aPass.NavigationCopiesFailed.contains(lTarget))
    return;
  const QFileInfo lSourceInfo(SourceFile), lTargetInfo(lTarget);
  // Skips a source that is the target itself, where copying would replace the file by itself, and
  // a copy with the source's time. The latter works because CopyReplacing hands that time on;
  // contents are not compared.
  if (lTargetInfo.exists()
      && (lSourceInfo.canonicalFilePath() == lTargetInfo.canonicalFilePath()
          || lSourceInfo.lastModified() == lTargetInfo.lastModified()))
    return;
  if (!QDir().mkpath(lFolder))
    KelnoException(QStringLiteral("Unable to create ") + lFolder + QStringLiteral(" folder."));
  // Every page that shows the button would show it broken: an error of the
  // run, though no reason to stop making the gallery.
  if (!CopyReplacing(SourceFile, lTarget)) {
    aPass.NavigationCopiesFailed.insert(lTarget);
    KelnoLogError(CopyFailed(SourceFile, lTarget));
  }
}

void CopyIncludeFiles(const QString &aIncludeFiles, const QString &aToFolder)
{
  // Only an advanced template set has include files; for the other types the path stays empty and
  // nothing is copied.
  const QString lTemplatePath =
      Settings.KelnoTemplatesType == attAdvanced ? TemplateSetPath(Settings.TemplateName) : QString();
  if (lTemplatePath.isEmpty())
    return;
  const QString lTo = aToFolder.endsWith(QLatin1Char('/')) ? aToFolder : aToFolder + QLatin1Char('/');
  // Splitting at runs of line ends copes with Windows and Unix texts and drops empty lines; lines
  // of blanks are dropped after trimming.
  for (const QString &lRaw : aIncludeFiles.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
    const QString lLine = lRaw.trimmed();
    if (lLine.isEmpty())
      continue;
    // One line of the set that cannot be copied costs that file, not the
    // gallery: the pages are written already and link what follows.
    try {
      CopyIncludeFile(lTemplatePath, lTo, lLine);
    } catch (const EKelnoException &e) {
      KelnoLogError(e.Message());
    }
  }
}

void CopyUserFiles(const QString &aUserFiles, const QString &aToFolder)
{
  QStringList lFiles;
  GetUserFileList(aUserFiles, lFiles);
  const QString lTo = aToFolder.endsWith(QLatin1Char('/')) ? aToFolder : aToFolder + QLatin1Char('/');
  for (const QString &lSource : lFiles) {
    // Entries that are missing or may not be taken are skipped, and the rest are still copied.
    if (!IsFile(lSource) || !MayTakeFile(lSource, nfUserFiles))
      continue;
    // Only the file name is kept, so files from different folders land side by side and a later
    // one replaces an earlier one of the same name. Unlike CopyImageFile, this copies on each
    // call, without comparing times.
    const QString lTarget =
        PathInsideFolder(lTo, QFileInfo(lSource).fileName(), {{QStringLiteral("user file"), lSource}});
    if (!CopyReplacing(lSource, lTarget))
      KelnoDialog(QStringLiteral("Unable to copy user file ") + lSource + QStringLiteral(" to ") + lTarget, mtError,
                  MsgDlgButtons({mbOK}));
  }
}

TColor32 GetThumbnailBGColor(int aImageIndex, const TKelnoSettings &s)
{
  // White with an alpha of 0: fully transparent, where 0xFFFFFFFF below is opaque.
  if (SaveThumbnailWithTransparency(s))
    return 0x00FFFFFF;
  if (!s.ThumbUseWebpageBackgroundColor)
    return HTMLColorToColor32(s.ThumbnailBackgroundColor, QStringLiteral("background"));
  // The page colour, white when none is set, stands behind every case below that has no colour of
  // its own.
  const TColor32 lPage = ColorOr(s.IndexBGColor, 0xFFFFFFFF);
  switch (s.TableColorPatern) {
  case cpHorStripes:
  case cpVertStripes:
  case cpChecked: {
    const int c = s.ThumbColumnCount, lPerPage = s.ThumbColumnCount * s.ThumbRowCount;
    // Guards the divisions below against a zero column or page count and keeps a negative index
    // out of the remainder.
    if (c < 1 || lPerPage < 1 || aImageIndex < 0)
      return lPage;
    // Finds the cell, counted from 1, that the thumbnail will stand in. With 4 columns and 3 rows,
    // index 17 is 17 % 12 = 5 on its page, so row 5 / 4 + 1 = 2 and column 5 % 4 + 1 = 2. On a
    // single index page it stays 17, giving row 5, column 2.
    const int lOnPage = s.SingleIndexPage ? aImageIndex : aImageIndex % lPerPage;
    return ColorOr(GetIndexTableCellHTMLColor(lOnPage / c + 1, lOnPage % c + 1, s), lPage);
  }
  case cpSingleColor:
  case cpSingleColorCellsOnly: return ColorOr(s.TableBGColor, lPage);
  default: return lPage;
  }
}

TColor32 GetThumbnailBGColor(int aImageIndex)
{
  // Uses the current global settings; the other overload serves callers that bring their own.
  return GetThumbnailBGColor(aImageIndex, Settings);
}
