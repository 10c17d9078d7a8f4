#pragma once
// What saves cut off by a crash left in a folder goes when the folder is read
// or written again (platform/HiddenTemporary.h: only files that are provably
// ours). Every file removed is named in the log, whatever the log setting: a
// file disappearing from the user's folder is always told.

#include <QString>

void RemoveLeftoverTemporaries(const QString &aFolder);
