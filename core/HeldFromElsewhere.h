#pragma once
// What a gallery, style or navigation file from elsewhere (one this account
// neither wrote nor allowed, core/KnownSettingsFiles.h) asks for and may not
// have until the user allows it, wherever it lies, its own folder included:
// its run commands; every file it names to take in (user files, pictures of
// the pages and of the effects, page templates) and the folder a publish
// would send in place of the gallery; the folder it writes the gallery into;
// and names for the gallery's files and folders that are not ordinary web
// names. Nothing that lies in the program's shipped data is ever held. Its
// other settings load as any file's.
//
// Commands, files and folders stay in the settings as the file gives them,
// so a save writes them back as they were; what they name is only held. A
// name that is no ordinary web name gives way to the setting's default,
// which the designer shows and the run uses. A run leaves a held command or
// file out and says so, and refuses a held target. Allowing the file (the
// designer asks as it opens it; "--allow" on the command line) remembers it
// as known and lets everything go.

#include "core/KnownSettingsFiles.h"

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

class TMemIniFile64;
enum TNamedFileKind : int32_t;

enum THeldKind : int32_t {
  hkCommand = 0,       // a run command, as the setting holds it
  hkFile = 1,          // a file a gallery takes in
  hkTargetFolder = 2,  // the folder a gallery is written to
  hkTargetTree = 3,    // the folder below which a multi-folder batch writes
  hkPublishFolder = 4, // the folder a publish sends in place of the gallery
  hkFileName = 5       // a name the gallery's files get, as the file gives it
};

struct THeldItem {
  THeldItem() = default;
  THeldItem(THeldKind aKind, QString aKey, QString aValue, QString aFromFile, bool aFollowsSource = false,
            QString aBelowSource = QString())
      : Kind(aKind), Key(std::move(aKey)), Value(std::move(aValue)), FromFile(std::move(aFromFile)),
        FollowsSource(aFollowsSource), BelowSource(std::move(aBelowSource))
  {
  }

  THeldKind Kind = hkCommand;
  QString Key;      // the setting that names it ("RunBefore", "IndexBackground")
  QString Value;    // the command or name, or the full path of the file or folder
  QString FromFile; // the settings file that named it
  // A target the file puts in or below the source folder, whichever folder
  // that is when the gallery is made (the file's, "-source", the explorer's):
  // the path below it, empty for the source folder itself. Value then says
  // where it is for the user.
  bool FollowsSource = false;
  QString BelowSource;
  // This account saved the file as it is while the item was held: the
  // save allowed nothing, and the file is still not its own.
  bool SavedHere = false;
};

enum TSettingsFileKind : int32_t { sfkGallery = 0, sfkStyle = 1, sfkNavigation = 2 };

// "gallery file", "style file" or "navigation preset".
QString SettingsFileKindName(TSettingsFileKind aKind);

struct TFileFromElsewhere {
  QString FileName;
  TSettingsFileKind Kind = sfkGallery;
  QByteArray Content; // the bytes read, whose digest allowing remembers
  std::vector<THeldItem> Items;
  bool SavedHere = false; // as THeldItem::SavedHere
};

// What of a file, just read from aContent into the settings, is held; no
// items when the file is known, or is one of the program's own presets.
TFileFromElsewhere FindFromElsewhere(const QString &aFileName, const QByteArray &aContent, const TMemIniFile64 &aIni,
                                     TSettingsFileKind aKind);

// The files this account saved while something of a file from elsewhere
// was held, each as it saved it ("saved_held_settings_files" beside the
// known files). Only the question and the log read it: such a save keeps
// what it asks for, so it makes the file known to no one.
TKnownSettingsFiles SavedWhileHeld();

// Holds the file's items; a held name's setting takes its default.
void HoldFromElsewhere(const TFileFromElsewhere &aFile);
// Remembers the file as known and lets go of what it asked for; false (and
// a warning in the log, the reason in aError) when the file could not be
// remembered.
bool AllowFromElsewhere(const TFileFromElsewhere &aFile, QString *aError = nullptr);
void ClearHeldItems();
const std::vector<THeldItem> &HeldItems();
// The user gave the gallery's target (the command line's "-target"), or with
// hkTargetTree the batch's.
void ReleaseHeldTarget(THeldKind aKind = hkTargetFolder);

// The held item behind a value; nullptr when it is not held.
const THeldItem *HeldCommand(const QString &aCommand);
const THeldItem *HeldFile(const QString &aFileName);
// The same, the item that names it for the use aKind first.
const THeldItem *HeldFile(const QString &aFileName, TNamedFileKind aKind);
const THeldItem *HeldPublishFolder(const QString &aFolder);
// A target at a held target folder, or during a multi-folder batch below a
// held tree; a target the file put in or below the source folder is held
// wherever the source folder is now.
const THeldItem *HeldTarget(const QString &aFolder);

// What the item is, for the user: "Run before creating the gallery: ...".
QString HeldItemText(const THeldItem &aItem);
// Why it is left out and how to allow it.
QString HeldReason(const THeldItem &aItem);

// The held files as they are now, kept by a run for its workers: a copy that
// no later open or allow changes.
class THeldFiles {
public:
  // HeldReason of the file when it is held, told as an effect's picture
  // when an effect names it; empty when it is not held. Any thread.
  QString Reason(const QString &aFileName) const;

private:
  friend THeldFiles HeldFilesNow();
  struct TEntry {
    QString Path, RealPath, Reason;
  };
  std::vector<TEntry> fEntries;
};
// User-interface thread.
THeldFiles HeldFilesNow();
