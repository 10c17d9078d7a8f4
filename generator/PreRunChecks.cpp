/*
 * Tests the global settings and folders for a gallery run and copies original pictures into the
 * gallery. The source and target folder check reports through dialogs and a return code, while the
 * settings checks stop at the first failure by raising. They share the global Settings and also
 * change it: names are trimmed, blank ones filled in and some answers stored, so a comparison
 * depends on the trimming done before it. CheckGUIErrors drives the naming and path checks in that
 * order. CopyOriginalImage works on one picture at a time and reports progress through a callback
 * that can cancel it.
 */
#include "generator/PreRunChecks.h"

#include "core/DesignerServices.h"
#include "core/Globals.h"
#include "core/ImageInfo.h"
#include "core/ImageInfoList.h"
#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "core/TargetPaths.h"
#include "core/commandline.h"
#include "core/twshared/TwFileUtils.h"
#include "core/twshared/TwUtils.h"
#include "generator/HTMLImage.h"
#include "generator/HTMLIndex.h"
#include "generator/HTMLLightbox.h"
#include "generator/HTMLPageHelpers.h"
#include "generator/TakenFiles.h"
#include "generator/Templates.h"
#include "generator/pictures/ThumbNail.h"
#include "platform/FileTransfer.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace {

QString Quoted(const QString &aText)
{
  return QLatin1Char('"') + aText + QLatin1Char('"');
}

// Reads errno as it is at this moment, so the callers set it to 0 before the file operation and
// ask for the text right after the failure. Without the reset, an older, unrelated error could be
// shown.
QString SystemError()
{
  return QString::fromLocal8Bit(std::strerror(errno));
}

void Trim(QString &aSetting)
{
  aSetting = aSetting.trimmed();
}

// A folder not known (no target folder yet, a user-defined location) is
// the same as no other.
bool SameFolderExact(const QString &a, const QString &b)
{
  // Compares cleaned path text and never looks at the disk: "/g/pics/" and "/g/./pics" both become
  // "/g/pics" and match. If either path is empty the answer is false, so two unknown folders do
  // not count as a clash.
  return !a.isEmpty() && !b.isEmpty() && QDir::cleanPath(a) == QDir::cleanPath(b);
}

QString SourceFolder()
{
  // Without an image list the result is empty, which callers treat like a list that has no source
  // folder.
  return Images ? Images->SourceFolder().trimmed() : QString();
}

// A hand-written gallery file can give a target folder type that leaves the
// target to chance: named with its value, as the file holds it.
QString TargetSettingProblem()
{
  // An empty result means the setting can be used; any other text is the message for the user.
  // Only the type and, for another folder, the presence of a name are tested here, not whether the
  // folder exists.
  const TKelnoSettings &s = Settings;
  switch (s.TargetFolderType) {
  case tftSourceFolder:
  case tftSubFolder: return QString();
  case tftOther:
    return s.TargetFolder.trimmed().isEmpty()
               ? QStringLiteral("No target folder specified: \"TargetFolderType=2\" (another folder) needs a "
                                "\"TargetFolder\".")
               : QString();
  // The value comes from a file and may lie outside the enumeration, so it is shown as a plain
  // number: a type of 7 is reported as "TargetFolderType=7".
  default:
    return QStringLiteral("Unknown target folder type \"TargetFolderType=%1\": it is 0 (the source folder), 1 (a "
                          "subfolder of it) or 2 (another folder).")
        .arg(int(s.TargetFolderType));
  }
}

} // namespace

// Settles the source folder first, because the target subfolder is checked against it, then the
// target settings, and only then looks at the disk or creates anything. Problems found here are
// shown in a dialog and returned as a code, but the two checks it calls in between can raise
// instead, so a caller must be ready for both.
int CheckSourceAndTargetDirectories()
{
  // Normally the image list's folder. On the command line a missing "-source" folder is put in its
  // place when that is empty, so the user gets the "does not exist" message with the name further
  // down, not "No source folder specified".
  QString lSource = SourceFolder();
  // A "-source" folder that does not exist is why there is none: name it.
  if (lSource.isEmpty() && CommandLineProcessing)
    lSource = CommandLineMissingSourceFolder.trimmed();
  // Said where the folder can be given.
  const QString lGive = CommandLineProcessing
                            ? QStringLiteral(" Name one with -source or as the gallery file's \"SourceFolder\".")
                            : QStringLiteral(" Select a source folder with images.");
  if (lSource.isEmpty()) {
    KelnoDialog(QStringLiteral("No source folder specified.") + lGive, mtError, MsgDlgButtons({mbOK}));
    return 1;
  }
  if (!QFileInfo(lSource).isDir()) {
    KelnoDialog(QStringLiteral("Source folder ") + Quoted(lSource) + QStringLiteral(" does not exist.") + lGive,
                mtError, MsgDlgButtons({mbOK}));
    return 1;
  }
  CheckTargetSubFolderErrors();
  CheckHeldTargetErrors();
  // A batch writes where its own target settings say.
  if (const QString lProblem = MultiFolderProcessing ? QString() : TargetSettingProblem(); !lProblem.isEmpty()) {
    KelnoDialog(lProblem, mtError, MsgDlgButtons({mbOK}));
    return 1;
  }
  const QString lTarget = Settings.TargetFolder;
  // A target that already exists ends the check here, with no question and nothing created.
  if (QFileInfo(lTarget).isDir())
    return 0;
  // The question is asked only in a windowed session with the warning turned on. A command line
  // run creates the folder without asking, as nobody may be there to answer.
  if (!CommandLineProcessing && Settings.WarnTargetFolder) {
    bool lDontAsk = false;
    if (CondMessageDlg(QStringLiteral("Target folder ") + Quoted(lTarget)
                           + QStringLiteral(" does not exist. Create folder now?"),
                       mtConfirmation, MsgDlgButtons({mbOK, mbCancel}), lDontAsk, QStringLiteral("Don't ask again"))
        != mrOk)
      return 2;
    // Reached only after OK, so ticking "Don't ask again" and then cancelling does not turn the
    // question off.
    Settings.WarnTargetFolder = !lDontAsk;
  }
  errno = 0;
  // The empty name is tested first, so mkpath runs only with a real name. It creates missing
  // parent folders too.
  if (lTarget.isEmpty() || !QDir().mkpath(lTarget)) {
    KelnoDialog(QStringLiteral("Unable to create target folder ") + Quoted(lTarget) + QStringLiteral("\n\n")
                    + SystemError(),
                mtError, MsgDlgButtons({mbOK}));
    return 1;
  }
  return 0;
}

// Cleans up the settings first and checks them afterwards, so that the checks see the same text
// the run will use. The order matters: the prefixes and suffixes are trimmed inside the naming
// checks, and the later comparison and the path check rely on that.
void CheckGUIErrors(const TRunFolders &aFolders)
{
  TKelnoSettings &s = Settings;
  // The list holds pointers into the global settings, so the trimmed text is stored for the run
  // and not just used for the checks.
  for (QString *lSetting : {&s.IndexBackground, &s.ImageBackground, &s.TableBackground, &s.TableBGColor,
                            &s.TableBGColor2, &s.TableFlatBorderColor, &s.ImageNavHomeImage, &s.ImageNavIndexImage,
                            &s.ImageNavNextImage, &s.ImageNavPrevImage, &s.NavImagesLocation, &s.ImagesLocation})
    Trim(*lSetting);
  // A name cleared in a window stands for the default in the links of the
  // pages too, as it does for the folder written.
  s.TargetSubFolder = GallerySubFolderName(s.TargetSubFolder);
  s.MFTargetSubFolder = GallerySubFolderName(s.MFTargetSubFolder);
  // False here and in the images check below, because the comparison of thumbnails with images
  // needs both sets of names trimmed. It is made once, after both.
  CheckThumbnailNamingErrors(aFolders, false);
  if (DoModifyImages())
    CheckImagesNamingErrors(aFolders, false);
  Check_Thumbnail_Images_Errors(aFolders);
  CheckHTMLFileNamingErrors();
  CheckOutputPathErrors();
  // A gallery file written by hand can hold any number here.
  const auto lCheckTableSize = [](const char *aWhat, const char *aCaption, const char *aKey, int aValue) {
    // 1 is the lowest count accepted; 0 and negative numbers raise. The three texts fill %1 to %3
    // in one call, which leaves %4 for the number in the second.
    if (aValue <= 0)
      KelnoException(QStringLiteral("Number of %1 in index table must be 1 or higher: the index page's \"%2\" "
                                    "setting (%3 in the gallery file) is %4.")
                         .arg(QLatin1String(aWhat), QLatin1String(aCaption), QLatin1String(aKey))
                         .arg(aValue));
  };
  lCheckTableSize("columns", "Columns", "ThumbColumnCount", s.ThumbColumnCount);
  // A single index page takes any number of rows, so the row count matters only when the index is
  // split over pages.
  if (!s.SingleIndexPage)
    lCheckTableSize("rows", "Rows", "ThumbRowCount", s.ThumbRowCount);
  // A location set to "subfolder" needs a name. Each row ties a location type to its text and
  // message, and the first blank one in this order is the one reported. Other location types pass
  // with an empty text.
  const struct {
    TFileLocationType Type;
    const QString &Location;
    const char *Message;
  } kSubfolders[] = {
      {s.ThumbnailsLocationType, s.ThumbnailsLocation,
       "No subfolder specified for thumbnail images. Specify a thumbnail subfolder in the file locations window."},
      {s.ImagesLocationType, s.ImagesLocation,
       "No subfolder specified for images. Specify a images subfolder in the file locations window."},
      {s.NavImagesLocationType, s.NavImagesLocation,
       "No subfolder specified for navigation images. Specify a subfolder in the file locations window."},
  };
  for (const auto &l : kSubfolders)
    if (l.Type == flSubfolder && l.Location.trimmed().isEmpty())
      KelnoException(QString::fromUtf8(l.Message));
}

// Trims the thumbnail name settings in place and then makes sure a thumbnail cannot get the name
// of its source picture. Pass true for aCheckImagesToo to compare with the image names as well,
// which needs the image prefix and suffix trimmed already.
void CheckThumbnailNamingErrors(const TRunFolders &aFolders, bool aCheckImagesToo)
{
  TKelnoSettings &s = Settings;
  Trim(s.ThumbFilePrefix);
  Trim(s.ThumbFileSuffix);
  Trim(s.SubcategoryThumbFilePrefix);
  // In the same folder, a thumbnail without prefix and suffix would have its source picture's
  // name. Either one alone is enough to keep them apart, and an unknown thumbnail folder counts as
  // a different one.
  if (SameFolderExact(aFolders.Thumbnail_Folder, SourceFolder()) && s.ThumbFilePrefix.isEmpty()
      && s.ThumbFileSuffix.isEmpty())
    KelnoException(QStringLiteral("A thumbnail file name prefix or suffix must be specified if the Thumbnails folder "
                                  "is the same as the source folder."));
  // The prefix is what sets subcategory thumbnails apart, so it may be empty only while
  // subcategories are not generated.
  if (s.SubcategoriesGenerate && s.SubcategoryThumbFilePrefix.isEmpty())
    KelnoException(QStringLiteral("The subcategory thumbnail filename prefix is empty. \nSet a subcategory thumbnail "
                                  "filename prefix in the Advanced Files Options window."));
  if (aCheckImagesToo)
    Check_Thumbnail_Images_Errors(aFolders);
}

// The counterpart of the thumbnail check for the gallery's images: trims their prefix and suffix
// in place, then requires one of them when images go into the source folder, where they would
// otherwise take the names of the originals.
void CheckImagesNamingErrors(const TRunFolders &aFolders, bool aCheckThumbnailsToo)
{
  TKelnoSettings &s = Settings;
  Trim(s.ImageFilePrefix);
  Trim(s.ImageFileSuffix);
  if (SameFolderExact(aFolders.Images_Folder, SourceFolder()) && s.ImageFilePrefix.isEmpty()
      && s.ImageFileSuffix.isEmpty())
    KelnoException(QStringLiteral("An images file name prefix or suffix must be specified if the images folder is the "
                                  "same as the source folder."));
  if (aCheckThumbnailsToo)
    Check_Thumbnail_Images_Errors(aFolders);
}

// Thumbnails and images clash only if folder, prefix and suffix are all equal. With the thumbnail
// prefix "t_" and the image prefix empty they may share a folder, even when both suffixes are
// empty. The texts are compared as stored, so trim them first.
void Check_Thumbnail_Images_Errors(const TRunFolders &aFolders)
{
  const TKelnoSettings &s = Settings;
  if (SameFolderExact(aFolders.Images_Folder, aFolders.Thumbnail_Folder) && s.ThumbFilePrefix == s.ImageFilePrefix
      && s.ThumbFileSuffix == s.ImageFileSuffix)
    KelnoException(QStringLiteral("A thumbnail file name prefix or suffix must be specified if thumbnails and images "
                                  "are located in the same subfolder.\n\nChange the thumbnails subfolder location or "
                                  "specify a thumbnail prefix or suffix."));
}

namespace {

void CheckPrefixesDiffer(const QString &aFirst, const QString &aSecond, const QString &aFirstName,
                         const QString &aSecondName)
{
  if (aFirst != aSecond)
    return;
  // The prefixes are appended with + and not passed to arg, so a "%1" typed into a prefix is shown
  // as it stands and not replaced.
  KelnoException(QStringLiteral("The %1 file name prefix must be different from the %2 file prefix.\n\n")
                     .arg(aFirstName, aSecondName)
                 + QStringLiteral("Current %1 file name prefix: ").arg(aFirstName) + aFirst + QLatin1Char('\n')
                 + QStringLiteral("Current %1 file name prefix: ").arg(aSecondName) + aSecond + QLatin1Char('\n'));
}

} // namespace

// Index and image pages must have different prefixes in every gallery style. The frames style
// brings a third prefix, which is then compared with both others, so that no two of the three are
// equal.
void CheckHTMLFileNamingErrors()
{
  const TKelnoSettings &s = Settings;
  const QString lIndex = QStringLiteral("index"), lImage = QStringLiteral("image");
  const QString lFrame = QStringLiteral("frame index");
  CheckPrefixesDiffer(s.IndexFileNamePrefix, s.ImageFileNamePrefix, lIndex, lImage);
  if (s.GalleryStyle == gsFrames) {
    CheckPrefixesDiffer(s.IndexFrameFileNamePrefix, s.IndexFileNamePrefix, lFrame, lIndex);
    CheckPrefixesDiffer(s.IndexFrameFileNamePrefix, s.ImageFileNamePrefix, lFrame, lImage);
  }
}

namespace {

// How a name setting becomes part of a file name; the shapes hold what
// stands next to it, so a ".." formed where it meets its neighbours counts.
enum TNamePart { npPrefix, npSuffix, npExtension, npFileName };

// Builds sample names with "x" where the rest of the file name goes, once followed by more text
// and once by a dot. A prefix of "." looks harmless in ".x", but the second shape gives "..",
// which the path check must see.
QStringList NameShapes(TNamePart aPart, const QString &aValue)
{
  switch (aPart) {
  case npPrefix: return {aValue + QLatin1Char('x'), aValue + QLatin1Char('.')};
  case npSuffix:
    return {QLatin1Char('x') + aValue + QStringLiteral(".x"), QLatin1Char('x') + aValue + QLatin1Char('.')};
  case npExtension: return {QLatin1Char('.') + aValue};
  case npFileName:
  default: return {aValue};
  }
}

} // namespace

void CheckTargetSubFolderErrors()
{
  const TKelnoSettings &s = Settings;
  // Only the subfolder type uses this name, so a leftover value is ignored for the other types.
  // The call is made just for its check.
  if (!MultiFolderProcessing && s.TargetFolderType == tftSubFolder)
    CheckedGallerySubFolderPath(SourceFolder(), s.TargetSubFolder, "TargetSubFolder");
}

// Works in two stages: it asks for the output folders, which refuse a bad location themselves, and
// then tries the name settings as parts of file names inside those folders. A prefix or extension
// is typed text and could hold path characters, so checking the folders alone would not be enough.
void CheckOutputPathErrors()
{
  const TKelnoSettings &s = Settings;
  CheckTargetSubFolderErrors();
  CheckHeldTargetErrors();
  // The folders refuse a location leading out as they are made.
  const QString lThumbnails = GetThumbnailFolderName(), lImages = GetImagesFolderName();
  // The result is not needed; the call is there so that a location leading out of the gallery is
  // refused now.
  GetOriginalImagesFolderName();
  if (s.NavImagesLocationType == flSubfolder)
    GetKelnoImagesFolderName();
  // A user-defined place for the image pages has no local path to check, so lPages stays empty. In
  // the frames style lIndex then stays empty too, while other styles still look up the index
  // folder.
  const bool lPagesFolder = s.ImagesHTMLLocationType != flUserDefined;
  const QString lPages = lPagesFolder ? GetImagePagesLocalPath() : QString();
  const QString lIndex = lPagesFolder || s.GalleryStyle != gsFrames ? GetIndexPageLocalPath() : QString();
  const QString lTarget = GetTargetFolderName(), lRSSFileName = s.RSSFileName.trimmed();
  // One row for each pairing of a setting and a folder. The index prefix and extension appear
  // twice because they name files in two folders. A new name setting that ends up in a file name
  // needs a row here, with the part that matches how it is used.
  const struct {
    const char *Key;
    const QString &Value;
    TNamePart Part;
    const QString &Folder;
  } kNames[] = {
      {"ThumbFilePrefix", s.ThumbFilePrefix, npPrefix, lThumbnails},
      {"ThumbFileSuffix", s.ThumbFileSuffix, npSuffix, lThumbnails},
      {"SubcategoryThumbFilePrefix", s.SubcategoryThumbFilePrefix, npPrefix, lThumbnails},
      {"ImageFilePrefix", s.ImageFilePrefix, npPrefix, lImages},
      {"ImageFileSuffix", s.ImageFileSuffix, npSuffix, lImages},
      {"IndexFileNamePrefix", s.IndexFileNamePrefix, npPrefix, lIndex},
      {"IndexFileNamePrefix", s.IndexFileNamePrefix, npPrefix, lTarget}, // the frameset page
      {"IndexFileNameExtension", s.IndexFileNameExtension, npExtension, lIndex},
      {"IndexFileNameExtension", s.IndexFileNameExtension, npExtension, lTarget},
      {"IndexFrameFileNamePrefix", s.IndexFrameFileNamePrefix, npPrefix, lIndex},
      {"ImageFileNamePrefix", s.ImageFileNamePrefix, npPrefix, lPages},
      {"ImageFileNameExtension", s.ImagePageFileNameExtension, npExtension, lPages},
      {"RSSFileName", lRSSFileName, npFileName, lIndex},
  };
  // A prefix or suffix is tried in two shapes, an extension or whole file name in one. The key and
  // the value as set are passed along with the shape.
  for (const auto &n : kNames)
    for (const QString &lName : NameShapes(n.Part, n.Value))
      NameInsideFolder(n.Folder, lName, {SettingValue(n.Key, n.Value)});
}

// Raises for combinations that cannot work, asks about those that can be repaired, and only logs
// those that merely change the result. It may alter Settings, so call it before the values are
// used to make pages.
void Check_General_CreateHTML_Errors()
{
  TKelnoSettings &s = Settings;
  if (s.GalleryStyle == gsLightbox || s.GalleryStyle == gsFancybox) {
    // The script viewer opens picture files, so the thumbnails must link to images or originals
    // and not to image pages.
    if (s.S_TN.LinkType != tltImages && s.S_TN.LinkType != tltOriginals)
      KelnoException(QStringLiteral("Unable to create HTML. Gallery style is Lightbox, which does not work unless the "
                                    "Thumbnail Link type is set to \"Images\".You can set the Thumbnail Link type in "
                                    "the Advanced Index Page Options window."));
    // The document type is tested only if the index template takes it from the settings; otherwise
    // the setting has no influence on the page.
    if (IndexTemplateTakesDocType() && !DocTypeSuitsScriptedViewers(s.HTMLDocType))
      KelnoException(QStringLiteral("Unable to create HTML. Gallery style is Lightbox, which does not work unless the "
                                    "DocType is set to XHTML. You can set the Document type in the Zed Ired Ozizize "
                                    "Options window."));
  }
  if (s.IndexCreatePages) {
    // Blank prefixes are replaced and not refused. The two defaults differ, so filling in both
    // does not make the index and frame index names equal.
    if (s.IndexFileNamePrefix.trimmed().isEmpty())
      s.IndexFileNamePrefix = QStringLiteral("index");
    if (s.IndexFrameFileNamePrefix.trimmed().isEmpty())
      s.IndexFrameFileNamePrefix = QStringLiteral("imageindex");
    // The question comes up only for a relative height such as "100%"; "480" passes without it.
    // Yes clears the height, No keeps it and goes on.
    if (!s.ImageTitle.isEmpty() && s.ImageHeight.contains(QLatin1Char('%'))
        && KelnoDialog(QStringLiteral("You are using image titles in combination with HTML image height. These two do "
                                      "not go well together. Reset the image height?"),
                       mtWarning, MsgDlgButtons({mbYes, mbNo}))
               == mrYes)
      s.ImageHeight.clear();
    // Asks only if a full screen popup would offer neither a close link nor an image that closes
    // the window when clicked. The dialog stands last in the condition, so it does not appear
    // unless the other tests hold.
    if (s.GalleryStyle == gsPopup && s.PopupSizeType == pstFullScreen && !s.PopupImagePageAddCloseLink
        && s.ImagePage.LinkType != iltCloseWindow
        && KelnoDialog(
               QStringLiteral("You generating a full screen gallery without a close link. This may trap many of "
                              "your visitors in the full screen window. Add a close link?"),
               mtWarning, MsgDlgButtons({mbYes, mbNo}))
               == mrYes) {
      s.PopupImagePageAddCloseLink = true;
      // The main window may not exist. If it does, its controls must show the changed setting, or
      // they would disagree with it.
      if (FormKelnoMain)
        FormKelnoMain->SetIndexPageAdvGUI();
    }
    if (s.IndexTextOnly)
      KelnoLogWarning(QStringLiteral("Thumbnails are not be visible, because the \"Text-only gallery\" option is "
                                     "selected in the Advanced Index Page Options window."));
    if (s.SubcategoriesGenerate && s.IndexSubcategoryTextOnly)
      KelnoLogWarning(QStringLiteral("Subcategory thumbnails are not be visible, because the \"Text-only "
                                     "subcategory\" option is selected in the Advanced Index Page Options window."));
  } else {
    KelnoLogWarning(QStringLiteral("Index pages will not be created, because the \"Create index pages\" option is "
                                   "*not* selected in the Advanced Index Page Options window."));
  }
  if (const QString lIgnored = OwnTemplatesIgnoredText(); !lIgnored.isEmpty())
    KelnoLogWarning(lIgnored);
  if (!s.ImagePagesCreate)
    KelnoLogWarning(QStringLiteral("Image pages will not be created, because the \"Create image pages\" option is "
                                   "*not* selected in the Advanced Image Pages Options window."));
  if (s.NavImagesLocationType == flUserDefined) {
    KelnoLogWarning(QStringLiteral("Navigation and background images will not be copied, because the navigation and "
                                   "background image location has been set to \"user defined\"."));
    // The pages still link the style's files there. That place is an address
    // of the web site the run cannot look at, so filling it is the user's
    // part: a warning, not an error of the run.
    const QString lWanted = BoxStyleFilesWanted();
    // An empty list means the style needs no files of its own there, and the general warning above
    // is enough.
    if (!lWanted.isEmpty())
      KelnoLogWarning(QStringLiteral("The ") + GalleryStyleToText(s.GalleryStyle)
                      + QStringLiteral(" gallery style only works with the \"Navigation and background image "
                                       "location\" set to \"User defined\" if its files are there: put these at ")
                      + Quoted(ReplaceFolderNameTags(s.NavImagesLocation)) + QStringLiteral(", under these names: ")
                      + lWanted
                      + QStringLiteral(". Kelno makes them into the gallery whenever that location is not user "
                                       "defined."));
  }
}

// ---- originals

QString CopyProgressLabel(int64_t aDone, int64_t aTotal, int &aPercent)
{
  // Adding half the total rounds to the nearest percent: 2 of 3 bytes gives (200 + 1) / 3 = 67,
  // where plain division would give 66. A total of 0, as for an empty file, gives 0 and avoids a
  // division by zero.
  aPercent = aTotal > 0 ? int((aDone * 100 + aTotal / 2) / aTotal) : 0;
  return FormatFileSize(aDone) + QStringLiteral(" of ") + FormatFileSize(aTotal);
}

// First leaves quietly when there is nothing to copy, then makes the folder, asks the overwrite
// policy, and copies. A plain return therefore does not prove that a copy was made; failure and
// cancelling raise.
void CopyOriginalImage(const TRunFolders &aFolders, TThumbNailRun &aRun, const TKelnoImageInfo &aPicture,
                       const TCopyProgress &aProgress)
{
  const QString lTarget = aPicture.FullNewOriginalFileName;
  // A name without a folder (originals kept elsewhere) has no place in the gallery.
  if (QFileInfo(lTarget).isRelative() || aPicture.FullFileName == lTarget)
    return;
  // Originals kept at a user-defined place are not copied, but an embedded movie still is, as its
  // page has to find the file in the gallery.
  if (!aPicture.IsEmbeddedMovie && Settings.OrigImagesLocationType == flUserDefined)
    return;
  errno = 0;
  if (!QDir().mkpath(QFileInfo(lTarget).absolutePath()))
    KelnoException(QStringLiteral("Could not create ") + Quoted(aFolders.NewOrigImages_Folder)
                   + QStringLiteral(" folder.\n\n") + SystemError() + QLatin1Char('.'));
  // False means this file is to be left as it is, so nothing is copied and no warning is logged
  // for it.
  if (!DoCreateImage(aRun, aPicture, lTarget))
    return;
  if (aPicture.IsEmbeddedMovie && MoviesAreInImagePagesFolder())
    KelnoLogWarning(
        QStringLiteral("The embedded movie file ") + Quoted(aPicture.FileName)
        + QStringLiteral(" will be copied to the image pages folder instead of the original images folder: the image "
                         "page's movie player plays it from beside its page."));
  TTransferCallbacks lCallbacks;
  // An empty aProgress counts as "go on", so callers without a progress display can pass none. The
  // callback holds aProgress by reference, which is valid only during this call.
  lCallbacks.Progress = [&aProgress](int64_t aDone, int64_t aTotal, const QString &) {
    return !aProgress || aProgress(aDone, aTotal);
  };
  // The overwrite policy has decided already.
  lCallbacks.AskOverwrite = [](const QString &, const QString &) { return oaOverwrite; };
  const TTransferOutcome lOutcome = TransferFiles({{aPicture.FullFileName, lTarget}}, false, lCallbacks);
  // Tested before Complete, so that a copy the user stopped gets its own message and is not
  // reported as a failure.
  if (lOutcome.Cancelled)
    KelnoException(QStringLiteral("Copying original file cancelled."));
  if (!lOutcome.Complete())
    KelnoException(QStringLiteral("Unable to copy original file ") + Quoted(aPicture.FullFileName)
                   + QStringLiteral(" to ") + Quoted(lTarget) + QStringLiteral(". ")
                   + lOutcome.Errors.join(QLatin1Char(' ')));
  // Reached only after a complete copy, since the other outcomes have raised. Both calls work on
  // the new file in the gallery, not on the source picture.
  SetFileNameCase(lTarget);
  RemoveReadOnlyAndHidden(lTarget);
}
