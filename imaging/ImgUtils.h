#pragma once
// The one door between picture files and TBitmap32: loading (at a reduced
// JPEG scale when a minimum size allows it), header-only size queries,
// saving JPEG and PNG, and the geometry and pixel helpers of the build steps.
// Rotations are in hundredths of a degree: 9000 turns clockwise, 18000 half
// way, 27000 counter-clockwise; other values leave the picture as it is.
// Errors are raised as EImagingError (imaging/ImagingError.h).

#include "core/twshared/TwUtils.h"
#include "imaging/Bitmap32.h"
#include "imaging/ImageTextPosition.h"
#include "imaging/ImagingTypes.h"
#include "platform/SaveSync.h"

#include <QRect>
#include <QString>
#include <cstdint>

struct TImageFileInfo {
  int32_t Height = 0;
  int32_t Width = 0;
  TPixelFormat PixelFormat = pfDevice;
};

void RotateBitmap32(TBitmap32 &aBitmap32, int aRotation);

// Loads and turns the picture. A JPEG decodes at the strongest DCT reduction
// whose turned result is still at least aMinWidth x aMinHeight (0: full size).
// A file of no supported kind or an unreadable file raises and leaves the
// bitmap as it was. Web pages go through LoadHTMLImage32; a movie gives its
// poster frame (imaging/movie_image.h). Colour profiles become sRGB; the
// orientation written in the file is not applied.
void LoadImage32(TBitmap32 &aBitmap32, const QString &aFilename, int aRotation, int aMinHeight, int aMinWidth);
// The reduction LoadImage32 decodes the file at for these minimums: 8, 4
// or 2 for a JPEG that allows it, else 1. From the header only; never raises.
int LoadScaleDenom(const QString &aFilename, int aRotation, int aMinHeight, int aMinWidth);
// The largest turned size LoadImage32 gives for the file within the picture
// limits of Bitmap32.h: its own size, else a JPEG's weakest reduction that
// fits; empty when none fits or the size is unknown. From the header only.
QSize LargestLoadableSize(const QString &aFilename, int aRotation);
// Renders a web page or shortcut (imaging/html_image.h) on the user-interface
// thread, waited for from other threads; does nothing for other files.
void LoadHTMLImage32(TBitmap32 &aBitmap32, const QString &aFilename, int aRotation);
// From the header only (a movie's stream format); -1 x -1 when unknown and
// for web pages, which are never rendered for it. Never raises.
void GetImageSize(const QString &aImageFileName, int aRotation, int &aHeight, int &aWidth);
// A picture a browser shows (JPEG, PNG, GIF, WebP, BMP, ICO, SVG) by its
// content, whose header reads; no other file, whatever its name says.
// Never raises.
bool IsWebPictureFile(const QString &aFileName);
bool GetImageFileInfo(const QString &aFullFileName, TImageFileInfo &aImageFileInfo, bool aShowExceptions);

// JPEG: always flattened onto aBackGroundColor; the EXIF (with Orientation 1,
// as the pixels are already turned) and comments of aFromExifFileName go
// along with aSaveEXIF, its IPTC with aSaveIPTC. PNG: Paeth filter, alpha
// kept with aMaintainTransparency. Written to a temporary name, then renamed;
// with ssNoSync without waiting for the disk (output a run makes again).

void SaveImage(const QString &aFileName, TBitmap32 &aBitmap32, int aJPEGQuality, TOutputGraphicType aOutputGraphicType,
               bool aMaintainTransparency, TColor32 aBackGroundColor, bool aSaveEXIF, bool aSaveIPTC,
               const QString &aFromExifFileName, TSaveSync aSync = ssSync);

// Writes a picture of the window library as a 24-bit PNG; aPNGFilter takes
// libpng's row filter bits (imaging/PngCodec.h), Paeth when none is given.
void SaveBitmapAsPNG(const QString &aFileName, const QImage &aBitmap, int aPNGFilter);

void ScaleHeightWidth(int aHeightIn, int aWidthIn, int aMaxHeight, int aMaxWidth, int aBorderDeltaHeight,
                      int aBorderDeltaWidth, int &aHeightOut, int &aWidthOut, bool aARLocked, bool aCropToFit,
                      bool aReduceOnly);
void CropToFit(TBitmap32 &aBitmap32, int aXCrop, int aYCrop, int aTargetHeight, int aTargetWidth, bool aReduceOnly);
void ResizeImage(TBitmap32 &aBitmap32, int aWidth, int aHeight, bool aCropToFit, bool aReduceOnly);
bool ValidCrop(int aImageWidth, int aImageHeight, const QRect &aCropRect);

void RemoveTransparency(TBitmap32 &aBitmap32, TColor32 aBackgroundColor);
void TransparencyCheckeredBackground(TBitmap32 &aBitmap32);

void AddImageLogo(TBitmap32 &aTargetBitmap, const TBitmap32 &aLogo, TImageTextPosition aPosition, int aXOffSet,
                  int aYOffSet, bool aWaterMark, int aWatermarkIntensity, bool aReversedWaterMark, int aTransparancy,
                  int aRotation, double aScale);
void AddImageToBitmap(TBitmap32 &aTargetBitmap, const TBitmap32 &aLogo, TImageTextPosition Position, int XOffSet,
                      int YOffSet, int aTransparancy, int aRotation, double aScale);
void AddWatermarkedImageToBitmap(TBitmap32 &aTargetBitmap, const TBitmap32 &aLogo, TImageTextPosition aPosition,
                                 int aXOffset, int aYOffset, int aWatermarkIntensity, bool aReversedWaterMark,
                                 int aTransparancy, int aRotation, double aScale);
