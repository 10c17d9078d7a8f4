// Movies as pictures: the poster frame at 10 percent, at a stored time and
// past the end; the errors of movies without a usable video stream; sizes.
// The movies are made by ffmpeg from raw frames, frame i a known grey.

#include "ImagingTestUtil.h"
#include "common/TestUtil.h"

#include "core/Globals.h"
#include "database/DataModule1.h"
#include "database/movie_image_db.h"
#include "imaging/ImgUtils.h"
#include "imaging/movie_image.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 64, kHeight = 48, kFps = 10, kFrames = 20; // two seconds

int GreyOfFrame(int i)
{
  return 10 + 10 * i;
}

// The raw grey frames, written once.
QString RawFrames(const TTempFolder &aFolder, int aFrames)
{
  QByteArray lRaw;
  for (int i = 0; i < aFrames; ++i)
    lRaw += QByteArray(kWidth * kHeight, char(GreyOfFrame(i)));
  return aFolder.Write(QStringLiteral("frames%1.gray").arg(aFrames), lRaw);
}

// ffmpeg's inputs and output options for one kind of test movie.
QString MakeMovie(const TTempFolder &aFolder, const QString &aName, const QStringList &aArgs)
{
  const QString lFile = aFolder.File(aName);
  TToolOutput r = RunTool(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y"} + aArgs + QStringList{lFile});
  EXPECT_EQ(r.ExitCode, 0) << "ffmpeg could not make " << aName.toStdString();
  return lFile;
}

QStringList GreyInput(const TTempFolder &aFolder, int aFrames, int aFps = kFps)
{
  return {"-f",       "rawvideo",
          "-pix_fmt", "gray",
          "-s",       QStringLiteral("%1x%2").arg(kWidth).arg(kHeight),
          "-r",       QString::number(aFps),
          "-i",       RawFrames(aFolder, aFrames)};
}

// One key frame only, so a frame found by seeking alone would be frame 0.
const QStringList kVideoCodec = {"-c:v", "mpeg4", "-q:v", "1", "-g", "1000"};
const QStringList kTone = {"-f", "lavfi", "-i", "sine=frequency=440:duration=2"};

double sStoredTime = -1;
void StoredTime(const QString &, double &aTime)
{
  if (sStoredTime >= 0)
    aTime = sStoredTime;
}

class MovieImageTest : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    sFolder = new TTempFolder;
    sMovie = MakeMovie(*sFolder, "grey.avi", GreyInput(*sFolder, kFrames) + kVideoCodec);
  }
  static void TearDownTestSuite() { delete sFolder; }
  void TearDown() override { BeforeLoadMovieImageEvent = nullptr; }

  static int GreyAtCentre(const QString &aMovie)
  {
    TBitmap32 b;
    LoadImage32(b, aMovie, 0, 0, 0);
    EXPECT_EQ(b.Width(), kWidth);
    EXPECT_EQ(AlphaOf(b.Pixel(kWidth / 2, kHeight / 2)), 255);
    return GreenOf(b.Pixel(kWidth / 2, kHeight / 2));
  }
  static std::string LoadError(const QString &aMovie)
  {
    TBitmap32 b;
    try {
      LoadImage32(b, aMovie, 0, 0, 0);
    } catch (const std::exception &e) {
      return e.what();
    }
    return "no error";
  }

  static TTempFolder *sFolder;
  static QString sMovie;
};
TTempFolder *MovieImageTest::sFolder = nullptr;
QString MovieImageTest::sMovie;

TEST_F(MovieImageTest, PosterFrameIsTheFrameAtTheTimeAskedFor)
{
  BeforeLoadMovieImageEvent = StoredTime;
  const struct {
    double Stored;
    int Frame;
  } kCases[] = {
      {-1, 2},              // none stored: 10 percent of two seconds
      {1.25, 12},           // between key frames: decoded up to it
      {1.3, 13},            // exactly a frame's start
      {0, 0},     {7.5, 2}, // past the end: 10 percent
  };
  for (const auto &c : kCases) {
    sStoredTime = c.Stored;
    EXPECT_NEAR(GreyAtCentre(sMovie), GreyOfFrame(c.Frame), 4) << "stored time " << c.Stored;
  }
}

TEST_F(MovieImageTest, PosterTimeComesFromTheImageDatabase)
{
  TTempFolder lData;
  Settings.DatabaseFile = lData.File(QStringLiteral("kelno.sqlite"));
  BeforeLoadMovieImageEvent = GetMoviePosterFrameTimeFromDB;
  // Without a database file nothing is stored, and none is created.
  EXPECT_NEAR(GreyAtCentre(sMovie), GreyOfFrame(2), 4);
  EXPECT_FALSE(QFileInfo::exists(Settings.DatabaseFile));

  auto lModule = std::make_unique<TDataModule1>();
  // A row that holds a check mark but no time.
  lModule->SaveImageSelected(sMovie, false);
  EXPECT_NEAR(GreyAtCentre(sMovie), GreyOfFrame(2), 4);
  lModule->SaveMoviePosterFrameTime(sMovie, 1.55);
  EXPECT_NEAR(GreyAtCentre(sMovie), GreyOfFrame(15), 4);
  EXPECT_EQ(MovieDB_Database, nullptr); // each lookup closes its connection
  lModule.reset();
  Settings.DatabaseFile.clear();
}

TEST_F(MovieImageTest, VideoAfterAnAudioStreamIsFound)
{
  const QString lMovie = MakeMovie(*sFolder, "audio-first.avi",
                                   kTone + GreyInput(*sFolder, kFrames)
                                       + QStringList{"-map", "0:a", "-map", "1:v", "-c:a", "pcm_s16le"} + kVideoCodec);
  EXPECT_NEAR(GreyAtCentre(lMovie), GreyOfFrame(2), 4);
}

TEST_F(MovieImageTest, MoviesWithoutAUsableVideoStreamFailWithTheirReason)
{
  const QString lAudio = MakeMovie(*sFolder, "audio.avi", kTone + QStringList{"-c:a", "pcm_s16le"});
  const QString lShort = MakeMovie(*sFolder, "short.avi", GreyInput(*sFolder, 1, 25) + kVideoCodec); // 0.04 s
  const QString lBroken = sFolder->Write(QStringLiteral("broken.mp4"), QByteArray("not a movie at all"));
  const struct {
    QString File;
    const char *Reason;
  } kCases[] = {
      {lAudio, "No video stream found."}, {lShort, "Getting frame failed."}, {lBroken, "Getting frame failed."}};
  for (const auto &c : kCases) {
    const std::string lError = LoadError(c.File);
    EXPECT_NE(lError.find("Unable to get frame from movie \"" + c.File.toStdString() + "\"."), std::string::npos)
        << lError;
    EXPECT_NE(lError.find(c.Reason), std::string::npos) << lError;
    EXPECT_NE(lError.find("Make sure the correct video codec has been installed."), std::string::npos);
  }
}

TEST_F(MovieImageTest, SizeIsTheStreamsTurnedByTheRotation)
{
  int h = 0, w = 0;
  GetImageSize(sMovie, 0, h, w);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  GetImageSize(sMovie, 9000, h, w);
  EXPECT_EQ(w, kHeight);
  EXPECT_EQ(h, kWidth);

  TBitmap32 b;
  LoadImage32(b, sMovie, 27000, 0, 0);
  EXPECT_EQ(b.Width(), kHeight);
  EXPECT_EQ(b.Height(), kWidth);

  const QString lAudio = MakeMovie(*sFolder, "tone.mov", kTone + QStringList{"-c:a", "pcm_s16le"});
  GetImageSize(lAudio, 9000, h, w);
  EXPECT_EQ(w, -1);
  EXPECT_EQ(h, -1);
  TImageFileInfo lInfo;
  ASSERT_TRUE(GetImageFileInfo(lAudio, lInfo, true));
  EXPECT_EQ(lInfo.Width, -1);
  EXPECT_EQ(lInfo.PixelFormat, pf24bit);
}

} // namespace
