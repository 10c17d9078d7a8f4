#pragma once
// The information panels' small decisions, apart from their widgets.

#include "core/UserDefs.h"

#include <QString>

enum TTitleField : int32_t { tfTitle1 = 0, tfTitle2 = 1, tfLink = 2 };

// The hint of a title field's label: where its text is kept, empty when the
// storage setting is not one the field can use.
QString TitleStorageHint(TTitleField aField, TTitleStorage aStorage);

// The width of a panel's edits: up to 20 pixels from the panel's right edge,
// aFallback when that would leave less than aMinimum.
int InfoPanelEditWidth(int aPanelWidth, int aEditLeft, int aMinimum, int aFallback);
