#pragma once
// The tables of the image database, shared by the program and the legacy
// converter so both create them with the very same statements. Keys compare
// exactly: "A.jpg" and "a.jpg" are two rows.

#include <string>

class TSQLiteDatabase;

struct TImageDBTable {
  const char *Name;
  const char *CreateSQL;
};

// "Files", "Folders", "FolderBookmarks", in that order.
extern const TImageDBTable ImageDBTables[3];

// Creates each table that does not exist yet; existing ones stay as they are.
void CreateImageDBTables(TSQLiteDatabase &aDatabase);
