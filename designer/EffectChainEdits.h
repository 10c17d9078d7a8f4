#pragma once
// The rules of the effect-chain editor's list, apart from the window: the
// "Add" menu, where a dragged effect lands, which effect gets the focus
// after a delete, renaming, captions and hints, and unique frame names.

#include "imaging/ImagingTypes.h"

#include <QString>
#include <functional>
#include <vector>

class TImageEffect;
class TImageEffect_Multi;

// One item of the "Add" menus; a null caption is a separator.
struct TEffectAddRow {
  const char *Caption;
  TImageEffectType EffectType;
};
const std::vector<TEffectAddRow> &EffectAddRows();

// Where an effect is dropped relative to the target row.
enum TEffectDropMode : int32_t { edmAbove = 0, edmOnNode = 1, edmBelow = 2 };

// The position the dragged effect moves to (0-based positions).
int EffectDropIndex(int aDragged, int aTarget, TEffectDropMode aMode);
// Moves the member at aFrom to aTo, as a list's Move does; false when
// either is out of range or they are equal.
bool MoveEffect(TImageEffect_Multi &aChain, int aFrom, int aTo);

// The row focused after the row aDeleted of aCount rows is deleted, counted
// after the delete: the next row for the first, else the previous; -1 when
// none is left.
int FocusAfterDelete(int aDeleted, int aCount);

// A new name typed for an effect: trimmed; an empty text changes nothing.
// True when the name changed.
bool RenameEffect(TImageEffect &aEffect, const QString &aText);

// "Effect options: 2. Name (Type)"; aPosition counts from 1.
QString EffectOptionsCaption(int aPosition, const TImageEffect &aEffect);
// The row's hint: position, ": ", name, CR LF, "Type: " and the type name.
QString EffectHint(int aPosition, const TImageEffect &aEffect);

// aName when aTaken refuses it not, else aName followed by 1, 2, 3 ...
QString UniqueComponentName(const QString &aName, const std::function<bool(const QString &)> &aTaken);
