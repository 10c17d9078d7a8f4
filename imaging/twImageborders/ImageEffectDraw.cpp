// What each effect kind does to its bitmap.

#include "imaging/twImageborders/imageborders.h"

#include "imaging/Bitmap32.h"
#include "imaging/ImgUtils.h"
#include "imaging/twImageborders/EffectPictureCache.h"
#include "imaging/twImageborders/GraphicFx.h"

namespace {

// The file to read (EffectPictureToDraw, else aStandIn); empty when there is
// none or the run leaves it out. The stored name stays as it is (the editor
// draws the gallery's own chain). aWhat names a mask or frame picture, whose
// absence a run tells.
QString LocateFile(const QString &aStoredName, const QString &aFolder, const QString &aWhat = QString(),
                   const QString &aStandIn = QString())
{
  QString lFile = EffectPictureToDraw(aStoredName, aFolder);
  if (lFile.isEmpty() && !aStoredName.isEmpty())
    lFile = aStandIn;
  if (!aWhat.isEmpty())
    TellMissingEffectPicture(aWhat, aStoredName, lFile);
  return lFile.isEmpty() || EffectPictureLeftOut(lFile) ? QString() : lFile;
}

const TBitmap32 &LoadPicture(const QString &aFileName, std::shared_ptr<const TBitmap32> &aKeep)
{
  aKeep = EffectPicture(aFileName);
  return *aKeep;
}

} // namespace

void TImageEffect_SolidBorder::Draw()
{
  if (BeginDraw())
    AddSolidBorder(*Bitmap, *this);
}

void TImageEffect_Button::Draw()
{
  if (BeginDraw())
    AddBorder(*Bitmap, *this);
}

void TImageEffect_DropShadow::Draw()
{
  if (BeginDraw())
    AddDropShadow(*Bitmap, DropShadowSettings);
}

void TImageEffect_Mask::Draw()
{
  if (!BeginDraw())
    return;
  // A mask that is nowhere: the one the effect editor shows in its place.
  const QString lFolder = EffectFolders().Mask;
  const bool lNowhere = !MaskFullFileName.isEmpty() && EffectPictureToDraw(MaskFullFileName, lFolder).isEmpty();
  const QString lFile =
      LocateFile(MaskFullFileName, lFolder, QStringLiteral("mask"), lNowhere ? MaskStandIn() : QString());
  if (lFile.isEmpty())
    return;
  std::shared_ptr<const TBitmap32> lKeep;
  ApplyMaskResized(*Bitmap, LoadPicture(lFile, lKeep));
}

void TImageEffect_ImageOverlay::Draw()
{
  if (!BeginDraw())
    return;
  const QString lFile = LocateFile(FullFileName, EffectFolders().Overlay, QStringLiteral("overlay"));
  if (lFile.isEmpty())
    return;
  std::shared_ptr<const TBitmap32> lKeep;
  AddImageOverlay(*Bitmap, LoadPicture(lFile, lKeep), Margins, DropShadowSettings, StretchSize, Location, BitmapOnTop);
}

void TImageEffect_Rotate::Draw()
{
  if (BeginDraw())
    Rotate(*Bitmap, GetRandomValue(RandomType, Rotation), Resampler, nullptr, Rotation);
}

void TImageEffect_Text::Draw()
{
  if (!BeginDraw())
    return;
  if (!fOnDrawText) {
    AddImageText(*Bitmap, ImageText);
    return;
  }
  // The stored caption keeps its title tags; only this drawing sees them
  // replaced.
  const QString lStored = ImageText.Text;
  struct TRestore {
    QString &Text;
    const QString &Stored;
    ~TRestore() { Text = Stored; }
  } lRestore{ImageText.Text, lStored};
  fOnDrawText(this, ImageText.Text);
  AddImageText(*Bitmap, ImageText);
}

void TImageEffect_Logo::Draw()
{
  if (!BeginDraw())
    return;
  const QString lFile = LocateFile(FullFileName, QString());
  if (lFile.isEmpty())
    return;
  std::shared_ptr<const TBitmap32> lKeep;
  AddImageLogo(*Bitmap, LoadPicture(lFile, lKeep), Position, XOffSet, YOffSet, WaterMark, WatermarkIntensity,
               ReversedWaterMark, Transparency, Rotation, Scale);
}

void TImageEffect_GrayScale::Draw()
{
  if (BeginDraw())
    GrayScale(*Bitmap);
}

void TImageEffect_Sepia::Draw()
{
  if (BeginDraw())
    Sepia(*Bitmap, 30);
}

void TImageEffect_GroundReflection::Draw()
{
  if (BeginDraw())
    MirrorImage(*Bitmap, MirrorSize, Transparency, SpacerHeight);
}

void TImageEffect_3DProjection::Draw()
{
  if (BeginDraw())
    Projection3D(*Bitmap, GetRandomValue(RandomType, TransformAmount), Resampler, nullptr);
}

void TImageEffect_ColorMixer::Draw()
{
  if (BeginDraw())
    ColorMixer(*Bitmap, RandomType == rtRandom ? RandomBetween(0, 255) : ColorRotation, Intensity);
}
