#pragma once
// The windows behind the shared logic's hooks (TwWindowHooks.h): the
// message box, file icons from the desktop's icon theme and the progress
// window of copies and moves, the input filter of served loops, and line
// boxes that hold one line.
// Programs with windows install them at start-up.

void InstallTwSharedWindows();
