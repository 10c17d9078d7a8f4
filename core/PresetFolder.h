#pragma once
// A kind of preset kept as ".kls" files in two folders: the user's own and
// the shipped one. Names are listed from both (the user's file wins), while
// saving and deleting touch the user's folder only, so a shipped preset
// always stays listed.

#include <QString>
#include <QStringList>

// A name that is one legal file name inside the preset folder: not empty,
// not starting with ".", no "/" or "\".
bool IsValidPresetName(const QString &aName);

class TPresetFolder {
public:
  // Folders with or without a trailing "/"; an empty one counts as missing.
  TPresetFolder(const QString &aUserFolder, const QString &aShippedFolder);
  // The subfolder aKind + "/" of the user's UserLayoutsPath and of the
  // shipped LayoutsPath.
  static TPresetFolder FromSettings(const QString &aKind);

  // Every preset once, sorted without regard to case; with aUserFirst the
  // user's own come first, each group sorted.
  QStringList Names(bool aUserFirst = false) const;
  // The file a preset is read from; empty when there is none.
  QString FileOf(const QString &aName) const;
  // The user's file of the name (it may not exist); empty for an invalid name.
  QString UserFile(const QString &aName) const;
  bool UserFileExists(const QString &aName) const;
  // The user's file to write a preset of this name to, its folder made.
  // Raises EKelnoException for an invalid name or a folder that cannot be made.
  QString FileToSave(const QString &aName) const;
  // Moves the user's file to the trash, after the trash's own question
  // unless the caller has asked already; false when there is none, the
  // delete failed or was declined.
  bool Delete(const QString &aName, bool aConfirm = true) const;

private:
  QString fUserFolder;
  QString fShippedFolder;
};
