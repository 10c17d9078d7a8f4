// Every write that replaces a file leaves a file this account may not write
// as it was, byte for byte with its owner and mode, and says why: the
// explorer's lossless turn and Ctrl+R with the EXIF orientation, the
// designer's Save and Save Style, a database backup over an existing file,
// Kelno's own options file and the store of known settings files through
// --allow; each against a read-only file and another account's, as the
// account nobody.

#include "KelnoRun.h"
#include "common/AnotherAccount.h"
#include "common/AsNobody.h"
#include "core/GalleryFileService.h"
#include "core/KelnoErrors.h"
#include "database/DataModuleHooks.h"
#include "explorer/ExplorerWindowFixture.h"
#include "explorer/MetadataTestFiles.h"
#include "imaging/LosslessJpeg.h"
#include "metadata/KelnoExif.h"
#include "platform/SaveFileCommit.h"

#include <QAction>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <sys/stat.h>

namespace {

class NotWritableFiles : public ExplorerWindow {
protected:
  NotWritableFiles()
  {
    Settings.EXIFAutoRotate = true;
    Settings.EXIFSaveOrientationOnRotate = true;
    Settings.EXIFRotationConfirmSave = true;
    ResetConfirmRotateEXIF();
  }
  ~NotWritableFiles() override { DataModuleHooks().AskFileName = fAskFileName; }
  void SelectFile(const QString &aFileName)
  {
    const TThumbItems &lItems = fExplorer->ThumbView->Items();
    for (int i = 0; i < lItems.Count(); ++i)
      if (lItems[i]->Caption() == QFileInfo(aFileName).fileName())
        Select({i});
  }
  decltype(DataModuleHooks().AskFileName) fAskFileName = DataModuleHooks().AskFileName;
};

struct TWrite {
  const char *Name;
  const char *File;    // made in the folder shown; a picture turned by the explorer
  const char *Message; // what the user is told; %1 is the file, %2 why
  std::function<void(const QString &aFile)> Run;
};

} // namespace

TEST_F(NotWritableFiles, NoWriteReplacesAFileThisAccountMayNotWrite)
{
  if (QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty())
    GTEST_SKIP() << "exiftool is not available to give the pictures an EXIF orientation";
  const TWrite kWrites[] = {
      {"a lossless turn (Ctrl+Shift+R)", "turned.jpg", "Unable to transform \"%1\". %2.",
       [this](const QString &aFile) {
         SelectFile(aFile);
         fExplorer->LossJPEGTransformSelected(ljRotate90);
       }},
      {"Ctrl+R with the EXIF orientation", "oriented.jpg",
       "Unable to save the EXIF orientation of \"%1\". %2.\nThe rotation is kept in the image database.",
       [this](const QString &aFile) {
         SelectFile(aFile);
         fExplorer->ActionRotateRight->trigger();
       }},
      {"the designer's Save (Ctrl+S)", "gallery.kln", "Cannot write the file \"%1\": %2",
       [](const QString &aFile) { RunGuarded([&] { GalleryFileService().SaveKelnoFile(aFile, false, false); }); }},
      {"the designer's Save Style", "style.kls", "Cannot write the file \"%1\": %2",
       [](const QString &aFile) { RunGuarded([&] { GalleryFileService().SaveKelnoFile(aFile, true, false); }); }},
      {"a database backup over an existing file", "backup.klk",
       "Kelno database backup failed.\nUnable to write \"%1\". %2.",
       [this](const QString &aFile) {
         DataModuleHooks().AskFileName = [aFile](const TDBFileDialogRequest &) { return aFile; };
         fDatabase->BackupDatabase();
       }},
  };
  const QString lFolder = fTemp.File(QStringLiteral("mine"));
  QStringList lFiles;
  for (const TWrite &w : kWrites)
    for (const TNotWritable k : kNotWritableKinds) {
      const QString lFile = lFolder + QStringLiteral("/%1-%2").arg(int(k)).arg(QLatin1String(w.File));
      if (lFile.endsWith(QLatin1String(".jpg"))) {
        MakeJpegs(lFolder + QStringLiteral("/made"), 1, 64, 48);
        ASSERT_TRUE(QFile::rename(lFolder + QStringLiteral("/made/p000.jpg"), lFile));
        ASSERT_EQ(
            QProcess::execute(QStringLiteral("exiftool"), {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                                                           QStringLiteral("-Orientation#=1"), lFile}),
            0);
      } else {
        fTemp.Write(QStringLiteral("mine/%1-%2").arg(int(k)).arg(QLatin1String(w.File)),
                    "\xEF\xBB\xBF[Version]\r\nKelnoVersionMajor=8\r\n\r\n[General]\r\nSourceFolder=/nowhere\r\n");
      }
      lFiles << lFile;
    }
  QDir(lFolder + QStringLiteral("/made")).removeRecursively();
  Open();
  Show(lFolder);
  ASSERT_TRUE(LoadDone());

  for (const TWrite &w : kWrites)
    for (const TNotWritable k : kNotWritableKinds) {
      SCOPED_TRACE(w.Name);
      SCOPED_TRACE(NotWritableName(k));
      const QString lFile = lFolder + QStringLiteral("/%1-%2").arg(int(k)).arg(QLatin1String(w.File));
      MakeNotWritable(lFile, k);
      const TFileState lBefore = FileState(lFile);
      fDialogs.Asked.clear();
      fDialogs.Push(mrOk);
      {
        TAsNobody lNobody({QDir::homePath()});
        if (!lNobody.Active())
          GTEST_SKIP() << "this thread cannot reach files as nobody";
        w.Run(lFile);
      }
      EXPECT_EQ(FileState(lFile), lBefore);
      EXPECT_EQ(fDialogs.Messages(), QStringList{QString::fromUtf8(w.Message).arg(lFile, NotWritableReason(k))});
    }
}

// A picture of another account's whose EXIF orientation turns it, turned
// back to upright as nobody: the box says where the turn is kept, the
// explorer shows it upright after F5, and an unattended gallery writes it
// upright; the file stays as it was.
TEST_F(NotWritableFiles, ATurnBackToUprightStandsAfterF5AndInTheGallery)
{
  constexpr char kChildHome[] = "KELNO_TEST_UPRIGHT_HOME";
  if (qEnvironmentVariableIsSet(kChildHome)) {
    const QString lHome = qEnvironmentVariable(kChildHome);
    const QString lFile = lHome + QStringLiteral("/photos/tower.jpg");
    fExplorer = std::make_unique<TFormImageExplorer>();
    Settings.DatabaseFile = lHome + QLatin1String(kDataFolder) + QStringLiteral("kelno.sqlite");
    fDatabase = std::make_unique<TDataModule1>();
    fModel = std::make_unique<TDataModIE>();
    Settings.EXIFAutoRotate = true;
    Settings.EXIFSaveOrientationOnRotate = true;
    Settings.EXIFRotationConfirmSave = false;
    Show(lHome + QStringLiteral("/photos"));
    ASSERT_TRUE(LoadDone());
    const auto lShown = [&] { return fExplorer->ThumbView->Items()[0]->Rotation(); };
    ASSERT_EQ(lShown(), 9000) << "the EXIF orientation's turn";
    SelectFile(lFile);
    fDialogs.Push(mrOk);
    fExplorer->ActionRotateLeft->trigger();
    EXPECT_EQ(fDialogs.Messages(), QStringList{QStringLiteral("Unable to save the EXIF orientation of \"%1\". %2.\nThe "
                                                              "rotation is kept in the image database.")
                                                   .arg(lFile, NotWritableReason(nwAnotherAccounts))});
    EXPECT_EQ(lShown(), 0);
    fExplorer->RefreshView();
    ASSERT_TRUE(LoadDone());
    EXPECT_EQ(lShown(), 0) << "after F5";
    return;
  }
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty());
  if (const QString lWhyNot = CannotRunThisTestAsNobody(); !lWhyNot.isEmpty())
    GTEST_SKIP() << lWhyNot.toStdString();
  TKelnoRun r;
  for (const char *lSub :
       {"photos", ".config/Tarnwick", ".local/share/Tarnwick/Kelno Image Zed Ired Ozizize", ".cache", "runtime", "tmp"})
    ASSERT_TRUE(QDir().mkpath(r.Home.File(QLatin1String(lSub))));
  const QString lFile = r.Home.File(QStringLiteral("photos/tower.jpg"));
  MakePhoto(lFile, 320, 200);
  ASSERT_EQ(ToolOutput(QStringLiteral("exiftool"), {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                                                    QStringLiteral("-Orientation#=6"), lFile}),
            QByteArray());
  const QString lGallery =
      r.Home.Write(QStringLiteral("gallery.kln"), "\xEF\xBB\xBF[Version]\r\nKelnoVersionMajor=8\r\n");
  ASSERT_TRUE(GiveToNobody(r.Home.Path(), true));
  MakeNotWritable(lFile, nwAnotherAccounts);
  const TFileState lBefore = FileState(lFile);
  const TChildRun c = RunThisTestAsNobody(r.Home.Path(), {{QLatin1String(kChildHome), r.Home.Path()}});
  ASSERT_EQ(c.ExitCode, 0) << c.Output.toStdString();

  r.Launcher = NobodyLauncher();
  const TOpenToNobody lPassable({r.Home.Path()}, false);
  const QString lTarget = r.Home.File(QStringLiteral("web"));
  r.Run({QStringLiteral("-n"), QStringLiteral("-a"), QStringLiteral("-source"), r.Home.File(QStringLiteral("photos")),
         QStringLiteral("-target"), lTarget, lGallery},
        false);
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr.toStdString();
  EXPECT_EQ(QImageReader(lTarget + QStringLiteral("/images/tower.jpg")).size(), QSize(320, 200)) << "upright";
  EXPECT_EQ(FileState(lFile), lBefore);
}

// A name the folder will not let this account take away or give, as
// nobody: F2, Shift+Delete and a lossless turn on another account's file
// that all may write, in another account's folder and in a folder with the
// sticky bit that all may write (as /tmp). The box names the file and says
// why in the program's words; the file stays.
TEST_F(NotWritableFiles, ARenameOrDeleteTheFolderRefusesSaysWhy)
{
  const struct {
    const char *Name;
    mode_t Mode;
    const char *Reason;
  } kFolders[] = {
      {"another account's folder", 0755, kReadOnlyFolderReason},
      {"a folder with the sticky bit", 01777, kAnotherAccountsFileReason},
  };
  const struct {
    const char *Name;
    const char *Said; // the last box; %1 is the file, %2 why
    std::function<void(const QString &aFile)> Run;
  } kChanges[] = {
      {"F2", "Unable to rename file \"%1\" to \"%1.new\": %2.",
       [this](const QString &aFile) {
         const TThumbItems &lItems = fExplorer->ThumbView->Items();
         fExplorer->Rename(lItems[0]->ID, aFile, aFile + QStringLiteral(".new"));
       }},
      {"Shift+Delete", "Unable to delete \"%1\". %2.",
       [this](const QString &) {
         Select({0});
         fExplorer->DeleteSelectedFiles(true);
       }},
      {"a lossless turn (Ctrl+Shift+R)", "Unable to transform \"%1\". %2.",
       [this](const QString &) {
         Select({0});
         fExplorer->LossJPEGTransformSelected(ljRotate90);
       }},
  };
  // Outside the home that nobody may write meanwhile: below /tmp, which
  // anyone may pass.
  QTemporaryDir lOthers(QStringLiteral("/tmp/kelno-XXXXXX"));
  ASSERT_TRUE(lOthers.isValid());
  ASSERT_EQ(::chmod(QFile::encodeName(lOthers.path()).constData(), 0755), 0);
  Open();
  Show(fTemp.Path());
  for (const auto &f : kFolders)
    for (const auto &c : kChanges) {
      SCOPED_TRACE(f.Name);
      SCOPED_TRACE(c.Name);
      const QString lFolder = lOthers.filePath(QStringLiteral("%1-%2").arg(int(&f - kFolders)).arg(int(&c - kChanges)));
      MakeJpegs(lFolder, 1);
      ASSERT_EQ(::chmod(QFile::encodeName(lFolder).constData(), f.Mode), 0);
      const QString lFile = lFolder + QStringLiteral("/p000.jpg");
      ASSERT_EQ(::chmod(QFile::encodeName(lFile).constData(), 0666), 0);
      const TFileState lBefore = FileState(lFile);
      fExplorer->ChangeImageFolder(lFolder, true);
      ASSERT_TRUE(LoadDone());
      ASSERT_EQ(fExplorer->ThumbView->Items().Count(), 1);
      fDialogs.Asked.clear();
      for (int i = 0; i < 3; ++i)
        fDialogs.Push(mrYes);
      {
        TAsNobody lNobody({QDir::homePath()});
        ASSERT_TRUE(lNobody.Active());
        c.Run(lFile);
      }
      ASSERT_FALSE(fDialogs.Messages().isEmpty());
      EXPECT_EQ(fDialogs.Messages().last(), QString::fromUtf8(c.Said).arg(lFile, QLatin1String(f.Reason)));
      EXPECT_EQ(FileState(lFile), lBefore);
      EXPECT_FALSE(QFileInfo::exists(lFile + QStringLiteral(".new")));
    }
}

// Kelno's own files, as the program started by nobody meets them: its
// options file, which an unattended run leaves as it is and names in its log
// and on standard error, and the store of known settings files, which
// --allow leaves as it is and fails naming.
TEST(NotWritableFilesOfKelno, TheProgramLeavesItsOwnFilesAsTheyAreAndSaysSo)
{
  QString lWhyNot;
  const QStringList lLauncher = NobodyLauncher(&lWhyNot);
  if (lLauncher.isEmpty())
    GTEST_SKIP() << lWhyNot.toStdString();
  const struct {
    const char *Name;
    const char *File; // below home
    QStringList Arguments;
    int ExitCode;
    const char *Said; // on standard error; %1 is the file, %2 why
    bool Logged;
    const char *Store = nullptr; // the known settings files' text; none: one that knows a file
  } kRuns[] = {
      {"the options file of an unattended run",
       ".config/Tarnwick/Kelno Image Zed Ired Ozizize.ini",
       {QStringLiteral("-n")},
       0,
       "Unable to save Kelno's options to \"%1\". %2.",
       true},
      {"the known settings files of --allow",
       ".local/share/Tarnwick/Kelno Image Zed Ired Ozizize/known_settings_files",
       {QStringLiteral("--allow"), QStringLiteral("%h/mail/gallery.kln")},
       1,
       "Cannot write the file \"%1\": %2",
       false},
      {"the known settings files of --allow, which are no store",
       ".local/share/Tarnwick/Kelno Image Zed Ired Ozizize/known_settings_files",
       {QStringLiteral("--allow"), QStringLiteral("%h/mail/gallery.kln")},
       1,
       "Cannot write the file \"%1\": %2",
       false,
       "kept\n"},
  };
  for (const auto &c : kRuns)
    for (const TNotWritable k : kNotWritableKinds) {
      SCOPED_TRACE(c.Name);
      SCOPED_TRACE(NotWritableName(k));
      TKelnoRun r;
      r.Launcher = lLauncher;
      for (const char *lSub : {".config/Tarnwick", ".local/share/Tarnwick/Kelno Image Zed Ired Ozizize", ".cache",
                               "runtime", "tmp", "mail"})
        ASSERT_TRUE(QDir().mkpath(r.Home.File(QLatin1String(lSub))));
      const QString lFile = r.Home.File(QLatin1String(c.File));
      r.Home.Write(QStringLiteral("mail/gallery.kln"),
                   "\xEF\xBB\xBF[Version]\r\nKelnoVersionMajor=8\r\n\r\n"
                   "[General]\r\nTargetFolderType=2\r\nTargetFolder=/tmp/elsewhere\r\n");
      if (c.Store)
        r.Home.Write(QLatin1String(c.File), c.Store);
      else if (lFile.endsWith(QLatin1String("known_settings_files")))
        r.Know(r.Home.Write(QStringLiteral("mine.kln"), "\xEF\xBB\xBF[Version]\r\nKelnoVersionMajor=8\r\n"));
      else
        r.Home.Write(QLatin1String(c.File), "[General]\nOpenLastUsedFile=0\n");
      ASSERT_TRUE(GiveToNobody(r.Home.Path(), true));
      MakeNotWritable(lFile, k);
      const TFileState lBefore = FileState(lFile);
      const TOpenToNobody lPassable({r.Home.Path()}, false);
      QStringList lArguments = c.Arguments;
      lArguments.replaceInStrings(QStringLiteral("%h"), r.Home.Path());
      r.Run(lArguments, false);
      if (r.ExitCode == 126 || r.ExitCode == 127)
        GTEST_SKIP() << "nobody cannot start the program in this build tree: " << r.Stderr.toStdString();
      EXPECT_EQ(r.ExitCode, c.ExitCode) << r.Stderr.toStdString();
      EXPECT_EQ(FileState(lFile), lBefore);
      EXPECT_EQ(QDir(QFileInfo(lFile).absolutePath()).entryList({QStringLiteral("*.unread-*")}), QStringList());
      const QString lSaid = QString::fromUtf8(c.Said).arg(lFile, NotWritableReason(k));
      EXPECT_TRUE(r.Stderr.contains(lSaid)) << r.Stderr.toStdString();
      if (c.Logged) {
        EXPECT_TRUE(r.LogLines().join(QLatin1Char('\n')).contains(lSaid)) << r.LogLines().join('\n').toStdString();
      }
    }
}
