/*
 * Gives the effect-chain editor what is particular to thumbnails: a kind that names the window and
 * the ThumbnailEffects setting, and overrides that supply the sample image's size limits, fit
 * rules, resampling filter and background. The overrides read Settings at each call, so they
 * follow later changes.
 */
#include "designer/FrmThumbnailBorder.h"

#include "generator/HTMLPageHelpers.h"

TFormThumbnailBorder *FormThumbnailBorder = nullptr;

namespace {
const TBorderWindowKind kThumbnails = {"FormThumbnailBorder", "Thumbnails - Image Effects",
                                       &TKelnoSettings::ThumbnailEffects, "ThumbnailBorder"};
} // namespace

TFormThumbnailBorder::TFormThumbnailBorder(QWidget *aOpener) : TFormThumbnailBorder(aOpener, kThumbnails) {}

// Lets a subclass edit another chain by passing its own kind, while it keeps the sample image
// overrides below.
TFormThumbnailBorder::TFormThumbnailBorder(QWidget *aOpener, const TBorderWindowKind &aKind)
    : TFormBorder(aOpener, aKind)
{
}

void TFormThumbnailBorder::GetSampleImageMaxSize(int &aMaxWidth, int &aMaxHeight) const
{
  aMaxWidth = Settings.ThumbMaxWidth;
  aMaxHeight = Settings.ThumbMaxHeight;
}

void TFormThumbnailBorder::GetSampleImageRules(bool &aARLocked, bool &aCropToFit, bool &aReduceOnly) const
{
  aARLocked = Settings.ThumbAspectRatioLocked;
  aCropToFit = Settings.ThumbCropToFit;
  aReduceOnly = Settings.ThumbReduceOnly;
}

void TFormThumbnailBorder::GetSampleImageResampler(TG32ResamplingFilter &aResampler) const
{
  aResampler = Settings.ThumbResamplingFilter;
}

TColor32 TFormThumbnailBorder::GetExampleImageBGColor() const
{
  return GetThumbnailBGColor(0);
}
