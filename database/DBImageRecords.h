#pragma once
// The gallery's image records as the image database module reads them, and
// the database's part of core's image services (custom order). Without a
// database module the records keep their defaults.

#include "core/UserDefs.h"

class TBaseImageInfo;
class TBaseImageInfoList;

// Titles, check mark, rotation and crop of one record.
void LoadDatabaseImageInfo(TBaseImageInfo &aInfo);
// Titles, check mark, rotation and crop of every record of the list.
void LoadDatabaseImagesInfo(TBaseImageInfoList &aList, TLoadDBInfo aLoadDBInfo);
// The folder's stored record; the default record without a database.
void LoadFolderDBInfo(TFolderInfo &aFolderInfo);
// Installs the custom order lookup; call once at start.
void InstallDatabaseImageServices();
