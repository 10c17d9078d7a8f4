#pragma once
// What the image records, lists and program utilities need of the imaging,
// effect, database and generator code, which sit above core. Each of those
// installs its part by deriving from this class; until then the defaults
// below stand (no picture geometry, no stored order, titles left as they are).

#include "core/ImagingDefs.h"

#include <QString>
#include <cstdint>

class TBitmap32;
class TEffectChain;
class TImageEffect;
class TKelnoImageInfo;

class TImageServicesIntf {
public:
  virtual ~TImageServicesIntf() = default;

  // ---- imaging
  // The size a picture of aWidthIn x aHeightIn gets in a box, margins
  // included. Without the imaging code installed: InternalError.
  virtual void ScaleHeightWidth(int aHeightIn, int aWidthIn, int aMaxHeight, int aMaxWidth, int aBorderDeltaHeight,
                                int aBorderDeltaWidth, int &aHeightOut, int &aWidthOut, bool aARLocked, bool aCropToFit,
                                bool aReduceOnly);
  // The extra height and width the chain's effects add; 0 for no chain.
  virtual void EffectChainDeltas(const TEffectChain *aChain, int &aDeltaHeight, int &aDeltaWidth)
  {
    aDeltaHeight = 0;
    aDeltaWidth = 0;
  }
  // Effect previews of the effect editor; nothing without the effect code.
  virtual void AddImageEffectAndResizeImage(const TBitmap32 &aSourceBitmap, TBitmap32 &aTargetBitmap,
                                            TImageEffect &aBorder, TG32ResamplingFilter aResampler)
  {
  }
  virtual void LoadResizedExampleImage(const QString &aFileName, TBitmap32 &aBitmap32, int aWidth, int aHeight,
                                       int aRotation, bool aStretchedToBorder)
  {
  }

  // ---- image database
  // The custom place of a picture in its folder; false when none is stored.
  virtual bool GetCustomSortIndex(const QString &aFullFileName, int32_t &aSortIndex) { return false; }

  // ---- generator
  // aText with the picture's title tags replaced, as plain text.
  virtual QString ReplaceImageTitleTags(const QString &aText, const TKelnoImageInfo &aImageInfo) { return aText; }
  // A relative address path-encoded for the pages; empty stays empty.
  virtual QString URLEncodeCheck(const QString &aURL, bool aIsPath);
  // The index pages of the current gallery use frames.
  virtual bool FramesUsed() const { return false; }
  // The index page template leaves the document type to the program (it
  // holds the document-type tag) rather than writing its own.
  virtual bool IndexPageTakesDocType() const { return true; }
  // During multi-folder processing: the path from the root folder to the
  // folder being processed.
  virtual QString PathFromRootFolder() const { return QString(); }
};

// Never null: the defaults until a service is installed.
TImageServicesIntf &ImageServices();
// Installs aServices (nullptr: the defaults); returns the previous one
// (nullptr when it was the defaults).
TImageServicesIntf *SetImageServices(TImageServicesIntf *aServices);
