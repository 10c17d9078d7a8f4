#include "database/ThumbnailBmp.h"
#include "platform/SaveFileCommit.h"

#include <QFile>
#include <QtEndian>
#include <atomic>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 108; // BITMAPV4HEADER
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kMasks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}; // R, G, B, A
constexpr int kMaxSide = 1 << 15;
// Rows start on a 16-byte boundary, so a file's pages can serve as the
// picture's own memory (files of older versions start them at 122).
constexpr int kPixelOffset = 128;

void Put16(QByteArray &a, uint16_t v)
{
  char b[2];
  qToLittleEndian(v, b);
  a.append(b, 2);
}
void Put32(QByteArray &a, uint32_t v)
{
  char b[4];
  qToLittleEndian(v, b);
  a.append(b, 4);
}
uint32_t Get32(const QByteArray &a, int aOffset)
{
  return qFromLittleEndian<uint32_t>(a.constData() + aOffset);
}
uint16_t Get16(const QByteArray &a, int aOffset)
{
  return qFromLittleEndian<uint16_t>(a.constData() + aOffset);
}

QByteArray Header(int aWidth, int aHeight)
{
  const uint32_t lPixelBytes = uint32_t(aWidth) * uint32_t(aHeight) * 4;
  QByteArray a;
  a.reserve(kFileHeaderSize + kInfoHeaderSize);
  a.append("BM", 2);
  Put32(a, kPixelOffset + lPixelBytes);
  Put32(a, 0);
  Put32(a, kPixelOffset);
  Put32(a, kInfoHeaderSize);
  Put32(a, uint32_t(aWidth));
  Put32(a, uint32_t(-aHeight)); // top-down rows
  Put16(a, 1);
  Put16(a, 32);
  Put32(a, kBitFields);
  Put32(a, lPixelBytes);
  Put32(a, 2835); // 72 dpi
  Put32(a, 2835);
  Put32(a, 0);
  Put32(a, 0);
  for (uint32_t m : kMasks)
    Put32(a, m);
  Put32(a, 0x73524742); // 'sRGB'
  a.append(QByteArray(kPixelOffset - a.size(), '\0'));
  return a;
}

// Our own layout: 32 bits, B,G,R,A bytes (with or without explicit masks).
bool IsOwnLayout(const QByteArray &a)
{
  if (a.size() < kFileHeaderSize + 40 || !a.startsWith("BM"))
    return false;
  const uint32_t lInfoSize = Get32(a, 14);
  if (lInfoSize < 40 || Get16(a, 28) != 32)
    return false;
  const uint32_t lCompression = Get32(a, 30);
  if (lCompression == 0)
    return true;
  if (lCompression != kBitFields || lInfoSize < 56 || a.size() < kFileHeaderSize + 56)
    return false;
  for (int i = 0; i < 4; ++i)
    if (Get32(a, 54 + 4 * i) != kMasks[i])
      return false;
  return true;
}

QImage ReadOwnLayout(const QByteArray &a)
{
  const int32_t lWidth = int32_t(Get32(a, 18));
  const int32_t lRawHeight = int32_t(Get32(a, 22));
  const bool lTopDown = lRawHeight < 0;
  const int64_t lHeight = lTopDown ? -int64_t(lRawHeight) : lRawHeight;
  const uint32_t lOffset = Get32(a, 10);
  if (lWidth <= 0 || lWidth > kMaxSide || lHeight <= 0 || lHeight > kMaxSide)
    return {};
  const int64_t lRowBytes = int64_t(lWidth) * 4;
  if (lOffset < kFileHeaderSize + 40 || int64_t(lOffset) + lRowBytes * lHeight > a.size())
    return {};
  QImage lImage(lWidth, int(lHeight), QImage::Format_ARGB32);
  if (lImage.isNull())
    return {};
  for (int y = 0; y < lHeight; ++y) {
    const int lSrcRow = lTopDown ? y : int(lHeight - 1 - y);
    std::memcpy(lImage.scanLine(y), a.constData() + lOffset + lSrcRow * lRowBytes, size_t(lRowBytes));
  }
  return lImage;
}

struct TMapping {
  void *Address;
  size_t Length;
};

// Each mapping is one of the process's limited memory areas (about 65,000
// on Linux); a huge folder reads the rest.
constexpr int kMaxMappings = 16384;
std::atomic<int> gMappings{0};

void Unmap(void *aMapping)
{
  auto *m = static_cast<TMapping *>(aMapping);
  ::munmap(m->Address, m->Length);
  delete m;
  --gMappings;
}

// The picture reads the file's pages in place (read-only data: Qt copies
// on the first change). Fresh memory is dear on virtual machines; pages of
// the page cache are not. The pages are touched here, on the caller's
// thread, not by the first paint. The cache only ever replaces or deletes
// its files, which leaves a mapping intact.
QImage MapPixels(QFile &aFile, int64_t aOffset, int aWidth, int aHeight)
{
  if (++gMappings > kMaxMappings) {
    --gMappings;
    return {};
  }
  const size_t lLength = size_t(aOffset) + size_t(aWidth) * 4 * size_t(aHeight);
  void *lAddress = ::mmap(nullptr, lLength, PROT_READ, MAP_PRIVATE, aFile.handle(), 0);
  if (lAddress == MAP_FAILED) {
    --gMappings;
    return {};
  }
  const auto *lPixels = static_cast<const uchar *>(lAddress) + aOffset;
  auto *lMapping = new TMapping{lAddress, lLength};
  QImage lImage(lPixels, aWidth, aHeight, qsizetype(aWidth) * 4, QImage::Format_ARGB32, Unmap, lMapping);
  if (lImage.isNull()) {
    Unmap(lMapping);
    return {};
  }
  const long lPage = ::sysconf(_SC_PAGESIZE);
  uint8_t lSum = 0;
  for (size_t i = size_t(aOffset); i < lLength; i += size_t(lPage))
    lSum ^= static_cast<const volatile uchar *>(lAddress)[i];
  (void)lSum;
  return lImage;
}

// Our own top-down files go straight from the file into the picture: no
// buffer, at most one copy. A null image when the file is not such a file.
QImage ReadOwnTopDown(QFile &aFile, const QByteArray &aHeader)
{
  const int32_t lWidth = int32_t(Get32(aHeader, 18));
  const int32_t lRawHeight = int32_t(Get32(aHeader, 22));
  const uint32_t lOffset = Get32(aHeader, 10);
  if (lRawHeight >= 0 || lWidth <= 0 || lWidth > kMaxSide || -int64_t(lRawHeight) > kMaxSide)
    return {};
  const int lHeight = -lRawHeight;
  const int64_t lBytes = int64_t(lWidth) * 4 * lHeight;
  if (lOffset < kFileHeaderSize + 40 || int64_t(lOffset) + lBytes > aFile.size())
    return {};
  if (lOffset % 16 == 0)
    if (QImage lMapped = MapPixels(aFile, lOffset, lWidth, lHeight); !lMapped.isNull())
      return lMapped;
  if (!aFile.seek(lOffset))
    return {};
  QImage lImage(lWidth, lHeight, QImage::Format_ARGB32);
  if (lImage.isNull() || lImage.bytesPerLine() != qsizetype(lWidth) * 4)
    return {};
  if (aFile.read(reinterpret_cast<char *>(lImage.bits()), lBytes) != lBytes)
    return {};
  return lImage;
}

} // namespace

bool SaveThumbnailBmp(const QImage &aImage, const QString &aFileName, QString *aReason)
{
  if (aImage.isNull() || aImage.width() > kMaxSide || aImage.height() > kMaxSide) {
    if (aReason)
      *aReason = QStringLiteral("the thumbnail is empty or too large");
    return false;
  }
  const QImage lImage = aImage.convertToFormat(QImage::Format_ARGB32);
  const qsizetype lRowBytes = qsizetype(lImage.width()) * 4;
  // One write: the file is written unbuffered.
  QByteArray lBytes = Header(lImage.width(), lImage.height());
  lBytes.reserve(lBytes.size() + lRowBytes * lImage.height());
  for (int y = 0; y < lImage.height(); ++y)
    lBytes.append(reinterpret_cast<const char *>(lImage.constScanLine(y)), lRowBytes);
  TSaveFile lFile(aFileName);
  if (lFile.open(QIODevice::WriteOnly) && lFile.write(lBytes) == lBytes.size() && CommitSaveFile(lFile))
    return true;
  if (aReason)
    *aReason = lFile.errorString();
  return false;
}

QImage LoadThumbnailBmp(const QString &aFileName)
{
  QFile lFile(aFileName);
  if (!lFile.open(QIODevice::ReadOnly))
    return {};
  const QByteArray lHeader = lFile.peek(kFileHeaderSize + kInfoHeaderSize);
  if (IsOwnLayout(lHeader))
    if (QImage lImage = ReadOwnTopDown(lFile, lHeader); !lImage.isNull())
      return lImage;
  lFile.seek(0);
  const QByteArray lData = lFile.readAll();
  if (IsOwnLayout(lData))
    return ReadOwnLayout(lData);
  QImage lImage;
  if (!lImage.loadFromData(lData, "BMP"))
    return {};
  return lImage.convertToFormat(QImage::Format_ARGB32);
}
