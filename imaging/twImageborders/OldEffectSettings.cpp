/*
 * Turns the flat border, caption and logo keys of early gallery files into effect objects and puts
 * them into a chain. Each loader creates an effect, sets the defaults the old format implied,
 * reads the keys over them through TIniReader, which bounds most numbers, and hands the effect to
 * the chain. The order of calls matters, because borders, logos and captions on the border are
 * appended to whatever the chain already holds.
 */
#include "imaging/twImageborders/OldEffectSettings.h"

#include "core/IniFiles64.h"
#include "core/twshared/TwUtils.h"
#include "imaging/twImageborders/IniKeys.h"
#include "imaging/twImageborders/imageborders.h"

namespace {

// Key names of one old border, so that LoadOldBorder can serve both sections, whose keys differ
// only in name.
struct TOldBorderKeys {
  const char *Section;
  const char *TypeKey, *WidthKey, *TranspKey, *ColorKey, *BlurKey, *SymmetricKey;
};

const TOldBorderKeys kThumbnailBorder = {"Thumbnail",           "ThumbBorderType",  "ThumbBorderWidth",
                                         "ThumbBorderTransp",   "ThumbBorderColor", "ThumbBlurWidth",
                                         "ThumbBorderSymmetric"};
const TOldBorderKeys kImageBorder = {"Images",           "ImageBorderType", "ImageBorderWidth",    "ImageBorderTransp",
                                     "ImageBorderColor", "ImageBlurWidth",  "ImageBorderSymmetric"};

// A missing type key reads as ietNone and leaves the chain unchanged. CreateImageEffect does not
// return null, so the result is used without a check; a kind it does not know is still appended,
// as a TImageEffect_None.
void LoadOldBorder(const TMemIniFile64 &aConfigFile, const TOldBorderKeys &k, TImageEffect_Multi &aChain)
{
  const QString s = QLatin1String(k.Section);
  const auto lKind = static_cast<TImageEffectType>(aConfigFile.ReadInteger(s, QLatin1String(k.TypeKey), ietNone));
  if (lKind == ietNone)
    return;
  std::unique_ptr<TImageEffect> lEffect = CreateImageEffect(lKind);
  TIniReader r{aConfigFile, s};
  // TIniReader takes the current value as the default for a missing key, so each field is set to
  // the old format's default just before it is read.
  lEffect->Width = 1;
  r.Int(k.WidthKey, lEffect->Width, -kMaxEffectPixels, kMaxEffectPixels);
  lEffect->Transparency = 0;
  r.Int(k.TranspKey, lEffect->Transparency, -kMaxEffectPixels, kMaxEffectPixels);
  // Early releases kept colours as Windows colour values.
  lEffect->Color = WinColorToColor32(aConfigFile.ReadInteger(s, QLatin1String(k.ColorKey), 0));
  // The blur and symmetry keys count only for drop shadows. The distance had no key in this
  // format, so it is fixed at 1.
  if (auto *lShadow = dynamic_cast<TImageEffect_DropShadow *>(lEffect.get())) {
    TDropShadowSettings &d = lShadow->DropShadowSettings;
    d.Offset = 1;
    d.BlurWidth = 5;
    r.Int(k.BlurKey, d.BlurWidth, 0, kMaxBlurWidth);
    d.SymmetricBorder = false;
    r.Bool(k.SymmetricKey, d.SymmetricBorder);
  }
  aChain.Add(std::move(lEffect));
}

} // namespace

void LoadOldThumbnailBorderSettings(const TMemIniFile64 &aConfigFile, TImageEffect_Multi &aChain)
{
  LoadOldBorder(aConfigFile, kThumbnailBorder, aChain);
}

void LoadOldImageBorderSettings(const TMemIniFile64 &aConfigFile, TImageEffect_Multi &aChain)
{
  LoadOldBorder(aConfigFile, kImageBorder, aChain);
}

// The caption's keys are spread over two sections whose names differ by one letter: a reads
// "Image", b reads "Images". A key read through the wrong one would silently give the default. The
// odd spellings, such as "Transparancy" and "Waternmark", belong to the file format and must stay
// as they are.
void OpenOldImageTextData(const TMemIniFile64 &aConfigFile, TImageText &aImageText)
{
  constexpr int32_t px = kMaxEffectPixels;
  TImageText &t = aImageText;
  // Resets the text first, so that missing keys give defaults and not the values of an earlier
  // load.
  t.Clear();
  TIniReader a{aConfigFile, QStringLiteral("Image")};
  TIniReader b{aConfigFile, QStringLiteral("Images")};
  a.Text("ImageText", t.Text);
  b.Enum("ImageTextPosition", t.Position);
  b.Int("ImageTextXOffSet", t.XOffSet, -px, px);
  b.Int("ImageTextYOffSet", t.YOffSet, -px, px);
  a.Text("ImageFontName", t.Font.Name);
  a.Int("ImageFontSize", t.Font.Size, -2000, 2000);
  // No bounds here: a colour may use all 32 bits of the integer.
  a.Int("ImageFontColor", t.Font.Color);
  a.Bool("ImageFontBold", t.Font.Bold);
  a.Bool("ImageFontItalic", t.Font.Italic);
  a.Bool("ImageFontStrikeOut", t.Font.StrikeOut);
  a.Bool("ImageFontUnderLine", t.Font.Underline);
  // The old format knew only on and off; a missing key counts as on and gives itaWindows.
  bool lAntiAlias = true;
  b.Bool("ImageTextAntiAlias", lAntiAlias);
  t.AntiAliasingMethod = lAntiAlias ? itaWindows : itaNone;
  b.Bool("ImageTextShowBG", t.ShowBackground);
  b.Bool("ImageTextTransBGOnly", t.TransparentBackgroundOnly);
  b.Bool("ImageTextBGFullWidth", t.BackgroundFullWidth);
  b.Bool("ImageTextBGRounded", t.BackgroundRounded);
  b.Float("ImageTextBGBorder", t.BackgroundBorderWidth, 0, kMaxBlurWidth);
  b.Int("ImageTextBGHMargin", t.BackgroundHMargin, -px, px);
  b.Int("ImageTextBGVMargin", t.BackgroundVMargin, -px, px);
  b.Int("ImageTextBGColor", t.BackgroundColor);
  b.Int("ImageTextBGBorderColor", t.BackgroundBorderColor);
  a.Int("ImageTextRotation", t.Rotation);
  b.Int("ImageTextTransparancy", t.Transparency, -px, px);
  b.Bool("ImageTextWatermark", t.UseWatermark);
  a.Int("ImageTextWaternmarkIntensity", t.WaternmarkIntensity, -px, px);
  b.Bool("ImageTextWatermarkRev", t.WatermarkReversed);
}

// The caption is added even when it is disabled or has no text. Call this after the border has
// been loaded: a caption that belongs on the border is appended, and would otherwise come before
// the border in the chain.
void LoadOldImageTextSettings(const TMemIniFile64 &aConfigFile, TImageEffect_Multi &aChain)
{
  auto lText = std::make_unique<TImageEffect_Text>();
  lText->Enabled = aConfigFile.ReadBool(QStringLiteral("Image"), QStringLiteral("AddImageText"), lText->Enabled);
  OpenOldImageTextData(aConfigFile, lText->ImageText);
  // Drawn before the borders unless it belonged on them.
  if (aConfigFile.ReadBool(QStringLiteral("Images"), QStringLiteral("ImageTextOnBorder"), false))
    aChain.Add(std::move(lText));
  else
    aChain.Insert(0, std::move(lText));
}

void LoadOldImageLogoSettings(const TMemIniFile64 &aConfigFile, TImageEffect_Multi &aChain)
{
  auto lLogo = std::make_unique<TImageEffect_Logo>();
  TImageEffect_Logo &e = *lLogo;
  constexpr int32_t px = kMaxEffectPixels;
  TIniReader r{aConfigFile, QStringLiteral("Image")};
  // Files without the "AddImageLogo" key had no logo, so the default must be off here, whatever
  // the constructor set.
  e.Enabled = false;
  r.Bool("AddImageLogo", e.Enabled);
  r.Text("ImageLogoFileName", e.FullFileName);
  r.Enum("ImageLogoPosition", e.Position);
  r.Int("ImageLogoXOffSet", e.XOffSet, -px, px);
  r.Int("ImageLogoYOffSet", e.YOffSet, -px, px);
  r.Int("ImageLogoTransparancy", e.Transparency, -px, px);
  r.Int("ImageLogoRotation", e.Rotation);
  // The lower bound keeps the scale above zero; a stored value that is not finite leaves the
  // effect's default scale.
  r.Float("ImageLogoScale", e.Scale, 0.001, 1000);
  r.Bool("ImageLogoWatermark", e.WaterMark);
  r.Bool("ImageLogoWatermarkRev", e.ReversedWaterMark);
  r.Int("ImageLogoWaternmarkIntensity", e.WatermarkIntensity, -px, px);
  aChain.Add(std::move(lLogo));
}
