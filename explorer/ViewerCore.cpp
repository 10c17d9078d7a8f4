/*
 * Tracks the picture named in ImageInfo and gets its bitmap through the image cache. A load looks
 * up the record, compares its key with fShownKey, names it and hands the cache the files to read;
 * the picture is then returned at once or delivered by ItemLoaded. Announcing does the naming
 * alone, and a load of the same ID has to follow before the picture is delivered. fWaiting marks
 * the time in which ImageInfo is ahead of the view, and results that no longer fit ImageInfo are
 * dropped.
 */
#include "explorer/ViewerCore.h"

#include "core/twshared/TwFileUtils.h"
#include "database/DataModIE.h"
#include "imaging/ImgUtils.h"

#include <QMetaObject>

namespace {

QString ShownKey(const QString &aFolder, const QString &aFileName, int32_t aRotation)
{
  // The rotation is part of the key, so the same file turned counts as a new picture. The line
  // feeds keep folder "a" with name "bc" apart from "ab" with "c".
  return aFolder + QLatin1Char('\n') + aFileName + QLatin1Char('\n') + QString::number(aRotation);
}

QString ShownKey(const TMemImageInfo &r)
{
  return ShownKey(r.Folder, r.FileName, r.Rotation);
}

TLoadAnimation Transition(int aOldIndex, int aNewIndex)
{
  // Has to be tested first: from -1 to 0 would otherwise pass for a step to the next picture.
  // Going from 4 to 3 slides back, from 4 to 5 slides on, and a jump from 4 to 7 zooms.
  if (aOldIndex == -1)
    return laZoom;
  if (aOldIndex == aNewIndex + 1)
    return laSlidePrevious;
  if (aNewIndex == aOldIndex + 1)
    return laSlideNext;
  return laZoom;
}

} // namespace

TViewerCore::TViewerCore(TImageCacheLoader aLoader)
    : fLoader(aLoader ? aLoader : ImageCacheDefaultLoader), fImageCache(std::make_unique<TImageCache>(fLoader))
{
  fImageCache->OnItemLoaded = [this](TCacheItem &aItem) { ItemLoaded(aItem); };
  fImageCache->OnFullSizeLoaded = [this](const QString &aFileName, int32_t aRotation, const TBitmap32 &aBitmap,
                                         const QString &aError) {
    FullSizeLoaded(aFileName, aRotation, aBitmap, aError);
  };
}

TViewerCore::~TViewerCore() = default;

const TMemImageInfo *TViewerCore::Record(int32_t aFileID)
{
  if (!DataModIE || !DataModIE->LoadMemImageInfo(aFileID, false))
    return nullptr;
  // Done before Name compares the places, so the transition starts from where the old picture is
  // now.
  if (aFileID == ImageInfo.IDFiles)
    ImageInfo.Index = DataModIE->FileSortIndex(aFileID);
  // Points at the model's own record, which a later load may overwrite; use it before loading
  // another.
  return &DataModIE->MemImageInfo;
}

const TMemImageInfo *TViewerCore::NamedRecord()
{
  const int32_t lID = ImageInfo.IDFiles;
  ImageInfo.Index = DataModIE && lID >= 0 ? DataModIE->FileSortIndex(lID) : -1;
  if (ImageInfo.Index >= 0 && DataModIE->LoadMemImageInfo(lID, true))
    return &DataModIE->MemImageInfo;
  // Also reached when the place was found but the record could not be loaded, so a null result
  // goes with place -1 in both cases.
  ImageInfo.Index = -1;
  return nullptr;
}

TLoadAnimation TViewerCore::Name(const TMemImageInfo &r)
{
  fShownKey = ShownKey(r);
  // DataModIE needs no test here: the callers pass a record from Record, which returns null
  // without the model.
  const int lIndex = DataModIE->FileSortIndex(r.ID);
  // Must run before ImageInfo.Index is overwritten below, as it needs the old place.
  const TLoadAnimation lAnimation = Transition(ImageInfo.Index, lIndex);
  ImageInfo.IDFiles = r.ID;
  ImageInfo.Index = lIndex;
  ImageInfo.FileName = r.FileName;
  ImageInfo.Folder = r.Folder;
  ImageInfo.FullFileName = r.FullFilename;
  ImageInfo.Rotation = r.Rotation;
  ImageInfo.Height = r.Height;
  ImageInfo.Width = r.Width;
  // A whole picture asked for the one before is of no use any more.
  fImageCache->CancelFullSize();
  return lAnimation;
}

bool TViewerCore::AnnounceLoadImage(int32_t aFileID)
{
  const TMemImageInfo *r = Record(aFileID);
  if (!r || ShownKey(*r) == fShownKey)
    return false;
  // Kept for the load to come: by then ImageInfo.Index is already the new place, and the
  // transition could not be worked out again.
  fWaitingAnimation = Name(*r);
  fWaiting = fAnnounced = true;
  return true;
}

TViewerStep TViewerCore::LoadSelectedFullImage(int32_t aFileID, TViewerPicture &aPicture)
{
  const TMemImageInfo *r = Record(aFileID);
  if (!r)
    return vsNothing;
  const bool lNamed = ShownKey(*r) == fShownKey;
  // The exchange clears the announcement whichever ID is loaded, so one overtaken by another
  // picture does not linger.
  const bool lAnnounced = std::exchange(fAnnounced, false) && lNamed;
  // An announced picture has the shown key too, but its bitmap was never asked for, so it must go
  // on.
  if (lNamed && !lAnnounced)
    return vsNothing;
  aPicture = TViewerPicture();
  // Name already ran for an announced picture; a second run would compare the place with itself
  // and give laZoom.
  aPicture.Animation = lAnnounced ? fWaitingAnimation : Name(*r);
  // The picture wanted now is the first: the loader takes it before the others.
  fImageCache->LoadIntoCache(CacheList());
  // A picture read ahead is shown only while its file is the one read.
  if (fImageCache->Current(ImageInfo.FullFileName)) {
    fWaiting = false;
    TakePicture(*fImageCache->Find(ImageInfo.FullFileName), aPicture);
    return vsShown;
  }
  // ItemLoaded delivers only while this is set, and uses the animation kept here.
  fWaiting = true;
  fWaitingAnimation = aPicture.Animation;
  return vsLoading;
}

void TViewerCore::ItemLoaded(const TCacheItem &aItem)
{
  // An announced picture the read-ahead brings is taken when it is asked for.
  if (!fWaiting || fAnnounced || aItem.FileName != ImageInfo.FullFileName)
    return;
  // Changed while it was read: it is read again.
  if (!fImageCache->Current(aItem.FileName))
    return;
  // Cleared before the handler runs, so that a call of LoadLargestSize from within it is not
  // turned away.
  fWaiting = false;
  TViewerPicture lPicture;
  lPicture.Animation = fWaitingAnimation;
  TakePicture(aItem, lPicture);
  if (OnPictureArrived)
    OnPictureArrived(lPicture);
}

void TViewerCore::TakePicture(const TCacheItem &aItem, TViewerPicture &aPicture)
{
  aPicture.IsMovie = IsMovieImageFile(ImageInfo.FullFileName);
  if (aItem.Status == csError)
    aPicture.Error = aItem.Error;
  else
    aPicture.Bitmap = aItem.Bitmap;
  // A size the folder model does not know yet is the file's (its header).
  if (ImageInfo.Width <= 0 || ImageInfo.Height <= 0)
    GetImageSize(ImageInfo.FullFileName, ImageInfo.Rotation, ImageInfo.Height, ImageInfo.Width);
  // The header gave no size either, so the decoded bitmap's own is taken, which may already be
  // reduced to the screen. After a failed decode there is no bitmap and the size stays unknown.
  if ((ImageInfo.Width <= 0 || ImageInfo.Height <= 0) && !aPicture.Bitmap.Empty()) {
    ImageInfo.Width = aPicture.Bitmap.Width();
    ImageInfo.Height = aPicture.Bitmap.Height();
  }
  aPicture.FullSize = QSize(ImageInfo.Width, ImageInfo.Height);
}

void TViewerCore::LoadLargestSize()
{
  // While waiting, ImageInfo names a picture the view does not have yet.
  if (fWaiting || ImageInfo.FullFileName.isEmpty())
    return;
  // Kept in a member because FullSizeLoaded has to report it when the decode is done.
  fLargestWhole = BitmapSizeAllowed(ImageInfo.Width, ImageInfo.Height);
  QSize lSize; // empty: the whole picture
  if (!fLargestWhole) {
    lSize = LargestLoadableSize(ImageInfo.FullFileName, ImageInfo.Rotation);
    // The queued call has the cache as its context object, so Qt drops it if the cache is
    // destroyed first, as happens when this object goes.
    if (lSize.isEmpty()) {
      // Nothing larger fits: said once the zoom that asked has returned.
      QMetaObject::invokeMethod(
          fImageCache.get(),
          [this] {
            if (OnLargestSizeArrived)
              OnLargestSizeArrived(TBitmap32(), false);
          },
          Qt::QueuedConnection);
      return;
    }
  }
  fImageCache->LoadFullSize(ImageInfo.FullFileName, ImageInfo.Rotation, lSize);
}

void TViewerCore::FullSizeLoaded(const QString &aFileName, int32_t aRotation, const TBitmap32 &aBitmap,
                                 const QString &aError)
{
  // The picture may have changed or turned meanwhile.
  if (fWaiting || aFileName != ImageInfo.FullFileName || aRotation != ImageInfo.Rotation)
    return;
  // A failed decode is reported like a picture for which no size fits: empty bitmap, aWhole false.
  if (OnLargestSizeArrived)
    OnLargestSizeArrived(aError.isEmpty() ? aBitmap : TBitmap32(), fLargestWhole && aError.isEmpty());
}

std::vector<TCacheFiles> TViewerCore::CacheList() const
{
  std::vector<TCacheFiles> r{{ImageInfo.FullFileName, ImageInfo.Rotation}};
  const QList<int32_t> &lOrder = DataModIE->FileSortIDs;
  // An ID for which the model yields no file name is left out.
  const auto lAdd = [&](int aIndex) {
    QString lName;
    int32_t lRotation = 0;
    DataModIE->GetFilenameAndRotationsFromID(lOrder[aIndex], lName, lRotation);
    if (!lName.isEmpty())
      r.push_back({lName, lRotation});
  };
  // With place 4 of 10 the list is 4, 5, 3; at place 0 it is 0, 1; at place -1 it is the current
  // file alone.
  if (ImageInfo.Index >= 0 && ImageInfo.Index + 1 < lOrder.size())
    lAdd(ImageInfo.Index + 1);
  if (ImageInfo.Index > 0 && ImageInfo.Index - 1 < lOrder.size())
    lAdd(ImageInfo.Index - 1);
  return r;
}

int32_t TViewerCore::RotateLoadedImage(int32_t aFileID, int32_t aRotation)
{
  if (aFileID != ImageInfo.IDFiles)
    return 0;
  // The remainder keeps the sign in C++, hence the added full turn: from 27000 to 0 gives -27000,
  // then 9000, a quarter turn.
  const int32_t lDelta = ((aRotation - ImageInfo.Rotation) % 36000 + 36000) % 36000;
  // Refuses an unchanged rotation as well as steps that are no quarter turns; ImageInfo then stays
  // as it was.
  if (lDelta != 9000 && lDelta != 18000 && lDelta != 27000)
    return 0;
  // A full-size decode still running was asked for with the old rotation.
  fImageCache->CancelFullSize();
  fImageCache->Rotate(ImageInfo.FullFileName, lDelta);
  // A half turn leaves width and height as they are.
  if (lDelta != 18000)
    std::swap(ImageInfo.Width, ImageInfo.Height);
  ImageInfo.Rotation = aRotation;
  // The key follows the turn, or the next load of this ID would take the picture for a new one.
  fShownKey = ShownKey(ImageInfo.Folder, ImageInfo.FileName, aRotation);
  // A picture still coming is decoded turned; the one in the view is another.
  return fWaiting ? 0 : lDelta;
}

QString TViewerCore::IndexText(int aIndex, int aTotal)
{
  // Place -1 reads as 0, such as "0 / 10".
  return QString::number(aIndex + 1) + QStringLiteral(" / ") + QString::number(aTotal);
}

QString TViewerCore::IndexText() const
{
  // Of the pictures shown: a filter leaves out some of the folder's.
  return IndexText(ImageInfo.Index, DataModIE ? int(DataModIE->FileSortIDs.size()) : 0);
}
