/*
 * Sets up a pictures folder and offers helpers that fill it, build the model and read the result
 * back. The base class has already pointed the settings at the temporary folder, and the
 * constructor here opens the data module, so one exists before any model does. A test calls
 * NewModel() and then Build(); the helpers that read go through Model and need both calls first.
 */
#pragma once
// The folder model over a real image database and a real folder of small
// JPEG files, with metadata written by exiv2.

#include "DatabaseFixture.h"
#include "database/DataModIE.h"

#include <QImage>
#include <QProcess>

class FolderModelTest : public DatabaseTest {
protected:
  FolderModelTest()
  {
    // Only the paths are set and no file is written, so a test that wants extra columns writes
    // these lists itself.
    Settings.GridEXIFColumnsFile = Temp.File(QStringLiteral("gridexifcolumns.txt"));
    Settings.GridIPTCColumnsFile = Temp.File(QStringLiteral("gridiptccolumns.txt"));
    Settings.ShowHTMLImages = false;
    Settings.Title1Storage = tsKelnoDatabase;
    Settings.Title2Storage = tsKelnoDatabase;
    Settings.LinkStorage = tsKelnoDatabase;
    Folder = Temp.File(QStringLiteral("pics"));
    QDir().mkpath(Folder);
    Open();
  }
  // Runs before the base destructor, so the model is gone by the time the data module is
  // destroyed.
  ~FolderModelTest() override { Model.reset(); }

  TDataModIE &NewModel()
  {
    Model = std::make_unique<TDataModIE>();
    return *Model;
  }
  QString Pic(const QString &aName) const { return Folder + QLatin1Char('/') + aName; }
  // A small picture with photographic-ish content; aFormat "JPEG" or "PNG".
  QString MakePicture(const QString &aName, const char *aFormat = "JPEG") const
  {
    // 16 by 12 makes 192 pixels, the figure the tests of the records expect.
    QImage lImage(16, 12, QImage::Format_RGB32);
    lImage.fill(qRgb(90, 140, 200));
    const QString lFile = Pic(aName);
    QDir().mkpath(QFileInfo(lFile).path());
    lImage.save(lFile, aFormat);
    return lFile;
  }
  // exiv2 -M commands on a file; false when exiv2 cannot run.
  static bool Exiv2(const QString &aFile, const QStringList &aCommands)
  {
    QStringList lArgs;
    // Each command is one argument and no shell is involved, so spaces and quotes in it need no
    // escaping.
    for (const QString &c : aCommands)
      lArgs << QStringLiteral("-M") + c;
    lArgs << aFile;
    QProcess p;
    p.start(QStringLiteral("exiv2"), lArgs);
    // A program that cannot start, runs out of time, crashes or reports an error gives false in
    // each case.
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }
  static QString Exiv2Print(const QString &aFile, const QString &aOption)
  {
    QProcess p;
    p.start(QStringLiteral("exiv2"), {aOption, aFile});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  TFolderInfo FolderInfo(TImagesSortType aSort = istName, bool aReversed = false) const
  {
    TFolderInfo f;
    f.FullName = Folder;
    f.ImageSort.SortType = aSort;
    f.ImageSort.Reversed = aReversed;
    return f;
  }
  void Build(TImagesSortType aSort = istName) { Model->FindFilesAndFolders(FolderInfo(aSort)); }
  int32_t IDOf(const QString &aName)
  {
    QList<int32_t> lIDs;
    Model->GetFileIDsFromNames({Pic(aName)}, lIDs);
    // -1 stands for a picture the model does not list.
    return lIDs.isEmpty() ? -1 : lIDs.first();
  }
  // File names of the shown pictures, in order.
  QStringList ShownNames()
  {
    QStringList r;
    // Follows FileSortIDs, so tests call UpdateSortedFileIDs() with the wanted order first.
    for (int32_t id : Model->FileSortIDs)
      r << Model->GetStringFromMemTable(QStringLiteral("SELECT FileName FROM Files WHERE ID=%1").arg(id));
    return r;
  }
  QString ModelValue(const QString &aSQL) { return Model->GetStringFromMemTable(aSQL); }

  QString Folder;
  std::unique_ptr<TDataModIE> Model;
};
