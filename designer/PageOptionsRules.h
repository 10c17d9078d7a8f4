#pragma once
// What the advanced index page, image pages and print service windows decide
// apart from their controls: which controls the settings enable or show, the
// settings a change brings along, and the question about a percentage in the
// image height.

#include "core/Globals.h"

#include <QString>

// ---- index pages
struct TIndexPageAdvEnabling {
  bool BackgroundColor = false; // label, edit and button
  bool SecondBackgroundColor = false;
  bool RightClickOptions = false;
  bool BorderControls = false; // border style, line style, colour, the spacing label
  bool CellSpacingEdit = false;
  bool RSSOptions = false;
  bool CellWidth = false; // label and edit; the unit list stays
  bool CustomLinkVisible = false;
  bool LinkTargetVisible = false;
  bool PrintServiceOptions = false;
};
TIndexPageAdvEnabling IndexPageAdvEnabling(const TKelnoSettings &aSettings);

// The border width a line style needs to show: 3 for a double line, 2 for
// groove and ridge; a wider border stays.
int32_t BorderWidthForLineStyle(TCSSBorderStyle aStyle, int32_t aWidth);
// The cell spacing a border around the cells needs: at least 1.
int32_t CellSpacingForBorderStyle(TTableBorderStyle aStyle, int32_t aSpacing);
// Stores the thumbnail title location with the margin and alignments that
// suit it.
void SetThumbnailTitleLocation(TTitleLocation aLocation);
// What showing the index page settings writes: the thumbnails of a popup
// gallery open their own window, so no link target.
void PrepareIndexPageAdvFill(TKelnoSettings &aSettings);

// ---- image pages
struct TImagePagesAdvEnabling {
  bool LinkTargetVisible = false;
  bool CustomLinkVisible = false;
  bool MovieOptions = false;
  bool SizeControls = false;
  bool RightClickOptions = false;
  bool RSSOptions = false;
};
TImagePagesAdvEnabling ImagePagesAdvEnabling(const TKelnoSettings &aSettings);

extern const char kImageHeightPercentageQuestion[];
enum class TImageHeightAnswer { NotAsked, TitleCleared, HeightCleared };
// Stores aHeight as the image height. The first "%" while aQuestionAsked is
// false asks (once: aQuestionAsked becomes true) whether to go on: OK empties
// the image title, Cancel the height.
TImageHeightAnswer StoreImageHeight(const QString &aHeight, bool &aQuestionAsked);

// ---- print service
// The list row of a service (the second row is the only other service).
int PrintServiceRow(TPrintService aService);
TPrintService PrintServiceOfRow(int aRow);
// The list row of a target: its ordinal; an internal error for any other.
int PrintServiceTargetRow(THTMLTarget aTarget);
