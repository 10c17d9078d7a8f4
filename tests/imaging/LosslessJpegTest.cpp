// Lossless JPEG turns and flips against jpegtran: the same pixels, every
// marker kept, edge blocks cut off only where agreed, and nothing written
// over a broken file.

#include "imaging/LosslessJpeg.h"
#include "ImagingTestUtil.h"
#include "common/TestUtil.h"
#include "imaging/Bitmap32.h"
#include "imaging/ImagingError.h"
#include "imaging/JpegCodec.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <turbojpeg.h>

namespace {

bool HaveTools(std::initializer_list<const char *> aTools)
{
  for (const char *t : aTools)
    if (QStandardPaths::findExecutable(QLatin1String(t)).isEmpty())
      return false;
  return true;
}

QImage Decoded(const QString &aFileName)
{
  const QByteArray lData = TTempFolder::Read(aFileName);
  TBitmap32 b;
  DecodeJpeg(reinterpret_cast<const uint8_t *>(lData.constData()), size_t(lData.size()), 0, 0, b);
  return b.Image().copy();
}

// "APP1 1234" for each metadata segment exiv2 lists, in file order.
QStringList MetadataSegments(const QString &aFileName)
{
  QStringList lList;
  const QString lOut = QString::fromUtf8(RunTool("exiv2", {"-pS", aFileName}).Out);
  static const QRegularExpression kLine(QStringLiteral("0x[0-9a-f]{4} (APP(?:1|13)|COM)\\s*\\|\\s*(\\d+)"));
  for (auto m = kLine.globalMatch(lOut); m.hasNext();) {
    const auto lMatch = m.next();
    lList << lMatch.captured(1) + QLatin1Char(' ') + lMatch.captured(2);
  }
  return lList;
}

// 4:2:0 blocks are 16 x 16: 70 x 45 leaves partial blocks on both edges.
QString TaggedJpeg(const TTempFolder &aFolder, const QString &aName)
{
  const QString lName = SavePicture(aFolder.File(aName), PatternImage(70, 45), "JPG", 90);
  const TToolOutput r = RunTool("exiftool", {"-q", "-overwrite_original", "-Orientation#=6", "-Artist=Ann Example",
                                             "-IPTC:Keywords=harbour", "-Comment=Evening light", lName});
  EXPECT_EQ(r.ExitCode, 0);
  return lName;
}

// A JPEG of aSize with the colour subsampling aSubsampling (TJSAMP_...).
QString Encoded(const TTempFolder &aFolder, const QString &aName, QSize aSize, int aSubsampling)
{
  const QImage lImage = PatternImage(aSize.width(), aSize.height()).convertToFormat(QImage::Format_RGBX8888);
  tjhandle lHandle = tjInitCompress();
  unsigned char *lOut = nullptr;
  unsigned long lSize = 0;
  const int lRc = tjCompress2(lHandle, lImage.constBits(), lImage.width(), int(lImage.bytesPerLine()), lImage.height(),
                              TJPF_RGBX, &lOut, &lSize, aSubsampling, 90, 0);
  const QByteArray lJpeg(reinterpret_cast<const char *>(lOut), qsizetype(lSize));
  tjFree(lOut);
  tjDestroy(lHandle);
  EXPECT_EQ(lRc, 0);
  return aFolder.Write(aName, lJpeg);
}

} // namespace

TEST(LosslessJpeg, EqualsJpegtranWithTrimAndKeepsEveryMarker)
{
  if (!HaveTools({"jpegtran", "exiftool", "exiv2"}))
    GTEST_SKIP() << "jpegtran, exiftool or exiv2 is not available";
  const struct {
    TLosslessJpegTransform Transform;
    QStringList JpegtranOp;
    int32_t Rotation;
  } kCases[] = {
      {ljFlipHorizontal, {"-flip", "horizontal"}, 0}, {ljFlipVertical, {"-flip", "vertical"}, 0},
      {ljRotate90, {"-rotate", "90"}, 9000},          {ljRotate180, {"-rotate", "180"}, 18000},
      {ljRotate270, {"-rotate", "270"}, 27000},
  };
  TTempFolder lFolder;
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.JpegtranOp.join(QLatin1Char(' ')).toStdString());
    const QString lOurs = TaggedJpeg(lFolder, QStringLiteral("ours.jpg"));
    const QString lTheirs = lFolder.File(QStringLiteral("theirs.jpg"));
    const QStringList lBefore = MetadataSegments(lOurs);
    ASSERT_EQ(lBefore.size(), 3) << lBefore.join(QLatin1Char(',')).toStdString();
    ASSERT_EQ(RunTool("jpegtran",
                      QStringList{"-copy", "all"} + c.JpegtranOp + QStringList{"-trim", "-outfile", lTheirs, lOurs})
                  .ExitCode,
              0);

    const TLosslessJpegResult r = LosslessJpegTransform(lOurs, c.Transform, LosslessJpegCut(lOurs, c.Transform));
    const QImage lExpected = Decoded(lTheirs);
    EXPECT_EQ(r.OldSize, QSize(70, 45));
    EXPECT_EQ(r.NewSize, lExpected.size());
    EXPECT_TRUE(Decoded(lOurs) == lExpected) << "pixel for pixel";
    EXPECT_EQ(MetadataSegments(lOurs), lBefore);
    EXPECT_EQ(RunTool("exiftool", {"-s3", "-n", "-Orientation", lOurs}).Out.trimmed(), QByteArray("6"))
        << "the orientation is left as it was";
    EXPECT_EQ(LosslessJpegRotation(c.Transform), c.Rotation);
  }
}

TEST(LosslessJpeg, TheTrimmedEdgeIsTheLeftOrTopOne)
{
  // Rotating by 90 drops the source's bottom partial blocks, which land on
  // the left: the result is narrower, as tall as the source is wide.
  TTempFolder lFolder;
  const QString lName = SavePicture(lFolder.File(QStringLiteral("p.jpg")), PatternImage(70, 45), "JPG", 90);
  const TLosslessJpegResult r = LosslessJpegTransform(lName, ljRotate90, LosslessJpegCut(lName, ljRotate90));
  EXPECT_EQ(r.NewSize, QSize(32, 70));
  const TLosslessJpegResult r2 = LosslessJpegTransform(lName, ljFlipHorizontal);
  EXPECT_EQ(r2.OldSize, QSize(32, 70));
  EXPECT_EQ(r2.NewSize, QSize(32, 70)) << "whole blocks stay whole";
}

TEST(LosslessJpeg, ABrokenOrForeignFileIsLeftAsItWas)
{
  TTempFolder lFolder;
  const QString lPng = SavePicture(lFolder.File(QStringLiteral("p.png")), PatternImage(40, 40), "PNG");
  const QByteArray lPngBytes = TTempFolder::Read(lPng);
  EXPECT_THROW(LosslessJpegTransform(lPng, ljRotate90), EImagingError);
  EXPECT_EQ(TTempFolder::Read(lPng), lPngBytes);

  // A cut-off JPEG file: the part that is there would replace the whole.
  const QString lJpeg = SavePicture(lFolder.File(QStringLiteral("cut.jpg")), PatternImage(64, 64), "JPG", 90);
  QByteArray lCut = TTempFolder::Read(lJpeg);
  lCut.chop(lCut.size() / 2);
  lFolder.Write(QStringLiteral("cut.jpg"), lCut);
  EXPECT_THROW(LosslessJpegTransform(lJpeg, ljRotate180), EImagingError);
  EXPECT_EQ(TTempFolder::Read(lJpeg), lCut);
  EXPECT_EQ(QDir(lFolder.Path()).entryList(QDir::Files).size(), 2) << "no temporary file stays behind";
}

// What each transform would cut off, by the picture's size and blocks: the
// edge it cannot move, as many pixels as stand past the last whole block.
// Without agreement such a picture stays as it is; with it exactly those
// pixels go. A picture that changed after it was asked about stays too.
TEST(LosslessJpeg, EdgesGoOnlyWhereAgreed)
{
  const struct {
    const char *Name;
    QSize Size;
    int Subsampling;
    TLosslessJpegTransform Transform;
    int Right, Bottom;
  } kCases[] = {
      {"whole 4:2:0 blocks", {400, 256}, TJSAMP_420, ljRotate90, 0, 0},
      {"whole 4:2:0 blocks", {400, 256}, TJSAMP_420, ljRotate180, 0, 0},
      {"the bottom edge", {400, 250}, TJSAMP_444, ljRotate90, 0, 2},
      {"the bottom edge", {400, 250}, TJSAMP_444, ljFlipVertical, 0, 2},
      {"the edge a flip leaves", {400, 250}, TJSAMP_444, ljFlipHorizontal, 0, 0},
      {"the right edge", {70, 48}, TJSAMP_420, ljRotate270, 6, 0},
      {"the right edge", {70, 48}, TJSAMP_420, ljFlipHorizontal, 6, 0},
      {"both edges", {70, 45}, TJSAMP_420, ljRotate180, 6, 13},
      {"4:2:2 blocks", {70, 45}, TJSAMP_422, ljRotate180, 6, 5},
      {"grey blocks", {70, 45}, TJSAMP_GRAY, ljRotate90, 0, 5},
      {"one grey block", {8, 8}, TJSAMP_GRAY, ljRotate90, 0, 0},
      {"less than a block high", {8, 8}, TJSAMP_420, ljRotate90, 0, 8},
      {"less than a block high", {17, 9}, TJSAMP_420, ljRotate90, 0, 9},
      {"small, with whole blocks left", {17, 9}, TJSAMP_444, ljRotate180, 1, 1},
      {"less than a block either way", {5, 5}, TJSAMP_444, ljRotate180, 5, 5},
  };
  TTempFolder lFolder;
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    SCOPED_TRACE(int(c.Transform));
    const QString lFile = Encoded(lFolder, QStringLiteral("p.jpg"), c.Size, c.Subsampling);
    const TLosslessJpegCut lCut = LosslessJpegCut(lFile, c.Transform);
    EXPECT_EQ(std::pair(lCut.Right, lCut.Bottom), std::pair(c.Right, c.Bottom));
    EXPECT_EQ(lCut.Block, QSize(tjMCUWidth[c.Subsampling], tjMCUHeight[c.Subsampling]));
    const QByteArray lBefore = TTempFolder::Read(lFile);
    // An edge that is all partial blocks: nothing can move without loss.
    EXPECT_EQ(lCut.NoWholeBlock(), c.Right == c.Size.width() || c.Bottom == c.Size.height());
    if (lCut.NoWholeBlock()) {
      EXPECT_THROW(LosslessJpegTransform(lFile, c.Transform, lCut), EImagingError);
      EXPECT_EQ(TTempFolder::Read(lFile), lBefore) << "refused even when agreed";
      continue;
    }
    if (lCut.Cuts()) {
      EXPECT_THROW(LosslessJpegTransform(lFile, c.Transform), EImagingError);
      EXPECT_EQ(TTempFolder::Read(lFile), lBefore) << "nothing goes unasked";
    }
    const TLosslessJpegResult r = LosslessJpegTransform(lFile, c.Transform, lCut);
    const QSize lLeft(c.Size.width() - c.Right, c.Size.height() - c.Bottom);
    EXPECT_EQ(r.NewSize, LosslessJpegRotation(c.Transform) % 18000 == 0 ? lLeft : lLeft.transposed());
    EXPECT_EQ(Decoded(lFile).size(), r.NewSize);
  }
  // Asked about a picture of another size than the one now there.
  const QString lFile = Encoded(lFolder, QStringLiteral("p.jpg"), {70, 45}, TJSAMP_420);
  const TLosslessJpegCut lAsked = LosslessJpegCut(lFile, ljRotate90);
  Encoded(lFolder, QStringLiteral("p.jpg"), {70, 42}, TJSAMP_420);
  const QByteArray lNow = TTempFolder::Read(lFile);
  EXPECT_THROW(LosslessJpegTransform(lFile, ljRotate90, lAsked), EImagingError);
  EXPECT_EQ(TTempFolder::Read(lFile), lNow);
}
