#pragma once
// Rename presets: the advanced page's choices in a ".krn" file (section
// "Rename"), kept in the user's layouts folder.

#include <QString>

// The user's preset folder (UserLayoutsPath + "Rename/").
QString RenamePresetsFolder();
// The advanced page's settings back to their defaults.
void ResetRenameSettings();
// Reset, then every key the file holds.
void LoadRenamePreset(const QString &aFileName);
// Writes the ten keys; other entries of an existing file are kept.
void SaveRenamePreset(const QString &aFileName);
