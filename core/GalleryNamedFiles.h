#pragma once
// The settings that name files a gallery takes in: user files copied beside
// its pages, pictures its pages show (backgrounds, banners, buttons) and the
// simple page templates whose text becomes its pages; and the settings that
// name the files a gallery writes.

#include "core/GallerySettings.h"

#include <QString>
#include <QStringList>
#include <vector>

enum TNamedFileKind : int32_t { nfUserFiles = 0, nfPicture = 1, nfTemplate = 2 };

struct TNamedFileSetting {
  const TSettingDef *Row;
  TNamedFileKind Kind;
};
// Every such setting, once.
const std::vector<TNamedFileSetting> &NamedFileSettings();

// The names a setting's value holds: a user-file list split, else the value.
QStringList NamedFiles(const TNamedFileSetting &aSetting, const TKelnoSettings &aSettings);

// The settings a gallery's own file and folder names are made of, and which
// part of a name each is.
enum TOutputNamePart : int32_t {
  onPart = 0,          // a prefix or suffix around a number or a picture's name
  onPageExtension = 1, // the extension of pages
  onFeedFileName = 2,  // a whole file name: the feed's
  onSubfolder = 3      // a folder of the gallery's files below its target
};
struct TOutputNameSetting {
  const TSettingDef *Row;
  TOutputNamePart Part;
  // A folder's name counts while the setting of its kind (KindRow) holds
  // InUse; the name of a folder kept elsewhere is not the gallery's.
  const TSettingDef *KindRow = nullptr;
  int32_t InUse = 0;
  // Where the setting's own default is no name of the gallery's (the style
  // sheets' web address), a held name takes the kind's default instead,
  // which this says; null: the setting's own default stands in.
  const char *KindStandsIn = nullptr;
};
const std::vector<TOutputNameSetting> &OutputNameSettings();
// Puts in what stands in for a held name: its default, or its kind's.
void ApplyStandIn(const TOutputNameSetting &aSetting, TKelnoSettings &aSettings);
// Whether the gallery names files or a folder with the setting's value.
bool OutputNameInUse(const TOutputNameSetting &aSetting, const TKelnoSettings &aSettings);
// Whether aValue makes ordinary web names in its place: no "/" or "\", no
// dot but the one before the extension of a page ("html", "htm", "xhtml")
// or a feed ("xml", "rss"). A second dot would give a name a second
// extension, which some web servers run as a program ("x.php.html"). A
// folder is one level below the target and hidden by no dot first (".ssh").
bool IsOrdinaryWebName(const TOutputNameSetting &aSetting, const QString &aValue);

// A user-file setting split into its entries: ";" or a blank separates, an
// entry in double quotes may hold either.
void GetUserFileList(const QString &aUserFileString, QStringList &aFileList);
