#pragma once
// What core and the database need of the image explorer window. The explorer
// installs itself in FormImageExplorer once created; nullptr before and after.
// Every member does nothing unless the explorer overrides it.

#include "core/UserDefs.h"

#include <QString>
#include <QStringList>

// The explorer's title panel: with several pictures only the ticked fields
// are saved.
struct TImagePanel {
  int32_t ID = -1;
  bool CheckedMultiLink = false;
  bool CheckedMultiTitle1 = false;
  bool CheckedMultiTitle2 = false;
  QString Link;
  bool MultiFile = false;
  QString Title1;
  QString Title2;
};

class TFormImageExplorerIntf {
public:
  virtual ~TFormImageExplorerIntf() = default;
  // The folder shown; FullName without a trailing "/".
  virtual TFolderInfo CurrentFolder() const { return {}; }
  virtual bool IsVisible() const { return false; }
  // Shows aFolder (the designer's source folder); aForceRefresh reloads it
  // even when it is the folder shown.
  virtual void ChangeImageFolder(const QString &aFolder, bool aForceRefresh) {}
  // Ends the program at the end of command-line work: the designer's close
  // query may refuse, else the designer and the explorer close.
  virtual void ExitKelnoFromCommandLine() {}
  // The items of the current view in display order, full or bare names.
  virtual void GetFileList(QStringList &aList, bool aFullFileNames, bool aSelectedOnly, bool aIncludeFolders)
  {
    aList.clear();
  }
  void GetSelectedFileList(QStringList &aList, bool aFullFileNames, bool aIncludeFolders)
  {
    GetFileList(aList, aFullFileNames, true, aIncludeFolders);
  }
  virtual void GetCheckedFileList(QStringList &aList, bool aFullFileNames) { aList.clear(); }
  // -1 when every item is selected or the view holds none.
  virtual int GetLastUnselectedID() const { return -1; }
  virtual bool JPEGCommentRequired() const { return false; }
  // Stops the background work before the database or the cache change.
  virtual void KillAllProcesses() {}
  virtual void RefreshView() {}
  // Saves the pending title, folder and metadata edits; false when the user
  // cancelled, and what was about to start must not.
  virtual bool SaveImageInfoChanges() { return true; }
  virtual void FillBookmarksTree() {}
  virtual bool SelectImage(const QString &aFullFileName) { return false; }
  virtual void SetFolderChecked(const QString &aFolder, bool aSelected) {}
  // Debug mode on or off, with the windows' debug controls.
  virtual void SwitchDebugMode() {}

  // The picture the effect editors show when the gallery has none: the
  // file focused in the view (full name; empty when none), and moving that
  // focus to the previous or next picture (true when one was reached).
  virtual QString SelectedImageFileName() const { return QString(); }
  virtual bool SelectPreviousImage() { return false; }
  virtual bool SelectNextImage() { return false; }
};

extern TFormImageExplorerIntf *FormImageExplorer;
