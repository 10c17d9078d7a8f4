#pragma once
// What the image database module needs of windows and subsystems that are
// built elsewhere. Every hook has a harmless default, so the module works
// (and is tested) on its own; the application installs the real ones.

#include "core/UserDefs.h"
#include "core/twshared/TwFileUtils.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QObject;

// A progress window as the module drives it.
class TDBProgress {
public:
  virtual ~TDBProgress() = default;
  virtual void SetLabel(const QString &aLabel) {}
  virtual void SetPosition(int aPosition) {}
  virtual bool Cancelled() const { return false; }
};

struct TDBProgressRequest {
  QString Caption;
  QString Label;
  bool CanCancel = false;
  int Position = 0;
};

enum TDBFileDialogKind : int32_t { fdkSave = 0, fdkOpen = 1 };
struct TDBFileDialogRequest {
  TDBFileDialogKind Kind = fdkOpen;
  QString Filter; // "Description (*.a)|*.a"
  QString DefaultExt;
  QString FileName; // proposed name
};

struct TDataModuleHooks {
  // The progress window; by default none is shown.
  std::function<std::unique_ptr<TDBProgress>(const TDBProgressRequest &)> Progress;
  // Drops files from the thumbnail cache; unset while there is no cache.
  std::function<void(const QStringList &aFiles)> ClearThumbnailCacheFiles;
  // The explorer follows a folder's check mark set by someone else.
  std::function<void(QObject *aSender, const QString &aFolder, bool aSelected)> FolderSelectedSaved;
  // The multi-folder window follows a folder's saved record.
  std::function<void(const TFolderInfo &aFolderInfo)> FolderInfoSaved;
  // Whether a folder holds pictures; by default its file extensions decide.
  std::function<bool(const QString &aFolder)> ContainsImages;
  // The file dialogs of backup and restore; empty when cancelled.
  std::function<QString(const TDBFileDialogRequest &)> AskFileName;
  // The shell's copy or move of a list of files and folders into a folder.
  std::function<bool(const QStringList &aFrom, const QString &aToFolder, TFileOperation aOperation)> FileOperation;
  // The legacy converter; by default the kelno8 export.
  std::function<bool(const QString &aLegacyFolder, const QString &aDatabaseFile)> ConvertLegacyDatabase;
};

// Defaults are filled in by the first call.
TDataModuleHooks &DataModuleHooks();

// A progress window through the hook; never null (a silent one without it).
std::unique_ptr<TDBProgress> ShowDBProgress(const QString &aCaption, const QString &aLabel, bool aCanCancel,
                                            int aPosition);
