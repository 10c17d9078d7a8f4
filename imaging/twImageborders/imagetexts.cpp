/*
 * Moves caption settings between a TImageText and one section of an ini file. A single template,
 * CaptionKeys, names the keys and their limits; LoadFromIni runs it with a reader and SaveToIni
 * with a writer. A key added there is therefore read and written alike, and the two directions
 * cannot drift apart.
 */
#include "imaging/twImageborders/imagetexts.h"

#include "imaging/twImageborders/IniKeys.h"
#include "imaging/twImageborders/imageborders.h"

namespace {

// The caption keys in the order they are written.
template <class TIO, class TSelf> void CaptionKeys(TIO &io, TSelf &t)
{
  constexpr int32_t px = kMaxEffectPixels;
  io.Text("Text", t.Text);
  io.Int("Transparency", t.Transparency, -px, px);
  io.Bool("TransparentBackgroundOnly", t.TransparentBackgroundOnly);
  io.Enum("Position", t.Position);
  io.Int("XOffSet", t.XOffSet, -px, px);
  io.Int("YOffSet", t.YOffSet, -px, px);
  io.Int("Rotation", t.Rotation);
  io.Text("FontName", t.Font.Name);
  io.Int("FontSize", t.Font.Size, -2000, 2000);
  io.Int("FontColor", t.Font.Color);
  io.Bool("FontBold", t.Font.Bold);
  io.Bool("FontItalic", t.Font.Italic);
  io.Bool("FontStrikeOut", t.Font.StrikeOut);
  io.Bool("FontUnderLine", t.Font.Underline);
  io.Enum("AntiAliasingMethod", t.AntiAliasingMethod);
  io.Bool("ShowBackground", t.ShowBackground);
  io.Bool("BackgroundFullWidth", t.BackgroundFullWidth);
  io.Bool("BackgroundRounded", t.BackgroundRounded);
  io.Int("BackgroundRoundRadius", t.BackgroundRoundRadius, -px, px);
  io.Float("BackgroundBorderWidth", t.BackgroundBorderWidth, 0, kMaxBlurWidth);
  io.Int("BackgroundHMargin", t.BackgroundHMargin, -px, px);
  io.Int("BackgroundVMargin", t.BackgroundVMargin, -px, px);
  io.Int("BackgroundColor", t.BackgroundColor);
  io.Bool("BackgroundShowBorder", t.BackgroundShowBorder);
  io.Int("BackgroundBorderColor", t.BackgroundBorderColor);
  io.Bool("UseWatermark", t.UseWatermark);
  // The string is the stored key, letter for letter; another spelling would miss the value in
  // sections already saved.
  io.Int("WaternmarkIntensity", t.WaternmarkIntensity, -px, px);
  io.Bool("WatermarkReversed", t.WatermarkReversed);
  io.Bool("UseDropShadow", t.UseDropShadow);
  io.Shadow(t.DropShadowSettings);
  io.Int("DropShadowRadius", t.DropShadowRadius, 0, kMaxBlurWidth);
  io.Int("DropShadowXOffset", t.DropShadowXOffset, -kMaxBlurWidth, kMaxBlurWidth);
  io.Cardinal("DropShadowColor32", t.DropShadowColor32);
  io.Bool("UseOutline", t.UseOutline);
  io.Bool("UseOutlineOnly", t.UseOutlineOnly);
  io.Cardinal("OutlineColor32", t.OutlineColor32);
  io.Float("OutlineWidth", t.OutlineWidth, 0, kMaxBlurWidth);
}

} // namespace

// The assigned object comes from the tagged constructor, which only runs the member initialisers.
// The default constructor calls Clear, so using it here would recurse without end.
void TImageText::Clear()
{
  *this = TImageText(TNoClear{});
}

void TImageText::LoadFromIni(const TMemIniFile64 &aIniFile, const QString &aSectionName)
{
  // Puts the defaults in place first, so nothing from an earlier load is left in the fields handed
  // to the reader.
  Clear();
  TIniReader lReader{aIniFile, aSectionName};
  CaptionKeys(lReader, *this);
}

void TImageText::SaveToIni(TMemIniFile64 &aIniFile, const QString &aSectionName) const
{
  TIniWriter lWriter{aIniFile, aSectionName};
  // In this const method TSelf becomes a const type, so the writer has to take its values without
  // changing them.
  CaptionKeys(lWriter, *this);
}
