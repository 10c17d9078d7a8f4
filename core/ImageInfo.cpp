/*
 * Keeps the record of one picture: facts about its source file, sizes, sort keys, selection,
 * output names and metadata. Initialize reads the file's facts from disk, and SetImageSize takes
 * the dimensions and works out the thumbnail size from them. The list a record points to is shared
 * state: selection changes are counted in it, and the name setters ask it whether a name is taken.
 * The derived record adds page names, links, titles and metadata, and its Clear and Assign run the
 * base versions first.
 */
#include "core/ImageInfo.h"

#include "core/Globals.h"
#include "core/ImageInfoList.h"
#include "core/ImageServices.h"
#include "core/twshared/TwDateTime.h"
#include "core/twshared/TwFileUtils.h"
#include "metadata/TwExif.h"
#include "metadata/TwIPTC.h"

#include <QFileInfo>

// The bodies stand here because make_unique and the destructor of unique_ptr need the complete
// type of the part.
template <class T> TOwnedPart<T>::TOwnedPart() : fPart(std::make_unique<T>()) {}
template <class T> TOwnedPart<T>::~TOwnedPart() = default;
// Makes a part of its own and copies the contents into it, so two records never share one and
// changing a copy leaves its source alone.
template <class T> TOwnedPart<T>::TOwnedPart(const TOwnedPart &aOther) : fPart(std::make_unique<T>())
{
  fPart->Assign(*aOther.fPart);
}
template <class T> TOwnedPart<T> &TOwnedPart<T>::operator=(const TOwnedPart &aOther)
{
  if (this != &aOther)
    fPart->Assign(*aOther.fPart);
  return *this;
}
// Other source files link against these instantiations; a further part type needs its own line
// here.
template class TOwnedPart<TExifInfo>;
template class TOwnedPart<TIPTC>;

// ---- TBaseImageInfo

void TBaseImageInfo::Clear()
{
  fNewOriginalFileName.clear();
  fThumbnailFileName.clear();
  DBLink.clear();
  DBTitle1.clear();
  DBTitle2.clear();
  FileName.clear();
  FullFileName.clear();
  FullNewOriginalFileName.clear();
  JPEGComment.clear();
  SortString.clear();
  ThumbnailFullFileName.clear();
  fSelected = true;
  fUseFileIcon = false;
  IsEmbeddedMovie = false;
  FileModified = 0;
  ImageCropRect = TRect();
  TNCropRect = TRect();
  ImageList = nullptr;
  ImageType = itNone;
  // Minus one means not set, while the original sizes start at 0, which SetImageSize treats as
  // unknown.
  NewHeight = NewWidth = TNHeight = TNMaxHeight = TNMaxWidth = TNWidth = SelectedIndex = -1;
  NewPixelFormat = PixelFormat = pf24bit;
  OrigFileSize = 0;
  OrigHeight = OrigWidth = Rotation = 0;
  // The date and float keys start at the largest value, so in ascending order pictures without a
  // key come after those that have one.
  SortDateTime = MaxDateTime;
  SortFloat = MaxDouble;
  SortInteger = NoSortInteger;
  TNEffects.Clear();
}

// Copies the selection flag and the list pointer directly, without touching the list's SelCount. A
// new base field must be added here too, or copies will lack it.
void TBaseImageInfo::CopyBaseFields(const TBaseImageInfo &aSource)
{
  fNewOriginalFileName = aSource.fNewOriginalFileName;
  fSelected = aSource.fSelected;
  fThumbnailFileName = aSource.fThumbnailFileName;
  fUseFileIcon = aSource.fUseFileIcon;
  DBTitle1 = aSource.DBTitle1;
  DBTitle2 = aSource.DBTitle2;
  DBLink = aSource.DBLink;
  FileModified = aSource.FileModified;
  FileName = aSource.FileName;
  FullFileName = aSource.FullFileName;
  FullNewOriginalFileName = aSource.FullNewOriginalFileName;
  ThumbnailFullFileName = aSource.ThumbnailFullFileName;
  ImageAge = aSource.ImageAge;
  ImageCropRect = aSource.ImageCropRect;
  ImageList = aSource.ImageList;
  ImageType = aSource.ImageType;
  IsEmbeddedMovie = aSource.IsEmbeddedMovie;
  JPEGComment = aSource.JPEGComment;
  NewHeight = aSource.NewHeight;
  NewWidth = aSource.NewWidth;
  NewPixelFormat = aSource.NewPixelFormat;
  OrigFileSize = aSource.OrigFileSize;
  OrigHeight = aSource.OrigHeight;
  OrigWidth = aSource.OrigWidth;
  PixelFormat = aSource.PixelFormat;
  Rotation = aSource.Rotation;
  SelectedIndex = aSource.SelectedIndex;
  SortDateTime = aSource.SortDateTime;
  SortFloat = aSource.SortFloat;
  SortInteger = aSource.SortInteger;
  SortString = aSource.SortString;
  TNCropRect = aSource.TNCropRect;
  TNEffects = aSource.TNEffects;
  TNHeight = aSource.TNHeight;
  TNWidth = aSource.TNWidth;
  TNMaxHeight = aSource.TNMaxHeight;
  TNMaxWidth = aSource.TNMaxWidth;
}

void TBaseImageInfo::Assign(const TBaseImageInfo &aSource)
{
  if (&aSource == this)
    return;
  // A worker's copy never reads these two; the target keeps its own.
  const double lImageAge = ImageAge;
  const double lSortDateTime = SortDateTime;
  // This overwrites the two values saved above as well, so they can be put back only after it.
  CopyBaseFields(aSource);
  ImageAge = lImageAge;
  SortDateTime = lSortDateTime;
}

void TBaseImageInfo::Initialize(const QString &aFullFileName)
{
  // The list must be set before the selection, since SetSelected counts a change in whichever list
  // the record points to at that moment.
  ImageList = Images;
  SetSelected(true);
  const QFileInfo lInfo(aFullFileName);
  // For a missing file the record keeps its list and selection, but the name, size and date stay
  // as they were.
  if (!lInfo.exists())
    return;
  FileName = lInfo.fileName();
  FullFileName = aFullFileName;
  OrigFileSize = lInfo.size();
  const QDateTime lModified = lInfo.lastModified();
  FileModified = lModified.isValid() ? DateTimeToDouble(lModified) : 0;
}

// Takes the height first. Rotation must already be set, because a turned picture has its sides
// swapped: 3000 high and 4000 wide with Rotation 9000 is stored as OrigHeight 4000 and OrigWidth
// 3000.
void TBaseImageInfo::SetImageSize(int32_t aHeight, int32_t aWidth)
{
  const bool lTurned = Rotation == 9000 || Rotation == 27000;
  OrigHeight = lTurned ? aWidth : aHeight;
  OrigWidth = lTurned ? aHeight : aWidth;
  if (OrigHeight > 0 && OrigWidth > 0)
    Calc_Thumbnail_WidthAndHeight();
}

namespace {

// Right and Bottom lie just past the crop, so 0, 0, 400, 300 is valid for a picture 400 wide and
// 300 high. An empty rectangle fails.
bool ValidCropRect(int32_t aImageWidth, int32_t aImageHeight, const TRect &aCropRect)
{
  return aCropRect.Left >= 0 && aCropRect.Top >= 0 && aCropRect.Left < aCropRect.Right
         && aCropRect.Top < aCropRect.Bottom && aCropRect.Right <= aImageWidth && aCropRect.Bottom <= aImageHeight;
}

} // namespace

// Reads the effects, the crop and the maximum sizes from the record, so these must be set first;
// changing them later needs another call. Without a valid crop the whole picture is scaled.
void TBaseImageInfo::Calc_Thumbnail_WidthAndHeight()
{
  TImageServicesIntf &lServices = ImageServices();
  int lDeltaHeight = 0, lDeltaWidth = 0;
  lServices.EffectChainDeltas(TNEffects.Get(), lDeltaHeight, lDeltaWidth);
  int lHeight = OrigHeight, lWidth = OrigWidth;
  if (ValidCropRect(OrigWidth, OrigHeight, TNCropRect)) {
    // The crop replaces the picture's size as the input for scaling: Left 100, Right 500, Top 50,
    // Bottom 350 gives 400 by 300.
    lWidth = TNCropRect.Right - TNCropRect.Left;
    lHeight = TNCropRect.Bottom - TNCropRect.Top;
  }
  int lOutHeight = 0, lOutWidth = 0;
  lServices.ScaleHeightWidth(lHeight, lWidth, TNMaxHeight, TNMaxWidth, lDeltaHeight, lDeltaWidth, lOutHeight, lOutWidth,
                             Settings.ThumbAspectRatioLocked, Settings.ThumbCropToFit, Settings.ThumbReduceOnly);
  TNHeight = lOutHeight;
  TNWidth = lOutWidth;
}

void TBaseImageInfo::SetSelected(bool aValue)
{
  // Setting the same value again must not count twice, or SelCount would drift from the number of
  // selected pictures.
  if (aValue == fSelected)
    return;
  fSelected = aValue;
  if (ImageList)
    ImageList->SelCount += aValue ? 1 : -1;
}

// Returns the name itself when it is free, else puts the first free number before the extension:
// with "a.jpg" and "a[1].jpg" taken, the result is "a[2].jpg". The loop has no upper limit, so
// aTaken must say no at some point.
template <class TTaken> QString TBaseImageInfo::UniqueName(const QString &aValue, TTaken aTaken)
{
  if (!aTaken(aValue))
    return aValue;
  const QString lBase = RemoveFileExt(aValue);
  const QString lExt = aValue.mid(lBase.size());
  for (int i = 1;; ++i) {
    const QString lCandidate = lBase + QLatin1Char('[') + QString::number(i) + QLatin1Char(']') + lExt;
    if (!aTaken(lCandidate))
      return lCandidate;
  }
}

void TBaseImageInfo::SetNewOriginalFileName(const QString &aValue)
{
  // With no list, or one of another type, the cast gives nullptr; every name then counts as free
  // and is kept as given.
  auto *lList = dynamic_cast<TImageInfoList *>(ImageList);
  fNewOriginalFileName =
      UniqueName(aValue, [lList](const QString &n) { return lList && lList->IndexOfNewOriginal(n) >= 0; });
}

void TBaseImageInfo::SetThumbnailFileName(const QString &aValue)
{
  TBaseImageInfoList *lList = ImageList;
  fThumbnailFileName = UniqueName(aValue, [lList](const QString &n) { return lList && lList->IndexOfThumb(n) >= 0; });
}

// ---- TKelnoImageInfo

TKelnoImageInfo::TKelnoImageInfo() = default;
TKelnoImageInfo::~TKelnoImageInfo() = default;

void TKelnoImageInfo::Clear()
{
  TBaseImageInfo::Clear();
  fImagePageFileName.clear();
  fNewImageFileName.clear();
  Link.clear();
  NewImageFullFileName.clear();
  Title1.clear();
  Title2.clear();
  // Empties the metadata in place; the part itself stays allocated, so ExifInfo can still be used
  // afterwards.
  ExifInfo->Clear();
  IPTCData->Clear();
  ImageLinkType = iltNone;
  ThumbnailLinkType = tltNone;
  NewFileSize = -1;
}

void TKelnoImageInfo::Assign(const TBaseImageInfo &aSource)
{
  if (&aSource == this)
    return;
  TBaseImageInfo::Assign(aSource);
  // A source that is just a base record supplies the base fields alone; the fields below then keep
  // their values.
  const auto *lSource = dynamic_cast<const TKelnoImageInfo *>(&aSource);
  if (!lSource)
    return;
  fImagePageFileName = lSource->fImagePageFileName;
  fNewImageFileName = lSource->fNewImageFileName;
  // Copies the contents through TOwnedPart, not the pointer.
  ExifInfo = lSource->ExifInfo;
  IPTCData = lSource->IPTCData;
  ImageLinkType = lSource->ImageLinkType;
  Link = lSource->Link;
  NewFileSize = lSource->NewFileSize;
  NewImageFullFileName = lSource->NewImageFullFileName;
  ThumbnailLinkType = lSource->ThumbnailLinkType;
  Title1 = lSource->Title1;
  Title2 = lSource->Title2;
}

// The text goes in with its tags and comes back through the same parameter, filled in for this
// picture.
void TKelnoImageInfo::ImageEffect_OnDrawText(TImageEffect *, QString &aText)
{
  aText = ImageServices().ReplaceImageTitleTags(aText, *this);
}

void TKelnoImageInfo::SetImagePageFileName(const QString &aValue)
{
  auto *lList = dynamic_cast<TImageInfoList *>(ImageList);
  // The list's test is worded the other way round, hence the negation: a name is taken when it
  // does exist among the selected images.
  fImagePageFileName =
      UniqueName(aValue, [lList](const QString &n) { return lList && !lList->NameDoesNotExistInSelectedImages(n); });
}

void TKelnoImageInfo::SetNewImageFileName(const QString &aValue)
{
  auto *lList = dynamic_cast<TImageInfoList *>(ImageList);
  fNewImageFileName = UniqueName(aValue, [lList](const QString &n) { return lList && lList->IndexOfNew(n) >= 0; });
}

// Decided by exclusion, so a record whose type is still itNone counts as a picture too.
bool TKelnoImageInfo::TrueImage() const
{
  return ImageType != itMovie && ImageType != itHTML && ImageType != itURL;
}

// One reason is enough. The two print service settings are global, so either of them makes this
// true for every picture, whatever its link types.
bool TKelnoImageInfo::DoCopyOriginalImage() const
{
  return ThumbnailLinkType == tltOriginals || ThumbnailLinkType == tltImagePagesOriginal
         || ImageLinkType == iltOriginalFile || Settings.IndexPage_AddLinkToPrintService
         || Settings.ImagePage_AddLinkToPrintService;
}

namespace {

struct TPixelFormatRow {
  TPixelFormat Format;
  int32_t BitDepth;
  const char *ColorType;
};

const TPixelFormatRow kPixelFormats[] = {
    {pf1bit, 1, "2 colors"},
    {pf4bit, 4, "16 colors"},
    {pf8bit, 8, "256 colors"},
    {pf15bit, 15, "High color (15 bit)"},
    {pf16bit, 16, "High color (16 bit)"},
    {pf24bit, 24, "True color (24 bit)"},
    {pf32bit, 32, "True color (32 bit)"},
};

// Gives nullptr for a format without a row, which the callers turn into -1 or an empty string.
const TPixelFormatRow *FindPixelFormat(TPixelFormat aFormat)
{
  for (const TPixelFormatRow &r : kPixelFormats)
    if (r.Format == aFormat)
      return &r;
  return nullptr;
}

} // namespace

int32_t TKelnoImageInfo::NewBitDepth() const
{
  const TPixelFormatRow *r = FindPixelFormat(NewPixelFormat);
  return r ? r->BitDepth : -1;
}

int32_t TKelnoImageInfo::NewColors() const
{
  const int32_t lDepth = NewBitDepth();
  // Keeps the shift below within a signed 32-bit integer: depth 8 gives 256 and 24 gives 16777216,
  // while 32 and the unknown depth -1 both give -1.
  if (lDepth <= 0 || lDepth >= 31)
    return -1;
  return int32_t(1) << lDepth;
}

QString TKelnoImageInfo::NewColorType() const
{
  const TPixelFormatRow *r = FindPixelFormat(NewPixelFormat);
  return r ? QString::fromLatin1(r->ColorType) : QString();
}
