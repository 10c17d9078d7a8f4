#include "explorer/ViewerCore.h"

#include "core/twshared/TwFileUtils.h"
#include "database/DataModIE.h"
#include "imaging/ImgUtils.h"

#include <exception>

namespace {

QString ShownKey(const TMemImageInfo &r)
{
  return r.Folder + QLatin1Char('\n') + r.FileName + QLatin1Char('\n') + QString::number(r.Rotation);
}

TLoadAnimation Transition(int aOldIndex, int aNewIndex)
{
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
}

TViewerCore::~TViewerCore() = default;

bool TViewerCore::LoadSelectedFullImage(int32_t aFileID, TViewerPicture &aPicture)
{
  if (!DataModIE || !DataModIE->LoadMemImageInfo(aFileID, false))
    return false;
  const TMemImageInfo &r = DataModIE->MemImageInfo;
  if (ShownKey(r) == fShownKey)
    return false;
  fShownKey = ShownKey(r);
  const int lIndex = DataModIE->FileSortIndex(aFileID);
  aPicture = TViewerPicture();
  aPicture.Animation = Transition(ImageInfo.Index, lIndex);
  ImageInfo.IDFiles = r.ID;
  ImageInfo.Index = lIndex;
  ImageInfo.FileName = r.FileName;
  ImageInfo.Folder = r.Folder;
  ImageInfo.FullFileName = r.FullFilename;
  ImageInfo.Rotation = r.Rotation;
  ImageInfo.Height = r.Height;
  ImageInfo.Width = r.Width;
  aPicture.IsMovie = IsMovieImageFile(r.FullFilename);
  const std::vector<TCacheFiles> lCacheList = CacheList();
  try {
    TakePicture(aPicture);
  } catch (const std::exception &e) {
    aPicture.Bitmap = TBitmap32();
    aPicture.Error = QString::fromUtf8(e.what());
  }
  // A size the folder model does not know yet is the file's.
  if (ImageInfo.Width <= 0 || ImageInfo.Height <= 0)
    GetImageSize(ImageInfo.FullFileName, ImageInfo.Rotation, ImageInfo.Height, ImageInfo.Width);
  if ((ImageInfo.Width <= 0 || ImageInfo.Height <= 0) && !aPicture.Bitmap.Empty()) {
    ImageInfo.Width = aPicture.Bitmap.Width();
    ImageInfo.Height = aPicture.Bitmap.Height();
  }
  aPicture.FullSize = QSize(ImageInfo.Width, ImageInfo.Height);
  fImageCache->LoadIntoCache(lCacheList);
  return true;
}

void TViewerCore::TakePicture(TViewerPicture &aPicture)
{
  if (fImageCache->LoadFrom(ImageInfo.FullFileName, aPicture.Bitmap, aPicture.Error))
    return;
  fLoader(aPicture.Bitmap, ImageInfo.FullFileName, ImageInfo.Rotation, fImageCache->ScreenSize());
  fImageCache->SaveTo(ImageInfo.FullFileName, ImageInfo.Rotation, aPicture.Bitmap);
}

bool TViewerCore::LoadLargestSize(TBitmap32 &aBitmap) const
{
  if (BitmapSizeAllowed(ImageInfo.Width, ImageInfo.Height)) {
    fLoader(aBitmap, ImageInfo.FullFileName, ImageInfo.Rotation, QSize());
    return true;
  }
  const QSize lLargest = LargestLoadableSize(ImageInfo.FullFileName, ImageInfo.Rotation);
  if (!lLargest.isEmpty())
    fLoader(aBitmap, ImageInfo.FullFileName, ImageInfo.Rotation, lLargest);
  return false;
}

std::vector<TCacheFiles> TViewerCore::CacheList() const
{
  std::vector<TCacheFiles> r{{ImageInfo.FullFileName, ImageInfo.Rotation}};
  const QList<int32_t> &lOrder = DataModIE->FileSortIDs;
  const auto lAdd = [&](int aIndex) {
    QString lName;
    int32_t lRotation = 0;
    DataModIE->GetFilenameAndRotationsFromID(lOrder[aIndex], lName, lRotation);
    if (!lName.isEmpty())
      r.push_back({lName, lRotation});
  };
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
  const int32_t lDelta = ((aRotation - ImageInfo.Rotation) % 36000 + 36000) % 36000;
  if (lDelta != 9000 && lDelta != 18000 && lDelta != 27000)
    return 0;
  fImageCache->Rotate(ImageInfo.FullFileName, lDelta);
  if (lDelta != 18000)
    std::swap(ImageInfo.Width, ImageInfo.Height);
  ImageInfo.Rotation = aRotation;
  fShownKey =
      ImageInfo.Folder + QLatin1Char('\n') + ImageInfo.FileName + QLatin1Char('\n') + QString::number(aRotation);
  return lDelta;
}

QString TViewerCore::IndexText(int aIndex, int aTotal)
{
  return QString::number(aIndex + 1) + QStringLiteral(" / ") + QString::number(aTotal);
}

QString TViewerCore::IndexText() const
{
  // Of the pictures shown: a filter leaves out some of the folder's.
  return IndexText(ImageInfo.Index, DataModIE ? int(DataModIE->FileSortIDs.size()) : 0);
}
