#pragma once
// The single border, caption and logo that gallery files of early releases
// stored in place of effect chains, added to the chains they belong to.

class TMemIniFile64;
class TImageEffect_Multi;
class TImageText;

// The early border of "Thumbnail" (or "Images") at the end of the chain.
void LoadOldThumbnailBorderSettings(const TMemIniFile64 &aConfigFile, TImageEffect_Multi &aChain);
void LoadOldImageBorderSettings(const TMemIniFile64 &aConfigFile, TImageEffect_Multi &aChain);
// The early caption; first in the chain unless it was drawn on the border.
void LoadOldImageTextSettings(const TMemIniFile64 &aConfigFile, TImageEffect_Multi &aChain);
void OpenOldImageTextData(const TMemIniFile64 &aConfigFile, TImageText &aImageText);
// The early logo at the end of the chain.
void LoadOldImageLogoSettings(const TMemIniFile64 &aConfigFile, TImageEffect_Multi &aChain);
