#pragma once
// Settings that gallery and style files of early releases stored in other
// forms, turned into the current ones. The early single effects (border,
// caption, logo) are read by the effect model (TEffectChain::AddEarlyEffect).

#include <QString>

class TMemIniFile64;
struct TCSSStyle;

// A text style from the early font keys of section "HTML": the face (unless
// empty or "Default"), the HTML font size as points, bold and italic.
void LoadCSSFontStyleFromOldFile(const TMemIniFile64 &aConfigFile, const QString &aFontName, const QString &aSizeName,
                                 const QString &aBoldName, const QString &aItalicName, TCSSStyle &aStyle);
// GalleryStyle and FramePosition from the early gallery-style number.
void LoadBefore8StyleSettings(const TMemIniFile64 &aConfigFile);
