#pragma once
// The window side of served loops (TwServedLoop.h): the filter that lets
// input through to the served window, its dialogs and popup menus only, and
// holds the closes of other windows until the outermost loop is over.
// InstallTwSharedWindows installs it.

#include "core/twshared/TwServedLoop.h"

void InstallServedLoopFilter();
