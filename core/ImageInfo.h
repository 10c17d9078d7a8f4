#pragma once
// One item of a gallery or folder (picture, movie, saved web page or
// internet shortcut): the base record every item has, and the gallery
// picture as the generator uses it. Records live on the user-interface
// thread; a worker gets its own copy made with Assign.

#include "core/EffectChainHolder.h"
#include "core/ImagingDefs.h"
#include "core/UserDefs.h"
#include "core/twshared/TwUtils.h"

#include <QString>
#include <cstdint>
#include <limits>
#include <memory>

class TBaseImageInfoList;
class TImageEffect;
class TExifInfo;
class TIPTC;

// The largest date-time (31 December 9999, 23:59:59) and double.
inline constexpr double MaxDateTime = 2958465.99999;
inline constexpr double MaxDouble = std::numeric_limits<double>::max();

// An owned object copied by its own Assign; always present.
template <class T> class TOwnedPart {
public:
  TOwnedPart();
  ~TOwnedPart();
  TOwnedPart(const TOwnedPart &aOther);
  TOwnedPart &operator=(const TOwnedPart &aOther);
  T *operator->() const { return fPart.get(); }
  T &operator*() const { return *fPart; }

private:
  std::unique_ptr<T> fPart;
};

class TBaseImageInfo {
public:
  TBaseImageInfo() = default;
  virtual ~TBaseImageInfo() = default;
  TBaseImageInfo(const TBaseImageInfo &) = delete;
  TBaseImageInfo &operator=(const TBaseImageInfo &) = delete;

  virtual void Clear();
  // Every field but ImageAge and SortDateTime; no selection count changes.
  virtual void Assign(const TBaseImageInfo &aSource);
  void Initialize(const QString &aFullFileName);
  // The size as the file holds it; stored turned by Rotation.
  void SetImageSize(int32_t aHeight, int32_t aWidth);
  void Calc_Thumbnail_WidthAndHeight();
  // Replaces title tags in a caption just before an effect draws it.
  virtual void ImageEffect_OnDrawText(TImageEffect *Sender, QString &aText) = 0;

  bool Selected() const { return fSelected; }
  // Keeps the selection count of ImageList.
  void SetSelected(bool aValue);
  bool UseFileIcon() const { return fUseFileIcon; }
  void SetUseFileIcon(bool aValue) { fUseFileIcon = aValue; }
  int64_t OrigPixels() const { return int64_t(OrigWidth) * OrigHeight; }

  // Output names, made unique within ImageList ("a.jpg", "a[1].jpg", ...).
  QString NewOriginalFileName() const { return fNewOriginalFileName; }
  void SetNewOriginalFileName(const QString &aValue);
  QString ThumbnailFileName() const { return fThumbnailFileName; }
  void SetThumbnailFileName(const QString &aValue);

  QString DBTitle1, DBTitle2, DBLink;
  double FileModified = 0; // days since 1899-12-30
  QString FileName;
  QString FullFileName;
  QString FullNewOriginalFileName;
  QString ThumbnailFullFileName;
  double ImageAge = 0; // days
  TRect ImageCropRect;
  TBaseImageInfoList *ImageList = nullptr; // not owned
  TImageType ImageType = itJpeg;
  bool IsEmbeddedMovie = false;
  QString JPEGComment;
  int32_t NewHeight = 0, NewWidth = 0;
  TPixelFormat NewPixelFormat = pfDevice;
  int64_t OrigFileSize = 0;
  int32_t OrigHeight = 0, OrigWidth = 0; // as shown, after the rotation
  TPixelFormat PixelFormat = pfDevice;
  int32_t Rotation = 0; // hundredths of a degree
  int32_t SelectedIndex = 0;
  double SortDateTime = 0;
  double SortFloat = 0;
  int32_t SortInteger = 0;
  QString SortString;
  TRect TNCropRect;
  TEffectChainHolder TNEffects;
  int32_t TNHeight = 0, TNWidth = 0;
  int32_t TNMaxHeight = 0, TNMaxWidth = 0;

protected:
  // Copies the fields of this class, all of them.
  void CopyBaseFields(const TBaseImageInfo &aSource);
  // aValue, or the first "name[n].ext" that aTaken does not refuse.
  template <class TTaken> static QString UniqueName(const QString &aValue, TTaken aTaken);

private:
  QString fNewOriginalFileName;
  bool fSelected = false;
  QString fThumbnailFileName;
  bool fUseFileIcon = false;
};

class TKelnoImageInfo : public TBaseImageInfo {
public:
  TKelnoImageInfo();
  ~TKelnoImageInfo() override;

  void Clear() override;
  void Assign(const TBaseImageInfo &aSource) override;
  void ImageEffect_OnDrawText(TImageEffect *Sender, QString &aText) override;

  QString ImagePageFileName() const { return fImagePageFileName; }
  // Unique among the selected records of ImageList only.
  void SetImagePageFileName(const QString &aValue);
  QString NewImageFileName() const { return fNewImageFileName; }
  void SetNewImageFileName(const QString &aValue);

  // Not a movie, web page or shortcut.
  bool TrueImage() const;
  bool DoCopyOriginalImage() const;
  // Of NewPixelFormat; -1 for a format without a depth.
  int32_t NewBitDepth() const;
  // 2 to the bit depth; -1 without a depth or for 32 bits, which no 32-bit
  // count can hold.
  int32_t NewColors() const;
  QString NewColorType() const;

  TOwnedPart<TExifInfo> ExifInfo;
  TOwnedPart<TIPTC> IPTCData;
  TImageLinkType ImageLinkType = iltNone;
  QString Link;
  int64_t NewFileSize = 0;
  QString NewImageFullFileName;
  TThumbnailLinkType ThumbnailLinkType = tltImages;
  QString Title1, Title2;

private:
  QString fImagePageFileName;
  QString fNewImageFileName;
};
