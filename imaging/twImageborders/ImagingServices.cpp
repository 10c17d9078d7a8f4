/*
 * Puts the imaging code behind core's image services: fitting one size into another, reporting the
 * margins a chain adds, and making the effect editor's preview pictures. One method loads an
 * example picture at a limited size; another scales a source to leave room for an effect's margins
 * and then draws the effect on it. The object has no fields of its own, and InstallImagingServices
 * makes the single instance.
 */
#include "imaging/twImageborders/ImagingServices.h"

#include "core/ImageServicesForward.h"
#include "imaging/ImgUtils.h"
#include "imaging/Resamplers.h"
#include "imaging/twImageborders/ImageEffectChain.h"
#include "imaging/twImageborders/imageborders.h"

#include <algorithm>

namespace {

class TImagingServices : public TForwardingImageServices {
public:
  // The leading :: in the call picks the global function; without it the name would find this
  // method again and recurse without end.
  void ScaleHeightWidth(int aHeightIn, int aWidthIn, int aMaxHeight, int aMaxWidth, int aBorderDeltaHeight,
                        int aBorderDeltaWidth, int &aHeightOut, int &aWidthOut, bool aARLocked, bool aCropToFit,
                        bool aReduceOnly) override
  {
    ::ScaleHeightWidth(aHeightIn, aWidthIn, aMaxHeight, aMaxWidth, aBorderDeltaHeight, aBorderDeltaWidth, aHeightOut,
                       aWidthOut, aARLocked, aCropToFit, aReduceOnly);
  }
  void EffectChainDeltas(const TEffectChain *aChain, int &aDeltaHeight, int &aDeltaWidth) override
  {
    // Zeroed first, so a null chain or one of another class reports no margins.
    aDeltaHeight = aDeltaWidth = 0;
    if (const auto *lChain = dynamic_cast<const TImageEffectChain *>(aChain)) {
      aDeltaHeight = lChain->Chain().GetImageEffectDeltaHeight();
      aDeltaWidth = lChain->Chain().GetImageEffectDeltaWidth();
    }
  }
  void AddImageEffectAndResizeImage(const TBitmap32 &aSourceBitmap, TBitmap32 &aTargetBitmap, TImageEffect &aBorder,
                                    TG32ResamplingFilter aResampler) override
  {
    // The margins come off the requested size before the target is resized: a 200 x 100 target
    // with margins of 20 and 10 leaves 180 x 90 for the picture. Margins larger than the target
    // still leave one pixel.
    const int lWidth = std::max(aTargetBitmap.Width() - aBorder.GetImageEffectDeltaWidth(), 1);
    const int lHeight = std::max(aTargetBitmap.Height() - aBorder.GetImageEffectDeltaHeight(), 1);
    if (aSourceBitmap.Empty()) {
      aTargetBitmap.SetSize(lWidth, lHeight);
    } else if (lWidth == aSourceBitmap.Width() && lHeight == aSourceBitmap.Height()) {
      aTargetBitmap.Assign(aSourceBitmap);
    } else {
      int h = 0, w = 0;
      ::ScaleHeightWidth(aSourceBitmap.Height(), aSourceBitmap.Width(), lHeight, lWidth, 0, 0, h, w, true, false,
                         false);
      aTargetBitmap.SetSizeUncleared(std::max(w, 1), std::max(h, 1));
      StretchTransfer(aTargetBitmap, aSourceBitmap, aResampler);
    }
    // The effect never keeps a bitmap that dies after the call.
    struct TDetach {
      TImageEffect &Effect;
      // Done in a destructor so that the pointer is cleared even when Draw throws.
      ~TDetach() { Effect.Bitmap = nullptr; }
    } lDetach{aBorder};
    aBorder.Bitmap = &aTargetBitmap;
    aBorder.Draw();
  }
  void LoadResizedExampleImage(const QString &aFileName, TBitmap32 &aBitmap32, int aWidth, int aHeight, int aRotation,
                               bool aStretchedToBorder) override
  {
    TBitmap32 lLoaded;
    LoadImage32(lLoaded, aFileName, aRotation, aHeight, aWidth);
    if (lLoaded.Empty() || aWidth < 1 || aHeight < 1)
      return;
    // Stretching keeps exactly this requested size; otherwise both values are replaced by the
    // fitted ones.
    int h = aHeight, w = aWidth;
    if (!aStretchedToBorder)
      ::ScaleHeightWidth(lLoaded.Height(), lLoaded.Width(), aHeight, aWidth, 0, 0, h, w, true, false, false);
    aBitmap32.SetSizeUncleared(std::max(w, 1), std::max(h, 1));
    StretchTransfer(aBitmap32, lLoaded, g32rDraft);
  }
};

} // namespace

void InstallImagingServices()
{
  // Lives for the program; installed once.
  static TImagingServices *lServices = new TImagingServices;
  (void)lServices;
}
