/*
 * Adapts the shared TFormBorder editor to the chain in Settings.ImageEffects. The kind record
 * names the window and the chain, and the overrides derive the sample picture's size, rules,
 * resampler and background from the image settings.
 */
#include "designer/FrmImageBorder.h"

#include "generator/HTMLImage.h"

TFormImageBorder *FormImageBorder = nullptr;

namespace {
const TBorderWindowKind kImages = {"FormImageBorder", "Images - Image Effects", &TKelnoSettings::ImageEffects,
                                   "ImageBorder"};
} // namespace

TFormImageBorder::TFormImageBorder(QWidget *aOpener) : TFormBorder(aOpener, kImages) {}

void TFormImageBorder::GetSampleImageMaxSize(int &aMaxWidth, int &aMaxHeight) const
{
  // With resizing off, 10000 by 10000 serves as the limit; GetSampleImageRules then sets
  // aReduceOnly, so smaller pictures are not enlarged to it.
  aMaxWidth = Settings.DoResizeImages ? Settings.ImageResizeWidth : 10000;
  aMaxHeight = Settings.DoResizeImages ? Settings.ImageResizeHeight : 10000;
}

void TFormImageBorder::GetSampleImageRules(bool &aARLocked, bool &aCropToFit, bool &aReduceOnly) const
{
  aARLocked = true;
  aCropToFit = false;
  // Without resizing, the images keep the pictures' own size.
  aReduceOnly = !Settings.DoResizeImages || Settings.ImageReduceOnly;
}

void TFormImageBorder::GetSampleImageResampler(TG32ResamplingFilter &aResampler) const
{
  aResampler = Settings.ImageResamplingFilter;
}

TColor32 TFormImageBorder::GetExampleImageBGColor() const
{
  return GetImageBGColor();
}
