/*
 * Holds the rules between gallery settings that the page option windows follow, apart from the
 * windows themselves. The two enabling functions only read the settings passed in and return flags
 * for the controls, so they can be called again after any change. The functions that store a title
 * location or an image height write to the global Settings instead.
 */
#include "designer/PageOptionsRules.h"

#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"

#include <algorithm>

// ---- index pages

TIndexPageAdvEnabling IndexPageAdvEnabling(const TKelnoSettings &aSettings)
{
  const TKelnoSettings &s = aSettings;
  TIndexPageAdvEnabling e;
  e.BackgroundColor = s.TableColorPatern != cpNone;
  e.SecondBackgroundColor =
      s.TableColorPatern == cpHorStripes || s.TableColorPatern == cpVertStripes || s.TableColorPatern == cpChecked;
  e.RightClickOptions = s.IndexDisableRightClick;
  e.BorderControls = s.TableBorderWidth > 0;
  // Uses BorderControls, so that must be set first: with a border width of 0 the spacing is off
  // whatever the style.
  e.CellSpacingEdit =
      e.BorderControls && (s.TableBorderStyle == tbsAroundCells || s.TableBorderStyle == tbsAroundCellsAndTable);
  e.RSSOptions = s.AddRSSFeed;
  e.CellWidth = !s.IndexPageCellAutoWidth;
  e.CustomLinkVisible = s.S_TN.LinkType == tltCustomLink;
  e.LinkTargetVisible = s.S_TN.LinkType != tltNone;
  e.PrintServiceOptions = s.IndexPage_AddLinkToPrintService;
  return e;
}

// A double line needs two strokes and a gap, a groove or ridge two shades. So a double border of 1
// becomes 3, while one of 5 stays 5.
int32_t BorderWidthForLineStyle(TCSSBorderStyle aStyle, int32_t aWidth)
{
  switch (aStyle) {
  case cbsDouble: return std::max(aWidth, 3);
  case cbsGroove:
  case cbsRidge: return std::max(aWidth, 2);
  default: return aWidth;
  }
}

int32_t CellSpacingForBorderStyle(TTableBorderStyle aStyle, int32_t aSpacing)
{
  const bool lAroundCells = aStyle == tbsAroundCells || aStyle == tbsAroundCellsAndTable;
  return lAroundCells && aSpacing <= 0 ? 1 : aSpacing;
}

void SetThumbnailTitleLocation(TTitleLocation aLocation)
{
  Settings.ThumbnailTitleLocation = aLocation;
  ResetThumbnailTitleLayout();
}

// Changes the settings themselves: in the popup style a stored link target is lost.
void PrepareIndexPageAdvFill(TKelnoSettings &aSettings)
{
  if (aSettings.GalleryStyle == gsPopup)
    aSettings.ThumbLinkTarget.clear();
}

// ---- image pages

TImagePagesAdvEnabling ImagePagesAdvEnabling(const TKelnoSettings &aSettings)
{
  const TKelnoSettings &s = aSettings;
  TImagePagesAdvEnabling e;
  e.LinkTargetVisible = s.ImagePage.LinkType != iltNone && s.ImagePage.LinkType != iltCloseWindow;
  e.CustomLinkVisible = s.ImagePage.LinkType == iltCustomLink;
  e.MovieOptions = s.ImagePageEmbedMovies;
  e.SizeControls = s.IsAddHTMLSizeInfo;
  e.RightClickOptions = s.DisableRightClick;
  e.RSSOptions = s.AddRSSFeedToImagePage;
  return e;
}

const char kImageHeightPercentageQuestion[] =
    "Percentages (%) in the image height only work if no titles are selected. It is very strongly recommended not to "
    "use percentages in the image height. Are you sure you want to use % in the image height?";

TImageHeightAnswer StoreImageHeight(const QString &aHeight, bool &aQuestionAsked)
{
  Settings.ImageHeight = aHeight;
  if (aQuestionAsked || !aHeight.contains(QLatin1Char('%')))
    return TImageHeightAnswer::NotAsked;
  // Set before the dialog opens, so the caller's flag already blocks a second question while this
  // one is showing. Later percentages are then stored unasked.
  aQuestionAsked = true;
  if (KelnoDialog(QLatin1String(kImageHeightPercentageQuestion), mtWarning, MsgDlgButtons({mbOK, mbCancel})) == mrOk) {
    Settings.ImageTitle.clear();
    return TImageHeightAnswer::TitleCleared;
  }
  // Any answer but OK, closing the dialog included, drops the height just stored.
  Settings.ImageHeight.clear();
  return TImageHeightAnswer::HeightCleared;
}

// ---- print service

int PrintServiceRow(TPrintService aService)
{
  return aService == psPhotoColor ? 1 : 0;
}

TPrintService PrintServiceOfRow(int aRow)
{
  // Any row but 1 gives psShutterFly, even the -1 of a combo with nothing selected.
  return aRow == 1 ? psPhotoColor : psShutterFly;
}

int PrintServiceTargetRow(THTMLTarget aTarget)
{
  // The row is the enumeration's own number, so the range is checked before the cast.
  if (aTarget < htFrame || aTarget > htNewWindow)
    InternalError(QStringLiteral("Unknown print service target type"));
  return int(aTarget);
}
