#pragma once
// A data module on a real database file in a temporary folder, with the
// hooks and settings it reads put back after each test.

#include "common/TestUtil.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "database/DataModule1.h"
#include "database/DataModuleHooks.h"
#include "database/SQLiteQt.h"
#include "database/sqlcall/SQLiteCall.h"

#include <gtest/gtest.h>
#include <memory>

class DatabaseTest : public ::testing::Test {
protected:
  DatabaseTest() : fSavedHooks(DataModuleHooks()), fSavedSettings(Settings), fDialogs(&Dialogs)
  {
    Settings.DatabaseFile = Temp.File(QStringLiteral("data/kelno.sqlite"));
    Settings.KelnoPath = Temp.File(QStringLiteral("program/"));
    Settings.OldDBISAMDatabaseFolder.clear();
    Settings.ImageDefaultSort = TImageSortInfo{};
    Settings.FoldersDefaultSortType = fstName;
    Settings.FoldersDefaultSortReversed = false;
    Settings.EXIFAutoRotate = true;
  }
  ~DatabaseTest() override
  {
    Module.reset();
    DataModuleHooks() = fSavedHooks;
    Settings = fSavedSettings;
  }

  TDataModule1 &Open()
  {
    Module = std::make_unique<TDataModule1>();
    return *Module;
  }
  TSQLiteDatabase &Db() { return *Module->SQLiteDatabase; }
  // One value of the database as text ("<null>" for NULL, "<none>" without a row).
  QString Value(const QString &aSQL)
  {
    TSQLiteQuery q = Db().Query(U8(aSQL));
    if (q.Eof())
      return QStringLiteral("<none>");
    return q.FieldIsNull(0) ? QStringLiteral("<null>") : FieldText(q, 0);
  }
  int64_t Count(const char *aTable) { return Db().GetSingleInteger(std::string("SELECT COUNT(*) FROM ") + aTable); }

  TTempFolder Temp;
  TScriptedDialogService Dialogs;
  // A JPEG whose EXIF orientation (6) asks for a turn of 90 degrees (9000).
  QString WriteOrientedJpeg(const QString &aName) const
  {
    // SOI, an APP1 with IFD0 holding one entry: Orientation (SHORT) 6, EOI.
    const QByteArray lTiff("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0", 26);
    const QByteArray lApp1 = QByteArray("Exif\0\0", 6) + lTiff;
    return Temp.Write(aName, QByteArray("\xFF\xD8\xFF\xE1", 4) + char(0) + char(lApp1.size() + 2) + lApp1
                                 + QByteArray("\xFF\xD9", 2));
  }
  std::unique_ptr<TDataModule1> Module;

private:
  TDataModuleHooks fSavedHooks;
  TKelnoSettings fSavedSettings;
  TScopedDialogService fDialogs;
};
