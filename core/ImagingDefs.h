#pragma once
// The imaging vocabulary that settings, picture records, generator and
// designer share. The ordinals are stored in gallery files, the options and
// the image records: never reorder.

#include <cstdint>

enum TG32ResamplingFilter : int32_t {
  g32rBox = 0,
  g32rTriangle = 1,
  g32rHermite = 2,
  g32rBell = 3,
  g32rSpline = 4,
  g32rLanczos3 = 5,
  g32rMitchell = 6,
  g32rLinear = 7,
  g32rGaussian = 8,
  g32rBlackman = 9,
  g32rSinsh = 10,
  g32rDraft = 11
};

enum TGraphicFilter : int32_t {
  gfNone = 0,
  gfLaplace = 1,
  gfHighPass = 2,
  gfFindEdges = 3,
  gfSharpen = 4,
  gfSharpenMore = 5,
  gfEdgeEnhance = 6,
  gfEmboss = 7,
  gfSoften = 8,
  gfBlur = 9,
  gfSharpenLess = 10,
  gfSharpenEvenLess = 11
};

enum TOutputGraphicType : int32_t { ogtJPEG = 0, ogtPNG = 1 };

enum TImageType : int32_t {
  itJpeg = 0,
  itGif = 1,
  itPng = 2,
  itNonInternet = 3,
  itMovie = 4,
  itHTML = 5,
  itURL = 6,
  itNone = 7
};

enum TImageCreationType : int32_t { icOverwriteAll = 0, icNewAndModifiedOnly = 1, icAsk = 2 };

// Any other stored value makes the "none" effect.
enum TImageEffectType : int32_t {
  ietNone = 0,
  ietSolidBorder = 1,
  ietButton = 2,
  ietBevel = 3,
  ietInvButton = 4,
  ietDropShadow = 5,
  ietMulti = 6,
  ietMask = 7,
  ietImageOverlay = 8,
  ietRotate = 9,
  ietText = 10,
  ietLogo = 11,
  ietGrayScale = 12,
  ietSepia = 13,
  ietParent = 14,
  ietGroundReflection = 15,
  iet3DProjection = 16,
  ietColorMixer = 17
};

enum TThumbviewDisplayStyle : int32_t { dsClassic = 0, dsImageOnly = 1 };

enum TPixelFormat : int32_t {
  pfDevice = 0,
  pf1bit = 1,
  pf4bit = 2,
  pf8bit = 3,
  pf15bit = 4,
  pf16bit = 5,
  pf24bit = 6,
  pf32bit = 7,
  pfCustom = 8
};

// How a metadata field's values compare when pictures are sorted by it.
enum TExifSortType : int32_t { estString = 0, estInteger = 1, estFloat = 2, estDateTime = 3 };
