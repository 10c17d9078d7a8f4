/*
 * Forms a chain of service objects, each holding a pointer to the one that was current when it was
 * built. A call enters at the object installed last and moves down until a link overrides the hook
 * or the defaults answer. Links must be destroyed in the reverse order of their construction,
 * because each destructor reinstates the pointer it saved, whatever is current by then.
 */
#pragma once
// A service that fills some hooks of TImageServicesIntf and hands every other
// call to the one installed before it, so imaging, effects and the database
// can each install their part in any order.

#include "core/ImageServices.h"

class TForwardingImageServices : public TImageServicesIntf {
public:
  // Installs itself; the destructor puts the previous one back.
  TForwardingImageServices() : fPrevious(SetImageServices(this)) {}
  // If A is built before B but destroyed first, B drops out of use, and B's destructor later
  // installs the dead A.
  ~TForwardingImageServices() override { SetImageServices(fPrevious); }
  // A copy would never have been installed, yet its destructor would still reset the current
  // service.
  TForwardingImageServices(const TForwardingImageServices &) = delete;
  TForwardingImageServices &operator=(const TForwardingImageServices &) = delete;

  void ScaleHeightWidth(int aHeightIn, int aWidthIn, int aMaxHeight, int aMaxWidth, int aBorderDeltaHeight,
                        int aBorderDeltaWidth, int &aHeightOut, int &aWidthOut, bool aARLocked, bool aCropToFit,
                        bool aReduceOnly) override
  {
    Previous().ScaleHeightWidth(aHeightIn, aWidthIn, aMaxHeight, aMaxWidth, aBorderDeltaHeight, aBorderDeltaWidth,
                                aHeightOut, aWidthOut, aARLocked, aCropToFit, aReduceOnly);
  }
  void EffectChainDeltas(const TEffectChain *aChain, int &aDeltaHeight, int &aDeltaWidth) override
  {
    Previous().EffectChainDeltas(aChain, aDeltaHeight, aDeltaWidth);
  }
  void AddImageEffectAndResizeImage(const TBitmap32 &aSourceBitmap, TBitmap32 &aTargetBitmap, TImageEffect &aBorder,
                                    TG32ResamplingFilter aResampler) override
  {
    Previous().AddImageEffectAndResizeImage(aSourceBitmap, aTargetBitmap, aBorder, aResampler);
  }
  void LoadResizedExampleImage(const QString &aFileName, TBitmap32 &aBitmap32, int aWidth, int aHeight, int aRotation,
                               bool aStretchedToBorder) override
  {
    Previous().LoadResizedExampleImage(aFileName, aBitmap32, aWidth, aHeight, aRotation, aStretchedToBorder);
  }
  bool GetCustomSortIndex(const QString &aFullFileName, int32_t &aSortIndex) override
  {
    return Previous().GetCustomSortIndex(aFullFileName, aSortIndex);
  }
  QString ReplaceImageTitleTags(const QString &aText, const TKelnoImageInfo &aImageInfo) override
  {
    return Previous().ReplaceImageTitleTags(aText, aImageInfo);
  }
  QString URLEncodeCheck(const QString &aURL, bool aIsPath) override
  {
    return Previous().URLEncodeCheck(aURL, aIsPath);
  }
  // Previous() is not const, so the const hooks test fPrevious themselves. The qualified name
  // calls the base body directly; a plain FramesUsed() would call itself without end.
  bool FramesUsed() const override { return fPrevious ? fPrevious->FramesUsed() : TImageServicesIntf::FramesUsed(); }
  bool IndexPageTakesDocType() const override
  {
    return fPrevious ? fPrevious->IndexPageTakesDocType() : TImageServicesIntf::IndexPageTakesDocType();
  }
  QString PathFromRootFolder() const override
  {
    return fPrevious ? fPrevious->PathFromRootFolder() : TImageServicesIntf::PathFromRootFolder();
  }

protected:
  // The defaults when nothing was installed before.
  TImageServicesIntf &Previous() { return fPrevious ? *fPrevious : fDefaults; }

private:
  // Not owned; null when the defaults were current at construction, and it must outlive this
  // object otherwise.
  TImageServicesIntf *fPrevious;
  // Stands in for the defaults, which SetImageServices reports only as null.
  TImageServicesIntf fDefaults;
};
