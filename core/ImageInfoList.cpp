/*
 * Keeps lists of picture records in which one list owns the records and others, its views, only
 * point at them. Freeing goes through the owner, which takes a record out of its views before
 * deleting it. The gallery list adds the source folder, lookups by name and the making of records
 * from found files. CreateImageLists links the two program-wide lists and installs the service
 * through which gallery file code reaches Images; FreeImageLists puts the former service back
 * before the lists go.
 */
#include "core/ImageInfoList.h"

#include "core/GalleryFileService.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/twshared/TwDateTime.h"
#include "core/twshared/TwFileUtils.h"

#include <memory>

TImageInfoList *Images = nullptr;
TImageInfoList *SelectedImages = nullptr;

// ---- TBaseImageInfoList

TBaseImageInfoList::~TBaseImageInfoList()
{
  // Cuts the link from both ends, so neither the owner nor a view keeps a pointer to a dead list.
  // No records are freed here.
  if (fOwner)
    fOwner->fViews.removeAll(this);
  for (TBaseImageInfoList *lView : std::as_const(fViews))
    lView->fOwner = nullptr;
}

void TBaseImageInfoList::AttachView(TBaseImageInfoList *aView)
{
  // Attaching twice would put the view into fViews twice.
  if (!aView || aView == this || aView->fOwner == this)
    return;
  if (aView->fOwner)
    aView->fOwner->fViews.removeAll(aView);
  aView->fOwner = this;
  fViews.append(aView);
}

void TBaseImageInfoList::Forget(TBaseImageInfo *aItem)
{
  // Runs backwards, because a removal shifts only the indices already visited; a record listed
  // twice goes both times.
  for (int i = Count() - 1; i >= 0; --i)
    if (fItems[i] == aItem)
      Delete(i, false);
}

void TBaseImageInfoList::CheckIndex(int aIndex) const
{
  // With three records 0 to 2 pass and 3 fails; an empty list refuses every index.
  if (aIndex < 0 || aIndex >= Count())
    InternalError(QStringLiteral("Images out of range\r\nIndex: %1, Count: %2").arg(aIndex).arg(Count()));
}

TBaseImageInfo *TBaseImageInfoList::BaseItem(int aIndex) const
{
  CheckIndex(aIndex);
  return fItems[aIndex];
}

void TBaseImageInfoList::SetBaseItem(int aIndex, TBaseImageInfo *aItem)
{
  CheckIndex(aIndex);
  // The record replaced is not freed, and SelCount stays as it was.
  fItems[aIndex] = aItem;
}

void TBaseImageInfoList::ClearAll(bool aFreeItems)
{
  if (fOwner) // a view never frees what its owner holds
    aFreeItems = false;
  // With aFreeItems false the records live on, so the views may go on pointing at them.
  if (aFreeItems && !fItems.isEmpty()) {
    for (TBaseImageInfoList *lView : std::as_const(fViews))
      lView->ClearAll(false);
    qDeleteAll(fItems);
  }
  fItems.clear();
  SelCount = 0;
}

void TBaseImageInfoList::Delete(int aIndex, bool aFreeItem)
{
  CheckIndex(aIndex);
  TBaseImageInfo *lItem = fItems[aIndex];
  if (lItem && lItem->Selected())
    --SelCount;
  fItems.removeAt(aIndex);
  // On a view the record only leaves the list, even when aFreeItem is true.
  if (aFreeItem && !fOwner) {
    for (TBaseImageInfoList *lView : std::as_const(fViews))
      lView->Forget(lItem);
    delete lItem;
  }
}

namespace {

// The names of a gallery's files meet web servers and CDs read under Windows
// that do not tell "photo.jpg" from "Photo.jpg": they are told apart without
// regard to case, unlike the pictures' own names on this file system.
bool SameOutputName(const QString &a, const QString &b)
{
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

int TBaseImageInfoList::IndexOfThumb(const QString &aThumbnailName) const
{
  // Null entries are skipped. An empty name matches a record whose thumbnail name is still empty.
  for (int i = 0; i < Count(); ++i)
    if (fItems[i] && SameOutputName(fItems[i]->ThumbnailFileName(), aThumbnailName))
      return i;
  return -1;
}

// ---- TImageInfoList

TImageInfoList::TImageInfoList()
{
  SourceFolderInfo.ImageSort.SortType = istName;
  SourceFolderInfo.ImageSort.Reversed = false;
}

TImageInfoList::~TImageInfoList()
{
  // Has to happen in this destructor, since the base one frees nothing. For a list that is still a
  // view, ClearAll turns the true into false.
  ClearAll(true);
}

TKelnoImageInfo *TImageInfoList::Items(int aIndex) const
{
  // The cast is unchecked and rests on Add, SetItem and AddImage putting in gallery pictures only.
  return static_cast<TKelnoImageInfo *>(BaseItem(aIndex));
}

void TImageInfoList::ClearAll(bool aFreeItems)
{
  TBaseImageInfoList::ClearAll(aFreeItems);
  TotalCount = -1;
  Unreadable.clear();
}

QString TImageInfoList::FullNameOf(const TBaseImageInfo &aItem) const
{
  return IncludeTrailingSlash(SourceFolder()) + aItem.FileName;
}

TKelnoImageInfo *TImageInfoList::AddImage(const QFileInfo &aSearchRec)
{
  const QString lFullName = IncludeTrailingSlash(SourceFolder()) + aSearchRec.fileName();
  try {
    // The pointer owns the record until the list holds it, so an exception on the way frees it.
    auto lItem = std::make_unique<TKelnoImageInfo>();
    // Must come before SetSelected, which keeps the count of the list that ImageList names.
    lItem->ImageList = this;
    lItem->SetSelected(true);
    lItem->FileName = aSearchRec.fileName();
    lItem->FullFileName = lFullName;
    lItem->OrigFileSize = aSearchRec.size();
    const QDateTime lModified = aSearchRec.lastModified();
    // Without a valid time both fields keep their 0.
    if (lModified.isValid()) {
      lItem->FileModified = DateTimeToDouble(lModified);
      lItem->ImageAge = BornToAge(lModified);
    }
    // Append first, release after: the other way round, a failing append would leak the record.
    fItems.append(lItem.get());
    return lItem.release();
  } catch (const std::exception &e) {
    throw std::runtime_error(QStringLiteral("Internal Error: Unable to add image \"%1 \"to TImageInfoList. %2")
                                 .arg(lFullName, QString::fromUtf8(e.what()))
                                 .toStdString());
  }
}

int TImageInfoList::GetNextSelectedIndex(int aIndex) const
{
  // The record at aIndex itself counts, so a loop goes on with the last result plus 1. With
  // records 0 and 2 selected, a start of 0 gives 0, 1 gives 2 and 3 gives -1.
  for (int i = qMax(aIndex, 0); i < Count(); ++i)
    if (fItems[i]->Selected())
      return i;
  return -1;
}

void TImageInfoList::GetFileList(QStringList &aFileList) const
{
  aFileList.clear();
  for (const TBaseImageInfo *lItem : fItems)
    aFileList.append(lItem->FileName);
}

int TImageInfoList::IndexOf(const QString &aFilename) const
{
  for (int i = 0; i < Count(); ++i)
    if (fItems[i]->FileName == aFilename)
      return i;
  return -1;
}

int TImageInfoList::IndexOfNew(const QString &aNewFilename) const
{
  for (int i = 0; i < Count(); ++i)
    if (SameOutputName(Items(i)->NewImageFileName(), aNewFilename))
      return i;
  return -1;
}

int TImageInfoList::IndexOfNewOriginal(const QString &aOriginalFilename) const
{
  for (int i = 0; i < Count(); ++i)
    if (SameOutputName(fItems[i]->NewOriginalFileName(), aOriginalFilename))
      return i;
  return -1;
}

bool TImageInfoList::NameDoesNotExistInSelectedImages(const QString &aImagePageFileName) const
{
  for (int i = 0; i < Count(); ++i)
    if (fItems[i]->Selected() && SameOutputName(Items(i)->ImagePageFileName(), aImagePageFileName))
      return false;
  return true;
}

void TImageInfoList::SetSourceFolder(const QString &NewFolder)
{
  // Compares the text as passed: "/pics/" gets past this when "/pics" is stored, and is then cut
  // to the same value.
  if (NewFolder == SourceFolderInfo.FullName)
    return;
  QString lFolder;
  if (NewFolder.trimmed().isEmpty())
    lFolder.clear();
  else if (IsRootFolder(NewFolder))
    lFolder = QStringLiteral("/");
  else {
    lFolder = NewFolder;
    // Takes off repeated slashes too, "/pics//" becoming "/pics"; the size test keeps a lone "/".
    while (lFolder.size() > 1 && lFolder.endsWith(QLatin1Char('/')))
      lFolder.chop(1);
  }
  SourceFolderInfo.FullName = lFolder;
  // A target that follows the source folder moves along with it.
  if (Settings.TargetFolderType == tftSourceFolder && Settings.TargetFolder != lFolder)
    Settings.TargetFolder = lFolder;
}

// ---- the program-wide lists

namespace {

// The gallery files reach the source folder and the pictures through Images.
class TImagesGalleryService : public TGalleryFileService {
public:
  QString SourceFolder() const override { return Images ? Images->SourceFolder() : QString(); }
  void SetSourceFolder(const QString &aFolder) override
  {
    if (Images)
      Images->SetSourceFolder(aFolder);
  }
  void ClearImages() override
  {
    if (!Images)
      return;
    Images->SourceFolderInfo.ImageSort.SortType = istName;
    Images->ClearAll(true);
  }
  void LoadSourceFolderImages() override
  {
    if (!Images)
      return;
    // The pictures of the gallery opened before never stay behind.
    Images->ClearAll(true);
    // Still set at this point, as ClearAll leaves SourceFolderInfo alone. Without a folder or a
    // loader the list stays empty.
    const QString lFolder = Images->SourceFolder();
    if (!lFolder.isEmpty() && SourceFolderImagesLoader())
      SourceFolderImagesLoader()(lFolder);
  }
};

TImagesGalleryService gImagesService;
TGalleryFileService *gPreviousService = nullptr;

} // namespace

void CreateImageLists()
{
  // A second call would also store gImagesService as its own predecessor.
  if (Images)
    return;
  Images = new TImageInfoList;
  SelectedImages = new TImageInfoList;
  Images->AttachView(SelectedImages);
  // Asks the service still in place; once gImagesService is installed, the answer would come from
  // Images itself.
  Images->SetSourceFolder(GalleryFileService().SourceFolder());
  gPreviousService = SetGalleryFileService(&gImagesService);
}

void FreeImageLists()
{
  if (!Images)
    return;
  // Copied now because Images is deleted before the function ends; the restored service then
  // receives it, not Images.
  const QString lFolder = Images->SourceFolder();
  SetGalleryFileService(gPreviousService);
  gPreviousService = nullptr;
  GalleryFileService().SetSourceFolder(lFolder);
  delete Images;
  Images = nullptr;
  // Deleting Images has left this list without an owner, so the ClearAll(true) in its destructor
  // would free whatever it still held. Emptying it first prevents that.
  SelectedImages->ClearAll(false);
  delete SelectedImages;
  SelectedImages = nullptr;
}
