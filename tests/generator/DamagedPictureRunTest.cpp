// A damaged picture in a whole gallery run: it is used as far as it reads,
// and the decoder's warning reaches the run's list, naming the file. A
// picture that cannot be made at all stays out of the pages.

#include "GeneratorTestUtil.h"
#include "common/DecodeSteps.h"
#include "common/TestJpegs.h"
#include "core/Globals.h"
#include "imaging/ImagingError.h"
#include "imaging/ImgUtils.h"

#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QScopeGuard>
#include <utility>

class DamagedPictureRunTest : public GalleryRunFixture {};

TEST_F(DamagedPictureRunTest, ATruncatedJpegIsKeptAndWarnedAbout)
{
  MakePicture(QStringLiteral("whole.jpg"), 400, 300);
  const QString lCut = MakePicture(QStringLiteral("cut.jpg"), 400, 300);
  {
    QFile lFile(lCut);
    ASSERT_TRUE(lFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lFile.resize(lFile.size() * 2 / 3));
  }
  const QString kLibjpegText = QStringLiteral("Premature end of JPEG file");
  if (HaveTool("djpeg")) {
    const TToolResult lDjpeg =
        RunTool(QStringLiteral("djpeg"), {QStringLiteral("-outfile"), QStringLiteral("/dev/null"), lCut});
    EXPECT_TRUE(lDjpeg.Err.contains(kLibjpegText)) << lDjpeg.Err.toStdString();
  }

  TGalleryRunView lView;
  TGalleryRun lRun(&lView, true);
  ASSERT_TRUE(PerformKelnoActionsWaitCompleted());
  EXPECT_FALSE(lRun.ExceptionRaised()) << lRun.LogLines.join(QLatin1Char('\n')).toStdString();
  const QStringList lWarnings = lRun.LogLines.filter(QStringLiteral(" may be damaged"));
  ASSERT_EQ(lWarnings.size(), 1) << lRun.LogLines.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(lWarnings[0].endsWith(QStringLiteral(" Warning: The picture \"") + lCut
                                    + QStringLiteral("\" may be damaged: ") + kLibjpegText))
      << lWarnings[0].toStdString();
  for (const QString &lOutput :
       {GetThumbnailFolderName() + QStringLiteral("/tncut.jpg"), GetImagesFolderName() + QStringLiteral("/cut.jpg")}) {
    QImageReader lReader(lOutput);
    EXPECT_EQ(lReader.format(), "jpeg") << lOutput.toStdString();
    EXPECT_TRUE(lReader.size().isValid()) << lOutput.toStdString();
  }
}

// A header claiming 60000 x 60000 pixels that its bytes cannot hold: neither
// thumbnail nor image can be made, so no page links to it; the log names it.
TEST_F(DamagedPictureRunTest, APictureThatCannotBeMadeIsLeftOutOfThePages)
{
  MakePicture(QStringLiteral("whole.jpg"), 400, 300);
  const QString lClaim = MakePicture(QStringLiteral("claim.jpg"), 64, 48);
  const QByteArray lClaimed = WithClaimedJpegSize(TTempFolder::Read(lClaim), 60000, 60000);
  QFile lFile(lClaim);
  ASSERT_TRUE(lFile.open(QIODevice::WriteOnly) && lFile.write(lClaimed) == lClaimed.size());
  lFile.close();
  QFile lEmpty(fSource + QStringLiteral("/empty.jpg"));
  ASSERT_TRUE(lEmpty.open(QIODevice::WriteOnly));
  lEmpty.close();
  // Each failure goes on without a question, as in an unattended run.
  const bool lWarn = std::exchange(Settings.WarnOnGalleryCreationExceptions, false);
  const auto lRestore = qScopeGuard([lWarn] { Settings.WarnOnGalleryCreationExceptions = lWarn; });

  TGalleryRunView lView;
  TGalleryRun lRun(&lView, true);
  ASSERT_TRUE(PerformKelnoActionsWaitCompleted());
  const QString lLog = lRun.LogLines.join(QLatin1Char('\n'));
  EXPECT_FALSE(lRun.ExceptionRaised()) << lLog.toStdString();
  // Named once, with the reason of its first failure.
  const QStringList lNamed = lRun.LogLines.filter(lClaim);
  ASSERT_EQ(lNamed.size(), 1) << lLog.toStdString();
  EXPECT_TRUE(lNamed[0].contains(QStringLiteral(" Error: Unable to create thumbnail  for \"%1\". ").arg(lClaim)))
      << lLog.toStdString();
  QString lPages;
  for (QDirIterator it(Settings.TargetFolder, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
       it.hasNext();)
    lPages += QString::fromUtf8(TTempFolder::Read(it.next()));
  EXPECT_TRUE(lPages.contains(QLatin1String("whole.jpg"))) << lPages.left(3000).toStdString();
  EXPECT_FALSE(lPages.contains(QLatin1String("claim.jpg")));
  // The empty file shows its file icon: no page points at a missing picture.
  EXPECT_EQ(MissingLocalFiles(Settings.TargetFolder).join(QStringLiteral("; ")).toStdString(), "");
  // An icon is no picture made of it: both count as failed.
  EXPECT_EQ(lRun.ClosingLine(),
            QStringLiteral("Creating gallery completed with 2 error(s): 1 picture(s) made, 2 failed"));
}

// A picture the decoder refuses is refused once in a run: its thumbnail's
// decode is all it costs, its image is not decoded again, and it counts as
// one error and one picture that failed, in the run's closing line too.
TEST_F(DamagedPictureRunTest, ARefusedPictureIsDecodedAndCountedOnce)
{
  const struct {
    const char *Name;
    QByteArray Data;
  } kCases[] = {
      // Refused where its data ends, hundreds of rows into the decode.
      {"empty restart intervals beyond an ordinary picture", UniformGreyJpeg(11000, 11000, 8, 1)},
      // Refused from its header, before a row is decoded.
      {"a header claiming more than its data holds",
       WithClaimedJpegSize(TTempFolder::Read(MakePicture(QStringLiteral("small.jpg"), 64, 48)), 60000, 60000)},
  };
  QFile::remove(fSource + QStringLiteral("/small.jpg"));
  const bool lWarn = std::exchange(Settings.WarnOnGalleryCreationExceptions, false);
  const auto lRestore = qScopeGuard([lWarn] { Settings.WarnOnGalleryCreationExceptions = lWarn; });
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    const QString lFile = fTemp.Write(QStringLiteral("pictures/refused.jpg"), c.Data);
    int lOneDecode = 0;
    {
      const TDecodeStepCount lSteps;
      TBitmap32 b;
      EXPECT_THROW(LoadImage32(b, lFile, 0, 200, 200), EImagingError);
      lOneDecode = lSteps.Steps();
    }
    const TDecodeStepCount lSteps;
    TGalleryRunView lView;
    TGalleryRun lRun(&lView, true);
    ASSERT_TRUE(PerformKelnoActionsWaitCompleted());
    const QString lLog = lRun.LogLines.join(QLatin1Char('\n'));
    EXPECT_FALSE(lRun.ExceptionRaised()) << lLog.toStdString();
    EXPECT_EQ(lSteps.Steps(), lOneDecode);
    EXPECT_EQ(lRun.LogLines.filter(QStringLiteral(" Error: ")).size(), 1) << lLog.toStdString();
    EXPECT_EQ(lRun.ClosingLine(), QStringLiteral("Creating gallery completed with 1 error(s): 0 picture(s) made, 1 "
                                                 "failed"));
  }
}
