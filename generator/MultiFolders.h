#pragma once
// One gallery for each folder of a folder tree: the tree with the checked
// pictures of every folder, where each folder's gallery goes, the checks
// before a batch and the batch itself, each folder with its own style when
// it has one. The window (FrmMultiFolders.h) shows it; unattended work and
// tests drive it without one.

#include "core/GeneratorServices.h"
#include "core/MultiFolderServices.h"
#include "core/UserDefs.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

enum TFolderStatus : int32_t { fsNone = 0, fsProcessing = 1, fsOK = 2, fsError = 3 };

struct TFolderData {
  QString Folder;     // full path, without trailing "/"
  QString FolderName; // last component; the root node shows its full path
  QString TargetFolder;
  bool Selected = false; // marked for processing (the database's folder check mark)
  TFolderStatus Status = fsNone;
  int32_t ImageCount = 0;      // checked pictures of the folder
  int32_t ImageTotalCount = 0; // ... and of all folders below it
  QString StyleFullFileName;
  int Parent = -1; // node index; -1 for the root
  int Level = 0;
  bool HasChildren = false;
};

// What a window shows of the tree and the batch; all members do nothing by default.
class TMultiFoldersView {
public:
  virtual ~TMultiFoldersView() = default;
  virtual void TreeChanged() {}
  virtual void NodeChanged(int aIndex) {}
  virtual void NodeReached(int aIndex) {} // scrolled into view during a batch
  virtual void LogLineAdded(const QString &aLine) {}
  virtual void LogCleared() {}
  virtual void StatusTextChanged() {}
  // Finding folders: one folder reached; false cancels the search.
  virtual bool FindingFolder(int aPosition, const QString &aName) { return true; }
  virtual void FindingEnded() {}
  // A batch starts (true) or ends: the windows are disabled meanwhile.
  virtual void BatchRunning(bool aRunning) {}
  virtual void AddToFormCaption(const QString &aText) {}
  // Runs the gallery of the folder now in force and waits for its end; true
  // when it ended well. By default without a window.
  virtual bool RunGallery(TActionTypeSet aTasks);
};

// How a batch ended.
enum TBatchResult : int32_t {
  brNotStarted = 0, // a check refused or the user declined
  brCompleted = 1,  // every processed folder made its gallery, without an error
  brFailed = 2,     // a folder ended in error, or an error was logged
  brStopped = 3     // the user declined to create a target folder
};

class TMultiFolders : public TFormMultiFoldersIntf {
public:
  // With aInstall this is FormMultiFolders while it lives.
  explicit TMultiFolders(TMultiFoldersView *aView = nullptr, bool aInstall = false);
  ~TMultiFolders() override;
  TMultiFolders(const TMultiFolders &) = delete;
  TMultiFolders &operator=(const TMultiFolders &) = delete;

  // ---- the tree, in tree order (a parent before its children)
  const std::vector<TFolderData> &Nodes() const { return fNodes; }
  // "3/10" for a node with children, else "3".
  static QString ImagesText(const TFolderData &aNode);
  void Clear();
  // Find Folders: the tree below the root folder (MFRootFolder).
  void FindImages();
  // The gallery folder of a source folder by the multi-folder settings,
  // without trailing "/"; empty when the target folder is not valid.
  QString GetTargetFolderName(const QString &aSourceFolder) const;
  // The node of a folder (exact comparison); -1 when none.
  int IndexOf(const QString &aFolder) const;
  // Checks or unchecks nodes; each changed one is stored in the database.
  void SetChecked(const std::vector<int> &aNodes, bool aChecked);

  // ---- the settings panel: each change empties the tree
  void SetRootFolder(const QString &aFolder);
  void SetTargetFolderType(TTargetFolderType aType);
  // MFTargetSubFolder or MFTargetFolder, by the target type.
  void SetTargetText(const QString &aText);

  // ---- the batch
  // Raises (KelnoException) or asks; false when the user declined.
  bool CheckMultiFormGUIErrors() const;
  // All nodes, or with aSelectedOnly the nodes aSelectedRows.
  TBatchResult ProcessFolders(TActionTypeSet aTasks, bool aSelectedOnly = false,
                              const std::vector<int> &aSelectedRows = {});
  bool Processing() const { return fProcessing; }
  // "Error: " lines the last batch logged.
  int ErrorCount() const { return fErrorCount; }
  QStringList LogLines;
  QString StatusText;
  // The start page of a node's gallery.
  QString GalleryFileName(int aIndex) const;
  // Show Results for a node (-1: the first); raises when there is none.
  void ShowResults(int aIndex) const;

  // ---- TFormMultiFoldersIntf
  int32_t GetFolderImageCount(const QString &aFullFolderName, bool aIncludeSubfolders) const override;
  QString WhyNoGallery(const QString &aFullFolderName) const override;
  void UpdateFolderInfo(const TFolderInfo &aFolderInfo) override;
  void AddToLog(const QString &aText) override;
  void AddLeftOutToLog(const QString &aReason) override;
  void AddMissingToLog(const QString &aMessage) override;
  void AddToFormCaption(const QString &aText) override { fView->AddToFormCaption(aText); }
  bool Busy() const override { return fProcessing || fFinding; }

private:
  int AddNode(const QString &aFolder, int aParent);
  void AddChildren(int aNode, int &aPosition, QStringList &aVisited, bool &aCancelled);
  void ReloadDesignerImages(const QString &aSourceFolder, const QString &aTargetFolder);
  // frNoTarget: the folder is passed; frFailed and frStopped end the batch.
  enum TFolderResult { frOK, frNoTarget, frFailed, frStopped };
  TFolderResult ProcessFolder(int aIndex, TActionTypeSet aTasks);
  void ShowFirstProcessedFolder() const;
  // The batch's one verdict in the log, from its folders and errors; true
  // for a success.
  bool WriteClosingLine(const std::vector<int> &aRows) const;
  void SetStatus(int aIndex, TFolderStatus aStatus);
  // A line of the log, counted by nothing.
  void AddLine(const QString &aText);

  TMultiFoldersView *fView;
  TMultiFoldersView fNoView;
  bool fInstalled = false;
  bool fProcessing = false;
  bool fFinding = false;
  int fErrorCount = 0;
  int fMissingCount = 0;  // the runs' warnings that a gallery lacks what its settings name
  QSet<QString> fLeftOut; // what the batch's runs left out of a file from elsewhere
  std::vector<TFolderData> fNodes;
};

// The path of aFolder below aRoot with a leading "/" ("/2010/Rome"), by whole
// components; empty for the root itself and for a folder outside it.
QString PathBelowRoot(const QString &aRoot, const QString &aFolder);
// Runs the phases of aRun (the installed run window) and waits for its end,
// stopping what the wait left running; true when the run ended well.
bool RunAndWait(TFormActionProgressIntf &aRun);
// Lets the database's folder records reach FormMultiFolders.
void InstallMultiFolderHooks();
