// The frames and popup windows' decisions apart from their controls: typed
// numbers, the enabling tables and the couplings of the popup size type and
// the close-on-click image link.

#include "designer/GalleryStyleRules.h"

#include "DesignerFixture.h"

#include <gtest/gtest.h>

// Checks the frame and popup rules through tables of inputs and expected results, without opening
// a window. Number parsing, the enabling functions and the close-link rule work on values passed
// in, so their tests use local data. Choosing a popup size type reads and writes the global
// Settings instead, and its steps build on one another in order.
TEST(GalleryStyleRules, TypedNumbersFallBackToTheirDefault)
{
  const struct {
    const char *Text;
    int32_t Expected;
  } kCases[] = {{"7", 7}, {" 12 ", 12}, {"", 20}, {"x", 20}, {"7px", 20}, {"-3", -3}, {"99999999999", 20}};
  for (const auto &c : kCases)
    EXPECT_EQ(IntegerTextOr(QLatin1String(c.Text), kDefaultFrameMargin), c.Expected) << c.Text;
}

TEST(GalleryStyleRules, FramesEnablingFollowsTheAutoBoxes)
{
  TKelnoSettings s;
  for (const bool lWidthAuto : {false, true})
    for (const bool lHeightAuto : {false, true})
      for (const bool lScroll : {false, true}) {
        s.IndexFrameWidthAuto = lWidthAuto;
        s.IndexFrameHeightAuto = lHeightAuto;
        s.FramesAutoScroll = lScroll;
        const TFramesEnabling e = FramesEnabling(s);
        EXPECT_EQ(e.IndexFrameWidth, !lWidthAuto);
        EXPECT_EQ(e.IndexFrameHeight, !lHeightAuto);
        EXPECT_EQ(e.AutoScrollControls, lScroll);
      }
}

TEST(GalleryStyleRules, PopupEnablingTable)
{
  // Size is open only for a fixed popup, and the single window only outside full screen. Resizing
  // needs image pages and no full screen. The close link needs image pages, and its controls also
  // need the link ticked.
  const struct {
    TThumbnailLinkType Link;
    TPopupSizeType Size;
    bool CloseLink;
    TPopupEnabling Expected; // size, same window, resizable+status, add close link, close controls
  } kCases[] = {
      {tltImagePages, pstAuto, true, {false, true, true, true, true}},
      {tltImagePages, pstFixed, false, {true, true, true, true, false}},
      {tltImagePagesOriginal, pstFullScreen, true, {false, false, false, true, true}},
      {tltImages, pstAuto, true, {false, true, false, false, false}},
      {tltImages, pstFixed, true, {true, true, false, false, false}},
      {tltOriginals, pstFullScreen, false, {false, false, false, false, false}},
  };
  for (const auto &c : kCases) {
    TKelnoSettings s;
    s.S_TN.LinkType = c.Link;
    s.PopupSizeType = c.Size;
    s.PopupImagePageAddCloseLink = c.CloseLink;
    const TPopupEnabling e = PopupEnabling(s);
    // Names the failing row by its inputs; the enums are cast so they print as numbers.
    const auto lRow = ::testing::Message() << int(c.Link) << "/" << int(c.Size) << "/" << c.CloseLink;
    EXPECT_EQ(e.Size, c.Expected.Size) << lRow;
    EXPECT_EQ(e.SingleWindow, c.Expected.SingleWindow) << lRow;
    EXPECT_EQ(e.ResizableAndStatusBar, c.Expected.ResizableAndStatusBar) << lRow;
    EXPECT_EQ(e.AddCloseLink, c.Expected.AddCloseLink) << lRow;
    EXPECT_EQ(e.CloseControls, c.Expected.CloseControls) << lRow;
  }
}

TEST(GalleryStyleRules, FullScreenNeedsImagePagesAndARefusalStoresNothing)
{
  // A named object, so it lives until the end of the test, across the writes to the global
  // Settings.
  const TSettingsKept lKept;
  Settings.S_TN.LinkType = tltImages;
  Settings.PopupSizeType = pstFixed;
  // Plain image links rule out full screen: the answer is false and the fixed type stored before
  // stays.
  EXPECT_FALSE(ChoosePopupSizeType(pstFullScreen));
  EXPECT_EQ(Settings.PopupSizeType, pstFixed);
  EXPECT_TRUE(ChoosePopupSizeType(pstAuto));
  EXPECT_EQ(Settings.PopupSizeType, pstAuto);
  Settings.S_TN.LinkType = tltImagePages;
  // The same request succeeds once the thumbnails link to image pages.
  EXPECT_TRUE(ChoosePopupSizeType(pstFullScreen));
  EXPECT_EQ(Settings.PopupSizeType, pstFullScreen);
}

TEST(GalleryStyleRules, CloseBoxSetsAndClearsOnlyTheCloseLink)
{
  // Ticking replaces whatever link was there, but unticking clears only a close link: iltNextImage
  // survives it, and iltNone stays as it is.
  const struct {
    bool Ticked;
    TImageLinkType Current, Expected;
  } kCases[] = {{true, iltNextImage, iltCloseWindow},
                {true, iltCloseWindow, iltCloseWindow},
                {false, iltCloseWindow, iltNone},
                {false, iltNextImage, iltNextImage},
                {false, iltNone, iltNone}};
  for (const auto &c : kCases)
    EXPECT_EQ(CloseImageLinkType(c.Ticked, c.Current), c.Expected) << c.Ticked << " " << int(c.Current);
}
