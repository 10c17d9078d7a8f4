// A damaged picture in a whole gallery run: it is used as far as it reads,
// and the decoder's warning reaches the run's list, naming the file.

#include "GeneratorTestUtil.h"
#include "core/Globals.h"

#include <QFile>
#include <QImageReader>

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
