#pragma once
// The remembered window places (FormSettings) in the options store. Read
// before the first window exists, written after the last one is gone.

#include "core/OptionTable.h"

struct TFormSettings;

// Defaults, then the stored places of the designer's and the explorer's keys.
void LoadFormOptions();
// Throws std::runtime_error when the store cannot be written.
void SaveFormOptions();

const TOptionRow<TFormSettings> *FormOptionRows(int &aCount);
