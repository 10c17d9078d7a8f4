// Lossless JPEG turns and flips against jpegtran: the same pixels, every
// marker kept, edge blocks trimmed, and nothing written over a broken file.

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

    const TLosslessJpegResult r = LosslessJpegTransform(lOurs, c.Transform);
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
  const TLosslessJpegResult r = LosslessJpegTransform(lName, ljRotate90);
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
