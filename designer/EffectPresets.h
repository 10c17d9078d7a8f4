#pragma once
// Effect presets: ".kls" files holding one chain in the section "Border".
// They are read from the user's folder first, then from the shipped one;
// they are written to and deleted from the user's folder only, so a shipped
// preset stays listed.

#include <QString>
#include <QStringList>

class TImageEffect_Multi;

inline constexpr char kEffectPresetSection[] = "Border";

// A name that is one legal file name inside the preset folder: not empty,
// not starting with ".", no "/" or "\".
bool IsValidEffectPresetName(const QString &aName);

class TEffectPresets {
public:
  // Folders with or without a trailing "/"; an empty one counts as missing.
  TEffectPresets(const QString &aUserFolder, const QString &aShippedFolder);
  // The shipped Layouts/Borders and the user's UserLayoutsPath + "Borders/".
  static TEffectPresets FromSettings();

  // Every preset once, sorted without regard to case.
  QStringList Names() const;
  // The file a preset is read from; empty when there is none.
  QString FileOf(const QString &aName) const;
  // The user's file of the name (it may not exist); empty for an invalid name.
  QString UserFile(const QString &aName) const;
  bool UserFileExists(const QString &aName) const;

  // Writes aChain as a new UTF-8 file (with byte-order mark) in the user's
  // folder. Raises EKelnoException for an invalid name, std::runtime_error
  // when the file cannot be written.
  void Save(const QString &aName, const TImageEffect_Multi &aChain) const;
  // Moves the user's file to the trash; false when there is none or the
  // delete failed.
  bool Delete(const QString &aName) const;

private:
  QString fUserFolder;
  QString fShippedFolder;
};
