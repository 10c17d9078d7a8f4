#pragma once
// Converts a legacy image database folder into a new SQLite image database.
// The legacy tables are reached through TLegacyDatabase, which a reader of
// the legacy engine's files provides; texts it yields are UTF-8.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace kelno8 {

// An empty field is std::monostate.
using TLegacyValue = std::variant<std::monostate, std::string, int64_t, double, bool>;
using TLegacyRow = std::map<std::string, TLegacyValue>;

enum TLegacyFieldType : int32_t { lftString = 0, lftInteger = 1, lftDateTime = 2 };
struct TLegacyFieldDef {
  std::string Name;
  TLegacyFieldType Type = lftString;
  int32_t Size = 0;
  bool operator==(const TLegacyFieldDef &) const = default;
};

class TLegacyDatabase {
public:
  virtual ~TLegacyDatabase() = default;
  // False when the table's header cannot be read.
  virtual bool UserMajorVersion(const std::string &aTable, int32_t &aVersion) = 0;
  // Adds the fields the table lacks and restructures it.
  virtual void AddMissingFields(const std::string &aTable, const std::vector<TLegacyFieldDef> &aFields) = 0;
  // Stores aValue(row) into aField of every row, from the first.
  virtual void FillField(const std::string &aTable, const std::string &aField,
                         const std::function<std::string(const TLegacyRow &)> &aValue) = 0;
  // Adds an index over one field and restructures with a new user major version.
  virtual void AddIndex(const std::string &aTable, const std::string &aIndexName, const std::string &aField,
                        int32_t aUserMajorVersion) = 0;
  // Runs one statement of the legacy engine (it stamps the version it names).
  virtual void ExecLegacySQL(const std::string &aSQL) = 0;
  // Every row from the first, in table order.
  virtual void ForEachRow(const std::string &aTable, const std::function<void(const TLegacyRow &)> &aRow) = 0;
};

// Opens the legacy database in a folder; nullptr with aReason when it cannot.
using TLegacyOpener = std::function<std::unique_ptr<TLegacyDatabase>(const std::string &aFolder, std::string &aReason)>;

// The opener of the legacy engine's own file format.
std::unique_ptr<TLegacyDatabase> OpenDBISAMDatabase(const std::string &aFolder, std::string &aReason);

// The whole conversion. True when it succeeded or there was nothing to do;
// false (aReason says why) when it failed, the new file then removed.
bool ConvertDatabase(const std::string &aLegacyFolder, const std::string &aSQLiteFile, const TLegacyOpener &aOpen,
                     std::string &aReason);

// Brings the legacy tables to the last legacy layout. False when their
// versions cannot be read; errors raise.
bool UpgradeLegacyTables(TLegacyDatabase &aLegacy);

std::string FileKeyFromFileName(const std::string &aFileName);
std::string FolderKeyFromFolder(const std::string &aFolder);

} // namespace kelno8
