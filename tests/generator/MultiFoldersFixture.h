/*
 * Prepares a multi-folder batch over eleven small pictures and gives tests the means to change
 * check marks, folder records and styles before running it. Set-up points the settings at the
 * database file before the data module is created, and tear-down releases things in the opposite
 * order. A test first stores its folder records and pictures, then calls Find, which builds the
 * tree that Node looks into. The fixture owns that tree, and a later Find replaces it.
 */
#pragma once
// A folder tree of real JPEGs below the generator fixture's source folder,
// a real image database, and the multi-folder settings pointing at them.

#include "GeneratorTestUtil.h"
#include "core/GalleryFileService.h"
#include "core/Globals.h"
#include "database/DBImageRecords.h"
#include "database/DataModule1.h"
#include "database/DataModuleHooks.h"
#include "database/SQLiteQt.h"
#include "generator/MultiFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <functional>
#include <memory>

class MultiFoldersTest : public GalleryRunFixture {
protected:
  void SetUp() override
  {
    GalleryRunFixture::SetUp();
    // Taken before the two install calls below change the hooks, so that TearDown can put back
    // what was there.
    fSavedHooks = DataModuleHooks();
    InstallDatabaseImageServices();
    InstallMultiFolderHooks();
    Settings.DatabaseFile = fTemp.File(QStringLiteral("data/kelno.sqlite"));
    fModule = std::make_unique<TDataModule1>();
    Settings.MFRootFolder = fSource;
    Settings.MFTargetFolderType = tftOther;
    fWeb = fTemp.File(QStringLiteral("web"));
    Settings.MFTargetFolder = fWeb;
    Settings.WarnTargetFolder = false;
    // The root has 3 checked pictures of 4, "2010" 2, "2011" 5 below "2011/rome".
    for (const char *p : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "2010/e.jpg", "2010/f.jpg", "2011/rome/g.jpg",
                          "2011/rome/h.jpg", "2011/rome/i.jpg", "2011/rome/j.jpg", "2011/rome/k.jpg"})
      MakePicture(QLatin1String(p), 320, 240);
    SetPictureChecked(QStringLiteral("d.jpg"), false);
  }
  void TearDown() override
  {
    // The tree goes before the data module, and the hooks are restored only once both are gone.
    fFolders.reset();
    fModule.reset();
    DataModuleHooks() = fSavedHooks;
    GalleryRunFixture::TearDown();
  }
  void SetPictureChecked(const QString &aRelative, bool aChecked)
  {
    TSQLiteDatabase &db = *fModule->SQLiteDatabase;
    AddParam(db, "FullFilename", fSource + QLatin1Char('/') + aRelative);
    db.AddParamInt("Selected", aChecked ? 1 : 0);
    db.ExecSQL("INSERT INTO Files (FullFilename, Selected) VALUES (:FullFilename, :Selected);");
  }
  void SetFolder(const QString &aRelative, bool aSelected, const QString &aStyle = QString())
  {
    TFolderInfo f;
    f.FullName = Path(aRelative);
    // Loading first keeps whatever else the record holds; only the check mark and the style are
    // replaced before it is saved.
    fModule->LoadFolderDBInfo(f);
    f.Selected = aSelected;
    f.StyleFullFileName = aStyle;
    fModule->SaveFolderInfo(f);
  }
  QString Path(const QString &aRelative) const
  {
    return aRelative.isEmpty() ? fSource : fSource + QLatin1Char('/') + aRelative;
  }
  // A style file written from the current settings changed by aChange.
  QString WriteStyle(const QString &aName, const std::function<void()> &aChange)
  {
    const TKelnoSettings lSaved = Settings;
    aChange();
    const QString lFile = fTemp.File(aName);
    GalleryFileService().SaveKelnoFile(lFile, true, true);
    Settings = lSaved;
    return lFile;
  }
  TMultiFolders &Find(TMultiFoldersView *aView = nullptr)
  {
    // The previous tree is destroyed here, so a reference from an earlier Find must not be used
    // afterwards.
    fFolders = std::make_unique<TMultiFolders>(aView, true);
    fFolders->FindImages();
    return *fFolders;
  }
  const TFolderData &Node(const QString &aRelative) const
  {
    const int i = fFolders->IndexOf(Path(aRelative));
    EXPECT_GE(i, 0) << aRelative.toStdString();
    // A failed EXPECT does not stop the test, so an unknown folder (-1) falls back to node 0
    // rather than a huge index. The tree must not be empty.
    return fFolders->Nodes()[size_t(std::max(i, 0))];
  }
  // The longest side of the thumbnails of the gallery in aFolder.
  static int ThumbnailSide(const QString &aFolder)
  {
    int lSide = 0;
    for (const QFileInfo &f : QDir(aFolder + QStringLiteral("/thumbnails")).entryInfoList(QDir::Files)) {
      const QSize s = QImageReader(f.absoluteFilePath()).size();
      // An unreadable picture has size -1 x -1 and leaves the maximum alone; without files the
      // result is 0.
      lSide = std::max({lSide, s.width(), s.height()});
    }
    return lSide;
  }

  QString fWeb;
  std::unique_ptr<TDataModule1> fModule;
  std::unique_ptr<TMultiFolders> fFolders;
  TDataModuleHooks fSavedHooks;
};
