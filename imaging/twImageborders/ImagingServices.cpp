#include "imaging/twImageborders/ImagingServices.h"

#include "core/ImageServicesForward.h"
#include "imaging/ImgUtils.h"
#include "imaging/twImageborders/ImageEffectChain.h"
#include "imaging/twImageborders/imageborders.h"

namespace {

class TImagingServices : public TForwardingImageServices {
public:
  void ScaleHeightWidth(int aHeightIn, int aWidthIn, int aMaxHeight, int aMaxWidth, int aBorderDeltaHeight,
                        int aBorderDeltaWidth, int &aHeightOut, int &aWidthOut, bool aARLocked, bool aCropToFit,
                        bool aReduceOnly) override
  {
    ::ScaleHeightWidth(aHeightIn, aWidthIn, aMaxHeight, aMaxWidth, aBorderDeltaHeight, aBorderDeltaWidth, aHeightOut,
                       aWidthOut, aARLocked, aCropToFit, aReduceOnly);
  }
  void EffectChainDeltas(const TEffectChain *aChain, int &aDeltaHeight, int &aDeltaWidth) override
  {
    aDeltaHeight = aDeltaWidth = 0;
    if (const auto *lChain = dynamic_cast<const TImageEffectChain *>(aChain)) {
      aDeltaHeight = lChain->Chain().GetImageEffectDeltaHeight();
      aDeltaWidth = lChain->Chain().GetImageEffectDeltaWidth();
    }
  }
};

} // namespace

void InstallImagingServices()
{
  // Lives for the program; installed once.
  static TImagingServices *lServices = new TImagingServices;
  (void)lServices;
}
