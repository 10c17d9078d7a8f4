/*
 * Rules for editing an ordered effect chain, holding no state besides one constant table. A drop
 * becomes a final position in EffectDropIndex, which is the form MoveEffect expects. Those
 * positions count from 0, while captions and hints count from 1.
 */
#include "designer/EffectChainEdits.h"

#include "imaging/twImageborders/imageborders.h"

// Separator rows carry ietNone, so test Caption for null before using the type. The table is built
// on the first call and the reference stays valid afterwards.
const std::vector<TEffectAddRow> &EffectAddRows()
{
  static const std::vector<TEffectAddRow> kRows = {
      {"Text", ietText},
      {"Logo", ietLogo},
      {nullptr, ietNone},
      {"Solid Border", ietSolidBorder},
      {"Drop Shadow", ietDropShadow},
      {"3D Bevel", ietBevel},
      {"Button", ietButton},
      {"Inverted Button", ietInvButton},
      {nullptr, ietNone},
      {"Image Overlay", ietImageOverlay},
      {"Mask", ietMask},
      {nullptr, ietNone},
      {"Grayscale", ietGrayScale},
      {"Sepia", ietSepia},
      {"Color Mixer", ietColorMixer},
      {nullptr, ietNone},
      {"3D Projection", iet3DProjection},
      {"Ground Reflection", ietGroundReflection},
      {"Rotation", ietRotate},
      {nullptr, ietNone},
      {"Multi", ietMulti},
  };
  return kRows;
}

// The result counts with the dragged row already taken out: dropping row 1 above row 4 gives 3,
// dropping row 4 below row 1 gives 2.
int EffectDropIndex(int aDragged, int aTarget, TEffectDropMode aMode)
{
  const bool lDown = aDragged < aTarget;
  if (aMode == edmAbove && lDown)
    return aTarget - 1;
  if (aMode == edmBelow && !lDown)
    return aTarget + 1;
  return aTarget;
}

bool MoveEffect(TImageEffect_Multi &aChain, int aFrom, int aTo)
{
  if (aFrom == aTo || aFrom < 0 || aTo < 0 || aFrom >= aChain.Count() || aTo >= aChain.Count())
    return false;
  // Extracting comes first, so aTo is an index in the shortened chain: moving 0 to 2 in A B C D
  // gives B C A D.
  aChain.Insert(aTo, aChain.Extract(aFrom));
  return true;
}

int FocusAfterDelete(int aDeleted, int aCount)
{
  if (aCount <= 1)
    return -1;
  return aDeleted == 0 ? 0 : aDeleted - 1;
}

bool RenameEffect(TImageEffect &aEffect, const QString &aText)
{
  const QString lName = aText.trimmed();
  if (lName.isEmpty() || lName == aEffect.Name)
    return false;
  aEffect.Name = lName;
  return true;
}

QString EffectOptionsCaption(int aPosition, const TImageEffect &aEffect)
{
  QString lCaption = QStringLiteral("Effect options: %1. %2").arg(aPosition).arg(aEffect.Name);
  // The type is formatted separately and appended, so a "%1" inside the effect's name is not taken
  // for a marker.
  if (aEffect.Name != aEffect.TypeName)
    lCaption += QStringLiteral(" (%1)").arg(aEffect.TypeName);
  return lCaption;
}

QString EffectHint(int aPosition, const TImageEffect &aEffect)
{
  // Name and type are filled in by one call, so a "%3" in the name stays literal.
  return QStringLiteral("%1: %2\r\nType: %3").arg(aPosition).arg(aEffect.Name, aEffect.TypeName);
}

// Ends only when aTaken returns false for some candidate. With "Frame" and "Frame1" taken, the
// result is "Frame2".
QString UniqueComponentName(const QString &aName, const std::function<bool(const QString &)> &aTaken)
{
  if (!aTaken(aName))
    return aName;
  for (int i = 1;; ++i) {
    const QString lName = aName + QString::number(i);
    if (!aTaken(lName))
      return lName;
  }
}
