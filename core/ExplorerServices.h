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

// The title field the viewer's editor edits.
enum TEditType : int32_t { etTitle1 = 0, etTitle2 = 1, etLink = 2 };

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
  virtual void FillBookmarksTree() {}
  virtual bool SelectImage(const QString &aFullFileName) { return false; }
  virtual void SetFolderChecked(const QString &aFolder, bool aSelected) {}
  // The picture panel's text of one title field, as the viewer's editor
  // writes into it; the panel then counts as modified.
  virtual void SetPanelTitle(TEditType aEditType, const QString &aText) {}
  // Stores the panel's modified titles.
  virtual void SaveTitleChanges() {}
};

extern TFormImageExplorerIntf *FormImageExplorer;
