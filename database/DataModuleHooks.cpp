/*
 * Holds the one process-wide set of hooks and the defaults it starts with. DataModuleHooks() hands
 * out a mutable reference, so assigning a member there changes what later callers get, and
 * ShowDBProgress reads the Progress hook anew at each call. ClearThumbnailCacheFiles,
 * FolderSelectedSaved, FolderInfoSaved and AskFileName get no default here, so they must be tested
 * before a call.
 */
#include "database/DataModuleHooks.h"

#include "kelno8/kelno8.h"

#include <QDir>
#include <QImageReader>

namespace {

bool DefaultContainsImages(const QString &aFolder)
{
  const QList<QByteArray> lFormats = QImageReader::supportedImageFormats();
  const QFileInfoList lFiles = QDir(aFolder).entryInfoList(QDir::Files);
  for (const QFileInfo &f : lFiles) {
    const QString lName = f.filePath();
    if (IsJpegFile(lName) || IsTiffFile(lName) || IsMovieImageFile(lName) || IsHTMLImageFile(lName)
        || lFormats.contains(f.suffix().toLower().toLatin1()))
      return true;
  }
  return false;
}

bool DefaultFileOperation(const QStringList &aFrom, const QString &aToFolder, TFileOperation aOperation)
{
  QString lList;
  // Each path is closed by a null character, so "a" and "b" travel as a\0b\0 in one string.
  for (const QString &s : aFrom)
    lList += s + QChar(0);
  return FileOperation(lList, aToFolder, aOperation, 0);
}

bool DefaultConvert(const QString &aLegacyFolder, const QString &aDatabaseFile)
{
  return ConvertDBISAMDatabase(aLegacyFolder.toUtf8().constData(), aDatabaseFile.toUtf8().constData());
}

TDataModuleHooks MakeDefaults()
{
  TDataModuleHooks h;
  h.Progress = [](const TDBProgressRequest &) { return std::make_unique<TDBProgress>(); };
  h.ContainsImages = DefaultContainsImages;
  h.FileOperation = DefaultFileOperation;
  h.ConvertLegacyDatabase = DefaultConvert;
  return h;
}

} // namespace

TDataModuleHooks &DataModuleHooks()
{
  static TDataModuleHooks sHooks = MakeDefaults();
  return sHooks;
}

std::unique_ptr<TDBProgress> ShowDBProgress(const QString &aCaption, const QString &aLabel, bool aCanCancel,
                                            int aPosition)
{
  const auto &lHook = DataModuleHooks().Progress;
  std::unique_ptr<TDBProgress> r = lHook ? lHook({aCaption, aLabel, aCanCancel, aPosition}) : nullptr;
  // An unset hook and a hook that returns null both end in the base class, whose methods do
  // nothing.
  return r ? std::move(r) : std::make_unique<TDBProgress>();
}
