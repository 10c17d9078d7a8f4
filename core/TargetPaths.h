#pragma once
// Where a gallery's files go. Every folder and name that a gallery, style or
// template file supplies (locations, prefixes, suffixes, extensions, page and
// feed names, include files) must lead to a place inside the target folder.
// This one check serves the settings check before a run and every place
// that makes an output path.

#include <QString>
#include <initializer_list>

// What a path is made from, named with its value when the path is refused:
// "setting IndexFileNamePrefix", "include file".
struct TPathSource {
  QString What;
  QString Value;
};
TPathSource SettingValue(const char *aKey, const QString &aValue);

// The subfolder of the source folder that a gallery, or each gallery of a
// batch, is written into: the name given without its outer blanks, or
// "kelno_gallery" when none is left. No name never means the picture folder
// itself, where the gallery would replace the user's own files.
QString GallerySubFolderName(const QString &aSubFolder);
// That name as a path below the source folder, one rule for every folder of
// the gallery and for its links: "\" separates as "/" does, as in every
// folder setting (gallery files written on Windows); "." and ".." resolved.
// Empty when the name comes back to the source folder itself. Whether it
// leads out is left to the check below.
QString GallerySubFolderPath(const QString &aSubFolder);
// The same, refused (KelnoException naming aKey and its value) when it
// leads out of aSourceFolder (or meets a symbolic link leading out), or when
// it only looks like a subfolder and comes back to the source folder itself
// (".", ".\", "a/.."), whose own pages the gallery would replace.
QString CheckedGallerySubFolderPath(const QString &aSourceFolder, const QString &aSubFolder, const char *aKey);

// aRelative below aFolder, cleaned: "\" read as "/", "." and ".." resolved,
// empty for aFolder itself. Refused (KelnoException "The setting ... must
// stay inside the target folder", or the folder aFolderWhat names) when it
// is absolute, climbs above aFolder,
// or an existing part of it below aFolder is a symbolic link that leads out
// of aFolder. Without a folder (not known yet, or kept elsewhere by the user)
// only the name itself is checked.
QString NameInsideFolder(const QString &aFolder, const QString &aRelative, std::initializer_list<TPathSource> aSources,
                         const char *aFolderWhat = "target folder");
// aFolder + "/" + that name; aFolder itself for an empty name, the name
// alone without a folder.
QString PathInsideFolder(const QString &aFolder, const QString &aRelative, std::initializer_list<TPathSource> aSources);

// An output name made of texts of the settings around a file's own name (a
// picture's file name, or a name made from it before). The settings' texts
// are read as above, "\" as "/"; in the own name "\" is a character like any
// other, so a picture "AC\DC.jpg" stays one name.
struct TOwnName {
  QString Prefix;
  QString Own;
  QString Suffix;
};
// Without an own name the settings' texts alone are the name. Refused as
// above when the settings' texts lead out on their own. When only the own
// name does (it would climb out of aFolder, or meets a symbolic link leading
// out), raises EKelnoException naming it but leaves the run going: the
// caller leaves out that one file.
QString NameInsideFolder(const QString &aFolder, const TOwnName &aName, std::initializer_list<TPathSource> aSources);
QString PathInsideFolder(const QString &aFolder, const TOwnName &aName, std::initializer_list<TPathSource> aSources);
// The real place of aPath (symbolic links followed) lies in aFolder's real
// place; false when either does not exist.
bool RealPathInsideFolder(const QString &aPath, const QString &aFolder);
