#pragma once
// Where an effect-chain editor stood: six integers under the options key
// "Forms", named after the window ("FormImageBorderTop" ...). A value never
// written is absent.

#include <QString>
#include <optional>

struct TEffectWindowPlace {
  std::optional<int> Top, Left, Height, Width, EffectsWidth, OptionsWidth;

  static constexpr int kMinHeight = 300;
  static constexpr int kMinWidth = 500;
  // The panels when the stored ones leave no room for the example.
  static constexpr int kEffectsWidth = 150;
  static constexpr int kOptionsWidth = 300;
};

// Nothing when the key does not exist.
TEffectWindowPlace ReadEffectWindowPlace(const QString &aFormName);
// All six values; throws std::runtime_error when the options cannot be written.
void WriteEffectWindowPlace(const QString &aFormName, const TEffectWindowPlace &aPlace);
