// The crop window on real JPEG files and the real image database: which
// kind and aspect it opens with, and what it stores.

#include "ExplorerWindowFixture.h"
#include "explorer/FrmDefineThumbnail.h"
#include "imaging/twImageViewer/twImage.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSpinBox>

// Drives the real crop window through its spin boxes, its mouse selection and its kind switch,
// then compares its widgets with the rectangles stored for the picture. OpenCrop takes a folder
// made by Pictures through to a window whose picture is decoded; Type, Stored and Shown work on
// that window and on the database behind it. Rectangles are in picture pixels, with Right and
// Bottom as edges, so width is Right minus Left. Typing or drawing changes the crop being edited,
// and the tests read the stored one after a change of kind or a step to another picture.
class CropWindow : public ExplorerWindow {
protected:
  ~CropWindow() override
  {
    // fCrop is a QPointer, so it is null if the window has already been destroyed. The crop window
    // goes before the base fixture's destructor runs.
    if (fCrop)
      delete fCrop.data();
  }
  // A folder of aPictures of 1600 x 1200, the first focused.
  QString Pictures(int aPictures)
  {
    const QString lFolder = fTemp.File(QStringLiteral("c"));
    // Files are numbered from zero: the tests find the first one as p000.jpg.
    MakeJpegs(lFolder, aPictures, 1600, 1200);
    return lFolder;
  }
  TFormDefineThumbnail &OpenCrop(const QString &aFolder)
  {
    Open();
    Show(aFolder);
    EXPECT_TRUE(LoadDone());
    // ShowDefineCrop takes no file, so the picture has to be selected before it is called.
    fExplorer->SelectGridItemByID(fExplorer->ThumbView->Items()[0]->ID);
    fExplorer->ShowDefineCrop();
    fCrop = FormDefineThumbnail.data();
    EXPECT_TRUE(Shown(*fCrop));
    return *fCrop;
  }
  // Reads the database and not the window, so it shows what has been saved so far and not what is
  // being edited.
  TRect Stored(const QString &aFile, TCropType aKind) { return DataModule1->LoadThumbnailRect(aFile, aKind); }
  // Enters r as position and size: {100, 200, 500, 500} is typed as 100, 200, 400, 300. The tests
  // uncheck the aspect lock first, so the four values are free of each other.
  void Type(TFormDefineThumbnail::TCropGroup &g, const TRect &r)
  {
    g.Left->setValue(r.Left);
    g.Top->setValue(r.Top);
    g.Width->setValue(r.Right - r.Left);
    g.Height->setValue(r.Bottom - r.Top);
  }

  // The picture asked for is decoded and shown.
  bool Shown(const TFormDefineThumbnail &w)
  {
    // Waits until no picture is pending. Needed after opening and after stepping, before the
    // window's crop is read or drawn on.
    return WaitFor([&] { return !w.PictureComing(); });
  }

  // Follows the global FormDefineThumbnail and turns null when the window is destroyed, so a test
  // can ask whether it still exists.
  QPointer<TFormDefineThumbnail> fCrop;
};

// The rows differ in what is stored before the window opens. Two equal rectangles of 400 by 300
// give ctAll; with no image rectangle the kind is ctThumbnail, and the thumbnail's own shape sets
// the boxes. 123 by 77 is about 1.6 to 1, neither 4:3 nor 3:4, so the lock is off.
TEST_F(CropWindow, StoredCropsChooseTheKindAndTheAspect)
{
  const QString lFolder = Pictures(1);
  const QString lFile = lFolder + QStringLiteral("/p000.jpg");
  const struct {
    TRect Thumbnail, Image;
    TCropType Kind;
    bool Lock, Same, Inverted;
  } kCases[] = {
      {{100, 100, 500, 400}, {100, 100, 500, 400}, ctAll, true, true, false}, // equal and valid: "Both"
      {{0, 0, 400, 300}, {}, ctThumbnail, true, true, false},                 // the picture's 4:3
      {{0, 0, 300, 400}, {}, ctThumbnail, true, true, true},                  // 3:4
      {{0, 0, 123, 77}, {}, ctThumbnail, false, true, true},                  // free: only the lock goes
  };
  for (const auto &c : kCases) {
    Open();
    // Both kinds are written in every pass, the empty rectangle included, so nothing of the
    // previous row is left on the same file.
    DataModule1->SaveCropRect(lFile, ctThumbnail, c.Thumbnail);
    DataModule1->SaveCropRect(lFile, ctImage, c.Image);
    Show(lFolder);
    ASSERT_TRUE(LoadDone());
    fExplorer->SelectGridItemByID(fExplorer->ThumbView->Items()[0]->ID);
    fExplorer->ShowDefineCrop();
    TFormDefineThumbnail &w = *FormDefineThumbnail;
    ASSERT_TRUE(Shown(w));
    // The right edge is printed to tell the rows apart: 500, 400, 300 and 123.
    EXPECT_EQ(w.CropType(), c.Kind) << c.Thumbnail.Right;
    EXPECT_TRUE(w.RadioKind[c.Kind]->isChecked());
    EXPECT_EQ(w.CBLockAR->isChecked(), c.Lock) << c.Thumbnail.Right;
    // Without the lock the other two boxes are not compared, so their values in the last row have
    // no effect.
    if (c.Lock) {
      EXPECT_EQ(w.CBSameAsImage->isChecked(), c.Same) << c.Thumbnail.Right;
      EXPECT_EQ(w.CBInverted->isChecked(), c.Inverted) << c.Thumbnail.Right;
    }
    EXPECT_EQ(w.Groups[ctThumbnail].Width->value(), c.Thumbnail.Right - c.Thumbnail.Left);
    // One picture: no stepping.
    EXPECT_FALSE(w.ActionNext->isEnabled());
    EXPECT_FALSE(w.ActionPrevious->isEnabled());
    // Deleted before Close, so the next row gets a new window that reads the rectangles just
    // saved.
    delete FormDefineThumbnail.data();
    Close();
  }
}

TEST_F(CropWindow, SwitchingToBothWritesBothAndASelectionOutsideSavesNoCrop)
{
  TFormDefineThumbnail &w = OpenCrop(Pictures(2));
  const QString lFirst = fTemp.File(QStringLiteral("c/p000.jpg"));
  w.SetCropType(ctThumbnail);
  w.CBLockAR->setChecked(false);
  EXPECT_TRUE(w.ActionNext->isEnabled());
  Type(w.Groups[ctThumbnail], {100, 200, 500, 500});
  EXPECT_EQ(w.ThumbnailRect(), (TRect{100, 200, 500, 500}));
  EXPECT_TRUE(w.StatusBar->text().startsWith(QStringLiteral("Crop area: (100, 200) -> (500, 500)")))
      << w.StatusBar->text().toStdString();
  // The change of kind is itself what saves: the typed thumbnail crop is stored for both kinds
  // with no step or close in between.
  w.SetCropType(ctAll);
  EXPECT_EQ(Stored(lFirst, ctThumbnail), (TRect{100, 200, 500, 500}));
  EXPECT_EQ(Stored(lFirst, ctImage), (TRect{100, 200, 500, 500}));
  EXPECT_FALSE(w.Groups[ctImage].Box->isEnabled());

  // Typed partly outside the picture: stepping away saves no crop.
  w.SetCropType(ctThumbnail);
  w.CBLockAR->setChecked(false);
  // The picture is 1600 wide, so a right edge of 1900 lies 300 pixels outside it.
  Type(w.Groups[ctThumbnail], {1500, 0, 1900, 300});
  w.StepImage(true);
  ASSERT_TRUE(Shown(w));
  EXPECT_EQ(Stored(lFirst, ctThumbnail), TRect());
  // Dropping the thumbnail crop leaves the image crop, written earlier under ctAll, as it was.
  EXPECT_EQ(Stored(lFirst, ctImage), (TRect{100, 200, 500, 500}));
  EXPECT_EQ(w.ThumbnailRect(), TRect()) << "the next picture has none";

  // A selection drawn with the mouse becomes the crop.
  QWidget *lView = w.twImage->viewport();
  // A drag of 60 by 40 view pixels around the centre. Its size in picture pixels depends on the
  // zoom, so the checks below ask for a valid crop that agrees with the boxes, not for fixed
  // numbers.
  const QPoint lFrom = lView->rect().center() - QPoint(30, 20), lTo = lView->rect().center() + QPoint(30, 20);
  const auto Mouse = [&](QEvent::Type aType, QPoint aAt, Qt::MouseButtons aButtons) {
    QMouseEvent e(aType, aAt, lView->mapToGlobal(aAt), Qt::LeftButton, aButtons, Qt::NoModifier);
    QApplication::sendEvent(lView, &e);
  };
  Mouse(QEvent::MouseButtonPress, lFrom, Qt::LeftButton);
  Mouse(QEvent::MouseMove, (lFrom + lTo) / 2, Qt::LeftButton);
  Mouse(QEvent::MouseMove, lTo, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, lTo, Qt::NoButton);
  EXPECT_TRUE(CropRectValid(w.ThumbnailRect()));
  EXPECT_EQ(w.Groups[ctThumbnail].Width->value(), w.ThumbnailRect().Right - w.ThumbnailRect().Left);
  EXPECT_TRUE(w.StatusBar->text().startsWith(QStringLiteral("Crop area: "))) << w.StatusBar->text().toStdString();

  // Escape with a selection shown leaves the window open.
  Type(w.Groups[ctThumbnail], {10, 10, 200, 200});
  QKeyEvent lEsc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  w.activateWindow();
  ASSERT_TRUE(WaitFor([&] { return w.isActiveWindow(); }));
  // Goes to the image view inside the window, where the key arrives when the picture has the
  // focus.
  QApplication::sendEvent(w.twImage, &lEsc);
  EXPECT_TRUE(fCrop && fCrop->isVisible());
}

// A click that draws nothing changes nothing: not the crop being edited, nor
// what is stored once the kind changes or the window closes.
TEST_F(CropWindow, AClickThatDrawsNothingKeepsTheCrop)
{
  TFormDefineThumbnail &w = OpenCrop(Pictures(1));
  const QString lFile = fTemp.File(QStringLiteral("c/p000.jpg"));
  w.SetCropType(ctThumbnail);
  w.CBLockAR->setChecked(false);
  const TRect lCrop{100, 100, 300, 250};
  Type(w.Groups[ctThumbnail], lCrop);
  QWidget *lView = w.twImage->viewport();
  // Where a picture pixel is on the screen.
  const auto At = [&w](int x, int y) {
    // Maps a rectangle of one picture pixel and takes its top left corner, which gives a view
    // position at whatever zoom the window chose.
    const TRect r = w.twImage->ImageToScreen(TRect{x, y, x + 1, y + 1});
    return QPoint(r.Left, r.Top);
  };
  // The crop covers x 100 to 300 and y 100 to 250, so (200, 170) is inside it and the other two
  // points are outside.
  const struct {
    const char *Where;
    QPoint At;
  } kClicks[] = {{"outside the selection", At(1400, 1000)},
                 {"inside it", At(200, 170)},
                 {"a pixel's shake outside", At(1300, 900)}};
  for (const auto &c : kClicks) {
    const auto Mouse = [&](QEvent::Type aType, QPoint aAt, Qt::MouseButtons aButtons) {
      QMouseEvent e(aType, aAt, lView->mapToGlobal(aAt), Qt::LeftButton, aButtons, Qt::NoModifier);
      QApplication::sendEvent(lView, &e);
    };
    Mouse(QEvent::MouseButtonPress, c.At, Qt::LeftButton);
    // The row is chosen by the start of its name, so the text is more than a label. The pointer
    // moves by one view pixel each way and is released where it was pressed.
    if (QLatin1String(c.Where).startsWith(QLatin1String("a pixel")))
      Mouse(QEvent::MouseMove, c.At + QPoint(1, 1), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, c.At, Qt::NoButton);
    EXPECT_EQ(w.ThumbnailRect(), lCrop) << c.Where;
    EXPECT_TRUE(w.twImage->Selection()->Visible()) << c.Where;
    EXPECT_EQ(w.Groups[ctThumbnail].Width->value(), 200) << c.Where;
  }
  // Changing the kind saves the thumbnail crop, so a click that had quietly altered it would show
  // in the database here.
  w.SetCropType(ctImage);
  EXPECT_EQ(Stored(lFile, ctThumbnail), lCrop);
}
