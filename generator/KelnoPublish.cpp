/*
 * Works out which files belong to a gallery from the current settings and the loaded picture data.
 * GetKelnoGalleryFiles prepares the folder names, loads the pictures and builds a page pass; then
 * four helpers add pages, thumbnails, pictures and decorations in turn to one TGalleryFileList.
 * Its Add is the single gate to the result: it normalises each path and drops strangers and
 * repeats. The helpers read the globals Settings, SelectedImages and Categories, so they must run
 * after the loading.
 */
#include "generator/KelnoPublish.h"

#include "core/Globals.h"
#include "core/HeldFromElsewhere.h"
#include "core/ImageInfo.h"
#include "core/ImageInfoList.h"
#include "core/KelnoUtils.h"
#include "generator/Categories.h"
#include "generator/HTMLImage.h"
#include "generator/HTMLIndex.h"
#include "generator/HTMLLightbox.h"
#include "generator/HTMLPageHelpers.h"
#include "generator/HTMLPagePass.h"
#include "generator/HTMLRss.h"
#include "generator/pictures/ThumbNail.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

using TFlag = bool TKelnoSettings::*;
using TFile = QString TKelnoSettings::*;

// Pairs an on/off setting with the setting that holds its file name. Both are pointers to members,
// so the tables below hold no values and are read against Settings at the time of the call.
struct TGalleryFile {
  TFlag Flag;
  TFile File;
};

// Navigation pictures in the order they are listed.
const TGalleryFile kNavigationFiles[] = {
    {&TKelnoSettings::IndexNavHome, &TKelnoSettings::IndexNavHomeImage},
    {&TKelnoSettings::IndexNavFirst, &TKelnoSettings::IndexNavFirstImage},
    {&TKelnoSettings::IndexNavUp, &TKelnoSettings::IndexNavUpImage},
    {&TKelnoSettings::IndexNavLast, &TKelnoSettings::IndexNavLastImage},
    {&TKelnoSettings::IndexNavPrev, &TKelnoSettings::IndexNavPrevImage},
    {&TKelnoSettings::IndexNavNext, &TKelnoSettings::IndexNavNextImage},
    {&TKelnoSettings::SlideShowAddStartStop, &TKelnoSettings::ImageNavSlideShowImage},
    {&TKelnoSettings::ImageNavIndex, &TKelnoSettings::ImageNavIndexImage},
    {&TKelnoSettings::ImageNavUp, &TKelnoSettings::ImageNavUpImage},
    {&TKelnoSettings::ImageNavHome, &TKelnoSettings::ImageNavHomeImage},
    {&TKelnoSettings::ImageNavFirst, &TKelnoSettings::ImageNavFirstImage},
    {&TKelnoSettings::ImageNavLast, &TKelnoSettings::ImageNavLastImage},
    {&TKelnoSettings::ImageNavPrev, &TKelnoSettings::ImageNavPrevImage},
    {&TKelnoSettings::ImageNavNext, &TKelnoSettings::ImageNavNextImage},
};

const TGalleryFile kBanners[] = {
    {&TKelnoSettings::IndexTopBanner, &TKelnoSettings::IndexBannerTopImage},
    {&TKelnoSettings::IndexBottomBanner, &TKelnoSettings::IndexBannerBottomImage},
    {&TKelnoSettings::ImageTopBanner, &TKelnoSettings::ImageBannerTopImage},
    {&TKelnoSettings::ImageBottomBanner, &TKelnoSettings::ImageBannerBottomImage},
};

// Backgrounds have no switch of their own: a blank file name is what leaves one out.
const TFile kBackgrounds[] = {&TKelnoSettings::ImageBackground, &TKelnoSettings::IndexBackground,
                              &TKelnoSettings::TableBackground};

// The spacer stands in for these when they are disabled.
const TFlag kSpacerUsers[] = {&TKelnoSettings::IndexNavFirst, &TKelnoSettings::IndexNavPrev,
                              &TKelnoSettings::IndexNavNext,  &TKelnoSettings::IndexNavLast,
                              &TKelnoSettings::ImageNavFirst, &TKelnoSettings::ImageNavPrev,
                              &TKelnoSettings::ImageNavNext,  &TKelnoSettings::ImageNavLast};

// Collects the list; a path outside the target folder is never taken.
class TGalleryFileList {
public:
  // aFiles and aStep are kept as references and must outlive this object. The root is copied here,
  // so it has to be final before the list is constructed.
  TGalleryFileList(const QString &aRoot, QStringList &aFiles, const TKelnoPublishStep &aStep)
      : fRoot(QDir::cleanPath(aRoot)), fFiles(aFiles), fStep(aStep)
  {
  }

  void Add(const QString &aPath)
  {
    const QString lPath = QDir::cleanPath(aPath);
    // The added slash keeps sibling folders out: with root "C:/Gallery", "C:/Gallery2/a.jpg" does
    // not match. Cleaning comes first, so "C:/Gallery/../a.jpg" becomes "C:/a.jpg" and is refused.
    // An empty root lists nothing, and an empty path is dropped too.
    if (!fRoot.isEmpty() && lPath.startsWith(fRoot + QLatin1Char('/')) && !fFiles.contains(lPath))
      fFiles << lPath;
  }
  void AddInFolder(const QString &aFolder, const QString &aFileName)
  {
    // Only the last part of the name counts: "D:/notes/read.txt" is listed as "read.txt" in
    // aFolder.
    if (!aFileName.isEmpty())
      Add(QDir(aFolder).filePath(QFileInfo(aFileName).fileName()));
  }
  // A navigation or decoration file: listed when it was copied.
  void AddKelnoFile(bool aFlag, const QString &aSetting)
  {
    if (!aFlag || aSetting.trimmed().isEmpty())
      return;
    const QString lPath = GetKelnoImagesFolderName() + QLatin1Char('/') + QFileInfo(aSetting.trimmed()).fileName();
    // The step is told before the file is looked for, so it also hears of files that turn out to
    // be absent. What it throws passes through and leaves aFiles partly filled.
    if (fStep)
      fStep(lPath);
    if (QFileInfo(lPath).isFile())
      Add(lPath);
  }
  void AddUserFiles(const QString &aUserFiles, const QString &aFolder)
  {
    QStringList lFiles;
    GetUserFileList(aUserFiles, lFiles);
    for (const QString &f : lFiles)
      if (!HeldFile(f)) // never copied into the gallery
        AddInFolder(aFolder, f);
  }

private:
  QString fRoot;
  QStringList &fFiles;
  const TKelnoPublishStep &fStep;
};

int SelectedCount()
{
  // With no selection object the count is 0, so the loops over SelectedImages never touch a null
  // pointer.
  return SelectedImages ? SelectedImages->Count() : 0;
}

void AddPages(TGalleryFileList &aList, THTMLPagePass &aPass)
{
  const TKelnoSettings &s = Settings;
  if (aPass.IndexPage.FramesUsed)
    aList.Add(GetMainFrameFileName(true));
  // Index pages are numbered from 1, image pages further down from 0.
  for (int p = 1; p <= aPass.IndexPage.PageCount; ++p)
    aList.Add(GetIndexFullFileName(aPass, p));
  const QString lIndexFolder = GetIndexPageLocalPath();
  if (s.StyleSheetsLocationType == sslHTMLFolder)
    aList.AddInFolder(lIndexFolder, GetIndexStylesheetFileName());
  // Either switch is enough, and the one feed is listed in the index folder for both.
  if (s.AddRSSFeed || s.AddRSSFeedToImagePage)
    aList.AddInFolder(lIndexFolder, RSSFeedFileName());
  aList.AddUserFiles(s.UserFilesIndexPage, lIndexFolder);
  // Leaving here also skips the style sheet and user files of the image pages.
  if (!DoCreateImagePages())
    return;
  for (int i = 0; i < GetImagePageCount(); ++i)
    aList.Add(GetImagePageFileName(i, true));
  const QString lImageFolder = GetImagePagesLocalPath();
  if (s.StyleSheetsLocationType == sslHTMLFolder)
    aList.AddInFolder(lImageFolder, GetImagePageStylesheetFileName());
  aList.AddUserFiles(s.UserFilesImagePages, lImageFolder);
}

// The thumbnails the index template shows, plain and sized, as the run
// makes them.
void AddThumbnails(TGalleryFileList &aList, THTMLPagePass &aPass, const TRunFolders &aFolders)
{
  const int n = SelectedCount();
  if (aPass.IndexPage.TP_Contains_Table_Tag)
    for (int i = 0; i < n; ++i)
      aList.Add(SelectedImages->Items(i)->ThumbnailFullFileName);
  if (!aPass.IndexPage.TP_Contains_Custom_Tags)
    return;
  Read_Thumbnail_Tags_From_Template(aPass);
  // The remainder below divides by the number of tags, so an empty list must stop here.
  if (aPass.ThumbnailTags.empty())
    return;
  for (int i = 0; i < n; ++i) {
    const TKelnoImageInfo &p = *SelectedImages->Items(i);
    // The tags are used in rotation: with 3 tags, the picture with SelectedIndex 4 takes tag 4 % 3
    // = 1, the second one, and its size goes into the file name.
    const TThumbnailTag &t = aPass.ThumbnailTags[size_t(p.SelectedIndex) % aPass.ThumbnailTags.size()];
    aList.Add(
        QDir(aFolders.Thumbnail_Folder).filePath(Get_Tag_Thumbnail_FileName(p.ThumbnailFileName(), t.Width, t.Height)));
  }
}

void AddPictures(TGalleryFileList &aList, const TRunFolders &aFolders)
{
  const int n = SelectedCount();
  if (DoModifyImages())
    for (int i = 0; i < n; ++i)
      aList.Add(SelectedImages->Items(i)->NewImageFullFileName);
  for (int i = 0; i < n; ++i) {
    const TKelnoImageInfo &p = *SelectedImages->Items(i);
    // Decided picture by picture, unlike the modified images above, which are listed for all or
    // none.
    if (p.DoCopyOriginalImage())
      aList.Add(p.FullNewOriginalFileName);
  }
  if (!Settings.SubcategoriesGenerate)
    return;
  // Must come before the loop that reads Categories; if that is still null afterwards, no category
  // thumbnail is listed.
  GetCategoriesInfo(aFolders);
  for (int i = 0; Categories && i < Categories->Count(); ++i)
    aList.Add(Categories->Items(i)->ThumbnailFullFileName);
}

void AddDecorations(TGalleryFileList &aList)
{
  const TKelnoSettings &s = Settings;
  for (const TGalleryFile &f : kNavigationFiles)
    aList.AddKelnoFile(s.*f.Flag, s.*f.File);
  QStringList lBoxFiles;
  GetBoxStyleFiles(lBoxFiles);
  for (const QString &f : lBoxFiles)
    aList.AddKelnoFile(true, f);
  aList.AddKelnoFile(s.ImagePage_AddLinkToPrintService || s.IndexPage_AddLinkToPrintService, s.PrintServiceLinkButton);
  aList.AddKelnoFile(true, s.PopupImagePageCloseButton);
  // One enabled flag of the eight is enough to have the spacer looked for; with all of them off it
  // is passed over.
  aList.AddKelnoFile(std::any_of(std::begin(kSpacerUsers), std::end(kSpacerUsers), [&s](TFlag f) { return s.*f; }),
                     s.SpacerFullFileName);
  for (const TGalleryFile &f : kBanners)
    aList.AddKelnoFile(s.*f.Flag, s.*f.File);
  for (TFile f : kBackgrounds)
    aList.AddKelnoFile(true, s.*f);
  // Goes through the whole settings table, so a style setting added there has its background
  // picture considered without a change here.
  for (const TSettingDef &d : GallerySettingsTable())
    if (d.Type == stStyle)
      aList.AddKelnoFile(true, d.Style(Settings).background_image);
}

} // namespace

void GetKelnoGalleryFiles(QString &aLocalRootFolder, QStringList &aFiles, const TKelnoPublishStep &aStep,
                          QStringList *aUnread)
{
  // aFiles starts afresh, while lines for aUnread are appended to what the caller already has in
  // it.
  aFiles.clear();
  TRunFolders lFolders;
  InitializeFolderNames(lFolders);
  const QString lSource = Images ? Images->SourceFolder() : QString();
  FindImagesAndLoadImagesInfo(lFolders, lSource);
  if (aUnread && Images)
    for (const TImageInfoList::TUnreadable &u : Images->Unreadable)
      *aUnread << QStringLiteral("The picture \"%1\" in \"%2\" cannot be read: %3.").arg(u.FileName, lSource, u.Reason);
  aLocalRootFolder = GetTargetFolderName();
  THTMLPagePass lPass;
  // AddPages and AddThumbnails read the index page's data from lPass, so the pass is prepared
  // before either is called.
  Get_IndexPage_Info(lPass, true);
  Create_Relative_Paths(lPass);
  TGalleryFileList lList(aLocalRootFolder, aFiles, aStep);
  AddPages(lList, lPass);
  AddThumbnails(lList, lPass, lFolders);
  AddPictures(lList, lFolders);
  AddDecorations(lList);
}

QString GetBrowseInitRootFolder()
{
  // A plain file at that path gives an empty result as well.
  return QFileInfo(Settings.TargetFolder).isDir() ? Settings.TargetFolder : QString();
}

void KelnoAfterPublish()
{
  PlaySoundNotification();
}
