#pragma once
// Gallery files (".kln"), style files (".kls": a gallery file without the
// gallery-only keys) and navigation presets. The keys, their sections and
// their order come from the settings table (GallerySettings.def).

#include <QString>
#include <QStringList>
#include <functional>

class TMemIniFile64;
struct TFileFromElsewhere;

// The largest gallery, style or navigation file read: ten times a gallery
// whose every own-HTML section and user-file list is filled. A larger one is
// refused with an error that names it and this size.
inline constexpr qint64 kMaxSettingsFileSize = 4 * 1024 * 1024;
// The longest line such a file holds: a list of hundreds of user files is
// tens of kilobytes. A title box lays a line out as a whole, and one of
// megabytes would hold the designer for half a minute.
inline constexpr qint64 kMaxSettingsLineSize = 256 * 1024;

// Reads a gallery file (aIsStyle false) or a style file into the settings; a
// style overlays the current settings. With a gallery and aCheckFileChanged
// the user may first save the current gallery, or cancel. A file that does
// not exist raises KelnoException and changes nothing. What a file from
// elsewhere asks for is held unless the user allows it (HeldFromElsewhere.h).
void OpenKelnoFile(const QString &aFileName, bool aIsStyle, bool aCheckFileChanged);
// Allows a gallery file, or a style file (".kls"), without a window, as the
// designer's question does: reads it into the settings as the command line
// opens it, remembers it as known and returns what it asked for. Raises
// KelnoException when it cannot be read or remembered.
TFileFromElsewhere AllowKelnoFile(const QString &aFileName);
// Writes the settings as a gallery or style file. A real gallery save (neither
// style nor temporary file) makes the file the current gallery. A gallery or
// style file written while nothing is held is remembered as known.
void SaveKelnoFile(const QString &aFileName, bool aIsStyle, bool aIsTempFile);
// Asks for a gallery file name and saves there; false when cancelled.
bool SaveKelnoFileWithDialog();
// Whether the settings differ from those the current gallery was opened or
// last saved with, and from its file (for an unnamed gallery: from its
// baseline). A file written by hand is unchanged until a setting changes.
// Never raises: a failure counts as changed.
bool KelnoFileHasChanged();
// The same answer without a word when the file cannot be read (then it
// counts as changed): for a mark that follows every change.
bool KelnoFileHasChangedSilently();
// Takes the settings as the baseline of an unnamed gallery (NewKelnoFile).
void SaveNewGalleryBaseline();
// Takes the settings as the baseline of the gallery, named or not: what a
// window fills in as it shows a gallery nobody changed (the target folder
// its type makes) is no change.
void SaveGalleryBaseline();
// When the gallery changed, asks whether to save it; false means cancelled.
bool KelnoFileSaveChangesAsk();
// Starts a new unnamed gallery from the default style or the one the user
// picks in the New Gallery dialog.
void NewGallery(bool aLoadDefaultStyle, const QString &aNewSourceFolder);

// The navigation keys of section "HTML" of any open INI file, and presets
// holding only them.
void OpenNavigationData(const TMemIniFile64 &aConfigFile);
void SaveNavigationData(TMemIniFile64 &aConfigFile);
void OpenNavigationPreset(const QString &aFileName);
void SaveNavigationPreset(const QString &aFileName);

// The names without extension of the gallery styles: the user's own
// (UserLayoutsPath + "Gallery/") first, then the shipped ones in
// GalleryStylesPath; a name in both is the user's.
void GetGalleryStyleList(QStringList &aStringList);
// The file of a listed style, the user's before the shipped one; empty when
// there is none.
QString GalleryStyleFileName(const QString &aStyleName);
// Where "Save Style..." puts the user's own styles.
QString UserGalleryStylesPath();

// The settings as the writer puts them into an INI file (no file written).
void WriteKelnoSettings(TMemIniFile64 &aIniFile, bool aIsStyle);
// The settings from an open INI file, by the reader's rules; a gallery is
// reset first. Touches neither the current file name nor the image list.
void ReadKelnoSettings(const TMemIniFile64 &aIniFile, bool aIsStyle);

// Windows the gallery files need; installed by the windows library
// (InstallCoreWindows, InstallNewGalleryDialog), replaced in tests. An unset
// one counts as cancelled.
struct TKelnoFileDialogs {
  // The save dialog: a chosen file name, or empty when cancelled.
  std::function<QString(const QString &aTitle, const QString &aFilter, const QString &aProposed,
                        const QString &aFolder)>
      AskSaveFileName;
  // The New Gallery dialog: true when confirmed; aStyleFile receives the chosen
  // style file (empty for none).
  std::function<bool(QString &aStyleFile)> AskNewGallery;
  // Shows what a file from elsewhere asks for (core/HeldFromElsewhere.h):
  // true when the user allows it. Never asked during unattended work.
  std::function<bool(const TFileFromElsewhere &aFile)> ConfirmFromElsewhere;
};
TKelnoFileDialogs &KelnoFileDialogs();
