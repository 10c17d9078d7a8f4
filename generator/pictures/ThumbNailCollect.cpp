// Collecting a folder's pictures into Images and SelectedImages.

#include "generator/pictures/ThumbNail.h"

#include "core/DesignerServices.h"
#include "core/GeneratorServices.h"
#include "core/Globals.h"
#include "core/ImageInfo.h"
#include "core/ImageInfoList.h"
#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "core/MultiFolderServices.h"
#include "core/twshared/TwFileUtils.h"
#include "database/DBImageRecords.h"
#include "database/DataModule1.h"
#include "generator/HTMLImage.h"
#include "generator/pictures/ImageInfoSortKeys.h"
#include "metadata/TwExif.h"
#include "metadata/TwIPTC.h"
#include "platform/FileKind.h"
#include "platform/SaveFileCommit.h"
#include "platform/UndecodableNames.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace {

// Fills the global Images list from one folder and gathers its selected pictures in
// SelectedImages. FindImagesAndLoadImagesInfo takes the whole path: output folder names, the file
// listing, then LoadImagesInfo, which adds database records and EXIF and IPTC titles, sorts, and
// has each picture's type, size and output names worked out. SelectedImages holds pointers to the
// records in Images, so the two lists must be changed together. One picture's failure can be
// skipped, while the failure of a whole step is shown and passed on to the caller.
void UpdateDesignerStatusBar()
{
  if (FormKelnoMain)
    FormKelnoMain->UpdateStatusBar();
}

// True when the run was stopped.
bool ReportProgress(const QString &aText, int aPercent)
{
  // The pointer is loaded once, so the test and the call see the same form. With no form the
  // answer is false and the run goes on.
  TFormActionProgressIntf *lProgress = FormActionProgress.load();
  return lProgress && lProgress->UpdateProgressCheckStopped(watGetImageInfo, aText, aPercent, false);
}

// Only shows the message, and only when the setting asks for it; the callers rethrow with their
// own throw, which keeps the exception's type.
void ShowAndRethrow(const char *aWhat, const std::exception &e)
{
  if (Settings.ShowExtensiveErrorMessages)
    MessageDlg(QLatin1String(aWhat) + QLatin1Char('\n') + QString::fromUtf8(e.what()), mtError, MsgDlgButtons({mbOK}));
}

QString IPTCTitle(const TIPTC &aIPTC, TTitleStorage aStorage)
{
  switch (aStorage) {
  case tsIPTCCaption: return aIPTC.ValueStringByTagName(QStringLiteral("Caption"));
  case tsIPTCHeadline: return aIPTC.ValueStringByTagName(QStringLiteral("Headline"));
  case tsIPTCSource: return aIPTC.ValueStringByTagName(QStringLiteral("Source"));
  // Storage kinds other than these three give an empty text, which TakeIPTCTitle treats as no
  // title found.
  default: return QString();
  }
}

// aNotWritable: a title kept in the image database stands over the file's.
void TakeIPTCTitle(QString &aTitle, const TIPTC &aIPTC, TTitleStorage aStorage, bool aNotWritable)
{
  const QString lValue = IPTCTitle(aIPTC, aStorage);
  // An empty IPTC field leaves the title from the database in place.
  if (!lValue.isEmpty() && !KeptTitleStands(aNotWritable, aTitle))
    aTitle = lValue;
}

// Pictures the listing could not name are errors of the run, not silence
// (once per run: the designer lists the folder outside runs too).
void ReportUndecodableNames(const QString &aDir)
{
  if (!FormActionProgress.load())
    return;
  for (const QString &lName : UndecodableFileNames(aDir))
    if (IsImage(lName, true))
      KelnoLogError(QStringLiteral("The file name \"%1\" in \"%2\" is not valid UTF-8, so the picture is left out. "
                                   "Rename the file to include it.")
                        .arg(lName, aDir));
}

// Names the folder lists as pictures that no picture can be read from:
// errors of the run too, each with its reason.
void ReportUnreadablePictures(const QString &aDir)
{
  if (!FormActionProgress.load())
    return;
  for (const TImageInfoList::TUnreadable &u : Images->Unreadable)
    KelnoLogError(
        QStringLiteral("The picture \"%1\" in \"%2\" cannot be read: %3. It is left out of the gallery, and a publish "
                       "deletes none of its files from the server while it is in the folder.")
            .arg(u.FileName, aDir, u.Reason));
}

// True when it was one of them.
bool RemoveFromSelected(const QString &aFileName)
{
  // The name alone identifies the picture, since the listing comes from one folder. The record
  // itself stays in Images; only its entry in the selection goes.
  for (int i = 0; i < SelectedImages->Count(); ++i)
    if (SelectedImages->Items(i)->FileName == aFileName) {
      SelectedImages->Delete(i, false);
      return true;
    }
  return false;
}

} // namespace

TRefusedPictures FindImagesAndLoadImagesInfo(TRunFolders &aFolders, const QString &aFolder)
{
  try {
    // A stop at this point returns an empty result and leaves Images as it was.
    if (ReportProgress(QStringLiteral("Finding images..."), 1))
      return {};
    InitializeFolderNames(aFolders); // the images folder too: the records' names need it
    aFolders.NewOrigImages_Folder = GetOriginalImagesFolderName();
    // The path carries its closing slash because file names are appended to it directly. Without a
    // folder it stays empty, as a lone slash would point at the root.
    aFolders.NewOrigImages_Path =
        aFolders.NewOrigImages_Folder.isEmpty() ? QString() : aFolders.NewOrigImages_Folder + QLatin1Char('/');
    const QString lMoviesWithPages = MoviesImagePagesLocalPath();
    aFolders.Path_Movies = lMoviesWithPages.isEmpty() ? aFolders.NewOrigImages_Path : lMoviesWithPages;
    FindImageFiles(aFolder);
    const TRefusedPictures lRefused = LoadImagesInfo(aFolders);
    if (MultiFolderProcessing && FormMultiFolders)
      Images->TotalCount = FormMultiFolders->GetFolderImageCount(aFolder, true);
    UpdateDesignerStatusBar();
    return lRefused;
  } catch (const std::exception &e) {
    ShowAndRethrow("Unable to get images information (GetImagesInfo)", e);
    throw;
  }
}

void FindImageFiles(const QString &aDir)
{
  try {
    // Cleared before the folder is checked, so a folder that does not exist leaves an empty list
    // rather than the previous folder's pictures.
    Images->ClearAll(true);
    const QFileInfo lDir(aDir);
    if (!lDir.isDir()) {
      UpdateDesignerStatusBar();
      return;
    }
    // Must be set before LoadFolderDBInfo below, which is handed only this record and needs the
    // name to find the folder.
    Images->SourceFolderInfo.FullName = aDir;
    // With the names that are no files (QDir::System: links to nothing,
    // named pipes, devices), which would else vanish from the gallery
    // without a word. Folders are no pictures, whatever their names.
    const QFileInfoList lFiles = QDir(aDir).entryInfoList(QDir::Files | QDir::System, QDir::Name);
    for (const QFileInfo &f : lFiles) {
      if (!IsImage(f.fileName(), true))
        continue;
      if (!f.isFile()) {
        const QString lReason = NotAFileReason(f.absoluteFilePath());
        Images->Unreadable.append({f.fileName(), lReason.isEmpty() ? QStringLiteral("it is no file") : lReason});
      } else if (!IsKelnoWebImage(f.absoluteFilePath())) {
        Images->AddImage(f);
      }
    }
    ReportUndecodableNames(aDir);
    ReportUnreadablePictures(aDir);
    LoadFolderDBInfo(Images->SourceFolderInfo);
  } catch (const std::exception &e) {
    ShowAndRethrow("Unable to get filenames: FindImageFiles()", e);
    throw;
  }
}

// Loads just the selection marks on top of the listing: no titles, sort keys, sizes or output
// names are worked out.
void FindImageFilesWithCheckMarks(const QString &aDir)
{
  FindImageFiles(aDir);
  LoadDatabaseImagesInfo(*Images, ldiSelectedOnly);
  UpdateDesignerStatusBar();
}

// Titles start from the database and a filled IPTC field then replaces them. With Title1Storage at
// tsIPTCCaption, a stored "Sea" and a caption "Beach" give "Beach" for a writable JPEG, while for
// one that cannot be replaced the stored title stands.
void Load_Title_EXIF_IPTC_Info(TImageInfoList &aImageInfoList)
{
  for (int i = 0; i < aImageInfoList.Count(); ++i) {
    TKelnoImageInfo &r = *aImageInfoList.Items(i);
    // Set outside the try, so a picture whose metadata cannot be read still has its database
    // titles.
    r.Title1 = r.DBTitle1;
    r.Title2 = r.DBTitle2;
    r.Link = r.DBLink;
    try {
      const bool lJpeg = IsJpegFile(r.FullFileName);
      r.ExifInfo->LoadFromFile(r.FullFileName, hptEXIF);
      if (lJpeg) {
        r.ExifInfo->ParseIPTC(); // the segments were kept by the one read
        r.IPTCData->Assign(*r.ExifInfo->IPTC);
        // Asked only where a title is kept: most pictures have none.
        const bool lNotWritable = !(r.Title1.isEmpty() && r.Title2.isEmpty() && r.Link.isEmpty())
                                  && !ReplaceRefusal(r.FullFileName).isEmpty();
        TakeIPTCTitle(r.Title1, *r.IPTCData, Settings.Title1Storage, lNotWritable);
        TakeIPTCTitle(r.Title2, *r.IPTCData, Settings.Title2Storage, lNotWritable);
        TakeIPTCTitle(r.Link, *r.IPTCData, Settings.LinkStorage, lNotWritable);
      }
    } catch (const std::exception &e) {
      const QString lMessage = QStringLiteral("Unable to read EXIF/IPTC info from ") + r.FullFileName
                               + QLatin1Char('\n') + QString::fromUtf8(e.what());
      KelnoLogError(lMessage);
      if (Settings.ShowExtensiveErrorMessages)
        MessageDlg(lMessage, mtError, MsgDlgButtons({mbOK}));
    }
  }
}

void LoadImagesSortInfo(TImageInfoList &aImageInfoList)
{
  // These four orders need a key loaded into the records before Sort runs; the others sort by what
  // the records already hold.
  switch (aImageInfoList.SourceFolderInfo.ImageSort.SortType) {
  case istCustom: LoadCustomSortingData(aImageInfoList); break;
  case istEXIF: LoadExifSortingData(aImageInfoList); break;
  case istIPTC: LoadIPTCSortingData(aImageInfoList); break;
  case istJPEGComment: LoadJPEGCommentSortingData(aImageInfoList); break;
  default: break;
  }
  aImageInfoList.Sort();
}

TRefusedPictures LoadImagesInfo(const TRunFolders &aFolders)
{
  TRefusedPictures lRefused;
  // The order matters: titles are built from the database values, and sorting must be finished
  // before the loop below, because selected pictures are numbered in list order.
  LoadDatabaseImagesInfo(*Images, ldiAll);
  Load_Title_EXIF_IPTC_Info(*Images);
  LoadImagesSortInfo(*Images);
  SelectedImages->ClearAll(false);
  Images->SelCount = 0;
  const int lCount = Images->Count();
  for (int i = 0; i < lCount; ++i) {
    TKelnoImageInfo &r = *Images->Items(i);
    // Progress runs from just above 5 to 100: the second of four pictures gives 5 + 95 * 2 / 4 =
    // 52.5, shown as 53. A single picture reports nothing. A stop keeps what has been collected so
    // far.
    if (lCount >= 2
        && ReportProgress(QStringLiteral("Collecting image information..."),
                          int(std::lround(5 + 95.0 * (i + 1) / lCount))))
      break;
    if (r.Selected()) {
      SelectedImages->Add(&r);
      ++Images->SelCount;
      // Counts from 0 and must be set before GetKelnoImageInfo, which may build the page's file
      // name from it.
      r.SelectedIndex = Images->SelCount - 1;
    }
    try {
      GetBaseImageInfo(r);
      GetKelnoImageInfo(aFolders, r);
    } catch (const std::exception &e) {
      if (!KelnoExceptionProceed(QStringLiteral("Unable to get image information for \"") + r.FullFileName
                                     + QStringLiteral("\". \n") + QString::fromUtf8(e.what()),
                                 QStringLiteral("Skip image and proceed?")))
        KelnoException(QStringLiteral("Gallery Creation Canceled."));
      // Left out: the pictures after it take its place.
      if (RemoveFromSelected(r.FileName)) {
        // Frees the number again: if the fourth picture, index 3, is refused, the count drops from
        // 4 to 3 and the next selected picture gets index 3. Page numbers therefore have no gaps.
        --Images->SelCount;
        // All refused selected pictures are counted, but only the first reason is kept. An
        // unselected one that fails is not counted.
        if (lRefused.Count++ == 0)
          lRefused.FirstReason = QString::fromUtf8(e.what());
      }
    }
  }
  return lRefused;
}
