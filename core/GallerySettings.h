#pragma once
// The table of the gallery settings: one row per setting, in the order the
// gallery file writer writes them. Defaults and the reset run off it, and so
// do the gallery, style and navigation-preset files.

#include <QString>
#include <cstdint>
#include <span>

struct TKelnoSettings;
struct TCSSStyle;
class TEffectChainHolder;

enum TSettingType : int32_t {
  stText = 0,     // a key holding the text
  stBool = 1,     // a key holding "1" or "0"
  stInt = 2,      // a key holding a decimal number
  stEnum = 3,     // a key holding the ordinal
  stLinkType = 4, // a key holding the ordinal of the record's LinkType
  stMemo = 5,     // a section of its own, one key per line
  stStyle = 6,    // a section of its own plus Section + "_custom"
  stChain = 7,    // an effect-chain section
  stHook = 8      // no member: the file code writes something else here
};

enum TSettingFlag : uint32_t {
  sfGalleryOnly = 1u << 0, // left out of style files
  sfNavigation = 1u << 1,  // part of a navigation preset
  sfRunOption = 1u << 2,   // reset and stored only while SaveRunOptionsInGalleryFiles
  sfNotReset = 1u << 3,    // keeps its value when a new gallery starts
  sfNotStored = 1u << 4    // never in a file
};

struct TSettingDef {
  const char *Name; // the member's and variable's name
  TSettingType Type;
  const char *Section; // the section; for stMemo, stStyle and stChain the section that holds it
  const char *Key;     // the key (empty for section-kind rows)
  uint32_t Flags;
  int32_t DefaultOrdinal;   // stBool, stInt, stEnum, stLinkType
  const char *DefaultText;  // stText, stMemo; a style's font family
  const char *DefaultText2; // a style's font size

  int32_t (*GetOrdinal)(const TKelnoSettings &);
  void (*SetOrdinal)(TKelnoSettings &, int32_t);
  void *(*Ref)(TKelnoSettings &); // QString, TCSSStyle or TEffectChainHolder by Type

  bool Has(TSettingFlag aFlag) const { return (Flags & aFlag) != 0; }
  bool IsOrdinal() const { return Type == stBool || Type == stInt || Type == stEnum || Type == stLinkType; }
  bool IsText() const { return Type == stText || Type == stMemo; }

  QString GetText(const TKelnoSettings &aSettings) const;
  void SetText(TKelnoSettings &aSettings, const QString &aValue) const;
  TCSSStyle &Style(TKelnoSettings &aSettings) const;
  TEffectChainHolder &Chain(TKelnoSettings &aSettings) const;

  // Puts the row's default into aSettings.
  void ApplyDefault(TKelnoSettings &aSettings) const;
};

std::span<const TSettingDef> GallerySettingsTable();
// The row of a setting, nullptr when there is none.
const TSettingDef *FindGallerySetting(const QString &aName);

enum TResetMode : int32_t {
  rmInitial = 0,   // every row: the values at program start
  rmNewGallery = 1 // the rules of a new gallery
};
// The table's defaults into aSettings.
void ApplyGallerySettingDefaults(TKelnoSettings &aSettings, TResetMode aMode);
