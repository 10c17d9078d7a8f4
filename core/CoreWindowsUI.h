#pragma once
// The windows behind the logic's hooks in core and twshared: the message box,
// file icons, the copy progress, the gallery's save dialog, the question
// about a gallery file from elsewhere and the help
// (message boxes' Help buttons, F1). Programs with windows install them once
// their application object exists.

void InstallCoreWindows();
