#pragma once
// The settings that name files a gallery takes in: user files copied beside
// its pages, pictures its pages show (backgrounds, banners, buttons) and the
// simple page templates whose text becomes its pages.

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

// A user-file setting split into its entries: ";" or a blank separates, an
// entry in double quotes may hold either.
void GetUserFileList(const QString &aUserFileString, QStringList &aFileList);
