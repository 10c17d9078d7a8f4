#pragma once
// What the picture viewer knows apart from its window: the picture shown,
// its place in the explorer's display order, the read-ahead of the next and
// previous pictures and the picture's rotation. The folder model is the
// source of every record; no widget is involved.

#include "database/imagecache.h"
#include "imaging/twImageViewer/twImageLayout.h"

#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The title field the viewer's editor edits.
enum TEditType : int32_t { etTitle1 = 0, etTitle2 = 1, etLink = 2 };

// The picture shown.
struct TFullImageInfo {
  int32_t IDFiles = -1;
  QString FileName;
  QString Folder;
  QString FullFileName;
  int32_t Height = 0, Width = 0; // as stored, swapped by quarter turns
  int32_t Index = -1;            // in the display order; -1 before the first picture
  int32_t Rotation = 0;          // hundredths of a degree
};

// What a picture change comes to.
enum TViewerStep : int32_t {
  vsNothing = 0, // nothing to show anew
  vsShown = 1,   // the picture was at hand: the view shows it now
  vsLoading = 2  // the read-ahead decodes it: OnPictureArrived brings it
};

// What the view shows after a picture change.
struct TViewerPicture {
  TLoadAnimation Animation = laZoom;
  TBitmap32 Bitmap; // reduced to the screen where the picture is larger
  QSize FullSize;   // the picture's, turned
  QString Error;    // set when the picture could not be decoded
  bool IsMovie = false;
};

// Nothing here waits: every decode runs on the read-ahead's loader, and a
// picture that is not at hand comes later, if it is still the one wanted.
class TViewerCore {
public:
  // aLoader decodes a picture turned, reduced to the screen size or at full
  // size; ImageCacheDefaultLoader when none is given. The read-ahead uses the
  // same loader.
  explicit TViewerCore(TImageCacheLoader aLoader = {});
  ~TViewerCore();

  // Makes the folder model's picture aFileID the one shown. vsNothing when
  // the ID is unknown, or name, folder and rotation are those shown (or
  // coming); vsShown with aPicture filled when the read-ahead had it;
  // vsLoading when it comes later through OnPictureArrived. The picture
  // announced comes with the first load of its ID.
  TViewerStep LoadSelectedFullImage(int32_t aFileID, TViewerPicture &aPicture);
  // Makes the folder model's picture aFileID the one named, as
  // LoadSelectedFullImage does, but asks for no decode: the view keeps the
  // picture it has until a load of the same ID asks for this one. False when
  // the ID is unknown or its picture is named already.
  bool AnnounceLoadImage(int32_t aFileID);
  // The folder model's record of the picture named, read afresh, with its
  // place in the explorer's order; null when the explorer no longer shows
  // it (deleted, or left out by a filter), the place then -1.
  const TMemImageInfo *NamedRecord();
  // The picture ImageInfo names is not the one in the view: announced, or
  // still being decoded.
  bool Waiting() const { return fWaiting; }
  // The picture a vsLoading step asked for, decoded (or failed).
  std::function<void(TViewerPicture &aPicture)> OnPictureArrived;
  // The explorer stored aRotation for aFileID: the quarter-turn step the
  // view's picture must turn by; 0 when it is not the one shown, unchanged,
  // or still coming (it then comes turned).
  int32_t RotateLoadedImage(int32_t aFileID, int32_t aRotation);
  // The next load of the same picture decodes or takes it from the cache again.
  void ForgetShown() { fShownKey.clear(); }
  // Pictures are decoded for a screen of this size (device pixels); empty:
  // at full size.
  void SetScreenSize(QSize aScreen) { fImageCache->SetScreenSize(aScreen); }
  // Asks for the picture shown at full size, for a zoom past the screen;
  // OnLargestSizeArrived brings it, or the largest size that fits with
  // aWhole false (an empty bitmap when none does).
  void LoadLargestSize();
  std::function<void(const TBitmap32 &aBitmap, bool aWhole)> OnLargestSizeArrived;

  // "3 / 10": the index plus one and the folder model's file count.
  static QString IndexText(int aIndex, int aTotal);
  QString IndexText() const;

  TFullImageInfo ImageInfo;
  TImageCache &Cache() { return *fImageCache; }

private:
  // The folder model's record of aFileID, made current; null when unknown.
  // The picture named takes its place in the display order anew: a filter
  // moves it.
  const TMemImageInfo *Record(int32_t aFileID);
  // ImageInfo takes the record; the transition from the picture named before.
  TLoadAnimation Name(const TMemImageInfo &aRecord);
  // The current file first, then the next and the previous in display order.
  std::vector<TCacheFiles> CacheList() const;
  // aPicture gets the entry's picture or failure, and the picture's size.
  void TakePicture(const TCacheItem &aItem, TViewerPicture &aPicture);
  void ItemLoaded(const TCacheItem &aItem);
  void FullSizeLoaded(const QString &aFileName, int32_t aRotation, const TBitmap32 &aBitmap, const QString &aError);

  TImageCacheLoader fLoader;
  std::unique_ptr<TImageCache> fImageCache;
  QString fShownKey; // name, folder and rotation shown or coming
  bool fWaiting = false;
  bool fAnnounced = false; // waiting, and nothing asked for yet
  TLoadAnimation fWaitingAnimation = laZoom;
  bool fLargestWhole = true; // what LoadLargestSize asked for
};
