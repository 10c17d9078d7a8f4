/*
 * Converts an old image database into a new SQLite file. ConvertDatabase creates the SQLite
 * tables, gets the legacy database from the opener it was given, brings the legacy tables to their
 * last structure and then copies their rows. The upgrade has to come before the copying, which
 * reads fields that older structures do not have. A failure on the way ends up as text in aReason,
 * and the unfinished SQLite file is deleted so that a later call can start again.
 */
#include "kelno8/LegacyConverter.h"

#include "database/sqlcall/ImageDBSchema.h"
#include "database/sqlcall/SQLiteCall.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace kelno8 {

namespace {

const char kImages[] = "Images";
const char kFolders[] = "Folders";
// Has to match the NewVersion of the last Images step below. UpgradeLegacyTables does nothing once
// both tables have reached their last versions, so a step added beyond this number would be passed
// over for a fully upgraded database.
constexpr int32_t kImagesLastVersion = 810;
constexpr int32_t kFoldersLastVersion = 620;

// One upgrade statement: run when the version is below Limit (or at most
// Limit when AtOrBelow); it stamps NewVersion.
struct TUpgradeStep {
  const char *Table;
  int32_t Limit;
  // Lets a table that stands exactly at Limit through, as the step from 700 to 701 needs.
  bool AtOrBelow;
  int32_t NewVersion;
  const char *SQL;
};

// Order matters within a table, since each step leaves the version the next one tests. Images at
// 580 skips the first three steps, then runs 610, 700, 701 and 810. The last of these drops
// ImageModified, which the 700 step adds.
const TUpgradeStep kUpgradeSteps[] = {
    {kImages, 480, false, 480,
     "ALTER TABLE Images ADD Rotation Word DEFAULT 0 , ADD Link BLOB(0 , 1) USER MAJOR VERSION 480"},
    {kImages, 500, false, 500,
     "ALTER TABLE Images ADD TNCropLeft Word DEFAULT 0 , ADD TNCropTop Word DEFAULT 0 , ADD TNCropRight Word DEFAULT 0 "
     ", "
     "ADD TNCropBottom Word DEFAULT 0 USER MAJOR VERSION 500;"},
    {kImages, 580, false, 580,
     "ALTER TABLE Images ADD ImageCropLeft Word DEFAULT 0 , ADD ImageCropTop Word DEFAULT 0 , ADD ImageCropRight Word "
     "DEFAULT 0 , ADD ImageCropBottom Word DEFAULT 0 USER MAJOR VERSION 580;"},
    {kImages, 610, false, 610,
     "ALTER TABLE Images ADD MoviePosterFrameTime float DEFAULT \"-1\" USER MAJOR VERSION 610;"},
    {kImages, 700, false, 700, "ALTER TABLE Images ADD ImageModified TIMESTAMP USER MAJOR VERSION 700;"},
    {kImages, 700, true, 701, "ALTER TABLE Images REDEFINE SortingOrder INTEGER DEFAULT 0 USER MAJOR VERSION 701;"},
    {kImages, 810, false, 810,
     "ALTER TABLE Images DROP TNWidth , DROP TNHeight , DROP Width , DROP Height , DROP TNImage , DROP Modified , DROP "
     "ImageModified , DROP CacheAccessed  USER MAJOR VERSION 810;"},
    {kFolders, 480, false, 480,
     "ALTER TABLE Folders ADD FolderTitle BLOB(0 , 1) , ADD SortReversed BOOLEAN DEFAULT FALSE USER MAJOR VERSION 480"},
    {kFolders, 530, false, 530,
     "ALTER TABLE Folders ADD Selected BOOLEAN DEFAULT TRUE , ADD DefaultImageFileName CHARACTER(250) , ADD "
     "DefaultImageFolder CHARACTER(250) USER MAJOR VERSION 530"},
    {kFolders, 570, false, 570,
     "ALTER TABLE Folders ADD StyleFileName CHARACTER(250) , ADD StyleFolder CHARACTER(250) USER MAJOR VERSION 570"},
    {kFolders, 580, false, 580,
     "ALTER TABLE Folders ADD FoldersSortType INTEGER , ADD FoldersSortReversed BOOLEAN DEFAULT FALSE , ADD SortIndex "
     "INTEGER USER MAJOR VERSION 580"},
    {kFolders, 580, true, 581,
     "ALTER TABLE Folders REDEFINE FoldersSortType INTEGER DEFAULT 1 , REDEFINE SortType INTEGER DEFAULT 1 USER MAJOR "
     "VERSION 581"},
    {kFolders, 620, false, 620, "ALTER TABLE Folders ADD SortField CHARACTER(50) USER MAJOR VERSION 620"},
};

std::string Trim(const std::string &s)
{
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos)
    return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// A missing field and values other than text or whole numbers give an empty string; whole numbers
// are spelled out in decimal.
std::string Text(const TLegacyRow &aRow, const std::string &aField)
{
  const auto it = aRow.find(aField);
  if (it == aRow.end())
    return {};
  if (const auto *s = std::get_if<std::string>(&it->second))
    return *s;
  if (const auto *i = std::get_if<int64_t>(&it->second))
    return std::to_string(*i);
  return {};
}

// An empty field gives aDefault.
int64_t Int(const TLegacyRow &aRow, const std::string &aField, int64_t aDefault)
{
  // A missing field and text give aDefault too; text is not parsed. Fractions are cut off towards
  // zero, so 2.9 becomes 2.
  const auto it = aRow.find(aField);
  if (it == aRow.end())
    return aDefault;
  if (const auto *i = std::get_if<int64_t>(&it->second))
    return *i;
  if (const auto *d = std::get_if<double>(&it->second))
    return static_cast<int64_t>(*d);
  if (const auto *b = std::get_if<bool>(&it->second))
    return *b ? 1 : 0;
  return aDefault;
}

double Float(const TLegacyRow &aRow, const std::string &aField)
{
  const auto it = aRow.find(aField);
  if (it == aRow.end())
    return 0.0;
  if (const auto *d = std::get_if<double>(&it->second))
    return *d;
  if (const auto *i = std::get_if<int64_t>(&it->second))
    return static_cast<double>(*i);
  return 0.0;
}

int64_t Bool(const TLegacyRow &aRow, const std::string &aField)
{
  // Goes through Int, so true and nonzero whole numbers give 1, while a missing or empty field
  // gives 0.
  return Int(aRow, aField, 0) != 0 ? 1 : 0;
}

std::string JoinPath(const std::string &aFolder, const std::string &aName)
{
  // An empty folder gets no slash, as that would turn the bare name into an absolute path.
  if (aFolder.empty() || aFolder.back() == '/')
    return aFolder + aName;
  return aFolder + "/" + aName;
}

// Folder + name when the folder exists here, else the bare name.
std::string FileInKnownFolder(const std::string &aFolder, const std::string &aName)
{
  // With ec the test reports a failure as false instead of throwing, so an unreachable folder
  // counts as unknown and the row is still copied.
  std::error_code ec;
  if (!aFolder.empty() && fs::is_directory(fs::u8path(aFolder), ec))
    return JoinPath(aFolder, aName);
  return aName;
}

void UpgradeStructure(TLegacyDatabase &aLegacy, int32_t &aImages, int32_t &aFolders)
{
  // Tables below version 5 get their early fields through the field calls rather than SQL. The
  // field must exist before it is filled, and setting the version to 5 lets the loop below go on
  // with the 480 step.
  if (aImages < 5) {
    aLegacy.AddMissingFields(kImages, {{"Height", lftInteger, 0},
                                       {"Width", lftInteger, 0},
                                       {"CacheAccessed", lftDateTime, 0},
                                       {"FileKey", lftString, 8}});
    aLegacy.FillField(kImages, "FileKey", [](const TLegacyRow &r) { return FileKeyFromFileName(Text(r, "Filename")); });
    aLegacy.AddIndex(kImages, "FileKey", "FileKey", 5);
    aImages = 5;
  }
  if (aFolders < 5) {
    aLegacy.AddMissingFields(kFolders, {{"FolderKey", lftString, 8}});
    aLegacy.FillField(kFolders, "FolderKey",
                      [](const TLegacyRow &r) { return FolderKeyFromFolder(Text(r, "Folder")); });
    aLegacy.AddIndex(kFolders, "FolderKey", "FolderKey", 5);
    aFolders = 5;
  }
  for (const TUpgradeStep &s : kUpgradeSteps) {
    // A reference, so the new version reaches the caller's variable and the next step's test. The
    // std::string makes the comparison go by text instead of by pointer.
    int32_t &lVersion = std::string(s.Table) == kImages ? aImages : aFolders;
    if (s.AtOrBelow ? lVersion <= s.Limit : lVersion < s.Limit) {
      aLegacy.ExecLegacySQL(s.SQL);
      lVersion = s.NewVersion;
    }
  }
}

void CopyImagesToFiles(TLegacyDatabase &aLegacy, TSQLiteDatabase &aDb)
{
  // The ten whole numbers are bound like the rest; an empty one takes the
  // column's default.
  struct TIntColumn {
    const char *Column, *Field;
    int64_t Default;
  };
  // Column is the name in Files, Field the legacy name; they differ only for SortIndex, which is
  // filled from SortingOrder. An empty SortingOrder becomes 9999999, a high number rather than the
  // 0 the others get.
  static const TIntColumn kInts[] = {
      {"SortIndex", "SortingOrder", 9999999}, {"Rotation", "Rotation", 0},
      {"TNCropLeft", "TNCropLeft", 0},        {"TNCropRight", "TNCropRight", 0},
      {"TNCropTop", "TNCropTop", 0},          {"TNCropBottom", "TNCropBottom", 0},
      {"ImageCropLeft", "ImageCropLeft", 0},  {"ImageCropRight", "ImageCropRight", 0},
      {"ImageCropTop", "ImageCropTop", 0},    {"ImageCropBottom", "ImageCropBottom", 0},
  };
  aLegacy.ForEachRow(kImages, [&](const TLegacyRow &r) {
    // The parameter names must match the placeholders of the INSERT below. Folder and file name
    // become one path: a/b and c.jpg give a/b/c.jpg.
    aDb.AddParamText("FullFilename", JoinPath(Text(r, "Folder"), Text(r, "Filename")));
    aDb.AddParamText("Title1", Text(r, "Description1"));
    aDb.AddParamText("Title2", Text(r, "Description2"));
    aDb.AddParamText("Link", Text(r, "Link"));
    aDb.AddParamInt("Selected", Bool(r, "Selected"));
    for (const TIntColumn &c : kInts)
      aDb.AddParamInt(c.Column, Int(r, c.Field, c.Default));
    aDb.AddParamFloat("MoviePosterFrameTime", Float(r, "MoviePosterFrameTime"));
    aDb.ExecSQL("INSERT INTO Files (FullFilename, Title1, Title2, Link, Selected, SortIndex, Rotation, "
                "TNCropLeft, TNCropRight, TNCropTop, TNCropBottom, ImageCropLeft, ImageCropRight, ImageCropTop, "
                "ImageCropBottom, MoviePosterFrameTime) VALUES (:FullFilename, :Title1, :Title2, :Link, :Selected, "
                ":SortIndex, :Rotation, :TNCropLeft, :TNCropRight, :TNCropTop, :TNCropBottom, :ImageCropLeft, "
                ":ImageCropRight, :ImageCropTop, :ImageCropBottom, :MoviePosterFrameTime);");
  });
}

void CopyFolders(TLegacyDatabase &aLegacy, TSQLiteDatabase &aDb)
{
  aLegacy.ForEachRow(kFolders, [&](const TLegacyRow &r) {
    aDb.AddParamText("Folder", Text(r, "Folder"));
    aDb.AddParamText("Title", Text(r, "FolderTitle"));
    aDb.AddParamInt("Selected", Bool(r, "Selected"));
    aDb.AddParamInt("SortType", Int(r, "SortType", 0));
    aDb.AddParamInt("SortIndex", Int(r, "SortIndex", 0));
    aDb.AddParamText("SortField", Text(r, "SortField"));
    aDb.AddParamInt("SortReversed", Bool(r, "SortReversed"));
    aDb.AddParamInt("FolderSortType", Int(r, "FoldersSortType", 0));
    aDb.AddParamInt("FolderSortReversed", Bool(r, "FoldersSortReversed"));
    // Two legacy fields, folder and name, are merged into one column here and for the style file,
    // so the folder is lost when it does not exist on this machine.
    aDb.AddParamText("DefaultImageFileName",
                     FileInKnownFolder(Text(r, "DefaultImageFolder"), Text(r, "DefaultImageFileName")));
    aDb.AddParamText("StyleFileName", FileInKnownFolder(Text(r, "StyleFolder"), Text(r, "StyleFileName")));
    aDb.ExecSQL("INSERT INTO Folders (Folder, Title, Selected,   SortType, SortIndex, SortField, SortReversed, "
                "FolderSortType, FolderSortReversed,  DefaultImageFileName, StyleFileName) VALUES ( :Folder, :Title, "
                ":Selected,  :SortType, :SortIndex, :SortField, :SortReversed, :FolderSortType, :FolderSortReversed,  "
                ":DefaultImageFileName, :StyleFileName);");
  });
}

bool LegacyImagesTableExists(const std::string &aFolder)
{
  std::error_code ec;
  // File names can be case sensitive, so both spellings are tried; there, others such as
  // images.dat are not found.
  for (const char *lName : {"Images.dat", "Images.DAT"})
    if (fs::is_regular_file(fs::u8path(aFolder) / lName, ec))
      return true;
  return false;
}

} // namespace

std::string FileKeyFromFileName(const std::string &aFileName)
{
  const auto lSlash = aFileName.find_last_of("/\\");
  const std::string lName = lSlash == std::string::npos ? aFileName : aFileName.substr(lSlash + 1);
  const auto lDot = lName.find('.');
  // The first dot counts, so a.b.jpg gives the key a. IMG_12345678.jpg has p = 13, and the eight
  // characters from index 4 give 12345678. abc.jpg has p = 4 and gives abc. Without a dot, or with
  // the dot in front, the key is empty.
  const size_t p = lDot == std::string::npos ? 0 : lDot + 1; // counted from 1
  std::string lKey;
  if (p >= 10)
    lKey = lName.substr(p - 9, 8);
  else if (p >= 2)
    lKey = lName.substr(0, p - 1);
  return Trim(lKey);
}

std::string FolderKeyFromFolder(const std::string &aFolder)
{
  // Up to eight characters stay whole and longer paths keep their last eight, which fits the
  // FolderKey field of size 8.
  return aFolder.size() < 9 ? aFolder : aFolder.substr(aFolder.size() - 8);
}

bool UpgradeLegacyTables(TLegacyDatabase &aLegacy)
{
  int32_t lImages = 0, lFolders = 0;
  if (!aLegacy.UserMajorVersion(kImages, lImages) || !aLegacy.UserMajorVersion(kFolders, lFolders))
    return false;
  // One finished table is not enough; UpgradeStructure passes over its steps by that table's own
  // version.
  if (lImages >= kImagesLastVersion && lFolders >= kFoldersLastVersion)
    return true;
  try {
    UpgradeStructure(aLegacy, lImages, lFolders);
  } catch (const std::exception &e) {
    throw std::runtime_error(std::string("Internal error: Unable to upgrade DBISAM images database. The old tables "
                                         "have been restored.\r\n")
                             + e.what());
  }
  return true;
}

std::unique_ptr<TLegacyDatabase> OpenDBISAMDatabase(const std::string &aFolder, std::string &aReason)
{
  aReason = "No reader for the legacy database format is available on this platform (" + aFolder + ")";
  return nullptr;
}

bool ConvertDatabase(const std::string &aLegacyFolder, const std::string &aSQLiteFile, const TLegacyOpener &aOpen,
                     std::string &aReason)
{
  std::error_code ec;
  // Nothing to do counts as success. As an existing SQLite file ends the call here, the removal at
  // the end is meant for a file this call made.
  if (!LegacyImagesTableExists(aLegacyFolder) || fs::exists(fs::u8path(aSQLiteFile), ec))
    return true;
  bool lOk = false;
  {
    TSQLiteDatabase lDb;
    try {
      const fs::path lParent = fs::u8path(aSQLiteFile).parent_path();
      if (!lParent.empty())
        fs::create_directories(lParent);
      lDb.Open(aSQLiteFile);
      CreateImageDBTables(lDb);
      std::unique_ptr<TLegacyDatabase> lLegacy = aOpen(aLegacyFolder, aReason);
      if (!lLegacy)
        throw std::runtime_error(aReason.empty() ? "Unable to open the legacy database" : aReason);
      UpgradeLegacyTables(*lLegacy);
      CopyImagesToFiles(*lLegacy, lDb);
      CopyFolders(*lLegacy, lDb);
      lOk = true;
    } catch (const std::exception &e) {
      aReason = e.what();
    } catch (...) {
      aReason = "Unknown error";
    }
    // Closed before the removal below, as Windows normally refuses to delete a file that is still
    // open.
    lDb.Close();
  }
  // A half-filled file left here would make the next call take the conversion as done and return
  // true.
  if (!lOk)
    fs::remove(fs::u8path(aSQLiteFile), ec);
  return lOk;
}

} // namespace kelno8
