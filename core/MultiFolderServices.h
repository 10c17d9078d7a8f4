#pragma once
// What core, the picture collection and the database need of the
// multi-folder window. The window installs itself in FormMultiFolders while
// it exists; nullptr otherwise. Every member does nothing unless the window
// overrides it.

#include "core/UserDefs.h"

#include <QString>
#include <cstdint>

class TFormMultiFoldersIntf {
public:
  virtual ~TFormMultiFoldersIntf() = default;
  // The checked pictures of a folder of the tree (with those of the folders
  // below it); 0 for a folder not in the tree.
  virtual int32_t GetFolderImageCount(const QString &aFullFolderName, bool aIncludeSubfolders) const { return 0; }
  // Why the running batch makes no gallery of a folder, so that no page links
  // one; empty when it makes (or has made) it.
  virtual QString WhyNoGallery(const QString &aFullFolderName) const { return QString(); }
  // The image database stored a folder's record: its node takes the check
  // mark and the style file.
  virtual void UpdateFolderInfo(const TFolderInfo &aFolderInfo) {}
  // A line of the batch's log (the run's warnings and errors among them).
  virtual void AddToLog(const QString &aText) {}
  // A run's warning that something a file from elsewhere asks for is left out.
  virtual void AddLeftOutToLog(const QString &aReason) { AddToLog(QStringLiteral("Warning: ") + aReason); }
  // A run's warning that its gallery lacks something its settings name.
  virtual void AddMissingToLog(const QString &aMessage) { AddToLog(QStringLiteral("Warning: ") + aMessage); }
  // Caption + " - " + aText, as the designer's.
  virtual void AddToFormCaption(const QString &aText) {}
  // A batch runs or the folders are being found: the windows it runs under
  // (the batch window, the designer, the explorer) must not close.
  virtual bool Busy() const { return false; }
};

extern TFormMultiFoldersIntf *FormMultiFolders;

// During a batch: the path of the folder being processed below the root,
// "/"-separated with a leading "/" ("/2010/Rome"); empty at the root and
// outside batches. User-interface thread.
extern QString RelPath_MFRootToIndex;
