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

// Empty when aDatabase holds each of the tables above with every one of its
// columns as declared there (type and key); else the first difference, as
// "it has no table ..." for a message. Names compare as SQLite compares them,
// without regard to case; further tables and columns do not count.
std::string ImageDBSchemaDifference(TSQLiteDatabase &aDatabase);
