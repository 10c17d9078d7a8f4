// The index page, image pages and print service windows' decisions apart
// from their controls: enabling, the settings a change brings along, the
// image height question and the print service rows.

#include "designer/PageOptionsRules.h"

#include "common/TestUtil.h"
#include "core/Globals.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Each test starts and ends with freshly reset gallery settings, because the rules under test read
// and write the global Settings and a value left behind would leak into the next test. Message
// boxes are answered from a script, so no test waits for a user.
class PageOptionsRules : public ::testing::Test {
protected:
  void SetUp() override { ResetAllGallerySettings(); }
  void TearDown() override { ResetAllGallerySettings(); }
  TScriptedDialogService fDialogs;
  // Declared after fDialogs because it takes that object's address. Members are destroyed in
  // reverse order, so the scope ends while the dialog service still exists.
  TScopedDialogService fScope{&fDialogs};
};

} // namespace

TEST_F(PageOptionsRules, LineAndBorderStylesBringTheirWidthAndSpacing)
{
  // A double line is raised to 3 and a ridge or groove to 2 when the width is smaller, so a double
  // line of 1 becomes 3. A width that is already enough stays, as 4 does, and solid and dashed
  // lines keep even 0 or 1.
  const struct {
    TCSSBorderStyle Style;
    int32_t Width, Expected;
  } kWidths[] = {{cbsDouble, 1, 3}, {cbsDouble, 0, 3}, {cbsRidge, 1, 2}, {cbsGroove, 0, 2},
                 {cbsDouble, 4, 4}, {cbsRidge, 4, 4},  {cbsSolid, 0, 0}, {cbsDashed, 1, 1}};
  for (const auto &c : kWidths)
    EXPECT_EQ(BorderWidthForLineStyle(c.Style, c.Width), c.Expected) << c.Style << " " << c.Width;
  // The two around-cells styles need a gap between cells, so 0 and the negative -2 both become 1,
  // while 7 is kept. The other styles leave 0 alone.
  const struct {
    TTableBorderStyle Style;
    int32_t Spacing, Expected;
  } kSpacings[] = {{tbsAroundCells, 0, 1},
                   {tbsAroundCellsAndTable, -2, 1},
                   {tbsAroundCells, 7, 7},
                   {tbsAll, 0, 0},
                   {tbsInside, 0, 0}};
  for (const auto &c : kSpacings)
    EXPECT_EQ(CellSpacingForBorderStyle(c.Style, c.Spacing), c.Expected) << c.Style << " " << c.Spacing;
}

TEST_F(PageOptionsRules, IndexPageEnabling)
{
  TKelnoSettings &s = Settings;
  // The style alone would allow cell spacing, so the two disabled results here come from the zero
  // border width.
  s.TableBorderWidth = 0;
  s.TableBorderStyle = tbsAroundCells;
  TIndexPageAdvEnabling e = IndexPageAdvEnabling(s);
  EXPECT_FALSE(e.BorderControls);
  EXPECT_FALSE(e.CellSpacingEdit);
  // Cell spacing needs both a border width and an around-cells style. This step changes the width
  // and the later one the style, so each condition is seen on its own.
  s.TableBorderWidth = 1;
  EXPECT_TRUE(IndexPageAdvEnabling(s).CellSpacingEdit);
  s.TableBorderStyle = tbsBelow;
  e = IndexPageAdvEnabling(s);
  EXPECT_TRUE(e.BorderControls);
  EXPECT_FALSE(e.CellSpacingEdit);

  // A single colour pattern uses the first background colour, and stripes and the checked pattern
  // need the second one as well. Without a pattern both are disabled.
  const struct {
    TTableColorPatern Pattern;
    bool First, Second;
  } kPatterns[] = {{cpNone, false, false},     {cpSingleColor, true, false}, {cpSingleColorCellsOnly, true, false},
                   {cpHorStripes, true, true}, {cpVertStripes, true, true},  {cpChecked, true, true}};
  for (const auto &c : kPatterns) {
    s.TableColorPatern = c.Pattern;
    // The enabling is worked out from the settings at the time of the call, so it has to be
    // fetched again after each change.
    e = IndexPageAdvEnabling(s);
    EXPECT_EQ(e.BackgroundColor, c.First) << c.Pattern;
    EXPECT_EQ(e.SecondBackgroundColor, c.Second) << c.Pattern;
  }

  // The old popup kinds have no row: target shown, custom link hidden.
  const struct {
    TThumbnailLinkType Link;
    bool Custom, Target;
  } kLinks[] = {{tltNone, false, false},
                {tltImagePages, false, true},
                {tltCustomLink, true, true},
                {tltOLDImagePagesPopup, false, true},
                {tltOLDImagesPopup, false, true}};
  for (const auto &c : kLinks) {
    s.S_TN.LinkType = c.Link;
    e = IndexPageAdvEnabling(s);
    EXPECT_EQ(e.CustomLinkVisible, c.Custom) << c.Link;
    EXPECT_EQ(e.LinkTargetVisible, c.Target) << c.Link;
  }
}

TEST_F(PageOptionsRules, ImagePagesLinkKindsShowTargetAndCustomLink)
{
  // The target is hidden for the two kinds without a page to open, no link and closing the window.
  // The custom link field appears for iltCustomLink alone, and there together with the target.
  const struct {
    TImageLinkType Link;
    bool Target, Custom;
  } kCases[] = {{iltNone, false, false},    {iltNextImage, true, false},    {iltNextImageLastIndex, true, false},
                {iltIndex, true, false},    {iltOriginalFile, true, false}, {iltCloseWindow, false, false},
                {iltCustomLink, true, true}};
  for (const auto &c : kCases) {
    Settings.ImagePage.LinkType = c.Link;
    const TImagePagesAdvEnabling e = ImagePagesAdvEnabling(Settings);
    EXPECT_EQ(e.LinkTargetVisible, c.Target) << c.Link;
    EXPECT_EQ(e.CustomLinkVisible, c.Custom) << c.Link;
  }
}

TEST_F(PageOptionsRules, TitleLocationBringsItsLayoutAndPopupGalleriesLoseTheLinkTarget)
{
  TKelnoSettings &s = Settings;
  // These four values differ from the ones a title location brings along, so the checks below can
  // tell a kept setting from an overwritten one.
  s.IndexPageTitleMargin = 9;
  s.ThumbnailTitleTextAlign = haJustify;
  s.IndexTableRowVAlign = hvBaseLine;
  s.IndexPageCellAlign = haRight;
  // Switching the title off stores the location but leaves the layout as it was: the margin stays
  // 9 and the text stays justified.
  SetThumbnailTitleLocation(tlNone);
  EXPECT_EQ(s.ThumbnailTitleLocation, tlNone);
  EXPECT_EQ(s.IndexPageTitleMargin, 9);
  EXPECT_EQ(s.ThumbnailTitleTextAlign, haJustify);
  // A real location replaces all four values: margin 9 becomes 3, and justify, baseline and right
  // become centre, middle and centre.
  SetThumbnailTitleLocation(tlTop);
  EXPECT_EQ(s.IndexPageTitleMargin, 3);
  EXPECT_EQ(s.ThumbnailTitleTextAlign, haCenter);
  EXPECT_EQ(s.IndexTableRowVAlign, hvMiddle);
  EXPECT_EQ(s.IndexPageCellAlign, haCenter);

  // The same target goes through both gallery styles. Frames keep it, and the popup style empties
  // the stored setting itself, not just what the window shows.
  s.ThumbLinkTarget = QStringLiteral("_blank");
  s.GalleryStyle = gsFrames;
  PrepareIndexPageAdvFill(s);
  EXPECT_EQ(s.ThumbLinkTarget, QStringLiteral("_blank"));
  s.GalleryStyle = gsPopup;
  PrepareIndexPageAdvFill(s);
  EXPECT_TRUE(s.ThumbLinkTarget.isEmpty());
}

TEST_F(PageOptionsRules, ImageHeightPercentageIsQuestionedOncePerAskedFlag)
{
  Settings.ImageTitle = QStringLiteral("<FileName>");
  // The flag is passed in and changed by the call. A height without a percent sign asks nothing
  // and leaves it false, so a later percentage can still raise the question.
  bool lAsked = false;
  EXPECT_EQ(StoreImageHeight(QStringLiteral("50"), lAsked), TImageHeightAnswer::NotAsked);
  EXPECT_FALSE(lAsked);
  // The answer has to be queued before the call that asks. Cancel gives up the height and keeps
  // the image title.
  fDialogs.Push(mrCancel);
  EXPECT_EQ(StoreImageHeight(QStringLiteral("50%"), lAsked), TImageHeightAnswer::HeightCleared);
  EXPECT_TRUE(lAsked);
  EXPECT_TRUE(Settings.ImageHeight.isEmpty());
  EXPECT_EQ(Settings.ImageTitle, QStringLiteral("<FileName>"));
  // Stops the test here if the question was not asked, since reading entry 0 of an empty list
  // would be undefined.
  ASSERT_EQ(fDialogs.Asked.size(), 1u);
  EXPECT_EQ(fDialogs.Asked[0].Msg, QLatin1String(kImageHeightPercentageQuestion));
  EXPECT_EQ(fDialogs.Asked[0].DlgType, mtWarning);
  EXPECT_EQ(fDialogs.Asked[0].Buttons, MsgDlgButtons({mbOK, mbCancel}));
  // With the flag already true a percentage is stored without a question, even a bare percent
  // sign. No answer is queued for this call, and the count of questions stays at one.
  EXPECT_EQ(StoreImageHeight(QStringLiteral("%"), lAsked), TImageHeightAnswer::NotAsked);
  EXPECT_EQ(Settings.ImageHeight, QStringLiteral("%"));
  EXPECT_EQ(fDialogs.Asked.size(), 1u);

  // A new flag makes the question possible again. OK is the opposite choice to Cancel: 80% is kept
  // and the image title is emptied.
  bool lAskedAgain = false;
  fDialogs.Push(mrOk);
  EXPECT_EQ(StoreImageHeight(QStringLiteral("80%"), lAskedAgain), TImageHeightAnswer::TitleCleared);
  EXPECT_EQ(Settings.ImageHeight, QStringLiteral("80%"));
  EXPECT_TRUE(Settings.ImageTitle.isEmpty());
}

TEST_F(PageOptionsRules, PrintServiceRows)
{
  EXPECT_EQ(PrintServiceRow(psShutterFly), 0);
  EXPECT_EQ(PrintServiceRow(psPhotoColor), 1);
  // A service value outside the known ones falls back to the first row instead of failing, unlike
  // an unknown target further down.
  EXPECT_EQ(PrintServiceRow(TPrintService(9)), 0);
  EXPECT_EQ(PrintServiceOfRow(0), psShutterFly);
  EXPECT_EQ(PrintServiceOfRow(1), psPhotoColor);
  // The rows follow the numeric values of the enum, so reordering either side breaks the match.
  for (const THTMLTarget t : {htFrame, htWindow, htNewWindow})
    EXPECT_EQ(PrintServiceTargetRow(t), int(t));
  // Caught by hand because the wording is checked too. ADD_FAILURE reports the case where nothing
  // is thrown, which would otherwise pass unnoticed.
  try {
    PrintServiceTargetRow(THTMLTarget(3));
    ADD_FAILURE() << "no error for an unknown target";
  } catch (const std::logic_error &e) {
    EXPECT_STREQ(e.what(), "Internal error: Unknown print service target type");
  }
}
