#include "imaging/ImgUtils.h"

#include "core/Globals.h"
#include "imaging/ImagingError.h"
#include "imaging/JpegCodec.h"
#include "imaging/PictureReaders.h"
#include "imaging/PngCodec.h"
#include "imaging/html_image.h"
#include "imaging/movie_image.h"
#include "metadata/Exifrotation.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <utility>

namespace {

// The file's bytes, read into memory: a mapping would crash the program with
// SIGBUS when another program cut the file short while we read it.
// aPrefix > 0 reads at most that many bytes from the start, and ReadMore
// goes on from there; the file is closed once read to its end.
class TFileBytes {
public:
  explicit TFileBytes(const QString &aFileName, qint64 aPrefix = 0) : fFile(aFileName)
  {
    if (!fFile.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
      throw EImagingError("Unable to open " + aFileName + ": " + fFile.errorString());
    ReadMore(aPrefix);
  }
  // Appends at most aCount further bytes; all the rest when aCount is 0.
  void ReadMore(qint64 aCount)
  {
    if (aCount <= 0) {
      fBytes.append(fFile.readAll());
    } else {
      const qsizetype lOld = fBytes.size();
      fBytes.resize(lOld + qsizetype(aCount));
      const qint64 lRead = fFile.read(fBytes.data() + lOld, aCount);
      fBytes.resize(lOld + qsizetype(std::max<qint64>(lRead, 0)));
      if (lRead <= 0) // a read error ends the file as much as its end does
        fFile.close();
    }
    if (fFile.atEnd())
      fFile.close();
  }
  // The bytes read are the whole file.
  bool Whole() const { return !fFile.isOpen(); }
  const uint8_t *Data() const { return reinterpret_cast<const uint8_t *>(fBytes.constData()); }
  size_t Size() const { return size_t(fBytes.size()); }

private:
  QFile fFile;
  QByteArray fBytes;
};

// The headers of the usual pictures lie in their first bytes: more of a
// file is read only when its header goes on past them.
constexpr qint64 kHeaderFirstBytes = 64 * 1024;

bool SwapsSides(int aRotation)
{
  return aRotation == 9000 || aRotation == 27000;
}

// Turns a picture loaded aside and hands its pixels to the caller's bitmap.
void TakeTurned(TBitmap32 &aBitmap32, TBitmap32 &aLoaded, int aRotation)
{
  RotateBitmap32(aLoaded, aRotation);
  TBitmapLock lock(aBitmap32);
  aBitmap32.SwapPixels(aLoaded);
}

void LoadMovieImage32(TBitmap32 &aBitmap32, const QString &aFilename, int aRotation)
{
  TMovieImage movie;
  movie.LoadFromFile(aFilename);
  TakeTurned(aBitmap32, movie.Bitmap(), aRotation);
}

// Runs aRead on the file's first bytes, and again on twice as many while
// they are not all of it and aRead threw or found nothing there: the header
// may go on past them. Each step reads only the bytes it adds.
template <typename TRead> auto ReadFromHead(const QString &aFileName, TRead aRead)
{
  TFileBytes lHead(aFileName, kHeaderFirstBytes);
  for (;;) {
    if (lHead.Whole())
      return aRead(lHead);
    try {
      if (auto lResult = aRead(lHead))
        return lResult;
    } catch (const std::exception &) {
    }
    lHead.ReadMore(qint64(lHead.Size()));
  }
}

bool ReadHeader(const QString &aFileName, TPictureHeader &aHeader)
{
  bool lKnown = false;
  const auto lRead = [&](const TFileBytes &aBytes) {
    lKnown = ReadPictureHeader(aBytes.Data(), aBytes.Size(), IsRawFileName(aFileName), aHeader);
    return lKnown && aHeader.Width > 0 && aHeader.Height > 0;
  };
  ReadFromHead(aFileName, lRead);
  return lKnown;
}

} // namespace

void RotateBitmap32(TBitmap32 &aBitmap32, int aRotation)
{
  switch (aRotation) {
  case 9000: aBitmap32.Rotate90(); break;
  case 18000: aBitmap32.Rotate180(); break;
  case 27000: aBitmap32.Rotate270(); break;
  default: break;
  }
}

void LoadImage32(TBitmap32 &aBitmap32, const QString &aFilename, int aRotation, int aMinHeight, int aMinWidth)
{
  TPictureKind kind = PictureKindOfName(aFilename);
  if (kind == pkWebPage)
    return LoadHTMLImage32(aBitmap32, aFilename, aRotation);
  if (kind == pkMovie)
    return LoadMovieImage32(aBitmap32, aFilename, aRotation);
  // The minimum is meant for the turned picture; the decoder sees it unturned.
  if (SwapsSides(aRotation))
    std::swap(aMinHeight, aMinWidth);
  TFileBytes bytes(aFilename);
  TBitmap32 loaded;
  if (!DecodePicture(bytes.Data(), bytes.Size(), kind == pkRaw, aMinWidth, aMinHeight, loaded))
    throw EImagingError("Unable to read " + aFilename + ": the file is not a picture of a known kind.");
  RotateBitmap32(loaded, aRotation);
  TBitmapLock lock(aBitmap32);
  aBitmap32.SwapPixels(loaded);
}

int LoadScaleDenom(const QString &aFilename, int aRotation, int aMinHeight, int aMinWidth)
{
  const TPictureKind kind = PictureKindOfName(aFilename);
  if (kind == pkWebPage || kind == pkMovie)
    return 1;
  if (SwapsSides(aRotation))
    std::swap(aMinHeight, aMinWidth);
  try {
    // -1: no JPEG, whose scale is 1; its first bytes tell.
    const int lDenom = ReadFromHead(aFilename, [&](const TFileBytes &aBytes) {
      if (PictureKindOfData(aBytes.Data(), aBytes.Size(), kind == pkRaw) != pkJpeg)
        return -1;
      const TJpegHeader header = ReadJpegHeader(aBytes.Data(), aBytes.Size());
      return ChooseJpegScaleDenom(header.Width, header.Height, aMinWidth, aMinHeight);
    });
    return lDenom > 0 ? lDenom : 1;
  } catch (const std::exception &) {
    return 1;
  }
}

QSize LargestLoadableSize(const QString &aFilename, int aRotation)
{
  int lHeight = 0, lWidth = 0;
  GetImageSize(aFilename, 0, lHeight, lWidth);
  if (lWidth <= 0 || lHeight <= 0)
    return QSize();
  for (int lDenom : {1, 2, 4, 8}) {
    const int w = (lWidth + lDenom - 1) / lDenom, h = (lHeight + lDenom - 1) / lDenom;
    // Only a JPEG decodes reduced, and only by these steps.
    if (lDenom > 1 && LoadScaleDenom(aFilename, 0, h, w) != lDenom)
      break;
    if (BitmapSizeAllowed(w, h))
      return SwapsSides(aRotation) ? QSize(h, w) : QSize(w, h);
  }
  return QSize();
}

void LoadHTMLImage32(TBitmap32 &aBitmap32, const QString &aFilename, int aRotation)
{
  if (PictureKindOfName(aFilename) != pkWebPage)
    return;
  TBitmap32 loaded;
  loaded.TakeImage(LoadHTMLSnapshot(aFilename));
  TakeTurned(aBitmap32, loaded, aRotation);
}

void GetImageSize(const QString &aImageFileName, int aRotation, int &aHeight, int &aWidth)
{
  aHeight = aWidth = -1;
  if (!QFileInfo::exists(aImageFileName))
    return;
  TPictureKind kind = PictureKindOfName(aImageFileName);
  if (kind == pkWebPage)
    return;
  try {
    TPictureHeader header;
    if (kind == pkMovie) {
      TPixelFormat format;
      TMovieImage::GetImageInfo(aImageFileName, aHeight, aWidth, format);
    } else if (ReadHeader(aImageFileName, header)) {
      aHeight = header.Height;
      aWidth = header.Width;
    } else {
      return;
    }
  } catch (const std::exception &) {
    return;
  }
  if (SwapsSides(aRotation))
    std::swap(aHeight, aWidth);
}

bool IsWebPictureFile(const QString &aFileName)
{
  const TPictureKind lKind = PictureKindOfName(aFileName);
  if (lKind == pkWebPage || lKind == pkMovie)
    return false;
  QFile lFile(aFileName);
  if (!lFile.open(QIODevice::ReadOnly))
    return false;
  QByteArray lHead = lFile.read(kHeaderFirstBytes);
  QBuffer lBuffer(&lHead);
  lBuffer.open(QIODevice::ReadOnly);
  static const char *const kWebFormats[] = {"png", "gif", "webp", "bmp", "ico", "svg", "svgz"};
  const QByteArray lFormat = QImageReader::imageFormat(&lBuffer);
  const bool lWeb = lHead.startsWith("\xFF\xD8\xFF")
                    || std::any_of(std::begin(kWebFormats), std::end(kWebFormats),
                                   [&lFormat](const char *f) { return lFormat == f; });
  if (!lWeb)
    return false;
  try {
    TPictureHeader lHeader;
    return ReadHeader(aFileName, lHeader) && lHeader.Width > 0 && lHeader.Height > 0;
  } catch (const std::exception &) {
    return false;
  }
}

bool GetImageFileInfo(const QString &aFullFileName, TImageFileInfo &aImageFileInfo, bool aShowExceptions)
{
  try {
    TPictureKind kind = PictureKindOfName(aFullFileName);
    if (kind == pkWebPage) {
      aImageFileInfo.Height = LoadHTMLSnapshot(aFullFileName).height();
      aImageFileInfo.Width = Settings.HTMLImageWidth;
      aImageFileInfo.PixelFormat = pf24bit;
      return true;
    }
    if (kind == pkMovie) {
      TMovieImage::GetImageInfo(aFullFileName, aImageFileInfo.Height, aImageFileInfo.Width, aImageFileInfo.PixelFormat);
      return true;
    }
    TPictureHeader header;
    if (!ReadHeader(aFullFileName, header))
      return false;
    aImageFileInfo.Height = header.Height;
    aImageFileInfo.Width = header.Width;
    static const std::pair<int, TPixelFormat> kFormats[] = {{1, pf1bit},   {4, pf4bit},   {8, pf8bit},  {15, pf15bit},
                                                            {16, pf16bit}, {24, pf24bit}, {32, pf32bit}};
    for (const auto &[bits, format] : kFormats)
      if (bits == header.BitsPerPixel)
        aImageFileInfo.PixelFormat = format;
    return true;
  } catch (const std::exception &e) {
    if (aShowExceptions)
      throw EImagingError(std::string("Unable to get image file info (GetImageFileInfo)\r\n") + e.what());
    return false;
  }
}

namespace {

void CheckExtension(const QString &aFileName, std::initializer_list<const char *> aExtensions, const char *aKind)
{
  QString ext = QFileInfo(aFileName).suffix().toLower();
  for (const char *e : aExtensions)
    if (ext == QLatin1String(e))
      return;
  throw EImagingError("Internal error in SaveImage(): File extension  of image \"" + aFileName + "\" is not a " + aKind
                      + " extension.");
}

TJpegMarkers MetadataToCopy(const QString &aFromFileName, bool aSaveEXIF, bool aSaveIPTC)
{
  TJpegMarkers markers;
  if (aFromFileName.isEmpty() || (!aSaveEXIF && !aSaveIPTC))
    return markers;
  TFileBytes bytes(aFromFileName);
  if (PictureKindOfData(bytes.Data(), bytes.Size(), false) != pkJpeg)
    return markers;
  TJpegMarkers source = ReadJpegMarkers(bytes.Data(), bytes.Size());
  if (aSaveIPTC)
    markers.Iptc = source.Iptc;
  if (aSaveEXIF) {
    markers.Exif = source.Exif;
    markers.Comments = source.Comments;
    // The pixels are already turned; a second turn by the viewer would be
    // wrong, so the copy asks for none (orientation 1).
    WriteEXIFRotationToSegment(markers.Exif, 0);
  }
  return markers;
}

} // namespace

void SaveImage(const QString &aFileName, TBitmap32 &aBitmap32, int aJPEGQuality, TOutputGraphicType aOutputGraphicType,
               bool aMaintainTransparency, TColor32 aBackGroundColor, bool aSaveEXIF, bool aSaveIPTC,
               const QString &aFromExifFileName, TSaveSync aSync)
{
  switch (aOutputGraphicType) {
  case ogtPNG:
    CheckExtension(aFileName, {"png", "ping"}, "ping");
    if (!aMaintainTransparency)
      RemoveTransparency(aBitmap32, aBackGroundColor);
    EncodePng(aFileName, aBitmap32, aMaintainTransparency, kPngFilterPaeth, aSync);
    break;
  case ogtJPEG:
  default:
    CheckExtension(aFileName, {"jpg", "jpeg"}, "jpeg");
    RemoveTransparency(aBitmap32, aBackGroundColor);
    EncodeJpeg(aFileName, aBitmap32, aJPEGQuality, MetadataToCopy(aFromExifFileName, aSaveEXIF, aSaveIPTC), aSync);
    break;
  }
}

void SaveBitmapAsPNG(const QString &aFileName, const QImage &aBitmap, int aPNGFilter)
{
  TBitmap32 bitmap;
  bitmap.TakeImage(aBitmap.convertToFormat(QImage::Format_RGB32));
  EncodePng(aFileName, bitmap, false, aPNGFilter);
}
