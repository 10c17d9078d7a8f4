#pragma once
// What the gallery designer decides apart from its window: the texts of its
// status bar, its title combo boxes, the target folder it shows, the tasks
// a command line asks for and the guard around emptying a target folder.

#include "core/UserDefs.h"
#include "core/commandline.h"

#include <QString>
#include <QStringList>

// ---- status bar
// Empty without a source folder; else "No images", "1 image" or "n images",
// followed by ", m checked" when not every picture is checked.
QString ImagesStatusText(bool aHasSourceFolder, int aCount, int aSelCount);
QString TemplatesStatusText(TKelnoTemplatesType aType, const QString &aTemplateName);

// ---- title combo boxes
// The entries of the thumbnail and image title combos (TitleFormatComboIndex
// of core gives the entry of a format).
QStringList TitleComboItems();
// The navigation quicklist combo: its entries, the entry of a format (letter
// case ignored; the last entry, "User defined", for any other) and the
// format of an entry (the user-defined entry keeps aCurrent; an entry
// outside the list gives the first entry's format).
QStringList QuickListComboItems();
int QuickListComboIndex(const QString &aFormat);
QString QuickListComboFormat(int aIndex, const QString &aCurrent);

// ---- folders
// The target folder the designer shows: the source folder, its subfolder or
// the folder of its own; never with a trailing "/" (but "/").
QString TargetFolderText(TTargetFolderType aType, const QString &aSourceText, const QString &aSubFolder,
                         const QString &aTargetFolder);
// A folder path as the designer keeps it: without a trailing "/", "/" kept.
QString WithoutTrailingSlash(const QString &aFolder);
// Why aTarget must not be emptied (empty when it may): compared as real
// paths, it must not be the source folder, hold the source folder, be the
// home folder or the root folder.
QString EmptyTargetFolderRefusal(const QString &aTarget, const QString &aSource);
// The entries of a folder that emptying it sends to the trash, hidden ones
// included, as full paths.
QStringList TargetFolderEntries(const QString &aTarget);

// ---- command line
// The creation tasks of a command line's options (thumbnails, images, pages).
TActionTypeSet CommandLineTaskSet(TCommandLineOptions aOptions);
