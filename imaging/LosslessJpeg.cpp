#include "imaging/LosslessJpeg.h"

#include "imaging/ImagingError.h"
#include "platform/SaveFileCommit.h"

#include <QFile>
#include <QString>
#include <memory>
#include <turbojpeg.h>

namespace {

struct TTransformRow {
  TLosslessJpegTransform Transform;
  int Op;
  int32_t Rotation;
};

const TTransformRow kTransforms[] = {
    {ljFlipHorizontal, TJXOP_HFLIP, 0}, {ljFlipVertical, TJXOP_VFLIP, 0},   {ljRotate90, TJXOP_ROT90, 9000},
    {ljRotate180, TJXOP_ROT180, 18000}, {ljRotate270, TJXOP_ROT270, 27000},
};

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

struct TBufferFree {
  void operator()(unsigned char *b) const { tjFree(b); }
};
using TBuffer = std::unique_ptr<unsigned char, TBufferFree>;

[[noreturn]] void Fail(const QString &aFileName, tjhandle aHandle)
{
  throw EImagingError(
      QStringLiteral("Unable to transform %1: %2").arg(aFileName, QString::fromLocal8Bit(tjGetErrorStr2(aHandle))));
}

QSize HeaderSize(const QString &aFileName, tjhandle aHandle, const unsigned char *aData, unsigned long aSize)
{
  int w = 0, h = 0, lSubsampling = 0, lColorspace = 0;
  if (tjDecompressHeader3(aHandle, aData, aSize, &w, &h, &lSubsampling, &lColorspace) != 0)
    Fail(aFileName, aHandle);
  return QSize(w, h);
}

} // namespace

int32_t LosslessJpegRotation(TLosslessJpegTransform aTransform)
{
  return Row(aTransform).Rotation;
}

TLosslessJpegResult LosslessJpegTransform(const QString &aFileName, TLosslessJpegTransform aTransform)
{
  const TTransformRow &lRow = Row(aTransform);
  QFile lIn(aFileName);
  if (!lIn.open(QIODevice::ReadOnly))
    throw EImagingError(QStringLiteral("Unable to read %1: %2").arg(aFileName, lIn.errorString()));
  const QByteArray lSource = lIn.readAll();
  lIn.close();
  const auto *lData = reinterpret_cast<const unsigned char *>(lSource.constData());
  const auto lSize = static_cast<unsigned long>(lSource.size());

  THandle lHandle(tjInitTransform());
  if (!lHandle)
    throw EImagingError(
        QStringLiteral("Unable to transform %1: %2").arg(aFileName, QString::fromLocal8Bit(tjGetErrorStr2(nullptr))));
  TLosslessJpegResult lResult;
  lResult.OldSize = HeaderSize(aFileName, lHandle.get(), lData, lSize);

  tjtransform lTransform{};
  lTransform.op = lRow.Op;
  // Markers are copied by default; edge blocks that cannot move whole go.
  lTransform.options = TJXOPT_TRIM;
  unsigned char *lOut = nullptr;
  unsigned long lOutSize = 0;
  // A warning (a damaged picture read as far as it goes) fails too: what
  // would be written in place of the original is not the whole picture.
  const int lRc = tjTransform(lHandle.get(), lData, lSize, 1, &lOut, &lOutSize, &lTransform, TJFLAG_STOPONWARNING);
  TBuffer lOutput(lOut);
  if (lRc != 0 || !lOutput || lOutSize == 0)
    Fail(aFileName, lHandle.get());
  lResult.NewSize = HeaderSize(aFileName, lHandle.get(), lOutput.get(), lOutSize);

  TSaveFile lFile(aFileName);
  if (!lFile.open(QIODevice::WriteOnly)
      || lFile.write(reinterpret_cast<const char *>(lOutput.get()), qint64(lOutSize)) != qint64(lOutSize)
      || !CommitSaveFile(lFile))
    throw EImagingError(QStringLiteral("Unable to write %1: %2").arg(aFileName, lFile.errorString()));
  return lResult;
}
