#pragma once
// The desktop's file manager, asked over D-Bus (org.freedesktop.FileManager1).

#include <QString>

// Asks the file manager to show its properties window of a file or folder.
// False when no file manager answers (none running, no session bus).
bool ShowItemPropertiesInFileManager(const QString &aFullFileName);
