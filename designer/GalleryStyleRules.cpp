/*
 * Turns texts and choices from the frames and popup windows into settings and enabling flags; the
 * two Choose functions change the global Settings, while the others only compute from their
 * arguments.
 */
#include "designer/GalleryStyleRules.h"

#include "core/KelnoUtils.h"

int32_t IntegerTextOr(const QString &aText, int32_t aDefault)
{
  bool lOK = false;
  // toInt also fails on numbers beyond the int range, so "99999999999" gives the default just as
  // "abc" or an empty text does.
  const int32_t lValue = aText.trimmed().toInt(&lOK);
  return lOK ? lValue : aDefault;
}

TFramesEnabling FramesEnabling(const TKelnoSettings &aSettings)
{
  return {!aSettings.IndexFrameWidthAuto, !aSettings.IndexFrameHeightAuto, aSettings.FramesAutoScroll};
}

bool ChooseFramePosition(TFramePosition aPosition)
{
  if (aPosition == Settings.FramePosition)
    return false;
  // Stored before the style adjustment, so that the adjustment can already see the new position.
  Settings.FramePosition = aPosition;
  OptimizeGallerySettingsForStyle(Settings.GalleryStyle);
  return true;
}

bool ThumbnailsLinkToImagePages(const TKelnoSettings &aSettings)
{
  return aSettings.S_TN.LinkType == tltImagePages || aSettings.S_TN.LinkType == tltImagePagesOriginal;
}

TPopupEnabling PopupEnabling(const TKelnoSettings &aSettings)
{
  const bool lPages = ThumbnailsLinkToImagePages(aSettings);
  const bool lFullScreen = aSettings.PopupSizeType == pstFullScreen;
  // In the order of the struct's fields. Full screen without image page links turns all five off.
  return {aSettings.PopupSizeType == pstFixed, !lFullScreen, lPages && !lFullScreen, lPages,
          lPages && aSettings.PopupImagePageAddCloseLink};
}

const char kPopupFullScreenRefused[] =
    "Unable to select full screen option. The full screen size only works if \"Link thumbnails to\" is set to "
    "\"Image Pages\".";

bool ChoosePopupSizeType(TPopupSizeType aSizeType)
{
  if (aSizeType == pstFullScreen && !ThumbnailsLinkToImagePages(Settings))
    return false;
  Settings.PopupSizeType = aSizeType;
  return true;
}

TImageLinkType CloseImageLinkType(bool aTicked, TImageLinkType aCurrent)
{
  if (aTicked)
    return iltCloseWindow;
  return aCurrent == iltCloseWindow ? iltNone : aCurrent;
}
