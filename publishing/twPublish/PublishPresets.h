#pragma once
// Publish location presets: files named after the preset in the user's
// preset folder (PublishSavePresetPath), read from there first and then from
// the shipped folder. They hold the location's passwords, so only their
// owner may read them.

#include <QString>
#include <QStringList>

// The shipped presets' folder (set by the application; empty: none).
extern QString PublishShippedPresetPath;

// One legal file name that stays in the preset folder.
bool IsValidPublishPresetName(const QString &aName);
// The names of every preset, user's and shipped, sorted, each once.
QStringList PublishPresetNames();
// The file a preset is read from: the user's, else the shipped one; empty
// when there is none or the name is not valid.
QString PublishPresetFile(const QString &aName);
// Loads a preset into the current location; false when there is none.
bool LoadPublishPreset(const QString &aName);
// Writes the current location under aName into the user's folder. Raises
// (std::runtime_error) for an invalid name or a file that cannot be written.
void SavePublishPreset(const QString &aName);
// Deletes the user's preset file; false when there was none.
bool DeletePublishPreset(const QString &aName);
