#pragma once
// The window side of served loops (TwServedLoop.h): the filter that lets
// input through to the served window, its dialogs, modal questions that open
// meanwhile and open popup menus only (no other window's shortcuts, and no
// modal window that was open before the loop, whose handler waits below it),
// and holds the closes of other windows until the outermost loop is over.
// InstallTwSharedWindows installs it.

#include "core/twshared/TwServedLoop.h"

void InstallServedLoopFilter();
