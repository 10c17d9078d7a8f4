// Backup (.klk) and restore (.klk, and legacy .klz) of the image database.

#include "database/DataModule1.h"

#include "core/Globals.h"
#include "core/KelnoDigestZip.h"
#include "core/KelnoErrors.h"
#include "database/DataModuleHooks.h"
#include "database/SQLiteQt.h"
#include "database/sqlcall/ImageDBSchema.h"
#include "platform/FileTransfer.h"
#include "platform/SaveFileCommit.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <stdexcept>

namespace {

std::unique_ptr<TDBProgress> ShowProgress(const QString &aCaption, const QString &aLabel, int aPosition)
{
  return ShowDBProgress(aCaption, aLabel, true, aPosition);
}

QString AskFileName(TDBFileDialogKind aKind, const QString &aFilter, const QString &aFileName)
{
  const auto &lHook = DataModuleHooks().AskFileName;
  return lHook ? lHook({aKind, aFilter, QStringLiteral("klk"), aFileName}) : QString();
}

// A file name beside aFile that does not exist yet; the caller owns the file.
QString SiblingTempFile(const QString &aFile)
{
  QTemporaryFile lTemp(aFile + QStringLiteral(".XXXXXX"));
  lTemp.setAutoRemove(false);
  if (!lTemp.open())
    throw std::runtime_error(
        QStringLiteral("Unable to create a file beside \"%1\": %2").arg(aFile, lTemp.errorString()).toStdString());
  return lTemp.fileName();
}

// Throws unless aFile is an SQLite database that passes a quick check and
// holds the image database's tables: any other SQLite file (the thumbnail
// cache, say) would take the place of the user's data.
void CheckDatabaseFile(const QString &aFile)
{
  const std::string lFail = QStringLiteral("\"%1\" is not a sound Kelno database").arg(aFile).toStdString();
  std::string lDifference;
  try {
    TSQLiteDatabase lDb;
    lDb.Open(U8(aFile), true);
    {
      TSQLiteQuery q = lDb.Query("PRAGMA quick_check;");
      if (q.Eof() || q.FieldAsText(0) != "ok")
        throw std::runtime_error(lFail);
    }
    lDifference = ImageDBSchemaDifference(lDb);
  } catch (const ESQLiteError &e) {
    throw std::runtime_error(lFail + ": " + e.what());
  }
  if (!lDifference.empty())
    throw std::runtime_error(lFail + ": " + lDifference + ".");
}

// Removes a file we made unless it was handed on.
struct TTempFileGuard {
  QString Name;
  ~TTempFileGuard()
  {
    if (!Name.isEmpty())
      QFile::remove(Name);
  }
};

} // namespace

void TDataModule1::BackupDatabaseTo(const QString &aFileName)
{
  // Replacing the open file by its copy would lose every later change.
  if (QFileInfo(aFileName).absoluteFilePath() == QFileInfo(Settings.DatabaseFile).absoluteFilePath()
      || IsSameFile(aFileName, Settings.DatabaseFile))
    throw std::runtime_error(QStringLiteral("\"%1\" is the database itself; choose another name for the backup.")
                                 .arg(aFileName)
                                 .toStdString());
  // The user agreed to replace an existing backup of that name, which this
  // account must be allowed to write: asked before the copy is made.
  const auto lFail = [&aFileName](const QString &aReason) {
    throw std::runtime_error(QStringLiteral("Unable to write \"%1\". %2.").arg(aFileName, aReason).toStdString());
  };
  QString lReason = ReplaceRefusal(aFileName);
  if (!lReason.isEmpty())
    lFail(lReason);
  // Beside the file a link names, where it is replaced.
  const QFileInfo lTarget(aFileName);
  TTempFileGuard lTemp{SiblingTempFile(lTarget.exists() ? lTarget.canonicalFilePath() : aFileName)};
  SQLiteDatabase->BackupTo(U8(lTemp.Name));
  if (!ReplaceFileWith(aFileName, lTemp.Name, lReason))
    lFail(lReason);
  lTemp.Name.clear();
}

void TDataModule1::BackupDatabase()
{
  const QString lFile = AskFileName(fdkSave, QStringLiteral("Kelno database backup files (*.klk)|*.klk"),
                                    QStringLiteral("Kelno Database Backup ") + DateToXMLDate(QDate::currentDate()));
  if (lFile.isEmpty())
    return;
  std::unique_ptr<TDBProgress> lProgress =
      ShowProgress(QStringLiteral("Database backup progress"), QStringLiteral("Initiating backup"), 1);
  if (lProgress->Cancelled())
    return;
  try {
    BackupDatabaseTo(lFile);
    lProgress->SetPosition(100);
  } catch (const std::exception &e) {
    lProgress.reset();
    KelnoDialog(QStringLiteral("Kelno database backup failed.\n") + QString::fromUtf8(e.what()), mtError,
                MsgDlgButtons({mbOK}));
  }
}

void TDataModule1::RestorePlainBackup(const QString &aBackupFileName)
{
  CheckDatabaseFile(aBackupFileName);
  const QString lDatabase = Settings.DatabaseFile;
  TTempFileGuard lTemp{SiblingTempFile(lDatabase)};
  QFile::remove(lTemp.Name);
  if (!QFile::copy(aBackupFileName, lTemp.Name))
    throw std::runtime_error(
        QStringLiteral("Unable to copy \"%1\" to \"%2\"").arg(aBackupFileName, lTemp.Name).toStdString());
  CheckDatabaseFile(lTemp.Name);
  SQLiteDatabase->Close();
  // The old file stays until the new one has taken its name.
  const bool lRenamed =
      std::rename(QFile::encodeName(lTemp.Name).constData(), QFile::encodeName(lDatabase).constData()) == 0;
  if (lRenamed)
    lTemp.Name.clear();
  SQLiteDatabase->Open(U8(lDatabase));
  CreateDatabaseTables();
  if (!lRenamed)
    throw std::runtime_error(QStringLiteral("Unable to replace \"%1\"").arg(lDatabase).toStdString());
}

void TDataModule1::RestoreLegacyBackup(const QString &aBackupFileName)
{
  const QString lFolder = GetUniqueFolderName(GetWindowsTempPath(), QStringLiteral("TempKelno8Backup"));
  struct TFolderGuard {
    QString Path;
    ~TFolderGuard() { QDir(Path).removeRecursively(); }
  } lFolderGuard{lFolder};
  if (!QDir().mkpath(lFolder))
    throw std::runtime_error(QStringLiteral("Unable to create \"%1\"").arg(lFolder).toStdString());
  UnZipFolder(aBackupFileName, lFolder);
  // Converted beside the database first: the current one stays until then.
  TTempFileGuard lConverted{SiblingTempFile(Settings.DatabaseFile)};
  QFile::remove(lConverted.Name);
  const auto &lConvert = DataModuleHooks().ConvertLegacyDatabase;
  if (!lConvert || !lConvert(lFolder, lConverted.Name) || !QFileInfo::exists(lConverted.Name))
    throw std::runtime_error(
        QStringLiteral("The legacy database backup \"%1\" could not be converted.").arg(aBackupFileName).toStdString());
  RestorePlainBackup(lConverted.Name);
}

void TDataModule1::RestoreDatabaseFrom(const QString &aBackupFileName)
{
  // Only ".klz" in these letters is a legacy archive.
  if (aBackupFileName.endsWith(QStringLiteral(".klz"), Qt::CaseSensitive))
    RestoreLegacyBackup(aBackupFileName);
  else
    RestorePlainBackup(aBackupFileName);
}

void TDataModule1::RestoreDatabase()
{
  const QString lFile =
      AskFileName(fdkOpen, QStringLiteral("Kelno database backup files (*.klk,*.klz)|*.klk;*.klz"), QString());
  if (lFile.isEmpty())
    return;
  if (KelnoDialog(QStringLiteral("Restore Kelno database \"%1\"? ").arg(lFile)
                      + QStringLiteral("Your current database will be overwritten."),
                  mtWarning, MsgDlgButtons({mbOK, mbCancel}))
      != mrOk)
    return;
  std::unique_ptr<TDBProgress> lProgress =
      ShowProgress(QStringLiteral("Database restore progress"), QStringLiteral("Initiating restore"), 0);
  try {
    RestoreDatabaseFrom(lFile);
  } catch (const std::exception &e) {
    if (!SQLiteDatabase->IsOpen()) {
      try {
        SQLiteDatabase->Open(U8(Settings.DatabaseFile));
      } catch (...) {
      }
    }
    lProgress.reset();
    KelnoDialog(QStringLiteral("Kelno database restore failed; the current database is kept.\n")
                    + QString::fromUtf8(e.what()),
                mtError, MsgDlgButtons({mbOK}));
    return;
  }
  lProgress->SetLabel(QStringLiteral("Finalizing restore"));
  lProgress->SetPosition(90);
  lProgress->SetLabel(QStringLiteral("Restore complete"));
  lProgress->SetPosition(100);
  lProgress.reset();
  KelnoDialog(QStringLiteral("Kelno database backup \"%1\" has been successfully restored.").arg(lFile), mtInformation,
              MsgDlgButtons({mbOK}));
}
