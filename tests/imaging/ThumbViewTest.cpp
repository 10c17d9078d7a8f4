// The thumbnail grid: geometry, selection, counters, badge, rotation,
// caption editing, and a load of real pictures.

#include "ImagingTestUtil.h"
#include "common/TestUtil.h"
#include "core/KelnoErrors.h"
#include "database/ThumbnailCache.h"
#include "imaging/twImageViewer/twThumbView.h"
#include "imaging/twImageViewer/twThumbnailReduce.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>
#include <utility>

namespace {

// Drives a thumbnail grid through its calls, key events and owner callbacks, and reads back
// rectangles, selection, counters and painted pixels. Tests of geometry and selection put items in
// directly with Fill. Tests of loading install a file list with ListFiles, call RefreshView and
// let WaitFor run the event loop until AfterLoadImages has been called; there OnImageLoading may
// supply a thumbnail beforehand and OnImageLoaded stores a decoded one in the cache. The last two
// tests need no grid and compare drawing in bands with one plain drawImage.
template <typename F> bool WaitFor(F aDone, int aMilliseconds = 20000)
{
  QElapsedTimer t;
  t.start();
  while (!aDone() && t.elapsed() < aMilliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return aDone();
}

// The test framework makes a new fixture for each test, so items, callbacks and scroll position
// start fresh. The view is never shown: events are sent to it directly and its picture is taken
// with grab().
class ThumbViewTest : public ::testing::Test {
protected:
  // Without a border the client area is the full 565 pixels, four columns of 140 and 5 left over.
  // Without smooth scrolling a scroll is finished when the call returns.
  void SetUp() override
  {
    fView.SetBorderStyle(bsNone);
    fView.SetSmoothScroll(false);
    fView.resize(565, 420);
  }
  // Runs before the fixture's members are destroyed, so the loader threads have ended by the time
  // the view goes.
  void TearDown() override { TImageLoader::JoinAllThreads(); }

  // aCount items added directly, as an owner's OnFindFiles would.
  void Fill(int aCount, int64_t aFileSize = 0)
  {
    for (int i = 0; i < aCount; ++i) {
      TThumbItem *lItem = fView.CreateThumbItem();
      // IDs start at 1 but indexes and names at 0: the item at index 5 is p5.jpg with ID 6.
      lItem->ID = i + 1;
      lItem->SetCaption(QStringLiteral("p%1.jpg").arg(i));
      lItem->SetFullFileName(QStringLiteral("/pictures/p%1.jpg").arg(i));
      lItem->SetFileSize(aFileSize);
      fView.Items().Add(lItem);
    }
    fView.resize(fView.size()); // lays the rows out
    // Resizing to the size the view already has sends no event, and a hidden widget's resize event
    // waits until it is shown, so one is sent by hand.
    QResizeEvent lEvent(fView.size(), fView.size());
    QApplication::sendEvent(&fView, &lEvent);
  }
  // The grid lists aFiles as a folder's pictures, numbered from aFirstID.
  void ListFiles(const QStringList &aFiles, int32_t aFirstID = 1)
  {
    // The list and the first ID are captured by value, so the handler still works after this
    // method returns and gives the same items at every refresh.
    fView.OnFindFiles = [aFiles, aFirstID](TTwThumbView *aSender, TThumbItems &aItems) {
      for (int i = 0; i < aFiles.size(); ++i) {
        TThumbItem *lItem = aSender->CreateThumbItem();
        lItem->ID = aFirstID + i;
        lItem->SetFullFileName(aFiles[i]);
        lItem->SetCaption(QFileInfo(aFiles[i]).fileName());
        // One fixed time, so a picture read again at the next refresh does not look modified.
        lItem->SetModified(45000.25);
        aItems.Add(lItem);
      }
    };
  }
  void Key(int aKey, Qt::KeyboardModifiers aMods = Qt::NoModifier)
  {
    QKeyEvent lEvent(QEvent::KeyPress, aKey, aMods);
    // Delivered at once, not queued: the grid has handled the key when this returns.
    QApplication::sendEvent(&fView, &lEvent);
  }
  // aItem's thumbnail as the grid draws it.
  QImage Drawn(TThumbItem &aItem)
  {
    int w = 0, h = 0;
    // Asks the grid for the size it would draw at, then has the item make that picture. The result
    // is returned by value, so a test can keep it while the items are replaced.
    fView.CalcThumbviewBitmapSize(aItem.ThumbnailSize().width(), aItem.ThumbnailSize().height(), w, h);
    return aItem.PaintImage(QSize(w, h));
  }
  // Walks the items in order, so the result is ascending whatever order they were selected in.
  QList<int> SelectedIndexes() const
  {
    QList<int> r;
    for (int i = 0; i < fView.Items().Count(); ++i)
      if (fView.Items()[i]->Selected())
        r << i;
    return r;
  }

  TTwThumbView fView;
};

// Both ends are included; the list is empty when aFrom is above aTo.
QList<int> Range(int aFrom, int aTo)
{
  QList<int> r;
  for (int i = aFrom; i <= aTo; ++i)
    r << i;
  return r;
}

} // namespace

TEST_F(ThumbViewTest, ClassicGeometry)
{
  Fill(12);
  // The numbers below hold for this width only, so the test stops here if a border or scroll bar
  // has taken part of it.
  ASSERT_EQ(fView.ClientRect().width(), 565);
  EXPECT_EQ(fView.ItemWidth(), 140);
  EXPECT_EQ(fView.ItemHeight(), 140);
  EXPECT_EQ(fView.ColCount(), 4);
  EXPECT_EQ(fView.RowCount(), 3);
  // Column 2, row 2; the 5 pixels left over go to the columns.
  EXPECT_EQ(fView.ItemRect(5), QRect(141, 140, 141, 140));
  EXPECT_EQ(fView.ItemAtPos(150, 150), 5);
  // Pixel 140 still belongs to the first column, which is 141 wide; dividing by the plain cell
  // width would already give the second.
  EXPECT_EQ(fView.ItemAtPos(140, 150), 4);
  // 562 divided by 140 is 4, a column that does not exist; with the spare pixels shared out it
  // lies in the fourth column, index 3.
  EXPECT_EQ(fView.ItemAtPos(562, 10), 3);
  EXPECT_EQ(fView.ItemRect(3).right(), 564);
  EXPECT_EQ(fView.ItemAtPos(565, 10), -1);
  // One past the last item: asking for its rectangle gives a null one, while taking the item
  // itself throws, as the last check shows.
  EXPECT_TRUE(fView.ItemRect(12).isNull());
  // Too small a size is raised to the lower limit of 20, not refused.
  fView.SetThumbnailMinSize(5, 5);
  EXPECT_EQ(fView.ThumbnailMinWidth(), 20);
  EXPECT_THROW(fView.Items()[12], EKelnoException);
}

TEST_F(ThumbViewTest, ThumbnailsAreFittedOrFilledButNeverEnlarged)
{
  // Classic fits the picture inside 100 by 100, so 400x240 becomes 100x60. Image-only makes the
  // shorter side 100, so the width is 400 * 100 / 240 = 166.7, rounded to 167. A 90x50 picture is
  // below the limit and stays as it is in both styles.
  struct {
    TThumbviewDisplayStyle Style;
    int W, H, ExpectW, ExpectH;
  } const lCases[] = {{dsClassic, 400, 240, 100, 60}, {dsImageOnly, 400, 240, 167, 100},
                      {dsClassic, 90, 50, 90, 50},    {dsImageOnly, 90, 50, 90, 50},
                      {dsClassic, 240, 400, 60, 100}, {dsImageOnly, 240, 400, 100, 167}};
  for (const auto &c : lCases) {
    fView.SetDisplayStyle(c.Style);
    int w = 0, h = 0;
    fView.CalcThumbviewBitmapSize(c.W, c.H, w, h);
    EXPECT_EQ(w, c.ExpectW) << c.Style << " " << c.W << "x" << c.H;
    EXPECT_EQ(h, c.ExpectH) << c.Style << " " << c.W << "x" << c.H;
  }
}

TEST_F(ThumbViewTest, ShiftRangesFromTheAnchor)
{
  Fill(20);
  // A plain selection also sets the anchor, from which the Shift ranges below are counted in
  // either direction.
  fView.SelectThumbs(7, Qt::NoModifier);
  fView.SelectThumbs(3, Qt::ShiftModifier);
  EXPECT_EQ(SelectedIndexes(), Range(3, 7));
  EXPECT_EQ(fView.FirstSelIndex(), 7);
  // With Ctrl the range 7 to 10 is added to the 3 to 7 already selected instead of replacing it.
  // The focus goes to 10, but the anchor stays at 7.
  fView.SelectThumbs(10, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(SelectedIndexes(), Range(3, 10));
  EXPECT_EQ(fView.FocusedItem(), fView.Items()[10]);
  EXPECT_EQ(fView.Selected(), fView.Items()[7]); // the anchor
  fView.SelectThumbs(5, Qt::ControlModifier);    // toggles, moves the anchor
  EXPECT_FALSE(fView.Items()[5]->Selected());
  EXPECT_EQ(fView.FirstSelIndex(), 5);
}

// An owner may read the folder again while a selection change is under way,
// in its answer to an item left: the selection then stops and touches none
// of the old items. A smooth scroll's first step runs no events, so nothing
// queued meanwhile comes in the middle of the change.
TEST_F(ThumbViewTest, ASelectionStopsWhenTheItemsAreReadAgainUnderIt)
{
  // Leaves three new items, so both index 55 and pointers to the old items are invalid afterwards.
  const auto lReadAgain = [this] {
    fView.Clear();
    Fill(3);
  };
  fView.Clear();
  Fill(60);
  fView.SelectThumbs(2, Qt::NoModifier);
  bool lReadOnce = false;
  fView.OnSelectItem = [&](TTwThumbView *, TThumbItem *, bool) {
    // Only the first call reads again; a later call made while the items are being replaced must
    // not start it once more.
    if (!std::exchange(lReadOnce, true))
      lReadAgain();
  };
  // Item 2 is deselected on the way, which calls the handler. Going on after that would reach for
  // index 55 in a list of three.
  fView.SelectThumbs(55, Qt::NoModifier);
  EXPECT_EQ(fView.Items().Count(), 3);
  EXPECT_EQ(SelectedIndexes(), QList<int>());
  // In the second half the items are to be replaced by the queued call alone.
  fView.OnSelectItem = nullptr;

  fView.Clear();
  Fill(60);
  fView.SelectThumbs(2, Qt::NoModifier);
  fView.SetSmoothScroll(true);
  // Queued, so it runs when events are next processed. If the scroll's first step processed
  // events, the items would be gone in the middle of the selection.
  QMetaObject::invokeMethod(&fView, lReadAgain, Qt::QueuedConnection);
  fView.SelectThumbs(55, Qt::NoModifier);
  EXPECT_EQ(SelectedIndexes(), QList<int>{55}) << "the change ran whole";
  // Now the queued call runs and the selection goes with the old items.
  QCoreApplication::processEvents();
  EXPECT_EQ(fView.Items().Count(), 3);
  EXPECT_EQ(SelectedIndexes(), QList<int>());
  fView.SetSmoothScroll(false);
}

TEST_F(ThumbViewTest, EndSelectsTheLastAndCtrlEndOnlyMovesTheFocus)
{
  Fill(50);
  fView.SelectThumbs(0, Qt::NoModifier);
  Key(Qt::Key_End);
  EXPECT_EQ(SelectedIndexes(), QList<int>{49});
  EXPECT_EQ(fView.FocusedItem(), fView.Items()[49]);
  EXPECT_GT(fView.TopPixelVisible(), 0); // scrolled into view

  fView.SelectThumbs(0, Qt::NoModifier);
  // With Ctrl the key moves the focus and leaves the selection alone, so the selected and the
  // focused item differ from here on.
  Key(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(SelectedIndexes(), QList<int>{0});
  EXPECT_EQ(fView.FocusedItem(), fView.Items()[49]);

  fView.SelectThumbs(5, Qt::NoModifier);
  // The column count is asked for, not written as a number, because it depends on the width the
  // client area has with this many rows.
  const int lBelow = 5 + fView.ColCount();
  Key(Qt::Key_Down);
  EXPECT_EQ(SelectedIndexes(), QList<int>{lBelow});
  // Extends from the anchor, which the plain Down key has just moved to lBelow, and leaves the
  // focus one item to the left for the Space key.
  Key(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(SelectedIndexes(), Range(lBelow - 1, lBelow));
  Key(Qt::Key_Space); // toggles the focused item
  EXPECT_EQ(SelectedIndexes(), QList<int>{lBelow});
  Key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(fView.SelectedCount(), 50);
}

TEST_F(ThumbViewTest, CountersFollowSelectionSizesAndDeletion)
{
  const int64_t MB = 1000000;
  Fill(6, MB);
  // A folder still counts in the byte totals and in SelectedCount, but not in SelectedImagesCount:
  // of the four items selected below, three are images.
  fView.Items()[0]->IsFolder = true;
  EXPECT_EQ(fView.TotalFileSize(), 6 * MB);
  for (int i : {0, 2, 3, 4})
    fView.SelectThumbs(i, Qt::ControlModifier);
  EXPECT_EQ(fView.SelectedCount(), 4);
  EXPECT_EQ(fView.SelectedImagesCount(), 3);
  EXPECT_EQ(fView.SelectedFileSize(), 4 * MB);
  // Item 2 is selected, so both sums have to move by the difference of 1 MB: the selection from 4
  // to 5, the total from 6 to 7.
  fView.Items()[2]->SetFileSize(2 * MB);
  EXPECT_EQ(fView.SelectedFileSize(), 5 * MB);
  EXPECT_EQ(fView.TotalFileSize(), 7 * MB);
  // Put back so that each item is 1 MB again and the total after the deletion is simply the number
  // of items left.
  fView.Items()[2]->SetFileSize(MB);
  fView.SelectThumbs(0, Qt::ControlModifier); // the folder leaves the selection
  // Removes 2, 3 and 4 and leaves the former items 0, 1 and 5, which is why the total falls to 3
  // MB and the last one now has index 2.
  fView.DeleteSelected();
  EXPECT_EQ(fView.SelectedCount(), 0);
  EXPECT_EQ(fView.SelectedImagesCount(), 0);
  EXPECT_EQ(fView.SelectedFileSize(), 0);
  EXPECT_EQ(fView.TotalFileSize(), 3 * MB);
  ASSERT_EQ(fView.Items().Count(), 3);
  EXPECT_EQ(fView.FocusedItem(), fView.Items()[0]); // the folder, unselected, keeps the focus
  EXPECT_EQ(fView.Items()[2]->ImageIndex, 2);       // renumbered
  fView.Clear();
  EXPECT_EQ(fView.TotalFileSize(), 0);
  // With no items there is no anchor, which is reported as -1.
  EXPECT_EQ(fView.FirstSelIndex(), -1);
}

TEST_F(ThumbViewTest, NewBadgeBeforeTheLimitOnly)
{
  Fill(2);
  fView.SetNewLabelVisible(true);
  EXPECT_FALSE(fView.NewBitmap().Empty());
  // The limit itself is already too old: 59.5 shows the badge, 60 does not.
  fView.Items()[0]->SetAge(59.5);
  fView.Items()[1]->SetAge(60);
  EXPECT_TRUE(fView.NewBadgeVisible(*fView.Items()[0]));
  EXPECT_FALSE(fView.NewBadgeVisible(*fView.Items()[1]));
  // Switched off, the badge is gone even for an item young enough to have it.
  fView.SetNewLabelVisible(false);
  EXPECT_FALSE(fView.NewBadgeVisible(*fView.Items()[0]));
}

TEST_F(ThumbViewTest, RotationTurnsThumbnailCropAndSize)
{
  Fill(1);
  TThumbItem &i = *fView.Items()[0];
  // A tenth of the 400x200 picture set below, with one red pixel in the top left corner to show
  // where a turn takes it.
  i.Bitmap() = FlatBitmap(40, 20, 0xFF000000);
  i.Bitmap().SetPixel(0, 0, 0xFFFF0000);
  i.SetImageWidth(400);
  i.SetImageHeight(200);
  // Angles are hundredths of a degree. Rotate takes the angle to end at, not the step, so going
  // from 9000 to 27000 turns by 18000.
  i.SetRotation(9000);
  i.Rotate(27000); // a half turn
  EXPECT_EQ(i.ImageWidth(), 400);
  // Half a turn takes (0, 0) to the opposite corner of the 40x20 bitmap and leaves the sides
  // unswapped.
  EXPECT_EQ(i.Bitmap().Pixel(39, 19), 0xFFFF0000u);
  i.SetCropRect(TRect{0, 0, 100, 50});
  i.Rotate(36000 + 0); // a quarter turn clockwise from 27000
  EXPECT_EQ(i.ImageWidth(), 200);
  EXPECT_EQ(i.ImageHeight(), 400);
  EXPECT_EQ(i.Bitmap().Width(), 20);
  // The crop turns with the picture, which was 200 high: a point (x, y) goes to (200 - y, x), so y
  // from 0 to 50 becomes x from 150 to 200, and x from 0 to 100 becomes y.
  EXPECT_EQ(i.CropRect(), (TRect{150, 0, 200, 100}));
  // Once drawn, the thumbnail turns as drawn: as one still held turns.
  TThumbItem lHeld(nullptr);
  // Copied before the painting below, which empties the item's own bitmap.
  lHeld.Bitmap() = i.Bitmap();
  i.PaintImage(QSize(20, 40));
  // Makes sure the next turn really works on the drawn picture and not on a bitmap still held.
  ASSERT_TRUE(i.Bitmap().Empty());
  // From 36000 this is one more quarter, the same step as the 9000 given to lHeld, so both must
  // draw alike.
  i.Rotate(36000 + 9000);
  lHeld.Rotate(9000);
  EXPECT_EQ(i.ThumbnailSize(), QSize(40, 20));
  // The turned picture already has to fit this size, as there is no bitmap left to make another
  // from.
  ASSERT_TRUE(i.PaintImageCurrent(QSize(40, 20)));
  EXPECT_EQ(i.PaintImage(QSize(40, 20)), lHeld.PaintImage(QSize(40, 20)));
  try {
    // An eighth of a turn cannot be made by swapping rows and columns, so it throws. The message
    // is compared whole, including the space at its end.
    i.Rotate(4500);
    FAIL();
  } catch (const EKelnoException &e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Illegal rotation angle 4500 in TThumbItem.Rotate "));
  }
}

TEST_F(ThumbViewTest, CaptionEditsSaveCancelAndRefuseOtherFolders)
{
  Fill(3);
  fView.SelectThumbs(1, Qt::NoModifier);
  // Does one edit as a user would: opens the editor, replaces the text and presses aKey. Returns
  // false when no editor opened, so callers can tell a refused edit from one that ran.
  const auto lEdit = [&](const QString &aText, int aKey) {
    fView.EditCaption();
    auto *lEditor = fView.findChild<QLineEdit *>();
    if (!lEditor)
      return false;
    lEditor->setText(aText);
    QKeyEvent lKey(QEvent::KeyPress, aKey, Qt::NoModifier);
    QApplication::sendEvent(lEditor, &lKey);
    WaitFor([&] { return !fView.IsEditing(); }, 2000);
    // The old editor has to be gone before the next edit, or findChild could return that one
    // instead of the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
  };
  ASSERT_TRUE(lEdit(QStringLiteral("new.jpg"), Qt::Key_Return));
  EXPECT_EQ(fView.Items()[1]->Caption(), QStringLiteral("new.jpg"));
  // The new name replaces only the last part of the path. The items are made up, so no file on
  // disk is involved.
  EXPECT_EQ(fView.Items()[1]->FullFileName(), QStringLiteral("/pictures/new.jpg"));
  ASSERT_TRUE(lEdit(QStringLiteral("discarded.jpg"), Qt::Key_Escape));
  EXPECT_EQ(fView.Items()[1]->Caption(), QStringLiteral("new.jpg"));
  {
    // A name that would point elsewhere goes back, and the user is told why.
    TScriptedDialogService lDialogs;
    TScopedDialogService lScoped(&lDialogs);
    // The answer is queued beforehand, because the message is asked for while the key event is
    // still being handled.
    lDialogs.Push(mrOk);
    ASSERT_TRUE(lEdit(QStringLiteral("../elsewhere.jpg"), Qt::Key_Return));
    EXPECT_EQ(fView.Items()[1]->FullFileName(), QStringLiteral("/pictures/new.jpg"));
    // Exactly one question, checked before its text is indexed.
    ASSERT_EQ(lDialogs.Asked.size(), 1u);
    EXPECT_TRUE(lDialogs.Asked[0].Msg.startsWith(QStringLiteral("\"../elsewhere.jpg\" cannot be used as a name")))
        << lDialogs.Asked[0].Msg.toStdString();
  }

  // The owner renames; a failed rename puts the old caption back.
  fView.OnEdited = [](TTwThumbView *, TThumbItem *aItem, QString &aS) { aS = aItem->Caption(); };
  ASSERT_TRUE(lEdit(QStringLiteral("taken.jpg"), Qt::Key_Return));
  EXPECT_EQ(fView.Items()[1]->Caption(), QStringLiteral("new.jpg"));
  EXPECT_EQ(fView.Items()[1]->FullFileName(), QStringLiteral("/pictures/new.jpg"));

  fView.SetReadOnly(true);
  // A read-only grid opens no editor at all, hence the false.
  EXPECT_FALSE(lEdit(QStringLiteral("x.jpg"), Qt::Key_Return));
}

TEST_F(ThumbViewTest, InfoColumnDoublesTheCellsAndKeepsTheFocusedRow)
{
  Fill(40);
  // Low enough that the row of item 13 has to be scrolled to, so its top edge depends on the
  // scroll position.
  fView.resize(565, 300);
  QResizeEvent lEvent(fView.size(), fView.size());
  QApplication::sendEvent(&fView, &lEvent);
  fView.SelectThumbs(13, Qt::NoModifier);
  const int lTop = fView.ItemRect(13).top();
  // Starts at -1 to tell a handler that was never called from one called with false (0) or true
  // (1).
  int lShown = -1;
  fView.OnShowInfo = [&](TTwThumbView *, bool aVisible) { lShown = aVisible; };
  fView.SetShowInfoText(true);
  EXPECT_EQ(lShown, 1);
  // The column opens step by step while events run, so the test waits for the end state: 100
  // percent, and cells of 280, twice the 140 from before.
  ASSERT_TRUE(WaitFor([&] { return fView.InfoSizePercentage() == 100 && fView.ItemWidth() == 280; }, 3000));
  EXPECT_EQ(fView.ColCount(), std::max(1, fView.ClientRect().width() / 280));
  // Fewer columns move the item to another row, for instance from row 3 with four columns to row 6
  // with two, so the scroll position has to follow for the top edge to stay.
  EXPECT_EQ(fView.ItemRect(13).top(), lTop);
}

TEST_F(ThumbViewTest, LoadsAFolderOfPicturesInTheBackground)
{
  QTemporaryDir lDir;
  QStringList lFiles;
  for (int i = 0; i < 6; ++i)
    lFiles << SavePicture(lDir.filePath(QStringLiteral("p%1.jpg").arg(i)), PatternImage(600 + 40 * i, 400), "JPG", 80);
  // Numbered from 100, so the item with ID 105 in the handler below is the sixth and last.
  ListFiles(lFiles, 100);
  int lSkipped = 0, lLoaded = 0, lAfter = 0;
  fView.OnImageLoading = [&](TTwThumbView *, TThumbItem *&aItem, bool &aDoLoad) {
    if (aItem->ID == 105) { // as a cache hit would
      aItem->Bitmap() = FlatBitmap(30, 20, 0xFF00FF00);
      // Turns the load down: the item keeps the bitmap just given to it, and OnImageLoaded is not
      // called for it, which leaves five of the six.
      aDoLoad = false;
      ++lSkipped;
    }
  };
  fView.OnImageLoaded = [&](TTwThumbView *, TThumbItem *) { ++lLoaded; };
  fView.AfterLoadImages = [&](TTwThumbView *) { ++lAfter; };
  fView.RefreshView();
  ASSERT_TRUE(WaitFor([&] { return lAfter == 1; }));
  EXPECT_EQ(lSkipped, 1);
  EXPECT_EQ(lLoaded, 5);
  for (int i = 0; i < 5; ++i) {
    // The width is the file's own, though the thumbnail is reduced: the pictures are 400 high,
    // their thumbnails 350.
    EXPECT_EQ(fView.Items()[i]->ImageWidth(), 600 + 40 * i);
    EXPECT_EQ(fView.Items()[i]->ThumbnailSize().height(), 350);
  }
  EXPECT_EQ(fView.Items()[5]->ThumbnailSize().width(), 30);
  // A late thumbnail for an item no longer shown is ignored.
  TBitmap32 lLate = FlatBitmap(5, 5, 0xFF0000FF);
  // The IDs here run from 100 to 105, so 999 matches no item, as when a loader finishes after the
  // folder has changed.
  fView.ThumbnailAvailable(999, QString(), lLate, 5, 5);

  // Painted: the first cell shows its thumbnail, not "Loading...".
  const QImage lShot = fView.grab().toImage();
  const QRect lPanel = fView.ThumbnailPanelRect(0);
  TThumbItem &lFirst = *fView.Items()[0];
  int w = 0, h = 0;
  fView.CalcThumbviewBitmapSize(lFirst.ThumbnailSize().width(), lFirst.ThumbnailSize().height(), w, h);
  // The thumbnail stands centred in its panel, pixel for pixel as drawn.
  const QPoint lCorner(lPanel.left() + (lPanel.width() - w) / 2, lPanel.top() + (lPanel.height() - h) / 2);
  const QImage &lDrawn = lFirst.PaintImage(QSize(w, h));
  // The centre, a point towards the top left and one just inside the bottom right corner, so a
  // shifted or rescaled thumbnail is likely to miss at one of them.
  for (const QPoint &p : {QPoint(w / 2, h / 2), QPoint(w / 4, h / 3), QPoint(w - 2, h - 2)})
    EXPECT_EQ(QColor(lShot.pixel(lCorner + p)), QColor(lDrawn.pixel(p))) << p.x() << "," << p.y();
}

TEST_F(ThumbViewTest, WarmOpenReadsCachedThumbnailsOnTheWorkers)
{
  QTemporaryDir lDir;
  QStringList lFiles;
  for (int i = 0; i < 3; ++i)
    lFiles << SavePicture(lDir.filePath(QStringLiteral("p%1.jpg").arg(i)), PatternImage(700 + 40 * i, 500), "JPG", 80);
  // The database and its folder lie in the temporary directory and start empty, which makes the
  // first open below a cold one.
  TThumbnailCache lCache(lDir.filePath(QStringLiteral("CacheDB.SQLite")), lDir.filePath(QStringLiteral("cache")));
  ListFiles(lFiles);
  int lDeferred = 0, lDecoded = 0, lAfter = 0;
  // The cache is asked first. On a hit it leaves the name of a bitmap file in the item, and
  // lDeferred counts those; the file's contents are read later.
  fView.OnImageLoading = [&](TTwThumbView *, TThumbItem *&aItem, bool &aDoLoad) {
    lCache.LoadThumbnailFromCache(*aItem);
    aDoLoad = aItem->Bitmap().Empty();
    lDeferred += !aItem->CacheBitmapFile().isEmpty();
  };
  // Called for decoded pictures, not for thumbnails read from the cache, so a warm open stores
  // nothing.
  fView.OnImageLoaded = [&](TTwThumbView *, TThumbItem *aItem) {
    lCache.SaveThumbnailToCache(*aItem);
    ++lDecoded;
  };
  fView.AfterLoadImages = [&](TTwThumbView *) { ++lAfter; };
  const auto lOpen = [&] {
    // Reset before the refresh, which sets off the callbacks; an lAfter left at 1 would end the
    // wait at once.
    lDeferred = lDecoded = lAfter = 0;
    fView.RefreshView();
    return WaitFor([&] { return lAfter == 1; });
  };
  ASSERT_TRUE(lOpen()); // cold
  EXPECT_EQ(lDecoded, 3);
  EXPECT_EQ(lDeferred, 0);
  std::vector<QImage> lCold;
  for (int i = 0; i < 3; ++i) {
    // Kept as pixels, so that thumbnails from the cache can be compared exactly with those made by
    // decoding.
    lCold.push_back(Drawn(*fView.Items()[i]));
    EXPECT_FALSE(lCold.back().isNull()) << i;
  }

  ASSERT_TRUE(lOpen()); // warm: nothing decoded, nothing stored again
  EXPECT_EQ(lDeferred, 3);
  EXPECT_EQ(lDecoded, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Drawn(*fView.Items()[i]), lCold[size_t(i)]) << i;
    EXPECT_EQ(fView.Items()[i]->ImageWidth(), 700 + 40 * i);
    // The name is cleared once the file has been read, so it marks only a read still to come.
    EXPECT_TRUE(fView.Items()[i]->CacheBitmapFile().isEmpty());
  }

  // Bitmap files damaged or gone after the lookup: those pictures are
  // decoded and stored again.
  fView.OnImageLoading = [&](TTwThumbView *, TThumbItem *&aItem, bool &aDoLoad) {
    lCache.LoadThumbnailFromCache(*aItem);
    aDoLoad = aItem->Bitmap().Empty();
    lDeferred += !aItem->CacheBitmapFile().isEmpty();
    // The damage is done after the lookup, so all three still count as deferred. Item 1 loses its
    // file, item 2 gets one that only begins like a bitmap, and item 3 stays whole, which gives
    // two decodes.
    if (aItem->ID == 1)
      QFile::remove(aItem->CacheBitmapFile());
    if (aItem->ID == 2) {
      QFile lFile(aItem->CacheBitmapFile());
      // The assertion leaves only this handler when it fails. The file is closed at the end of the
      // block, so its new contents are written before the handler returns.
      ASSERT_TRUE(lFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
      lFile.write("BM broken");
    }
  };
  ASSERT_TRUE(lOpen());
  EXPECT_EQ(lDeferred, 3);
  EXPECT_EQ(lDecoded, 2);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Drawn(*fView.Items()[i]), lCold[size_t(i)]) << i;
  // The handlers refer to lCache, which ends with this body, while the view lives on until the
  // fixture is destroyed.
  fView.OnImageLoading = nullptr;
  fView.OnImageLoaded = nullptr;
}

// Past its thumbnail memory the grid lets go the thumbnails of cells out of
// view; scrolled back, they are read back from the cache, not decoded, and
// the screen looks as it did.
TEST_F(ThumbViewTest, ThumbnailsLetGoAreReadBackFromTheCache)
{
  QTemporaryDir lDir;
  QStringList lFiles;
  // Thirty pictures need more rows than the view can show, and their different widths make the
  // thumbnails differ.
  for (int i = 0; i < 30; ++i)
    lFiles << SavePicture(lDir.filePath(QStringLiteral("p%1.jpg").arg(i)), PatternImage(600 + 10 * i, 400), "JPG", 80);
  TThumbnailCache lCache(lDir.filePath(QStringLiteral("CacheDB.SQLite")), lDir.filePath(QStringLiteral("cache")));
  ListFiles(lFiles);
  int lDecoded = 0, lAfter = 0;
  fView.OnImageLoading = [&](TTwThumbView *, TThumbItem *&aItem, bool &aDoLoad) {
    lCache.LoadThumbnailFromCache(*aItem);
    aDoLoad = aItem->Bitmap().Empty();
  };
  fView.OnImageLoaded = [&](TTwThumbView *, TThumbItem *aItem) {
    lCache.SaveThumbnailToCache(*aItem);
    ++lDecoded;
  };
  fView.AfterLoadImages = [&](TTwThumbView *) { ++lAfter; };
  fView.SetThumbnailMemory(0); // only the screen's are kept
  fView.RefreshView();
  ASSERT_TRUE(WaitFor([&] { return lAfter == 1; }));
  const int lLast = fView.Items().Count() - 1;
  // Cells that are only partly in view count too, since they are painted as well.
  const auto lOnScreen = [&] {
    QList<int> r;
    for (int i = 0; i <= lLast; ++i)
      if (fView.ItemRect(i).intersects(fView.ClientRect()))
        r << i;
    return r;
  };
  // Drawn, and drawn again once every cell on the screen holds its thumbnail.
  const auto lShot = [&] {
    // Painting makes the grid ask for thumbnails it has let go, so this first picture is thrown
    // away and the one taken after the wait is returned.
    fView.grab();
    // Uses EXPECT because ASSERT returns without a value, which a lambda that returns a picture
    // does not allow.
    EXPECT_TRUE(WaitFor([&] {
      for (int i : lOnScreen())
        if (fView.Items()[i]->HeldBytes() == 0)
          return false;
      return true;
    }));
    return fView.grab().toImage();
  };
  const QList<int> lTop = lOnScreen();
  // If everything fitted on the screen, nothing would be let go and the checks below would mean
  // nothing.
  ASSERT_LT(lTop.last(), lLast);
  const QImage lBefore = lShot();
  EXPECT_EQ(fView.Items()[lLast]->HeldBytes(), 0);
  // Holding no bytes does not mean never loaded: the item still knows it has a thumbnail, which
  // can be read back.
  EXPECT_TRUE(fView.Items()[lLast]->HasThumbnail());

  fView.ScrollInView(lLast, false, false);
  lShot();
  // The first cell really has to be out of view before its memory is checked.
  EXPECT_FALSE(lOnScreen().contains(lTop.first()));
  EXPECT_EQ(fView.Items()[lTop.first()]->HeldBytes(), 0);
  fView.ScrollInView(0, false, false);
  EXPECT_EQ(lShot(), lBefore);
  // Still one decode for each file, although the top rows were let go and shown again.
  EXPECT_EQ(lDecoded, lFiles.size());
  EXPECT_EQ(lAfter, 1); // read-backs are no load of the folder
  fView.OnImageLoading = nullptr;
  fView.OnImageLoaded = nullptr;
}

// Drawn in bands, a picture with alpha looks as it does drawn whole, at any
// height and offset.
TEST(ThumbnailPaint, BandsDrawWhatOneCopyDraws)
{
  for (const int lHeight : {1, 64, 65, 150, 257}) {
    // Part of the picture is translucent, so a row that two bands both drew would be blended twice
    // and differ from the single copy. The format holds premultiplied colours, hence qPremultiply.
    QImage lPicture(37, lHeight, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < lHeight; ++y)
      for (int x = 0; x < 37; ++x)
        lPicture.setPixel(x, y, qPremultiply(qRgba(x * 7, y % 251, (x * y) % 253, (x + y * 3) % 256)));
    // Large enough for the tallest case: 257 rows from offset 7 end at 264, and 37 columns from 11
    // end at 48.
    QImage lWhole(60, 300, QImage::Format_ARGB32_Premultiplied), lBands(60, 300, QImage::Format_ARGB32_Premultiplied);
    lWhole.fill(qRgb(20, 90, 160));
    lBands.fill(qRgb(20, 90, 160));
    {
      QPainter p(&lWhole);
      p.drawImage(QPoint(11, 7), lPicture);
    }
    {
      QPainter p(&lBands);
      DrawImageInBands(p, QPoint(11, 7), lPicture);
    }
    EXPECT_EQ(lWhole, lBands) << lHeight;
  }
}

// On a screen of twice the pixels a thumbnail is made and drawn in device
// pixels: a pattern of single device pixels arrives whole, and the bands
// land where one copy would put them.
TEST(ThumbnailPaint, SharpAtTwiceTheDevicePixels)
{
  // Neighbouring pixels are black and white, so the least scaling or shift by part of a pixel
  // would give grey.
  QImage lSource(200, 160, QImage::Format_ARGB32);
  for (int y = 0; y < lSource.height(); ++y)
    for (int x = 0; x < lSource.width(); ++x)
      lSource.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  // 100x80 at a ratio of 2 is 200x160 device pixels, the size of the source, so each pixel can be
  // carried over unchanged.
  const QImage lPaint = ThumbnailPaintImage(lSource, QSize(100, 80), false, 2);
  EXPECT_EQ(lPaint.size(), QSize(200, 160));
  EXPECT_EQ(lPaint.devicePixelRatio(), 2);
  // The box is in logical pixels: 400x200 fits it as 100x50, and the picture to paint has twice
  // that each way, 200x100.
  TThumbnailFit lFit{100, 100, false, 2};
  EXPECT_EQ(lFit.DrawnSize(400, 200), QSize(100, 50));
  EXPECT_EQ(lFit.PaintSize(400, 200), QSize(200, 100));

  for (const int lTop : {0, 5, 33}) {
    QImage lWhole(300, 420, QImage::Format_ARGB32_Premultiplied), lBands(lWhole.size(), lWhole.format());
    for (QImage *i : {&lWhole, &lBands}) {
      // With the ratio set on the target, the painter takes logical positions, so x = 7 lands on
      // device pixel 14.
      i->setDevicePixelRatio(2);
      i->fill(qRgb(20, 90, 160));
    }
    {
      QPainter p(&lWhole);
      p.drawImage(QPoint(7, lTop), lPaint);
    }
    {
      QPainter p(&lBands);
      DrawImageInBands(p, QPoint(7, lTop), lPaint);
    }
    EXPECT_EQ(lWhole, lBands) << lTop;
    // One device pixel each: the checkerboard survives, nothing is blurred.
    EXPECT_EQ(lBands.pixel(14, 2 * lTop), qRgb(0, 0, 0)) << lTop;
    EXPECT_EQ(lBands.pixel(15, 2 * lTop), qRgb(255, 255, 255)) << lTop;
    // The last pixel of the picture: 199 + 159 is even, so it is black. The column after it, at 14
    // + 200, is background again, so the picture is neither cut short nor stretched.
    EXPECT_EQ(lBands.pixel(14 + 199, 2 * lTop + 159), qRgb(0, 0, 0)) << lTop;
    EXPECT_EQ(lBands.pixel(14 + 200, 2 * lTop), qRgb(20, 90, 160)) << lTop;
  }
}
