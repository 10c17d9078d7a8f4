#pragma once
// F1, once for every window: opens the help page of the help context of
// whatever has the focus (SetHelpContext), else the help's index. A window's
// own F1 shortcut goes first.

// Installs the key on the application; a second call changes nothing.
void InstallHelpKey();
