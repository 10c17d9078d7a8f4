// Building one thumbnail or one resized image on a worker.

#include "generator/pictures/ThumbNail.h"

#include "core/Globals.h"
#include "core/ImageInfo.h"
#include "core/KelnoErrors.h"
#include "core/twshared/TwFileUtils.h"
#include "imaging/ImagingError.h"
#include "imaging/ImgUtils.h"
#include "imaging/PictureReaders.h"
#include "imaging/PictureSourceCache.h"
#include "imaging/Resamplers.h"
#include "imaging/twImageborders/EffectPictureCache.h"
#include "imaging/twImageborders/ImageEffectChain.h"
#include "imaging/twImageborders/imageborders.h"
#include "imaging/twgr32.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QThread>

namespace {

// Builds one thumbnail or one resized image from decoded pixels and saves it. ShareSource
// announces the size a step will need, LoadThumbnailSource or LoadImageSource fills a bitmap, and
// that bitmap goes to Create_ThumbNail_ThreadSafe or Modify_Image_ThreadSafe, which use up its
// pixels. Both crop, scale, sharpen, filter, draw effects and save, in that order. The decoded
// sources, prepared captions and icons, and remembered refusals are reached through the
// TThumbNailRun, and EndSharedSource drops a picture's decode from it.
bool OnUserInterfaceThread()
{
  return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Captions: the texts the before-step prepared; on the user-interface
// thread the record's own hook may run; elsewhere the stored text stays.
TImageEffectOnDrawText CaptionHook(const TThumbNailRun &aRun, TBaseImageInfo &aImageInfo, const QString &aTarget)
{
  // The run and the record are held by reference, so both must outlive the hook. The output name
  // is the key for the prepared text, so the thumbnail and the image of one picture can carry
  // different captions.
  return [&aRun, &aImageInfo, aTarget](TImageEffect *aSender, QString &aText) {
    if (aRun.PreparedCaption(aTarget, aText))
      return;
    if (OnUserInterfaceThread())
      aImageInfo.ImageEffect_OnDrawText(aSender, aText);
  };
}

// Hook and bitmap are set on a local copy because the chain itself may serve other pictures at the
// same time: with the bitmap set on a shared chain, two workers could draw into each other's
// picture.
void DrawChain(const TThumbNailRun &aRun, const TImageEffect_Multi &aChain, TBitmap32 &aBitmap,
               const TImageEffectOnDrawText &aHook)
{
  const TEffectDrawScope lScope(aRun.EffectPictures());
  TImageEffect_Multi lCopy;
  lCopy.Assign(aChain);
  lCopy.SetOnDrawText(aHook);
  lCopy.Bitmap = &aBitmap;
  lCopy.Draw();
}

void Stretch(TBitmap32 &aSource, TBitmap32 &aTarget, TG32ResamplingFilter aFilter, TDrawMode aDrawMode)
{
  // Sampler and draw mode stay set on the source after the transfer; both callers are done with
  // the source by then.
  SetImageSampler(aSource, aFilter);
  aSource.DrawMode = aDrawMode;
  StretchTransfer(aTarget, aSource);
}

void ApplyGraphicFilter(TBitmap32 &aBitmap, TGraphicFilter aFilter)
{
  switch (aFilter) {
  case gfNone: break;
  case gfEmboss: QuickEmboss(aBitmap); break;
  default: ConvolveExpand(aBitmap, aFilter); break;
  }
}

// A source without pixels would become a blank picture reported as built.
void RefuseEmptySource(const TBitmap32 &S, const char *aWhat, const QString &aFullFileName)
{
  if (S.Width() <= 0 || S.Height() <= 0)
    KelnoException(QStringLiteral("Unable to create %1 for \"").arg(QLatin1String(aWhat)) + aFullFileName
                   + QStringLiteral("\". Illegal image size. Width=") + QString::number(S.Width())
                   + QStringLiteral(" Height=") + QString::number(S.Height()));
}

int Twice(int aSide)
{
  // A side of 150 asks for 300, which leaves the resampler detail to shrink from; a side of 0 or
  // less gives 0.
  return aSide > 0 ? 2 * aSide : 0;
}

} // namespace

// Keeps the part of the rectangle that lies inside the bitmap; Right and Bottom are exclusive. On
// a bitmap 100 wide and 80 high, Left -10, Top 20, Right 120, Bottom 60 leaves 100 by 40 pixels
// taken from row 20 on. A Right or Bottom of 0 or less means no crop.
void CropToUserArea(TBitmap32 &aBitmap, const TRect &aCropRect)
{
  if (aCropRect.Right <= 0 || aCropRect.Bottom <= 0 || aBitmap.Empty())
    return;
  try {
    const int lLeft = std::max(0, aCropRect.Left), lTop = std::max(0, aCropRect.Top);
    const int lRight = std::min(aBitmap.Width(), aCropRect.Right);
    const int lBottom = std::min(aBitmap.Height(), aCropRect.Bottom);
    // A rectangle wholly outside the bitmap leaves the picture whole rather than empty.
    if (lRight - lLeft > 0 && lBottom - lTop > 0) {
      // Copied out before the swap, so a failed copy leaves the bitmap untouched and the build
      // goes on uncropped.
      TBitmap32 lPart = aBitmap.Copy(lLeft, lTop, lRight - lLeft, lBottom - lTop);
      aBitmap.SwapPixels(lPart);
    }
  } catch (const std::exception &e) {
    // Logged, never asked: a worker must not wait for the user.
    KelnoLogError(QStringLiteral("Unable to crop image to user area. ") + QString::fromUtf8(e.what()));
  }
}

// A picture that could not be read stands in as its file icon, made by the
// before-step.
bool LoadFileIcon(const TThumbNailRun &aRun, const TBaseImageInfo &aImageInfo, TBitmap32 &aBitmap)
{
  // False tells LoadSource to decode the file itself. GetBaseImageInfo sets this flag when it
  // cannot read the picture's size.
  if (!aImageInfo.UseFileIcon())
    return false;
  if (aRun.PreparedFileIcon(aImageInfo.FullFileName, aBitmap))
    return true;
  QImage lIcon;
  GetFileIcon32(aImageInfo.FullFileName, lIcon, 0xFFFFFFFF);
  aBitmap.TakeImage(std::move(lIcon));
  return true;
}

namespace {

// The need is given height first: a thumbnail 150 wide and 100 high asks for {200, 300}. Crop
// rectangles count full-size pixels, so a cropped picture states no size; on a reduced decode the
// rectangle would cut out the wrong part.
TSourceNeed ThumbnailSourceNeed(const TBaseImageInfo &aImageInfo)
{
  if (CropSpecified(aImageInfo.TNCropRect))
    return {};
  return {Twice(aImageInfo.TNHeight), Twice(aImageInfo.TNWidth)};
}

TSourceNeed ImageSourceNeed(const TThumbNailRun &aRun, const TKelnoImageInfo &aImageInfo)
{
  // Without resizing the output keeps the source's own size, so a reduced decode would shrink the
  // saved picture.
  if (CropSpecified(aImageInfo.ImageCropRect) || !aRun.S().DoResizeImages)
    return {};
  return {Twice(aImageInfo.NewHeight), Twice(aImageInfo.NewWidth)};
}

// Web pages render on the user-interface thread and file icons are made by
// the before-steps: neither is decoded here.
bool DecodedSource(const TBaseImageInfo &aImageInfo)
{
  return !aImageInfo.UseFileIcon() && PictureKindOfName(aImageInfo.FullFileName) != pkWebPage;
}

// Turned pictures differ from their unturned file.
QString SourceKey(const TBaseImageInfo &aImageInfo)
{
  // A file name cannot contain the NUL, so name and rotation stay apart; without it, "a1" turned
  // 90 and "a" turned 190 would share the key a190.
  return aImageInfo.FullFileName + QLatin1Char('\0') + QString::number(aImageInfo.Rotation);
}

void LoadSource(const TThumbNailRun &aRun, const TBaseImageInfo &aImageInfo, const TSourceNeed &aNeed,
                TBitmap32 &aBitmap)
{
  if (LoadFileIcon(aRun, aImageInfo, aBitmap))
    return;
  const QString &lFile = aImageInfo.FullFileName;
  const int lRotation = aImageInfo.Rotation;
  // Load returns the need the pixels were really decoded for, which can be finer than aNeed. The
  // callback therefore decodes for the n it is given, not for this step's own need.
  const TSourceNeed lDecoded =
      aRun.Sources().Load(SourceKey(aImageInfo), aNeed, aBitmap, [&](const TSourceNeed &n, TBitmap32 &b) {
        // Here too for a step that waited while another step's decode of
        // the picture was refused.
        if (aRun.RefusedBefore(lFile))
          throw ERefusedBefore();
        // Taken before the decode, so a refusal is remembered for the file as it was when reading
        // began, not for one that replaced it meanwhile.
        const TFileStamp lStamp = FileStamp(lFile);
        TDecodeWarnings lWarnings;
        try {
          LoadImage32(b, lFile, lRotation, n.MinHeight, n.MinWidth);
        } catch (const EImagingNoMemory &) {
          // Lack of memory says nothing about the file, so no refusal is remembered and a later
          // step can try the decode again.
          throw;
        } catch (const EImagingError &) {
          aRun.RememberRefusal(lFile, lStamp);
          throw;
        }
        aRun.ReportDecodeWarnings(lFile, lWarnings.Messages());
      });
  if (lDecoded == aNeed)
    return;
  // Decoded finer for another step: brought to the scale this step would
  // have decoded alone, so its output stays what it was.
  const int lOwn = LoadScaleDenom(lFile, lRotation, aNeed.MinHeight, aNeed.MinWidth);
  // Each halving doubles the scale denominator: pixels decoded at 2 for a step whose own scale is
  // 8 are halved at 2 and at 4. When its own scale is no coarser, the loop does nothing.
  for (int lScale = LoadScaleDenom(lFile, lRotation, lDecoded.MinHeight, lDecoded.MinWidth); lScale < lOwn; lScale *= 2)
    HalveBitmap(aBitmap);
}

} // namespace

void LoadThumbnailSource(const TThumbNailRun &aRun, const TBaseImageInfo &aImageInfo, TBitmap32 &aBitmap)
{
  LoadSource(aRun, aImageInfo, ThumbnailSourceNeed(aImageInfo), aBitmap);
}

void LoadImageSource(const TThumbNailRun &aRun, const TKelnoImageInfo &aImageInfo, TBitmap32 &aBitmap)
{
  LoadSource(aRun, aImageInfo, ImageSourceNeed(aRun, aImageInfo), aBitmap);
}

// The later load works out key and need again from the same record, so sizes, crop and rotation
// must be final before this call.
void ShareSource(const TThumbNailRun &aRun, const TKelnoImageInfo &aImageInfo, bool aThumbnail)
{
  if (DecodedSource(aImageInfo))
    aRun.Sources().Expect(SourceKey(aImageInfo),
                          aThumbnail ? ThumbnailSourceNeed(aImageInfo) : ImageSourceNeed(aRun, aImageInfo));
}

void EndSharedSource(const TThumbNailRun &aRun, const TBaseImageInfo &aImageInfo)
{
  aRun.Sources().Forget(SourceKey(aImageInfo));
}

void Create_ThumbNail_ThreadSafe(const TThumbNailRun &aRun, TBaseImageInfo &aImageInfo, TBitmap32 &aBitmap)
{
  // A source file that is gone ends the step quietly, with nothing written and nothing thrown.
  if (!QFileInfo::exists(aImageInfo.FullFileName))
    return;
  const TKelnoSettings &s = aRun.S();
  const TColor32 lBackground = aRun.ThumbnailBackground(aImageInfo.SelectedIndex);
  // Source and target belong to this worker alone: no locks.
  TBitmap32 lTarget;
  TBitmap32 &S = aBitmap;
  // Flattened before scaling, so that half-transparent edges blend with the background colour the
  // page will show.
  if (!SaveThumbnailWithTransparency(s))
    RemoveTransparency(S, lBackground);
  RefuseEmptySource(S, "thumbnail", aImageInfo.FullFileName);
  CropToUserArea(S, aImageInfo.TNCropRect);

  const TImageEffect_Multi *lChain = ImageEffectChain(aImageInfo.TNEffects);
  // The thumbnail's outer size is fixed and the border takes its share from it: a width of 160
  // with a dw of 20 leaves 140 for the picture.
  const int dh = lChain ? lChain->GetImageEffectDeltaHeight() : 0;
  const int dw = lChain ? lChain->GetImageEffectDeltaWidth() : 0;
  const int lW = aImageInfo.TNWidth, lH = aImageInfo.TNHeight;
  if (s.ThumbAspectRatioLocked && s.ThumbCropToFit) {
    // Cropping aims at the shape of the space inside the border. Where the border leaves no space
    // it aims at the full size, matching the branch below that drops the border.
    const bool lInner = lH - dh > 0 && lW - dw > 0;
    CropToFit(S, s.ThumbCropToFitXCenter, s.ThumbCropToFitYCenter, lInner ? lH - dh : lH, lInner ? lW - dw : lW,
              s.ThumbReduceOnly);
  }
  bool lSkipChain = false;
  if (dh > 0 || dw > 0) {
    if (lH - dh <= 0 || lW - dw <= 0) {
      KelnoLogWarning(QStringLiteral("Thumbnail border is too large for \"") + aImageInfo.FullFileName
                      + QStringLiteral("\" and will not be shown. Select a smaller thumbnail border."));
      lTarget.SetSize(lW, lH);
      lSkipChain = true;
    } else {
      lTarget.SetSize(lW - dw, lH - dh);
    }
  } else {
    lTarget.SetSize(lW, lH);
  }
  const bool lResized = S.Width() != lTarget.Width() || S.Height() != lTarget.Height();
  if (lResized)
    Stretch(S, lTarget, s.ThumbResamplingFilter, dmOpaque);
  else
    lTarget.SwapPixels(S); // S is not used again
  if (s.ThumbnailSharpen && (lResized || !s.ThumbFilterResizedOnly))
    SharpenImage(lTarget, s.ThumbnailSharpenValue);
  // Sharpening has its own switch and strength above, so gfSharpen is not applied a second time
  // here.
  if (s.ThumbGraphicFilter != gfSharpen)
    ApplyGraphicFilter(lTarget, s.ThumbGraphicFilter);
  // Effects come last, so borders and captions are neither scaled nor sharpened.
  if (lChain && lChain->Count() > 0 && !lSkipChain)
    DrawChain(aRun, *lChain, lTarget, CaptionHook(aRun, aImageInfo, aImageInfo.ThumbnailFullFileName));

  QDir().mkpath(QFileInfo(aImageInfo.ThumbnailFullFileName).absolutePath());
  SaveImage(aImageInfo.ThumbnailFullFileName, lTarget, s.ThumbQuality, s.ThumbOutputGraphicType,
            s.ThumbSaveTransparency, lBackground, false, false, QString(), ssNoSync);
}

void Modify_Image_ThreadSafe(const TThumbNailRun &aRun, TKelnoImageInfo &aImageInfo, TBitmap32 &aBitmap)
{
  const TKelnoSettings &s = aRun.S();
  TBitmap32 &S = aBitmap;
  RefuseEmptySource(S, "image", aImageInfo.FullFileName);
  TBitmap32 L;
  CropToUserArea(S, aImageInfo.ImageCropRect);

  const TImageEffect_Multi *lChain = ImageEffectChain(s.ImageEffects);
  bool lSkipChain = false, lResized = false;
  if (s.DoResizeImages) {
    const int dh = lChain ? lChain->GetImageEffectDeltaHeight() : 0;
    const int dw = lChain ? lChain->GetImageEffectDeltaWidth() : 0;
    // GetKelnoImageInfo works these out as outer sizes, border included, so the border is taken
    // off again for the picture: 800 with a dw of 40 leaves 760.
    const int lW = aImageInfo.NewWidth, lH = aImageInfo.NewHeight;
    if ((dh > 0 || dw > 0) && (lH - dh < 1 || lW - dw < 1)) {
      L.SetSize(lW, lH);
      lSkipChain = true;
    } else if (dh > 0 || dw > 0) {
      L.SetSize(lW - dw, lH - dh);
    } else {
      L.SetSize(lW, lH);
    }
    lResized = L.Width() != S.Width() || L.Height() != S.Height();
    if (lResized)
      Stretch(S, L, s.ImageResamplingFilter, dmBlend);
    else
      L.SwapPixels(S); // S is not used again
  } else {
    L.SwapPixels(S); // S is not used again: take its pixels rather than copy them
  }
  // With resizing off lResized stays false, so ImageFilterResizedOnly then also turns sharpening
  // off.
  if (s.ImageSharpen && (lResized || !s.ImageFilterResizedOnly))
    SharpenImage(L, s.ImageSharpenValue);
  ApplyGraphicFilter(L, s.ImageGraphicFilter);
  if (lChain && lChain->Count() > 0 && !lSkipChain)
    DrawChain(aRun, *lChain, L, CaptionHook(aRun, aImageInfo, aImageInfo.NewImageFullFileName));

  // A picture that only changes format keeps no EXIF or IPTC, as a copy made
  // outside the build would not.
  const bool lConvertOnly = !ImageWillBeModified(s, aImageInfo);
  SaveImage(aImageInfo.NewImageFullFileName, L, s.ImageQuality, s.ImageOutputGraphicType, s.ImageSaveTransparency,
            aRun.ImageBackground, s.ImageSaveExif && !lConvertOnly, s.ImageSaveIPTC && !lConvertOnly,
            aImageInfo.FullFileName, ssNoSync);
}
