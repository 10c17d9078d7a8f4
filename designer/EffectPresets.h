#pragma once
// Effect presets: ".kls" files holding one chain in the section "Border".
// They are read from the user's folder first, then from the shipped one;
// they are written to and deleted from the user's folder only, so a shipped
// preset stays listed.

#include "core/PresetFolder.h"

class TImageEffect_Multi;

inline constexpr char kEffectPresetSection[] = "Border";

inline bool IsValidEffectPresetName(const QString &aName)
{
  return IsValidPresetName(aName);
}

class TEffectPresets : public TPresetFolder {
public:
  using TPresetFolder::TPresetFolder;
  explicit TEffectPresets(const TPresetFolder &aFolder) : TPresetFolder(aFolder) {}
  // The shipped Layouts/Borders and the user's UserLayoutsPath + "Borders/".
  static TEffectPresets FromSettings();

  // Writes aChain as a new UTF-8 file (with byte-order mark) in the user's
  // folder. Raises EKelnoException for an invalid name, std::runtime_error
  // when the file cannot be written.
  void Save(const QString &aName, const TImageEffect_Multi &aChain) const;
};
