/*
 * Reads a whole JPEG file into memory, lets TurboJPEG rearrange its compressed blocks and writes
 * the result over the same file. The question about the edges to be lost and the transform itself
 * take the same path: table row, file bytes, header, cut. The transform works the cut out afresh
 * and goes on only when it matches the one agreed to. Nothing is written until the output exists
 * and its own header has been read back. No state is kept between calls, and failures leave as
 * EImagingError.
 */
#include "imaging/LosslessJpeg.h"

#include "imaging/ImagingError.h"
#include "platform/SaveFileCommit.h"

#include <QFile>
#include <QString>
#include <memory>
#include <turbojpeg.h>

namespace {

// Which partial edge blocks each transform cannot move: a mirror leaves the
// edge it mirrors across, and a quarter turn (a transpose and a mirror) the
// edge that mirror meets in the stored picture.
struct TTransformRow {
  TLosslessJpegTransform Transform;
  int Op;
  int32_t Rotation;
  bool CutsRight;
  bool CutsBottom;
};

// ljRotate90 brings the stored bottom edge to the left of the result, where a partial block cannot
// stand, hence CutsBottom; ljRotate270 brings the right edge to the top, hence CutsRight.
const TTransformRow kTransforms[] = {
    {ljFlipHorizontal, TJXOP_HFLIP, 0, true, false}, {ljFlipVertical, TJXOP_VFLIP, 0, false, true},
    {ljRotate90, TJXOP_ROT90, 9000, false, true},    {ljRotate180, TJXOP_ROT180, 18000, true, true},
    {ljRotate270, TJXOP_ROT270, 27000, true, false},
};

// Throws for a value without a row. Callers look the row up before they read the file, so a bad
// value costs no disk access.
const TTransformRow &Row(TLosslessJpegTransform aTransform)
{
  for (const TTransformRow &r : kTransforms)
    if (r.Transform == aTransform)
      return r;
  throw EImagingError(QStringLiteral("Unknown lossless JPEG transformation %1.").arg(int(aTransform)));
}

struct THandleFree {
  void operator()(void *h) const { tjDestroy(h); }
};
using THandle = std::unique_ptr<void, THandleFree>;

// TurboJPEG allocates the output itself, so it must go back through tjFree, not delete or free.
struct TBufferFree {
  void operator()(unsigned char *b) const { tjFree(b); }
};
using TBuffer = std::unique_ptr<unsigned char, TBufferFree>;

// The text is the handle's latest error, so call this before anything else uses the handle.
[[noreturn]] void Fail(const QString &aFileName, tjhandle aHandle)
{
  throw EImagingError(
      QStringLiteral("Unable to transform %1: %2").arg(aFileName, QString::fromLocal8Bit(tjGetErrorStr2(aHandle))));
}

struct THeader {
  QSize Size;
  QSize Block;
};

THeader ReadHeader(const QString &aFileName, tjhandle aHandle, const unsigned char *aData, unsigned long aSize)
{
  int w = 0, h = 0, lSubsampling = 0, lColorspace = 0;
  if (tjDecompressHeader3(aHandle, aData, aSize, &w, &h, &lSubsampling, &lColorspace) != 0)
    Fail(aFileName, aHandle);
  // The value indexes the two MCU tables below, which have TJ_NUMSAMP entries; the check keeps an
  // unrecognised subsampling from reading outside them.
  if (lSubsampling < 0 || lSubsampling >= TJ_NUMSAMP)
    throw EImagingError(QStringLiteral("Unable to transform %1: its colour subsampling is not known").arg(aFileName));
  // For example, 4:4:4 gives blocks of 8 x 8 pixels, 4:2:2 gives 16 x 8 and 4:2:0 gives 16 x 16.
  return {QSize(w, h), QSize(tjMCUWidth[lSubsampling], tjMCUHeight[lSubsampling])};
}

THandle NewHandle(const QString &aFileName)
{
  THandle lHandle(tjInitTransform());
  // With no handle to ask, the error text comes from the library's general one, by a null handle.
  if (!lHandle)
    throw EImagingError(
        QStringLiteral("Unable to transform %1: %2").arg(aFileName, QString::fromLocal8Bit(tjGetErrorStr2(nullptr))));
  return lHandle;
}

QByteArray ReadJpeg(const QString &aFileName)
{
  QFile lIn(aFileName);
  if (!lIn.open(QIODevice::ReadOnly))
    throw EImagingError(QStringLiteral("Unable to read %1: %2").arg(aFileName, lIn.errorString()));
  const QByteArray lSource = lIn.readAll();
  // readAll returns what it got even when reading fails midway, so only this check tells a short
  // read from a whole file.
  if (lIn.error() != QFileDevice::NoError)
    throw EImagingError(QStringLiteral("Unable to read %1: %2").arg(aFileName, lIn.errorString()));
  return lSource;
}

// A 1003 x 757 picture with 16 x 16 blocks has 11 pixels over on the right and 5 at the bottom.
// ljRotate90 cuts only the bottom, giving Right 0 and Bottom 5; ljRotate180 cuts both.
TLosslessJpegCut CutOf(const TTransformRow &aRow, const THeader &aHeader)
{
  TLosslessJpegCut lCut;
  lCut.Block = aHeader.Block;
  lCut.Size = aHeader.Size;
  if (aRow.CutsRight)
    lCut.Right = aHeader.Size.width() % aHeader.Block.width();
  if (aRow.CutsBottom)
    lCut.Bottom = aHeader.Size.height() % aHeader.Block.height();
  return lCut;
}

// A view, not a copy: it holds only while aData lives unchanged.
const unsigned char *Bytes(const QByteArray &aData)
{
  return reinterpret_cast<const unsigned char *>(aData.constData());
}

} // namespace

QString LosslessNoWholeBlockReason(const TLosslessJpegCut &aCut)
{
  // Right is a remainder, so it reaches the width only when the width is below one block: 9 % 16
  // is 9. When both sides are too small, the width is named.
  const bool lWidth = aCut.Right > 0 && aCut.Right >= aCut.Size.width();
  return QStringLiteral("Its %1 of %2 pixels is less than one block of %3 pixels, and a JPEG picture moves without "
                        "loss only in whole blocks")
      .arg(lWidth ? QStringLiteral("width") : QStringLiteral("height"))
      .arg(lWidth ? aCut.Size.width() : aCut.Size.height())
      .arg(lWidth ? aCut.Block.width() : aCut.Block.height());
}

int32_t LosslessJpegRotation(TLosslessJpegTransform aTransform)
{
  return Row(aTransform).Rotation;
}

TLosslessJpegCut LosslessJpegCut(const QString &aFileName, TLosslessJpegTransform aTransform)
{
  const TTransformRow &lRow = Row(aTransform);
  const QByteArray lSource = ReadJpeg(aFileName);
  THandle lHandle = NewHandle(aFileName);
  return CutOf(lRow, ReadHeader(aFileName, lHandle.get(), Bytes(lSource), static_cast<unsigned long>(lSource.size())));
}

TLosslessJpegResult LosslessJpegTransform(const QString &aFileName, TLosslessJpegTransform aTransform,
                                          const TLosslessJpegCut &aAgreedCut)
{
  const TTransformRow &lRow = Row(aTransform);
  const QByteArray lSource = ReadJpeg(aFileName);
  const unsigned char *lData = Bytes(lSource);
  const auto lSize = static_cast<unsigned long>(lSource.size());

  THandle lHandle = NewHandle(aFileName);
  const THeader lHeader = ReadHeader(aFileName, lHandle.get(), lData, lSize);
  const TLosslessJpegCut lCut = CutOf(lRow, lHeader);
  if (lCut.NoWholeBlock())
    throw EImagingError(QStringLiteral("Unable to transform %1: %2.").arg(aFileName, LosslessNoWholeBlockReason(lCut)));
  // Without a cut on either side, Block and Size are not compared, as a default aAgreedCut has
  // none. With one, all fields must match: a height changed from 757 to 773 still leaves 5 pixels
  // over, but Size differs and the file is refused.
  if (lCut.Cuts() != aAgreedCut.Cuts() || (lCut.Cuts() && lCut != aAgreedCut))
    throw EImagingError(
        aAgreedCut.Cuts()
            ? QStringLiteral("Unable to transform %1: the file changed after the question about it.").arg(aFileName)
            : QStringLiteral("Unable to transform %1 without cutting off its edges.").arg(aFileName));
  TLosslessJpegResult lResult;
  lResult.OldSize = lHeader.Size;

  tjtransform lTransform{};
  lTransform.op = lRow.Op;
  // Markers are copied by default. Only the edges agreed to go: without
  // them the library itself refuses a transform that is not perfect.
  lTransform.options = lCut.Cuts() ? TJXOPT_TRIM : TJXOPT_PERFECT;
  // Null and 0 make the library allocate the buffer.
  unsigned char *lOut = nullptr;
  unsigned long lOutSize = 0;
  // A warning (a damaged picture read as far as it goes) fails too: what
  // would be written in place of the original is not the whole picture.
  const int lRc = tjTransform(lHandle.get(), lData, lSize, 1, &lOut, &lOutSize, &lTransform, TJFLAG_STOPONWARNING);
  // Takes ownership before the result is tested, so that a buffer left by a failed transform is
  // freed too.
  TBuffer lOutput(lOut);
  if (lRc != 0 || !lOutput || lOutSize == 0)
    Fail(aFileName, lHandle.get());
  // The new size is read from the output rather than calculated. This comes before the file is
  // opened for writing, so output with an unreadable header leaves the original alone.
  lResult.NewSize = ReadHeader(aFileName, lHandle.get(), lOutput.get(), lOutSize).Size;

  TSaveFile lFile(aFileName);
  // The steps stop at the first failure, so a short write is never committed.
  if (!lFile.open(QIODevice::WriteOnly)
      || lFile.write(reinterpret_cast<const char *>(lOutput.get()), qint64(lOutSize)) != qint64(lOutSize)
      || !CommitSaveFile(lFile))
    throw EImagingError(QStringLiteral("Unable to write %1: %2").arg(aFileName, lFile.errorString()));
  return lResult;
}
