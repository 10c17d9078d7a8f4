// Building thumbnails and resized images: user crop, margins too large,
// filters, copies, effect pictures read once, and one whole folder.

#include "ImagingTestUtil.h"
#include "ThumbNailTestUtil.h"
#include "core/Globals.h"
#include "core/ImageInfoList.h"
#include "core/ImageServicesForward.h"
#include "core/KelnoErrors.h"
#include "generator/HTMLPagePass.h"
#include "generator/pictures/ThumbNail.h"
#include "imaging/ImgUtils.h"
#include "imaging/twImageborders/EffectPictureCache.h"
#include "imaging/twImageborders/ImageEffectChain.h"
#include "imaging/twImageborders/imageborders.h"
#include "imaging/twgr32.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>
#include <atomic>
#include <thread>

namespace {

// Reads a written file back, so the tests compare what reached the disk. Where they compare with
// pixels worked out in memory, they set the output to PNG, since JPEG loss would break an exact
// match.
TBitmap32 Loaded(const QString &aFileName)
{
  TBitmap32 b;
  LoadImage32(b, aFileName, 0, 0, 0);
  return b;
}

// Exact equality without tolerance. It suits PNG output, or two JPEGs built from the same pixels
// by the same encoder.
bool SamePixels(const TBitmap32 &a, const TBitmap32 &b)
{
  return a.Width() == b.Width() && a.Height() == b.Height() && a.Image() == b.Image();
}

// The worker's half of a thumbnail: decode into b, then build from b and write the file. The run
// is only read here, so several threads may pass the same one.
void BuildThumbnail(const TThumbNailRun &aRun, TBaseImageInfo &r)
{
  TBitmap32 b;
  LoadThumbnailSource(aRun, r, b);
  Create_ThumbNail_ThreadSafe(aRun, r, b);
}

void BuildImage(const TThumbNailRun &aRun, TKelnoImageInfo &r)
{
  TBitmap32 b;
  LoadImageSource(aRun, r, b);
  Modify_Image_ThreadSafe(aRun, r, b);
}

// One step in a run of its own, made from the settings as they are now.
void BuildThumbnail(TBaseImageInfo &r)
{
  TThumbNailRun lRun;
  BuildThumbnail(lRun, r);
}

void BuildImage(TKelnoImageInfo &r)
{
  TThumbNailRun lRun;
  BuildImage(lRun, r);
}

// True means a build step still has to write the image. False means nothing is left to build,
// either because the file was already copied or because the target was refused.
bool ModifyImageBefore(TKelnoImageInfo &r)
{
  TThumbNailRun lRun;
  return Modify_Image_Before(lRun, r);
}

// Replaces "<Title1>" as the generator would, and notes where it ran.
class TTitleTags : public TForwardingImageServices {
public:
  QString ReplaceImageTitleTags(const QString &aText, const TKelnoImageInfo &aImageInfo) override
  {
    // The application object lives in the main thread, so any other current thread means the tag
    // was replaced on a worker.
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
      ++OffThread;
    QString s = aText;
    return s.replace(QStringLiteral("<Title1>"), aImageInfo.Title1);
  }
  // Atomic because several workers could call the override at once, while the test reads the count
  // on its own thread.
  std::atomic<int> OffThread{0};
};

} // namespace

// Right and Bottom are exclusive: on the 40 x 30 picture {10, 5, 30, 25} keeps 30 - 10 = 20
// columns and 20 rows. Sides beyond the picture are clamped, so {30, 20, 100, 100} ends at 40 and
// 30 and keeps 10 x 10. A Right or Bottom of 0, or a Left beyond Right, leaves the whole picture.
TEST(CropToUserArea, EdgeValues)
{
  const struct {
    TRect Crop;
    int Width, Height, Left, Top; // the part kept
  } kCases[] = {
      {{10, 5, 30, 25}, 20, 20, 10, 5},     {{0, 0, 0, 25}, 40, 30, 0, 0},    // Right 0: ignored
      {{0, 0, 30, 0}, 40, 30, 0, 0},        {{-5, -3, 20, 10}, 20, 10, 0, 0}, // clamped to 0
      {{30, 20, 100, 100}, 10, 10, 30, 20}, {{35, 0, 20, 30}, 40, 30, 0, 0},  // nothing left: uncropped
  };
  TBitmap32 lSource;
  lSource.TakeImage(PatternImage(40, 30));
  for (const auto &c : kCases) {
    SCOPED_TRACE(testing::Message() << c.Crop.Left << "," << c.Crop.Top << "," << c.Crop.Right << "," << c.Crop.Bottom);
    // The crop works in place, so each case needs a fresh copy of the source.
    TBitmap32 b(lSource);
    CropToUserArea(b, c.Crop);
    ASSERT_EQ(b.Width(), c.Width);
    ASSERT_EQ(b.Height(), c.Height);
    // The size alone would not reveal a crop taken from the wrong place; the first pixel kept must
    // be the one at Left, Top.
    EXPECT_EQ(b.Pixel(0, 0), lSource.Pixel(c.Left, c.Top));
  }
  TBitmap32 lEmpty;
  CropToUserArea(lEmpty, TRect{0, 0, 10, 10});
  EXPECT_TRUE(lEmpty.Empty());
}

TEST_F(ThumbNailFixture, ThumbnailBorderTooLargeIsLeftOut)
{
  MakePicture(QStringLiteral("wide.jpg"), 300, 200);
  auto lBorder = CreateImageEffect(ietSolidBorder);
  lBorder->Width = 60; // 120 pixels of margins in a box of 100
  AddEffect(Settings.ThumbnailEffects, std::move(lBorder));
  TKelnoImageInfo &r = Record(QStringLiteral("wide.jpg"));
  // The warning depends on this width: two margins of 60 need 120 pixels and only 100 are there.
  ASSERT_EQ(r.TNWidth, 100);
  BuildThumbnail(r);
  // The thumbnail is still written, at its plain size: 300 x 200 fitted into 100 gives 100 x 66.7,
  // rounded to 67.
  EXPECT_EQ(IdentifySize(r.ThumbnailFullFileName), QStringLiteral("JPEG 100x67"));
  // The build ran on the test's own thread, so the warning is there at once. One raised on a
  // worker shows up only after events are served, as a later test checks.
  ASSERT_EQ(fWindow.Warnings.size(), 1);
  EXPECT_EQ(fWindow.Warnings[0], QStringLiteral("Thumbnail border is too large for \"") + r.FullFileName
                                     + QStringLiteral("\" and will not be shown. Select a smaller thumbnail border."));

  // A border that fits: the final size keeps its margins, the edge its colour.
  ImageEffectChain(Settings.ThumbnailEffects)->Items(0)->Width = 5;
  MakePicture(QStringLiteral("fits.jpg"), 300, 200);
  // A second picture, built in a run of its own that starts after the width became 5, so the new
  // width counts.
  TKelnoImageInfo &r2 = Record(QStringLiteral("fits.jpg"));
  BuildThumbnail(r2);
  EXPECT_EQ(IdentifySize(r2.ThumbnailFullFileName), QStringLiteral("JPEG %1x%2").arg(r2.TNWidth).arg(r2.TNHeight));
  const TBitmap32 t = Loaded(r2.ThumbnailFullFileName);
  // Pixel (1, 1) lies inside the 5 pixel margin. The three channels may add up to a little more
  // than 0 because JPEG does not keep black exactly.
  EXPECT_LT(RedOf(t.Pixel(1, 1)) + GreenOf(t.Pixel(1, 1)) + BlueOf(t.Pixel(1, 1)), 60); // black border
}

TEST_F(ThumbNailFixture, SharpenFilterOnImagesButNotOnThumbnails)
{
  MakePicture(QStringLiteral("s.png"), 320, 240);
  Settings.ThumbOutputGraphicType = ogtPNG;
  Settings.ImageOutputGraphicType = ogtPNG;
  // Sharpening thumbnails is a separate setting from the graphic filter. It is switched off so
  // that only the filter could make the two thumbnails differ.
  Settings.ThumbnailSharpen = false;
  ASSERT_TRUE(Modify_Images_Initialize(fFolders));
  // Builds the same picture with one filter set for both outputs, and returns the pixels of
  // thumbnail and image. Each call makes its record and runs anew, so the filter just set is the
  // one used.
  const auto Build = [&](TGraphicFilter aFilter) {
    Settings.ThumbGraphicFilter = aFilter;
    Settings.ImageGraphicFilter = aFilter;
    TKelnoImageInfo &r = Record(QStringLiteral("s.png"));
    BuildThumbnail(r);
    BuildImage(r);
    // Both files must be read before the next call, which writes to the same names, and before the
    // list is cleared, after which r is not used again.
    auto lBuilt = std::make_pair(Loaded(r.ThumbnailFullFileName), Loaded(r.NewImageFullFileName));
    Images->ClearAll(true);
    return lBuilt;
  };
  const auto lPlain = Build(gfNone);
  const auto lSharpen = Build(gfSharpen);
  EXPECT_TRUE(SamePixels(lPlain.first, lSharpen.first));
  EXPECT_FALSE(SamePixels(lPlain.second, lSharpen.second));
  // Convolving the unfiltered output must give the filtered one, which shows that the filter works
  // on the finished pixels and is applied once.
  TBitmap32 lExpected(lPlain.second);
  ConvolveExpand(lExpected, gfSharpen);
  EXPECT_TRUE(SamePixels(lExpected, lSharpen.second));
}

TEST_F(ThumbNailFixture, SourceOfThumbnailSizeIsFilteredButNotSharpened)
{
  // 100 x 80 already fits the thumbnail box of 100, so nothing is resized and the source pixels
  // can serve as the expected ones.
  const QString lFile = MakePicture(QStringLiteral("small.png"), 100, 80);
  Settings.ThumbOutputGraphicType = ogtPNG;
  Settings.ThumbnailSharpen = true;
  Settings.ThumbFilterResizedOnly = true;
  Settings.ThumbGraphicFilter = gfBlur;
  TKelnoImageInfo &r = Record(QStringLiteral("small.png"));
  BuildThumbnail(r);
  // The expected picture is the source blurred once and nothing more. The blur applies although
  // ThumbFilterResizedOnly is set, while the sharpening asked for above must leave no trace.
  TBitmap32 lExpected = Loaded(lFile);
  ConvolveExpand(lExpected, gfBlur);
  EXPECT_TRUE(SamePixels(lExpected, Loaded(r.ThumbnailFullFileName)));
}

TEST_F(ThumbNailFixture, PicturesNeedingNoBuildAreCopiedOrReEncoded)
{
  Settings.ImageCreationType = icOverwriteAll;
  Settings.DoResizeImages = false;
  const QString lJpeg = MakePicture(QStringLiteral("keep.jpg"), 64, 48);
  MakePicture(QStringLiteral("convert.png"), 64, 48);
  ASSERT_TRUE(Modify_Images_Initialize(fFolders));
  TKelnoImageInfo &j = Record(QStringLiteral("keep.jpg"));
  // No resize and no change of format: the before step copies the file itself and reports that
  // there is nothing to build.
  EXPECT_FALSE(ModifyImageBefore(j));
  // Comparing bytes rather than pixels proves that the JPEG was copied and not encoded again.
  EXPECT_EQ(TTempFolder::Read(j.NewImageFullFileName), TTempFolder::Read(lJpeg));
  TKelnoImageInfo &p = Record(QStringLiteral("convert.png"));
  EXPECT_TRUE(p.NewImageFullFileName.endsWith(QStringLiteral("/convert.jpg")));
  // A change of format is left to the build step, on a worker.
  TThumbNailRun lRun;
  // The PNG has to become a JPEG, so the before step returns true and must not have written the
  // target yet.
  ASSERT_TRUE(Modify_Image_Before(lRun, p));
  EXPECT_FALSE(QFileInfo::exists(p.NewImageFullFileName));
  std::thread([&] { BuildImage(lRun, p); }).join();
  EXPECT_EQ(IdentifySize(p.NewImageFullFileName), QStringLiteral("JPEG 64x48"));

  // A target that is the source itself is never written.
  j.NewImageFullFileName = j.FullFileName;
  EXPECT_FALSE(ModifyImageBefore(j));
  EXPECT_TRUE(fWindow.Warnings.last().startsWith(QStringLiteral("Image file \"") + j.FullFileName));
}

TEST_F(ThumbNailFixture, EffectPicturesAreReadOncePerRun)
{
  const QString lLogo = SavePicture(fTemp.File(QStringLiteral("logo.png")), PatternImage(16, 16), "PNG");
  auto lEffect = CreateImageEffect(ietLogo);
  static_cast<TImageEffect_Logo &>(*lEffect).FullFileName = lLogo;
  AddEffect(Settings.ThumbnailEffects, std::move(lEffect));
  MakePicture(QStringLiteral("a.jpg"), 120, 90);
  MakePicture(QStringLiteral("b.jpg"), 120, 90);
  TKelnoImageInfo &a = Record(QStringLiteral("a.jpg"));
  TKelnoImageInfo &b = Record(QStringLiteral("b.jpg"));
  // Only differences of the counter are compared, since pictures loaded earlier in the process may
  // already have raised it.
  int lBefore = EffectPictureLoadCount();
  {
    // The run is closed before the count is taken. Its two thumbnails share one read of the logo.
    TThumbNailRun lRun;
    BuildThumbnail(lRun, a);
    BuildThumbnail(lRun, b);
  }
  EXPECT_EQ(EffectPictureLoadCount() - lBefore, 1);
  lBefore = EffectPictureLoadCount();
  BuildThumbnail(a); // a new run reads the file again
  EXPECT_EQ(EffectPictureLoadCount() - lBefore, 1);
}

TEST_F(ThumbNailFixture, EffectFoldersAreFixedWhenTheRunStarts)
{
  const QString lFrames = fTemp.File(QStringLiteral("frames"));
  ASSERT_TRUE(QDir().mkpath(lFrames));
  SavePicture(lFrames + QStringLiteral("/frame.png"), PatternImage(60, 60), "PNG");
  auto lEffect = CreateImageEffect(ietImageOverlay);
  // The folder in this path is not meant to be found. The frame turns up only if its file name is
  // looked for in the overlay folder the run noted at its start.
  static_cast<TImageEffect_ImageOverlay &>(*lEffect).FullFileName = QStringLiteral("C:\\Kelno\\frames\\frame.png");
  AddEffect(Settings.ThumbnailEffects, std::move(lEffect));
  MakePicture(QStringLiteral("a.jpg"), 120, 90);
  TKelnoImageInfo &a = Record(QStringLiteral("a.jpg"));
  // Each call overwrites the same thumbnail file, so the pixels are read back after the join and
  // before the next build. The no-throw check sits inside the thread because an exception leaving
  // a thread function would end the process.
  const auto lBuiltOnWorker = [&](const TThumbNailRun &aRun) {
    std::thread lWorker([&] { EXPECT_NO_THROW(BuildThumbnail(aRun, a)); });
    lWorker.join();
    return Loaded(a.ThumbnailFullFileName);
  };
  TThumbNailRun lPlainRun; // no frames folder yet
  OverlayImagesFolder = lFrames;
  TThumbNailRun lRun;
  OverlayImagesFolder.clear(); // changed while both runs live
  {
    // A run that starts and ends while the other two live must not change the folders they noted.
    TThumbNailRun lInner;
  }
  const TBitmap32 lPlain = lBuiltOnWorker(lPlainRun);
  const TBitmap32 lFramed = lBuiltOnWorker(lRun);
  EXPECT_FALSE(SamePixels(lPlain, lFramed));
  // Going back to each run in turn shows that building with one does not alter what the other one
  // uses.
  EXPECT_TRUE(SamePixels(lFramed, lBuiltOnWorker(lRun)));
  EXPECT_TRUE(SamePixels(lPlain, lBuiltOnWorker(lPlainRun)));
}

TEST_F(ThumbNailFixture, WholeFolderBuiltOnWorkers)
{
  TTitleTags lTags;
  const struct {
    const char *Name;
    int Width, Height;
  } kPictures[] = {{"one.jpg", 800, 600}, {"two.jpg", 600, 900}, {"three.png", 300, 200}};
  for (const auto &p : kPictures)
    MakePicture(QLatin1String(p.Name), p.Width, p.Height);
  const QString lOne = fSource + QStringLiteral("/one.jpg");
  // The tags must be in the file before the folder is scanned, because the scan turns the caption
  // into Title1.
  ASSERT_EQ(RunTool(QStringLiteral("exiftool"), {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                                                 QStringLiteral("-IPTC:Caption-Abstract=Harbour at dawn"),
                                                 QStringLiteral("-EXIF:Make=Kelno Test"), lOne})
                .ExitCode,
            0);
  Settings.ImageCreationType = icOverwriteAll;
  Settings.ImageSaveExif = true;
  auto lCaption = CreateImageEffect(ietText);
  static_cast<TImageEffect_Text &>(*lCaption).ImageText.Text = QStringLiteral("<Title1>");
  AddEffect(Settings.ImageEffects, std::move(lCaption));

  FindImagesAndLoadImagesInfo(fFolders, fSource);
  ASSERT_EQ(SelectedImages->Count(), 3);
  THTMLPagePass lPass;
  ASSERT_TRUE(Create_Thumbnails_Initialize(fFolders, lPass));
  ASSERT_TRUE(Modify_Images_Initialize(fFolders));
  TKelnoImageInfo *lFirst = Images->Items(Images->IndexOf(QStringLiteral("one.jpg")));
  EXPECT_EQ(lFirst->Title1, QStringLiteral("Harbour at dawn"));

  // Before-steps on this thread, builds on workers with their own copies.
  TThumbNailRun lRun;
  // Each worker gets its own record, copied after both before steps so that it carries whatever
  // they stored in it. The workers then share only the run.
  std::vector<std::unique_ptr<TKelnoImageInfo>> lCopies;
  for (int i = 0; i < SelectedImages->Count(); ++i) {
    TKelnoImageInfo &r = *SelectedImages->Items(i);
    ASSERT_TRUE(Create_ThumbNailBefore(lRun, r));
    ASSERT_TRUE(Modify_Image_Before(lRun, r));
    lCopies.push_back(std::make_unique<TKelnoImageInfo>());
    lCopies.back()->Assign(r);
  }
  std::atomic<int> lDone{0}, lFailures{0};
  std::vector<std::thread> lWorkers;
  // The lambda holds the record's address by value, since c moves on with the loop. lCopies stays
  // unchanged until the joins, so the addresses remain valid.
  for (auto &c : lCopies)
    lWorkers.emplace_back([&, r = c.get()] {
      try {
        BuildThumbnail(lRun, *r);
        BuildImage(lRun, *r);
      } catch (...) {
        // An exception leaving a thread would end the process, so it is counted instead. lDone is
        // raised after failures too, or the loop below would never finish.
        ++lFailures;
      }
      ++lDone;
    });
  // Events are served while the workers run, so work they queue for this thread gets done. The
  // joins come only once all have reported.
  while (lDone < int(lWorkers.size()))
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  for (auto &w : lWorkers)
    w.join();
  EXPECT_EQ(lFailures, 0);
  EXPECT_EQ(lTags.OffThread, 0);

  // The longer side becomes 100 for thumbnails and 500 for images: 600 x 900 gives 67 x 100 and
  // 333 x 500. The 300 x 200 image keeps its size, as smaller pictures are not enlarged.
  EXPECT_EQ(IdentifySize(fTarget + QStringLiteral("/thumbnails/tnone.jpg")), QStringLiteral("JPEG 100x75"));
  EXPECT_EQ(IdentifySize(fTarget + QStringLiteral("/thumbnails/tntwo.jpg")), QStringLiteral("JPEG 67x100"));
  EXPECT_EQ(IdentifySize(fTarget + QStringLiteral("/thumbnails/tnthree.jpg")), QStringLiteral("JPEG 100x67"));
  EXPECT_EQ(IdentifySize(fTarget + QStringLiteral("/images/one.jpg")), QStringLiteral("JPEG 500x375"));
  EXPECT_EQ(IdentifySize(fTarget + QStringLiteral("/images/two.jpg")), QStringLiteral("JPEG 333x500"));
  EXPECT_EQ(IdentifySize(fTarget + QStringLiteral("/images/three.jpg")), QStringLiteral("JPEG 300x200"));
  const auto Make = [](const QString &f) {
    return QString::fromUtf8(
               RunTool(QStringLiteral("exiftool"), {QStringLiteral("-s3"), QStringLiteral("-Make"), f}).Out)
        .trimmed();
  };
  // ImageSaveExif carries the camera make into the resized image, while the thumbnail stays
  // without it.
  EXPECT_EQ(Make(fTarget + QStringLiteral("/images/one.jpg")), QStringLiteral("Kelno Test"));
  EXPECT_EQ(Make(fTarget + QStringLiteral("/thumbnails/tnone.jpg")), QString());
  // Nothing but the pictures: no temporary files left behind.
  EXPECT_EQ(QDir(fTarget + QStringLiteral("/images")).entryList(QDir::Files | QDir::Hidden).size(), 3);
  EXPECT_EQ(QDir(fTarget + QStringLiteral("/thumbnails")).entryList(QDir::Files | QDir::Hidden).size(), 3);

  // The caption was worked out before the workers ran.
  QString lText = QStringLiteral("<Title1>");
  // The run finds the caption by the target's file name and replaces lText in place, so the
  // original record serves as well as a worker's copy.
  EXPECT_TRUE(lRun.PreparedCaption(lFirst->NewImageFullFileName, lText));
  EXPECT_EQ(lText, QStringLiteral("Harbour at dawn"));

  // A second run under "new and modified only" builds nothing.
  Settings.ImageCreationType = icNewAndModifiedOnly;
  TThumbNailRun lSecond;
  for (int i = 0; i < SelectedImages->Count(); ++i) {
    // All targets now exist and no source has changed since, so both before steps decline every
    // picture.
    EXPECT_FALSE(Create_ThumbNailBefore(lSecond, *SelectedImages->Items(i)));
    EXPECT_FALSE(Modify_Image_Before(lSecond, *SelectedImages->Items(i)));
  }
}

TEST_F(ThumbNailFixture, NestedRunLeavesTheOuterRunsWorkersWorking)
{
  const QString lFile = MakePicture(QStringLiteral("n.png"), 100, 80);
  Settings.ThumbOutputGraphicType = ogtPNG;
  Settings.ThumbnailSharpen = false;
  Settings.ThumbGraphicFilter = gfBlur;
  TKelnoImageInfo &r = Record(QStringLiteral("n.png"));
  TThumbNailRun lOuter;
  Settings.ThumbGraphicFilter = gfNone; // the live settings change under the outer run
  {
    TThumbNailRun lInner;
  }
  // A plain bool is enough: the join orders the worker's write before the read that follows.
  bool lFailed = false;
  std::thread lWorker([&] {
    try {
      BuildThumbnail(lOuter, r);
    } catch (...) {
      lFailed = true;
    }
  });
  lWorker.join();
  ASSERT_FALSE(lFailed);
  // The blur was set when the outer run started. Had the worker read the live settings, or those
  // of the inner run, the thumbnail would equal the unfiltered source.
  TBitmap32 lExpected = Loaded(lFile);
  ConvolveExpand(lExpected, gfBlur);
  EXPECT_TRUE(SamePixels(lExpected, Loaded(r.ThumbnailFullFileName)));
}

TEST_F(ThumbNailFixture, GarbageInAPictureFileIsAnErrorAndWritesNothing)
{
  const QString lFile = MakePicture(QStringLiteral("garbage.jpg"), 640, 480);
  // The record must be made first, because its sizes come from the picture and could not be read
  // from the garbage that replaces it.
  TKelnoImageInfo &r = Record(QStringLiteral("garbage.jpg")); // sized while it was a picture
  ASSERT_TRUE(Modify_Images_Initialize(fFolders));
  QFile lOut(lFile);
  ASSERT_TRUE(lOut.open(QIODevice::WriteOnly));
  lOut.write(QByteArray(8192, 'g'));
  // Closing flushes the bytes, so the builds below read the garbage and not a file still being
  // written.
  lOut.close();
  EXPECT_THROW(BuildImage(r), std::exception);
  EXPECT_THROW(BuildThumbnail(r), std::exception);
  EXPECT_FALSE(QFileInfo::exists(r.NewImageFullFileName));
  EXPECT_FALSE(QFileInfo::exists(r.ThumbnailFullFileName));
  // An empty source is refused by both steps.
  TThumbNailRun lRun;
  // Handing over an empty bitmap directly skips the decoder, so the refusal has to come from the
  // build steps themselves.
  TBitmap32 lEmpty;
  EXPECT_THROW(Modify_Image_ThreadSafe(lRun, r, lEmpty), EKelnoException);
  EXPECT_THROW(Create_ThumbNail_ThreadSafe(lRun, r, lEmpty), EKelnoException);
  EXPECT_FALSE(QFileInfo::exists(r.NewImageFullFileName));
}

TEST_F(ThumbNailFixture, AWorkerThatWarnsNeverWaitsForTheDriver)
{
  MakePicture(QStringLiteral("wide.jpg"), 300, 200);
  auto lBorder = CreateImageEffect(ietSolidBorder);
  lBorder->Width = 60; // too large: the step logs a warning
  AddEffect(Settings.ThumbnailEffects, std::move(lBorder));
  Settings.ImageCreationType = icOverwriteAll;
  TKelnoImageInfo &r = Record(QStringLiteral("wide.jpg"));
  TThumbNailRun lRun;
  ASSERT_TRUE(Create_ThumbNailBefore(lRun, r));
  // The driver waits without serving events, as a run engine's join does.
  std::thread lWorker([&] { BuildThumbnail(lRun, r); });
  // If the worker waited for this thread to take its warning, the join would never return, as no
  // events are served here.
  lWorker.join();
  // The warning is still queued at this point; the next line delivers it.
  EXPECT_TRUE(fWindow.Warnings.isEmpty());
  QCoreApplication::processEvents();
  ASSERT_EQ(fWindow.Warnings.size(), 1);
  EXPECT_TRUE(fWindow.Warnings[0].startsWith(QStringLiteral("Thumbnail border is too large for")));
}

// Run under ThreadSanitizer: the options written while workers build and
// log must not race with anything the workers read.
TEST_F(ThumbNailFixture, SettingsWrittenDuringARunDoNotReachTheWorkers)
{
  MakePicture(QStringLiteral("wide.jpg"), 300, 200);
  auto lBorder = CreateImageEffect(ietSolidBorder);
  lBorder->Width = 60; // too large: every build logs a warning
  AddEffect(Settings.ThumbnailEffects, std::move(lBorder));
  Settings.LogActions = true;
  Settings.ImageCreationType = icOverwriteAll;
  TKelnoImageInfo &r = Record(QStringLiteral("wide.jpg"));
  TThumbNailRun lRun;
  ASSERT_TRUE(Create_ThumbNailBefore(lRun, r));
  std::atomic<bool> lFailed{false};
  std::thread lWorker([&] {
    // Several builds in a row, each logging a warning, give the worker's reads more time to
    // overlap with the writes below.
    for (int i = 0; i < 5; ++i) {
      try {
        BuildThumbnail(lRun, r);
      } catch (...) {
        lFailed = true;
      }
    }
  });
  for (int i = 0; i < 2000; ++i) {
    Settings.LogActions = (i % 2) == 0;
    // Runs through 50 to 89, so the value keeps changing while thumbnails are being saved.
    Settings.ThumbQuality = 50 + i % 40;
    Settings.ShowExtensiveErrorMessages = (i % 3) == 0;
  }
  lWorker.join();
  Settings.LogActions = false;
  EXPECT_FALSE(lFailed);
  // The file is read only after the join. Its size shows the last build complete, with the
  // oversized border left out as usual.
  EXPECT_EQ(IdentifySize(r.ThumbnailFullFileName), QStringLiteral("JPEG 100x67"));
}
