#pragma once
// The windows behind the logic's hooks in core and twshared: the message box,
// file icons, the copy progress and the gallery's save dialog. Programs with
// windows install them once their application object exists.

void InstallCoreWindows();
