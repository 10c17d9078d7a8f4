#pragma once
// What a gallery, style or navigation file from elsewhere (one this account
// neither wrote nor allowed, core/KnownSettingsFiles.h) asks for and may not
// have until the user allows it: its run commands, the files it names
// outside its own folder (user files, pictures, page templates) and, for a
// gallery, a target outside its own folder. Its other settings load as any
// file's.
//
// The values stay in the settings as the file gives them, so a save writes
// the file back as it was; what they name is only held. A run leaves a held
// command or file out and says so; the designer's run refuses a held
// target (an unattended run is the user's own command). Allowing the
// file (the designer asks as it opens it) remembers it as known and lets
// everything go.

#include <QByteArray>
#include <QString>
#include <vector>

class TMemIniFile64;

enum THeldKind : int32_t {
  hkCommand = 0,      // a run command, as the setting holds it
  hkFile = 1,         // a file a gallery takes in
  hkTargetFolder = 2, // the folder a gallery is written to
  hkTargetTree = 3    // the folder below which a multi-folder batch writes
};

struct THeldItem {
  THeldKind Kind = hkCommand;
  QString Key;      // the setting that names it ("RunBefore", "IndexBackground")
  QString Value;    // the command, or the full path of the file or folder
  QString FromFile; // the settings file that named it
};

enum TSettingsFileKind : int32_t { sfkGallery = 0, sfkStyle = 1, sfkNavigation = 2 };

struct TFileFromElsewhere {
  QString FileName;
  TSettingsFileKind Kind = sfkGallery;
  QByteArray Content; // the bytes read, whose digest allowing remembers
  std::vector<THeldItem> Items;
};

// What of a file, just read from aContent into the settings, is held; no
// items when the file is known, or is one of the program's own presets.
TFileFromElsewhere FindFromElsewhere(const QString &aFileName, const QByteArray &aContent, const TMemIniFile64 &aIni,
                                     TSettingsFileKind aKind);

void HoldFromElsewhere(const TFileFromElsewhere &aFile);
// Remembers the file as known and lets go of what it asked for; false (and
// a warning in the log) when the file could not be remembered.
bool AllowFromElsewhere(const TFileFromElsewhere &aFile);
void ClearHeldItems();
const std::vector<THeldItem> &HeldItems();

// The held item behind a value; nullptr when it is not held.
const THeldItem *HeldCommand(const QString &aCommand);
const THeldItem *HeldFile(const QString &aFileName);
// A target at a held target folder, or during a multi-folder batch below a
// held tree.
const THeldItem *HeldTarget(const QString &aFolder);

// What the item is, for the user: "Run before creating the gallery: ...".
QString HeldItemText(const THeldItem &aItem);
// Why it is left out and how to allow it.
QString HeldReason(const THeldItem &aItem);
