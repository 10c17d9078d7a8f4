#pragma once
// The stored imaging enumerations live with core, which keeps them in its
// records and settings.

#include "core/ImagingDefs.h"
