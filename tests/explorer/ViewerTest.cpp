// The picture viewer on the explorer's folder of real JPEG files: its core
// (transitions, read-ahead, rotation) and its window (keys, the title
// editor, monitors), and a movie played to its end.

#include "ExplorerWindowFixture.h"
#include "common/TestJpegs.h"
#include "core/KelnoUtils.h"
#include "explorer/FrmDefineThumbnail.h"
#include "explorer/FrmFullScreen.h"
#include "imaging/twImageViewer/twImage.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QVideoWidget>
#include <map>
#include <mutex>
#include <optional>

namespace {

// Decodes as the viewer does and counts the decodes of each file.
struct TCountingLoader {
  std::shared_ptr<std::mutex> Lock = std::make_shared<std::mutex>();
  std::shared_ptr<std::map<QString, int>> Counts = std::make_shared<std::map<QString, int>>();
  TImageCacheLoader Loader()
  {
    return [l = Lock, c = Counts](TBitmap32 &aBitmap, const QString &aFileName, int32_t aRotation, QSize aScreen) {
      {
        std::lock_guard g(*l);
        ++(*c)[aFileName];
        if (aScreen.isEmpty())
          ++(*c)[aFileName + QStringLiteral(" at full size")];
      }
      ImageCacheDefaultLoader(aBitmap, aFileName, aRotation, aScreen);
    };
  }
  int Count(const QString &aFileName)
  {
    std::lock_guard g(*Lock);
    return (*Counts)[aFileName];
  }
};

void Key(QWidget *aTarget, int aKey, Qt::KeyboardModifiers aModifiers = Qt::NoModifier)
{
  QKeyEvent lPress(QEvent::KeyPress, aKey, aModifiers);
  QApplication::sendEvent(aTarget, &lPress);
  QKeyEvent lRelease(QEvent::KeyRelease, aKey, aModifiers);
  QApplication::sendEvent(aTarget, &lRelease);
}

} // namespace

class Viewer : public ExplorerWindow {
protected:
  ~Viewer() override
  {
    if (fViewer)
      delete fViewer.data();
  }
  // The explorer on a folder of aPictures, the viewer open on picture aFirst.
  TFormFullScreen &OpenViewer(int aPictures, int aFirst = 0, const QString &aFolder = QStringLiteral("v"))
  {
    Open();
    Show(Folder(aFolder, aPictures));
    EXPECT_TRUE(LoadDone());
    fIDs.clear();
    for (int i = 0; i < fExplorer->ThumbView->Items().Count(); ++i)
      fIDs << fExplorer->ThumbView->Items()[i]->ID;
    fExplorer->SelectGridItemByID(fIDs.value(aFirst));
    fViewer = new TFormFullScreen(fExplorer.get(), fLoader.Loader());
    fViewer->show();
    fViewer->activateWindow();
    EXPECT_TRUE(WaitFor([&] { return fViewer->isActiveWindow(); }));
    fViewer->LoadSelectedFullImage(fIDs.value(aFirst));
    EXPECT_TRUE(Settle());
    return *fViewer;
  }
  // The viewer on picture aID of the folder shown, for a screen of 800 x 600
  // in a window of 700 x 500; false when it did not become active.
  bool OpenSmallViewer(int32_t aID)
  {
    fExplorer->SelectGridItemByID(aID);
    fViewer = new TFormFullScreen(fExplorer.get(), fLoader.Loader());
    fViewer->Core().SetScreenSize({800, 600});
    fViewer->resize(700, 500);
    fViewer->show();
    fViewer->activateWindow();
    if (!WaitFor([&] { return fViewer->isActiveWindow(); }))
      return false;
    fViewer->LoadSelectedFullImage(aID);
    return true;
  }
  // The explorer on a folder of one picture, p000.jpg, and a movie of
  // aSeconds, q.mp4; empty when the movie could not be made.
  QString MovieFolder(const QString &aName, int aSeconds)
  {
    const QString lFolder = Folder(aName, 1);
    const QString lSource = QStringLiteral("testsrc=duration=%1:size=160x120:rate=10").arg(aSeconds);
    if (QProcess::execute(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i", lSource, "-pix_fmt",
                                                     "yuv420p", lFolder + QStringLiteral("/q.mp4")})
        != 0)
      return {};
    Open();
    Show(lFolder);
    return LoadDone() ? lFolder : QString();
  }
  int Index() const { return fViewer->Core().ImageInfo.Index; }
  // The viewer has closed and is freed.
  bool ViewerFreed()
  {
    return WaitFor([&] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return fViewer.isNull();
    });
  }
  // The picture asked for has come, the loader has nothing left to do, and
  // the view's transition and zoom have ended.
  bool Settle(int aMs = 10000)
  {
    return WaitFor(
        [&] {
          return fViewer && !fViewer->Core().Waiting() && fViewer->Core().Cache().Idle()
                 && !fViewer->twImage->Animating();
        },
        aMs);
  }

  TCountingLoader fLoader;
  QPointer<TFormFullScreen> fViewer;
  QList<int32_t> fIDs;
};

TEST_F(Viewer, TransitionsFollowTheStepsAndTheSamePictureIsNotReloaded)
{
  Open();
  Show(Folder(QStringLiteral("t"), 4));
  ASSERT_TRUE(LoadDone());
  const QList<int32_t> &lOrder = DataModIE->FileSortIDs;
  ASSERT_EQ(lOrder.size(), 4);
  TViewerCore lCore(fLoader.Loader());
  std::optional<TViewerPicture> lArrived;
  lCore.OnPictureArrived = [&](TViewerPicture &p) { lArrived = p; };
  // Each step waits until the read-ahead has nothing left to do, so what is
  // at hand is known.
  const struct {
    int Index;
    TViewerStep Step;
    TLoadAnimation Animation;
  } kSteps[] = {
      {0, vsLoading, laZoom},        // the first picture shown: decoded first
      {1, vsShown, laSlideNext},     // one forward: read ahead
      {0, vsShown, laSlidePrevious}, // one back: kept
      {3, vsLoading, laZoom},        // End: not read ahead
      {3, vsNothing, laZoom},        // the same again: nothing
  };
  for (const auto &s : kSteps) {
    TViewerPicture lPicture;
    lArrived.reset();
    EXPECT_EQ(lCore.LoadSelectedFullImage(lOrder[s.Index], lPicture), s.Step) << s.Index;
    if (s.Step == vsLoading) {
      EXPECT_TRUE(lCore.Waiting());
      ASSERT_TRUE(WaitFor([&] { return lArrived.has_value(); })) << s.Index;
      lPicture = *lArrived;
      EXPECT_FALSE(lCore.Waiting());
    }
    if (s.Step != vsNothing) {
      EXPECT_EQ(lPicture.Animation, s.Animation) << s.Index;
      EXPECT_EQ(lCore.ImageInfo.Index, s.Index);
      EXPECT_TRUE(lPicture.Error.isEmpty()) << lPicture.Error.toStdString();
      EXPECT_EQ(lPicture.Bitmap.Width(), 64);
    }
    ASSERT_TRUE(WaitFor([&] { return lCore.Cache().Idle(); }));
  }
  EXPECT_EQ(lCore.IndexText(), QStringLiteral("4 / 4"));
  // The read-ahead holds the current picture and the one before the last.
  ASSERT_EQ(lCore.Cache().CacheItems().Count(), 2);
  EXPECT_EQ(QFileInfo(lCore.Cache().CacheItems().Items(1).FileName).fileName(), QStringLiteral("p002.jpg"));
  // Under a filter the count is of the pictures it leaves, not the folder's.
  fExplorer->EditSearch->setText(QStringLiteral("p000"));
  fExplorer->FilterFiles();
  ASSERT_EQ(lOrder.size(), 1);
  TViewerPicture lPicture;
  ASSERT_NE(lCore.LoadSelectedFullImage(lOrder[0], lPicture), vsNothing);
  EXPECT_EQ(lCore.IndexText(), QStringLiteral("1 / 1"));
}

// A picture read ahead is shown only while its file is the one read: one
// replaced on disk meanwhile is read again, one deleted says so.
TEST_F(Viewer, APictureReadAheadIsReadAgainWhenItsFileChangedOrWent)
{
  Open();
  const QString lFolder = Folder(QStringLiteral("changed"), 3);
  Show(lFolder);
  ASSERT_TRUE(LoadDone());
  const QList<int32_t> &lOrder = DataModIE->FileSortIDs;
  ASSERT_EQ(lOrder.size(), 3);
  TViewerCore lCore(fLoader.Loader());
  std::optional<TViewerPicture> lArrived;
  lCore.OnPictureArrived = [&](TViewerPicture &p) { lArrived = p; };
  const auto lStep = [&](int aIndex) {
    TViewerPicture lPicture;
    lArrived.reset();
    if (lCore.LoadSelectedFullImage(lOrder[aIndex], lPicture) == vsLoading
        && WaitFor([&] { return lArrived.has_value(); }))
      lPicture = *lArrived;
    EXPECT_TRUE(WaitFor([&] { return lCore.Cache().Idle(); }));
    return lPicture;
  };
  lStep(0); // and p001.jpg read ahead
  const QString lSecond = lFolder + QStringLiteral("/p001.jpg");
  ASSERT_EQ(fLoader.Count(lSecond), 1);

  // Replaced by a red picture of the same size, dated an hour back.
  TBitmap32 lRed(64, 48);
  lRed.Clear(Color32(255, 0, 0));
  EncodeJpeg(lSecond, lRed, 90, TJpegMarkers());
  QFile lFile(lSecond);
  ASSERT_TRUE(lFile.open(QIODevice::ReadWrite));
  ASSERT_TRUE(lFile.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
  lFile.close();
  const TViewerPicture lShown = lStep(1);
  EXPECT_EQ(fLoader.Count(lSecond), 2);
  ASSERT_FALSE(lShown.Bitmap.Empty());
  EXPECT_GT(RedOf(lShown.Bitmap.Pixel(10, 10)), 200);
  EXPECT_LT(GreenOf(lShown.Bitmap.Pixel(10, 10)), 60);

  // p002.jpg, read ahead from the second, is deleted.
  ASSERT_TRUE(QFile::remove(lFolder + QStringLiteral("/p002.jpg")));
  const TViewerPicture lGone = lStep(2);
  EXPECT_TRUE(lGone.Bitmap.Empty());
  EXPECT_FALSE(lGone.Error.isEmpty());

  // An unchanged file is taken as it was read.
  const TViewerPicture lBack = lStep(1);
  EXPECT_EQ(fLoader.Count(lSecond), 2);
  EXPECT_FALSE(lBack.Bitmap.Empty());
}

// An announcement names the picture at once and asks for nothing; the load
// of the same ID that follows asks for it once, with the transition from
// the picture named before. What the read-ahead brings meanwhile waits for
// that load.
TEST_F(Viewer, AnAnnouncedPictureIsNamedAtOnceAndComesWithTheLoadThatFollows)
{
  Open();
  Show(Folder(QStringLiteral("a"), 4));
  ASSERT_TRUE(LoadDone());
  const QList<int32_t> &lOrder = DataModIE->FileSortIDs;
  ASSERT_EQ(lOrder.size(), 4);
  TViewerCore lCore(fLoader.Loader());
  int lArrived = 0;
  std::optional<TViewerPicture> lLast;
  lCore.OnPictureArrived = [&](TViewerPicture &p) {
    ++lArrived;
    lLast = p;
  };
  TViewerPicture lFirst;
  // The first picture and its read-ahead are still to be decoded.
  ASSERT_EQ(lCore.LoadSelectedFullImage(lOrder[0], lFirst), vsLoading);
  const struct {
    int Index;
    TViewerStep Step;
    TLoadAnimation Animation;
  } kSteps[] = {
      {1, vsShown, laSlideNext}, // read ahead while announced
      {3, vsLoading, laZoom},    // not read ahead
  };
  for (const auto &s : kSteps) {
    SCOPED_TRACE(s.Index);
    ASSERT_TRUE(lCore.AnnounceLoadImage(lOrder[s.Index]));
    EXPECT_FALSE(lCore.AnnounceLoadImage(lOrder[s.Index])) << "named already";
    EXPECT_EQ(lCore.ImageInfo.IDFiles, lOrder[s.Index]);
    EXPECT_EQ(lCore.IndexText(), QStringLiteral("%1 / 4").arg(s.Index + 1));
    ASSERT_TRUE(WaitFor([&] { return lCore.Cache().Idle(); }));
    EXPECT_TRUE(lCore.Waiting());
    EXPECT_EQ(lArrived, 0) << "nothing shown before the load";
    EXPECT_EQ(fLoader.Count(lCore.ImageInfo.FullFileName), s.Step == vsShown ? 1 : 0);
    TViewerPicture lPicture;
    EXPECT_EQ(lCore.LoadSelectedFullImage(lOrder[s.Index], lPicture), s.Step);
    if (s.Step == vsLoading) {
      ASSERT_TRUE(WaitFor([&] { return lArrived == 1; }));
      lPicture = *lLast;
      lArrived = 0;
    }
    EXPECT_FALSE(lCore.Waiting());
    EXPECT_EQ(lPicture.Animation, s.Animation);
    EXPECT_EQ(lPicture.Bitmap.Width(), 64);
    EXPECT_EQ(lCore.LoadSelectedFullImage(lOrder[s.Index], lPicture), vsNothing) << "asked for once";
  }
}

TEST_F(Viewer, RotatingTwiceTurnsTheCachedPictureAndSteppingBackDecodesNothing)
{
  TFormFullScreen &v = OpenViewer(3);
  const QString lFile = v.Core().ImageInfo.FullFileName;
  const TBitmap32 lFirst = v.twImage->Bitmap();
  ASSERT_EQ(lFirst.Width(), 64);
  EXPECT_EQ(fLoader.Count(lFile), 1);
  EXPECT_EQ(std::pair(v.Core().ImageInfo.Width, v.Core().ImageInfo.Height), std::pair(64, 48));

  v.RotateShown(9000, false);
  EXPECT_EQ(std::pair(v.Core().ImageInfo.Width, v.Core().ImageInfo.Height), std::pair(48, 64));
  EXPECT_EQ(v.twImage->Bitmap().Width(), 48);
  v.RotateShown(9000, false);
  EXPECT_EQ(std::pair(v.Core().ImageInfo.Width, v.Core().ImageInfo.Height), std::pair(64, 48));
  EXPECT_EQ(v.Core().ImageInfo.Rotation, 18000);

  v.NextImage();
  EXPECT_TRUE(Settle());
  EXPECT_EQ(Index(), 1);
  v.PreviousImage();
  EXPECT_TRUE(Settle());
  EXPECT_EQ(Index(), 0);
  EXPECT_EQ(fLoader.Count(lFile), 1) << "shown from the read-ahead, turned";
  const TBitmap32 &lBack = v.twImage->Bitmap();
  ASSERT_EQ(lBack.Width(), 64);
  EXPECT_EQ(lBack.Pixel(63, 47), lFirst.Pixel(0, 0)) << "turned by 180 degrees";

  // A reset that changes nothing turns nothing and decodes nothing.
  v.RotateShown(0, true); // back to 0: one more half turn
  v.RotateShown(0, true);
  EXPECT_EQ(v.Core().ImageInfo.Rotation, 0);
  EXPECT_EQ(v.twImage->Bitmap().Pixel(0, 0), lFirst.Pixel(0, 0));
  EXPECT_EQ(fLoader.Count(lFile), 1);
}

TEST_F(Viewer, KeysStepTheFolderButLeaveEditingAndDrawingAlone)
{
  TFormFullScreen &v = OpenViewer(3, 2);
  EXPECT_EQ(QApplication::focusWidget(), v.twImage) << "the keys work at once";
  // The last picture: Page Down stays.
  Key(v.twImage, Qt::Key_PageDown);
  EXPECT_EQ(Index(), 2);
  Key(v.twImage, Qt::Key_PageUp);
  EXPECT_TRUE(Settle());
  EXPECT_EQ(Index(), 1);

  // In the title editor Left moves the caret; Alt+Left steps.
  v.ShowImageInfo(true);
  v.MemoEdit->setFocus();
  v.MemoEdit->setPlainText(QStringLiteral("abc"));
  v.MemoEdit->moveCursor(QTextCursor::End);
  Key(v.MemoEdit, Qt::Key_Left);
  EXPECT_EQ(v.MemoEdit->textCursor().position(), 2);
  EXPECT_EQ(Index(), 1);
  Key(v.MemoEdit, Qt::Key_Left, Qt::AltModifier);
  EXPECT_TRUE(Settle());
  EXPECT_EQ(Index(), 0);

  // One monitor: no "Next Monitor", and F10 moves nothing.
  EXPECT_FALSE(v.ActionNextMonitor->isVisible());
  const QRect lPlace = v.geometry();
  Key(v.twImage, Qt::Key_F10);
  EXPECT_EQ(v.geometry(), lPlace);

  // Esc while a selection is shown belongs to the view; then it closes.
  v.twImage->setFocus();
  v.twImage->Selection()->SetImageRect({5, 5, 30, 30});
  v.twImage->Selection()->SetVisible(true);
  Key(v.twImage, Qt::Key_Escape);
  EXPECT_TRUE(fViewer && fViewer->isVisible());
  v.twImage->Selection()->SetVisible(false);
  Key(v.twImage, Qt::Key_Escape);
  EXPECT_TRUE(ViewerFreed());
}

TEST_F(Viewer, TheTitleEditorWorksOverTheImagePanelsMemos)
{
  TFormFullScreen &v = OpenViewer(3);
  const auto lTitles = [&](int aIndex) {
    QString t1, t2, l;
    DataModIE->GetTitlesFromMemTable(fTemp.File(QStringLiteral("v/p00%1.jpg").arg(aIndex)), t1, t2, l);
    return (QStringList{t1, t2, l}.join(QLatin1Char('|'))).toStdString();
  };
  // Stored behind the panel's back: an edit must not write the panel's older copy.
  TImagePanel lStored;
  lStored.Title2 = QStringLiteral("Kept");
  lStored.Link = QStringLiteral("https://example.com/");
  lStored.CheckedMultiTitle1 = lStored.CheckedMultiTitle2 = lStored.CheckedMultiLink = true;
  DataModIE->SaveTitles({fIDs[0]}, lStored);

  v.ShowImageInfo(true);
  v.MemoEdit->setPlainText(QStringLiteral("Sunset"));
  EXPECT_EQ(fExplorer->MemoTitle1->toPlainText(), QStringLiteral("Sunset")) << "the panel's memo holds the text";
  EXPECT_TRUE(fExplorer->ImageInfo->TitleModified);
  v.NextImage();
  EXPECT_EQ(Index(), 1);
  EXPECT_EQ(v.MemoEdit->toPlainText(), QString());
  EXPECT_EQ(lTitles(0), "Sunset|Kept|https://example.com/");

  // Typed at once after the step, before the panel's delayed refresh.
  v.MemoEdit->setPlainText(QStringLiteral("Dawn"));
  v.SetEditType(etLink); // saves first
  EXPECT_EQ(lTitles(1), "Dawn||");
  EXPECT_EQ(lTitles(0), "Sunset|Kept|https://example.com/");

  // The panel's memo of the field edited reaches the editor; the same text
  // written back does not echo (the caret stays), another field's not at all.
  fExplorer->MemoLink->setPlainText(QStringLiteral("https://example.org/"));
  EXPECT_EQ(v.MemoEdit->toPlainText(), QStringLiteral("https://example.org/"));
  QTextCursor c = v.MemoEdit->textCursor();
  c.setPosition(2);
  v.MemoEdit->setTextCursor(c);
  v.SetTitle(etLink, QStringLiteral("https://example.org/"));
  EXPECT_EQ(v.MemoEdit->textCursor().position(), 2);
  fExplorer->MemoTitle2->setPlainText(QStringLiteral("Other field"));
  EXPECT_EQ(v.MemoEdit->toPlainText(), QStringLiteral("https://example.org/"));
  v.PreviousImage();
  EXPECT_EQ(lTitles(1), "Dawn|Other field|https://example.org/");
}

TEST_F(Viewer, TheExplorersCommandsOpenTheViewerAndTheCropWindow)
{
  Open();
  Show(Folder(QStringLiteral("w"), 2));
  ASSERT_TRUE(LoadDone());
  const int32_t lSecond = fExplorer->ThumbView->Items()[1]->ID;
  fExplorer->SelectGridItemByID(lSecond);
  const struct {
    const char *Menu, *Command;
    QKeySequence Key;
    std::function<QWidget *()> Window;
  } kCommands[] = {
      {"&Tools", "Viewer", Qt::Key_F12, [] { return FormFullScreen.data(); }},
      {"&Image", "Define Crop...", Qt::Key_F7, [] { return static_cast<QWidget *>(FormDefineThumbnail.data()); }},
  };
  for (const auto &c : kCommands) {
    SCOPED_TRACE(c.Command);
    QMenu *lMenu = MenuNamed(fExplorer->menuBar(), QLatin1String(c.Menu));
    ASSERT_NE(lMenu, nullptr);
    QAction *lCommand = nullptr;
    for (QAction *a : lMenu->actions())
      if (a->text() == QLatin1String(c.Command))
        lCommand = a;
    ASSERT_NE(lCommand, nullptr);
    EXPECT_EQ(lCommand->shortcut(), c.Key);
    lCommand->trigger();
    ASSERT_TRUE(WaitFor([&] { return c.Window() && c.Window()->isVisible(); }));
  }
  fViewer = FormFullScreen.data();
  EXPECT_EQ(fViewer->Core().ImageInfo.IDFiles, lSecond);
  delete FormDefineThumbnail.data();
}

TEST_F(Viewer, PicturesComeScreenSizedAndOnlyAZoomPastTheScreenReadsTheFile)
{
  const QString lFolder = fTemp.File(QStringLiteral("z"));
  MakeJpegs(lFolder, 2, 1600, 1200);
  Open();
  Show(lFolder);
  ASSERT_TRUE(LoadDone());
  const TThumbItems &lItems = fExplorer->ThumbView->Items();
  ASSERT_TRUE(OpenSmallViewer(lItems[0]->ID));
  fViewer->NextImage();
  TtwImage &v = *fViewer->twImage;
  EXPECT_TRUE(Settle());
  const QString lSecond = lItems[1]->FullFileName(), lFull = lSecond + QStringLiteral(" at full size");
  EXPECT_EQ(v.Bitmap().Width(), 800);
  EXPECT_EQ(fLoader.Count(lSecond), 1) << "read ahead once";
  const int lFit = v.Zoom();
  EXPECT_LT(lFit, 50) << "zooms are the file's";
  v.ZoomOut(zcWindow, false);
  EXPECT_TRUE(Settle());
  EXPECT_LT(v.Zoom(), lFit);
  EXPECT_EQ(fLoader.Count(lFull), 0) << "zooming out needs no more pixels";
  v.ZoomOnWindowCenter(100);
  EXPECT_TRUE(Settle());
  EXPECT_EQ(v.Bitmap().Width(), 1600);
  EXPECT_EQ(v.Zoom(), 100);
  EXPECT_EQ(fLoader.Count(lFull), 1);
  EXPECT_EQ(fViewer->ComboZoom->currentText(), QStringLiteral("100%"));
}

// 16400 x 16400 pixels are a little more than a picture may hold; half that
// fits. A zoom to 100 % shows it at that half, says so once, and goes no
// further.
TEST_F(Viewer, AZoomPastWhatAPictureMayHoldStaysAtTheLargestSizeThatFits)
{
  const QString lFile = fTemp.Write(QStringLiteral("huge/big.jpg"), UniformGreyJpeg(16400, 16400));
  Open();
  Show(QFileInfo(lFile).absolutePath());
  ASSERT_TRUE(LoadDone());
  const int32_t lID = fExplorer->ThumbView->Items()[0]->ID;
  ASSERT_TRUE(OpenSmallViewer(lID));
  TtwImage &v = *fViewer->twImage;
  EXPECT_TRUE(Settle());
  EXPECT_EQ(v.Bitmap().Width(), 600);

  fDialogs.Push(mrOk);
  v.ZoomOnWindowCenter(100);
  // 8200 x 8200 pixels take a while on a busy machine.
  EXPECT_TRUE(Settle(120000));
  ASSERT_TRUE(WaitFor([&] { return !fDialogs.Asked.empty(); })) << "said once the zoom is over";
  EXPECT_EQ(fDialogs.Asked[0].Msg, QStringLiteral("The picture is too large to show at this size (16400 x 16400 "
                                                  "pixels). It is shown at up to 50%, the largest size that fits."));
  EXPECT_EQ(v.Bitmap().Width(), 8200);
  EXPECT_EQ(v.Zoom(), 50);
  EXPECT_EQ(fViewer->ComboZoom->currentText(), QStringLiteral("50%"));
  v.ZoomIn(zcWindow, false);
  EXPECT_TRUE(Settle());
  EXPECT_EQ(v.Zoom(), 50);
  EXPECT_EQ(fDialogs.Asked.size(), 1u) << "said once";
  EXPECT_EQ(fLoader.Count(lFile + QStringLiteral(" at full size")), 0) << "never tried whole";
}

TEST_F(Viewer, AMovieReachesItsEndAndTheStillFrameComesBack)
{
  const QString lFolder = MovieFolder(QStringLiteral("m"), 1);
  ASSERT_FALSE(lFolder.isEmpty());
  TThumbItem *lMovie = fExplorer->ThumbView->FindItem(lFolder + QStringLiteral("/q.mp4"), -1);
  ASSERT_NE(lMovie, nullptr);
  fExplorer->SelectGridItemByID(lMovie->ID);
  fViewer = new TFormFullScreen(fExplorer.get());
  fViewer->show();
  fViewer->LoadSelectedFullImage(lMovie->ID);
  bool lEnded = false;
  QString lError;
  fViewer->OnMovieEnded = [&] { lEnded = true; };
  QObject::connect(fViewer->Player(), &QMediaPlayer::errorOccurred, fViewer,
                   [&](QMediaPlayer::Error, const QString &aText) { lError = aText; });
  fViewer->StartMovie();
  EXPECT_TRUE(fViewer->MovieOpen() || !lError.isEmpty());
  ASSERT_TRUE(WaitFor([&] { return lEnded || !lError.isEmpty(); }, 20000));
  if (!lError.isEmpty()) {
    EXPECT_FALSE(fViewer->MovieOpen()) << "a failed movie stops";
    EXPECT_TRUE(fViewer->LabelCaption->isVisible());
    GTEST_SKIP() << "no media backend plays here: " << lError.toStdString();
  }
  EXPECT_FALSE(fViewer->PanelMovieControls->isVisible()) << "the bar goes at once";
  ASSERT_TRUE(WaitFor([&] { return !fViewer->MovieOpen(); }));
  EXPECT_TRUE(fViewer->twImage->isVisible());
  EXPECT_FALSE(fViewer->VideoWindow->isVisible());
}

// A movie plays in the viewer behind the explorer, where two items get
// selected with the focus on a picture: the movie stops, and the viewer
// names that picture, which then comes.
TEST_F(Viewer, AMovieBehindTheExplorerStopsForThePictureFocusedThere)
{
  const QString lFolder = MovieFolder(QStringLiteral("mp"), 5);
  ASSERT_FALSE(lFolder.isEmpty());
  TThumbItem *lMovie = fExplorer->ThumbView->FindItem(lFolder + QStringLiteral("/q.mp4"), -1);
  TThumbItem *lPicture = fExplorer->ThumbView->FindItem(lFolder + QStringLiteral("/p000.jpg"), -1);
  ASSERT_TRUE(lMovie && lPicture);
  fExplorer->SelectGridItemByID(lMovie->ID);
  fViewer = new TFormFullScreen(fExplorer.get());
  fViewer->show();
  fViewer->LoadSelectedFullImage(lMovie->ID);
  ASSERT_TRUE(Settle());
  QString lError;
  QObject::connect(fViewer->Player(), &QMediaPlayer::errorOccurred, fViewer,
                   [&](QMediaPlayer::Error, const QString &aText) { lError = aText; });
  fViewer->StartMovie();
  ASSERT_TRUE(
      WaitFor([&] { return !lError.isEmpty() || fViewer->Player()->playbackState() == QMediaPlayer::PlayingState; }));
  if (!lError.isEmpty())
    GTEST_SKIP() << "no media backend plays here: " << lError.toStdString();

  QApplication::setActiveWindow(fExplorer.get());
  ASSERT_FALSE(fViewer->isActiveWindow());
  Select({fExplorer->ThumbView->Items().IndexOf(lMovie), fExplorer->ThumbView->Items().IndexOf(lPicture)});
  ASSERT_EQ(fExplorer->GetSelectedCount(), 2);
  EXPECT_FALSE(fViewer->MovieOpen());
  EXPECT_EQ(fViewer->Core().ImageInfo.IDFiles, lPicture->ID);
  EXPECT_EQ(fViewer->LabelFileName->text(), QStringLiteral("Loading: p000.jpg"));
  ASSERT_TRUE(Settle()) << "the preview timer has it load";
  EXPECT_EQ(fViewer->LabelFileName->text(), QStringLiteral("p000.jpg"));
  EXPECT_EQ(fViewer->twImage->Bitmap().Width(), 64);
}

// The explorer deletes pictures while the viewer, behind it, names one of
// them: it names the picture focused after the delete, which then comes;
// with no picture left to focus it closes.
TEST_F(Viewer, PicturesDeletedInTheExplorerLeaveTheViewerNamingNone)
{
  TFormFullScreen &v = OpenViewer(3, 1);
  QApplication::setActiveWindow(fExplorer.get());
  ASSERT_FALSE(v.isActiveWindow());
  Select({1});
  fDialogs.Push(mrYes);
  fExplorer->DeleteSelectedFiles(false);
  ASSERT_EQ(fExplorer->ThumbView->Items().Count(), 2);
  const int32_t lFocused = fExplorer->ThumbView->Selected()->ID;
  EXPECT_EQ(v.Core().ImageInfo.IDFiles, lFocused);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(v.LabelFileName->text(), QFileInfo(v.Core().ImageInfo.FullFileName).fileName());

  Select({0, 1});
  fDialogs.Push(mrYes);
  fExplorer->DeleteSelectedFiles(false);
  ASSERT_EQ(fExplorer->ThumbView->Items().Count(), 0);
  EXPECT_TRUE(WaitFor([&] { return fViewer.isNull(); })) << "closed";
}

// Another program renames the picture the viewer shows: the explorer, the
// viewer and the picture's gallery data take the new name, and the picture
// shows under it. A file written anew under its own name, or one deleted
// beside a new one, is no rename.
TEST_F(Viewer, APictureRenamedOutsideIsShownUnderItsNewName)
{
  TFormFullScreen &v = OpenViewer(3, 1);
  const QString lFolder = fTemp.File(QStringLiteral("v"));
  const QString lOld = lFolder + QStringLiteral("/p001.jpg"), lNew = lFolder + QStringLiteral("/renamed.jpg");
  fDatabase->SaveImageSelected(lOld, false); // unchecked: a row of its own

  // Written anew under its own name (as editors save), then deleted beside a new one.
  const QString lRewritten = lFolder + QStringLiteral("/p002.jpg");
  ASSERT_TRUE(QFile::copy(lRewritten, lRewritten + QStringLiteral(".new")));
  ASSERT_TRUE(QFile::remove(lRewritten));
  ASSERT_TRUE(QFile::rename(lRewritten + QStringLiteral(".new"), lRewritten));
  ASSERT_TRUE(QFile::remove(lFolder + QStringLiteral("/p000.jpg")));
  MakeJpegs(fTemp.File(QStringLiteral("other")), 1, 320, 200);
  ASSERT_TRUE(QFile::rename(fTemp.File(QStringLiteral("other/p000.jpg")), lFolder + QStringLiteral("/new.jpg")));

  ASSERT_TRUE(QFile::rename(lOld, lNew));
  ASSERT_TRUE(WaitFor([&] { return v.Core().ImageInfo.FullFileName == lNew; })) << "not followed";
  ASSERT_TRUE(Settle());
  EXPECT_EQ(v.LabelFileName->text(), QStringLiteral("renamed.jpg"));
  EXPECT_FALSE(v.twImage->Bitmap().Empty());
  EXPECT_FALSE(v.LabelMessage->isVisible());
  QStringList lCaptions;
  for (int i = 0; i < fExplorer->ThumbView->Items().Count(); ++i)
    lCaptions << fExplorer->ThumbView->Items()[i]->Caption();
  EXPECT_EQ(lCaptions,
            QStringList({QStringLiteral("p000.jpg"), QStringLiteral("renamed.jpg"), QStringLiteral("p002.jpg")}));
  EXPECT_TRUE(fDatabase->FileExistsInDB(lNew));
  EXPECT_FALSE(fDatabase->FileExistsInDB(lOld));
}

// The explorer filters out every picture while the viewer, behind it, names
// one: a command of the viewer that comes before it has heard of the filter
// reaches no picture, and the viewer closes.
TEST_F(Viewer, ACommandAsAFilterHidesEveryPictureReachesNone)
{
  const struct {
    const char *Name;
    std::function<void(TFormFullScreen &)> Command;
  } kCommands[] = {
      {"a turn", [](TFormFullScreen &v) { v.RotateShown(9000, false); }},
      {"a check mark", [](TFormFullScreen &v) { v.SetSelected(!v.CBSelected->isChecked()); }},
      {"a title", [](TFormFullScreen &v) { v.MemoEdit->setPlainText(QStringLiteral("Typed")); }},
  };
  for (const auto &c : kCommands) {
    SCOPED_TRACE(c.Name);
    TFormFullScreen &v = OpenViewer(2, 0, QString::fromLatin1(c.Name));
    const QString lRow = QStringLiteral("SELECT Rotation || ' ' || Selected || ' ' || Title1 FROM Files WHERE ID=%1")
                             .arg(v.Core().ImageInfo.IDFiles);
    const QString lBefore = DataModIE->GetStringFromMemTable(lRow);
    QApplication::setActiveWindow(fExplorer.get());
    fExplorer->EditSearch->setText(QStringLiteral("zzz"));
    fExplorer->FilterFiles();
    c.Command(v);
    fExplorer->ImageInfo->SaveChanges();
    EXPECT_EQ(DataModIE->GetStringFromMemTable(lRow).toStdString(), lBefore.toStdString());
    EXPECT_TRUE(ViewerFreed());
  }
}
