/*
 * Finds the folders below a root folder, keeps them as a tree in a flat list, and makes a gallery
 * for each checked one. FindImages fills fNodes through AddNode and AddChildren; ProcessFolders
 * then goes through the rows, and ProcessFolder sets the global source folder, target folder and
 * style for one folder before the view runs the gallery. The search and the batch both work on the
 * designer's own global state, so they note its folders first and put them back through
 * ReloadDesignerImages. Changing a root or target setting clears the tree, and a new search must
 * come before the next batch.
 */
#include "generator/MultiFolders.h"

#include "core/DesignerServices.h"
#include "core/ExplorerServices.h"
#include "core/GalleryFileService.h"
#include "core/GeneratorServices.h"
#include "core/Globals.h"
#include "core/ImageInfoList.h"
#include "core/IniFiles64.h"
#include "core/KelnoErrors.h"
#include "core/KelnoFiles.h"
#include "core/KelnoIO.h"
#include "core/KelnoUtils.h"
#include "core/TargetPaths.h"
#include "core/twshared/TwFileUtils.h"
#include "core/twshared/TwServedLoop.h"
#include "core/twshared/TwUtils.h"
#include "database/DBImageRecords.h"
#include "database/DataModule1.h"
#include "database/DataModuleHooks.h"
#include "generator/Categories.h"
#include "generator/GalleryRun.h"
#include "generator/HTMLIndex.h"
#include "generator/PreRunChecks.h"
#include "generator/pictures/ThumbNail.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QTime>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <memory>

namespace {

// A folder's path is the file system's: a "\" in it is part of a name
// ("trip\" is a folder of its own), never a separator.
QString WithoutSlash(QString aFolder)
{
  // The size check keeps "/" itself, which would otherwise become an empty path.
  while (aFolder.size() > 1 && aFolder.endsWith(QLatin1Char('/')))
    aFolder.chop(1);
  return aFolder;
}

// Sets a flag for a while and puts the old value back.
class TFlagScope {
public:
  TFlagScope(std::atomic<bool> &aFlag, bool aValue) : fFlag(aFlag), fOld(aFlag) { fFlag = aValue; }
  ~TFlagScope() { fFlag = fOld; }
  TFlagScope(const TFlagScope &) = delete;
  TFlagScope &operator=(const TFlagScope &) = delete;

private:
  std::atomic<bool> &fFlag;
  bool fOld;
};

// A folder's own style in force while it lives: the current settings are
// kept aside in memory and put back at the end. Nobody else reads them, so
// they need no file a kill would leave behind.
class TCustomStyleScope {
public:
  // With no style name, or one whose file is gone, fDefaultStyle stays null: the current settings
  // remain in force and the destructor has nothing to put back.
  explicit TCustomStyleScope(const QString &aStyleFileName)
  {
    if (aStyleFileName.isEmpty() || !QFileInfo(aStyleFileName).isFile())
      return;
    fDefaultStyle = std::make_unique<TMemIniFile64>();
    // The settings must be written aside before the style is opened, or the copy would already
    // hold the folder's style.
    WriteKelnoSettings(*fDefaultStyle, true);
    GalleryFileService().OpenKelnoFile(aStyleFileName, true, false);
  }
  ~TCustomStyleScope()
  {
    if (!fDefaultStyle)
      return;
    try {
      ReadKelnoSettings(*fDefaultStyle, true);
    } catch (const std::exception &e) {
      KelnoLogError(QString::fromUtf8(e.what())); // a destructor cannot raise
    }
  }
  TCustomStyleScope(const TCustomStyleScope &) = delete;
  TCustomStyleScope &operator=(const TCustomStyleScope &) = delete;

private:
  std::unique_ptr<TMemIniFile64> fDefaultStyle; // set while the folder's style is in force
};

// Up-folder starts of the subfolder locations: Windows and Linux spelling.
bool StartsUpFolder(TFileLocationType aType, const QString &aLocation)
{
  // Only a location of the subfolder type counts, with spaces around it ignored: " ../thumbs"
  // starts up a folder, "thumbs/../x" does not.
  const QString l = aLocation.trimmed();
  return aType == flSubfolder && (l.startsWith(QLatin1String("..\\")) || l.startsWith(QLatin1String("../")));
}

// Why the entries of aFolder cannot be listed; empty when they can.
QString FolderReadError(const QString &aFolder)
{
  DIR *lDir = ::opendir(QFile::encodeName(aFolder).constData());
  if (!lDir)
    return QString::fromLocal8Bit(std::strerror(errno));
  ::closedir(lDir);
  return QString();
}

bool AskProceed(const QString &aMessage)
{
  // Any answer but OK, closing the dialog included, counts as a refusal.
  return KelnoDialog(aMessage, mtWarning, MsgDlgButtons({mbOK, mbCancel})) == mrOk;
}

} // namespace

// True only when the run came to its end by itself, with no exception and no cancelling. Either
// way the run has stopped when this returns, so the caller may destroy it at once.
bool RunAndWait(TFormActionProgressIntf &aRun)
{
  PerformKelnoActionsWaitCompleted();
  // The wait ends early when the program is told to end: no workers stay
  // behind. Their last calls are served as the wait served them.
  const bool lEarly = aRun.Running();
  if (lEarly) {
    TServedLoop lServed(dynamic_cast<QObject *>(&aRun));
    // CancelActions is asked again on each round until the run has stopped; serving events in
    // between lets the workers' last calls through.
    while (aRun.Running()) {
      aRun.CancelActions();
      lServed.ProcessEvents(50);
    }
  }
  return !lEarly && !aRun.ExceptionRaised() && !aRun.Cancelled();
}

bool TMultiFoldersView::RunGallery(TActionTypeSet aTasks)
{
  // The run is local, which works because RunAndWait does not return while it is still running.
  TGalleryRun lRun(nullptr, true);
  lRun.TaskSet = aTasks;
  return RunAndWait(lRun);
}

// The part of aFolder below aRoot, with its leading slash: "/pics/a" below "/pics" gives "/a". The
// result is empty both for the root itself and for a folder outside it, so a caller that must tell
// these apart compares the paths first.
QString PathBelowRoot(const QString &aRoot, const QString &aFolder)
{
  const QString lRoot = WithoutSlash(aRoot), lFolder = WithoutSlash(aFolder);
  if (lRoot.isEmpty() || lFolder == lRoot)
    return QString();
  // Apart from the others, as adding a slash to this root would give "//", which no folder starts
  // with.
  if (lRoot == QLatin1String("/"))
    return lFolder.startsWith(QLatin1Char('/')) ? lFolder : QString();
  // The added slash keeps a sibling with a longer name out: "/pics2" is not below "/pics".
  return lFolder.startsWith(lRoot + QLatin1Char('/')) ? lFolder.mid(lRoot.size()) : QString();
}

void InstallMultiFolderHooks()
{
  // The hook looks up FormMultiFolders at each call and holds no object of its own, so it may stay
  // installed when no instance exists.
  DataModuleHooks().FolderInfoSaved = [](const TFolderInfo &aFolderInfo) {
    if (FormMultiFolders)
      FormMultiFolders->UpdateFolderInfo(aFolderInfo);
  };
}

// ---- life

TMultiFolders::TMultiFolders(TMultiFoldersView *aView, bool aInstall)
    : fView(aView ? aView : &fNoView), fInstalled(aInstall)
{
  MultiFolderProcessing = false;
  if (fInstalled)
    FormMultiFolders = this;
}

TMultiFolders::~TMultiFolders()
{
  // A later instance may have taken the global pointer over; then it must stay as it is.
  if (fInstalled && FormMultiFolders == this)
    FormMultiFolders = nullptr;
}

// ---- the tree

QString TMultiFolders::ImagesText(const TFolderData &aNode)
{
  return aNode.HasChildren ? QStringLiteral("%1/%2").arg(aNode.ImageCount).arg(aNode.ImageTotalCount)
                           : QString::number(aNode.ImageCount);
}

// The nodes hold target folders worked out from the settings at search time, so the settings panel
// calls this after each change that would make them stale.
void TMultiFolders::Clear()
{
  if (fNodes.empty())
    return;
  fNodes.clear();
  fView->TreeChanged();
  // The count of what was found goes with the tree.
  StatusText.clear();
  fView->StatusTextChanged();
}

// Compares whole paths, case included, once trailing slashes are gone; AddNode stores them in the
// same form. A folder that is not in the tree gives -1.
int TMultiFolders::IndexOf(const QString &aFolder) const
{
  const QString lFolder = WithoutSlash(aFolder);
  for (size_t i = 0; i < fNodes.size(); ++i)
    if (fNodes[i].Folder == lFolder)
      return int(i);
  return -1;
}

// Where the gallery of a source folder goes. With another target folder the tree below the root is
// rebuilt there: root "/pics", target "/out" and source "/pics/a/b" give "/out/a/b", and the root
// itself gives "/out". An invalid target gives an empty path.
QString TMultiFolders::GetTargetFolderName(const QString &aSourceFolder) const
{
  const TKelnoSettings &s = Settings;
  const QString lSource = WithoutSlash(aSourceFolder);
  switch (s.MFTargetFolderType) {
  case tftSourceFolder: return lSource;
  case tftSubFolder: return WithoutSlash(lSource + QLatin1Char('/') + GallerySubFolderPath(s.MFTargetSubFolder));
  case tftOther:
  default: {
    const QString lTarget = WithoutSlash(s.MFTargetFolder.trimmed());
    if (!DirectoryValid(lTarget))
      return QString();
    return WithoutSlash(lTarget + PathBelowRoot(s.MFRootFolder, lSource));
  }
  }
}

// Reads the folder's images into the global Images list and takes counts, check mark and style
// from there, so that list holds this folder's images afterwards. The parent must already be in
// fNodes, since level and totals are worked out from it.
int TMultiFolders::AddNode(const QString &aFolder, int aParent)
{
  FindImageFiles(aFolder);
  LoadDatabaseImagesInfo(*Images, ldiSelectedOnly);
  TFolderData d;
  d.Folder = WithoutSlash(aFolder);
  d.FolderName = aParent < 0 ? d.Folder : QFileInfo(d.Folder).fileName();
  d.TargetFolder = GetTargetFolderName(d.Folder);
  d.ImageCount = d.ImageTotalCount = Images->SelCount;
  d.Selected = Images->SourceFolderInfo.Selected;
  d.StyleFullFileName = Images->SourceFolderInfo.StyleFullFileName;
  d.Parent = aParent;
  d.Level = aParent < 0 ? 0 : fNodes[size_t(aParent)].Level + 1;
  // Goes up to the root, so each total covers all levels below: 3 images in a folder two levels
  // down add 3 to its parent and 3 to the root.
  for (int p = aParent; p >= 0; p = fNodes[size_t(p)].Parent) {
    fNodes[size_t(p)].ImageTotalCount += d.ImageCount;
    fNodes[size_t(p)].HasChildren = true;
  }
  fNodes.push_back(d);
  return int(fNodes.size()) - 1;
}

// Depth first: a node is followed by all that lies below it before its next sibling comes, so a
// parent's index is always smaller than its children's. Nodes are passed on by index, as fNodes
// may move in memory while it grows.
void TMultiFolders::AddChildren(int aNode, int &aPosition, QStringList &aVisited, bool &aCancelled)
{
  QStringList lFolders;
  {
    // The flag is up for this listing alone; its old value is back before AddNode reads any
    // images.
    TFlagScope lMulti(MultiFolderProcessing, true);
    FindSubDirectories(fNodes[size_t(aNode)].Folder, lFolders, true, false);
  }
  // A fixed order without regard to case, which becomes the order of the tree and of a batch over
  // all its rows.
  std::sort(lFolders.begin(), lFolders.end(),
            [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
  for (const QString &lFolder : lFolders) {
    if (aCancelled)
      return;
    // A link back up the tree would never end.
    const QString lReal = QFileInfo(lFolder).canonicalFilePath();
    // The real path is empty when a link leads nowhere. A folder reached by two ways is taken
    // once, under the path met first.
    if (lReal.isEmpty() || aVisited.contains(lReal))
      continue;
    aVisited.append(lReal);
    const int lChild = AddNode(lFolder, aNode);
    // The view's false cancels the whole search. The node just added stays, so the tree then shows
    // what was found up to here.
    if (!fView->FindingFolder(++aPosition, fNodes[size_t(lChild)].FolderName)) {
      aCancelled = true;
      return;
    }
    AddChildren(lChild, aPosition, aVisited, aCancelled);
  }
}

// Replaces the tree by a new search from the root folder. When the root is missing or the
// explorer's changes are not saved, it returns before anything is touched and the old tree stays.
void TMultiFolders::FindImages()
{
  const QString lRoot = WithoutSlash(Settings.MFRootFolder);
  if (lRoot.isEmpty() || !QFileInfo(lRoot).isDir()) {
    KelnoDialog(QStringLiteral("Root folder \"") + lRoot + QStringLiteral("\"does not exist."), mtError,
                MsgDlgButtons({mbOK}));
    return;
  }
  if (FormImageExplorer && !FormImageExplorer->SaveImageInfoChanges())
    return;
  // The search keeps the windows busy up to the designer's refill.
  struct TFinding {
    bool &Flag;
    ~TFinding() { Flag = false; }
  } lFinding{fFinding = true};
  const QString lSource = GalleryFileService().SourceFolder();
  const QString lTarget = Settings.TargetFolder;
  struct TRestore {
    TMultiFolders &This;
    const QString &Source, &Target;
    ~TRestore()
    {
      // Runs on each way out, an exception included. lRestore is declared after lFinding and so is
      // destroyed before it: fFinding is still set while the designer's images are loaded again.
      This.fView->FindingEnded();
      This.ReloadDesignerImages(Source, Target);
    }
  } lRestore{*this, lSource, lTarget};
  fNodes.clear();
  AddNode(lRoot, -1);
  int lPosition = 0;
  bool lCancelled = !fView->FindingFolder(lPosition, fNodes.front().FolderName);
  // The root's real path is in the list from the start, so a link back to the root is skipped as
  // well.
  QStringList lVisited{QFileInfo(lRoot).canonicalFilePath()};
  if (!lCancelled)
    AddChildren(0, lPosition, lVisited, lCancelled);
  fView->TreeChanged();
  // Adds up each folder's own count, as the totals already contain the subfolders: a root with 2
  // images and a subfolder with 3 give 5, where the totals would give 8.
  int lTotal = 0;
  for (const TFolderData &d : fNodes)
    lTotal += d.ImageCount;
  StatusText = lTotal == 1   ? QStringLiteral("1 image found")
               : lTotal == 0 ? QStringLiteral("No images found")
                             : QStringLiteral("%1 images found").arg(lTotal);
  fView->StatusTextChanged();
}

// Puts the designer back on the given folders. The source folder must be set before its images are
// loaded, and the database information needs the loaded list.
void TMultiFolders::ReloadDesignerImages(const QString &aSourceFolder, const QString &aTargetFolder)
{
  GalleryFileService().SetSourceFolder(aSourceFolder);
  Settings.TargetFolder = aTargetFolder;
  GalleryFileService().LoadSourceFolderImages();
  if (Images)
    LoadDatabaseImagesInfo(*Images, ldiSelectedOnly);
  if (FormKelnoMain)
    FormKelnoMain->SetGUI();
}

void TMultiFolders::SetChecked(const std::vector<int> &aNodes, bool aChecked)
{
  for (const int i : aNodes) {
    // Unknown rows are passed over, and so are nodes that already stand as wanted, which spares
    // the database a write and the view a repaint.
    if (i < 0 || size_t(i) >= fNodes.size() || fNodes[size_t(i)].Selected == aChecked)
      continue;
    fNodes[size_t(i)].Selected = aChecked;
    if (DataModule1)
      DataModule1->SaveFolderSelected(nullptr, fNodes[size_t(i)].Folder, aChecked);
    fView->NodeChanged(i);
  }
}

int32_t TMultiFolders::GetFolderImageCount(const QString &aFullFolderName, bool aIncludeSubfolders) const
{
  // A folder outside the tree counts as having no images.
  const int i = IndexOf(aFullFolderName);
  if (i < 0)
    return 0;
  return aIncludeSubfolders ? fNodes[size_t(i)].ImageTotalCount : fNodes[size_t(i)].ImageCount;
}

// The reason a folder has no gallery, as words that end a sentence, or empty when none is found.
// The checks go from the tree to the file system, and the first that applies is the one told.
QString TMultiFolders::WhyNoGallery(const QString &aFullFolderName) const
{
  const int i = IndexOf(aFullFolderName);
  // A link to a folder met before, or a folder made after the search.
  if (i < 0)
    return QStringLiteral("it is not one of the folders the batch found");
  const TFolderData &d = fNodes[size_t(i)];
  if (!d.Selected)
    return QStringLiteral("it is not checked for processing");
  if (d.Status == fsError)
    return QStringLiteral("its gallery could not be made");
  const QString lUnreadable = FolderReadError(d.Folder);
  return lUnreadable.isEmpty() ? QString() : QStringLiteral("it cannot be read: ") + lUnreadable;
}

// Takes over what was saved elsewhere for a folder. It changes only the node and writes nothing to
// the database, so it cannot set off the save that called it.
void TMultiFolders::UpdateFolderInfo(const TFolderInfo &aFolderInfo)
{
  const int i = IndexOf(aFolderInfo.FullName);
  if (i < 0)
    return;
  fNodes[size_t(i)].Selected = aFolderInfo.Selected;
  fNodes[size_t(i)].StyleFullFileName = aFolderInfo.StyleFullFileName;
  fView->NodeChanged(i);
}

// ---- the settings panel

void TMultiFolders::SetRootFolder(const QString &aFolder)
{
  // The start of a network path is no folder yet.
  if (aFolder == QLatin1String("\\\\"))
    return;
  // Stored without trailing slashes, the form in which the nodes keep their folders.
  Settings.MFRootFolder = WithoutSlash(aFolder);
  Clear();
}

void TMultiFolders::SetTargetFolderType(TTargetFolderType aType)
{
  Settings.MFTargetFolderType = aType;
  Clear();
}

// The text goes to the setting that belongs to the current folder type, so a change of type must
// be made before its text is set.
void TMultiFolders::SetTargetText(const QString &aText)
{
  (Settings.MFTargetFolderType == tftSubFolder ? Settings.MFTargetSubFolder : Settings.MFTargetFolder) = aText;
  Clear();
}

// ---- the batch

bool TMultiFolders::CheckMultiFormGUIErrors() const
{
  // Goes through the settings before a batch starts. What rules a batch out goes to
  // KelnoException; what is only risky is put to the user, and the first refusal returns false.
  const TKelnoSettings &s = Settings;
  const QString lRoot = WithoutSlash(s.MFRootFolder);
  const QString lTarget = WithoutSlash(s.MFTargetFolder.trimmed());
  const QString kRecommend =
      QStringLiteral(" It is recommended to select a target folder outside the source folder. \nProceed creating the "
                     "galleries?");
  if (fNodes.empty())
    KelnoException(QStringLiteral("No folders available. Find folders first."));
  if (lRoot.isEmpty() || !QFileInfo(lRoot).isDir())
    KelnoException(QStringLiteral("Root folder does not exist."));
  if (s.MFTargetFolderType == tftSubFolder)
    CheckedGallerySubFolderPath(QString(), s.MFTargetSubFolder, "MFTargetSubFolder");
  if (s.MFTargetFolderType == tftOther && !lTarget.isEmpty()) {
    if (lTarget == lRoot
        && !AskProceed(QStringLiteral("The target folder is the same as the source folder.") + kRecommend))
      return false;
    // PathBelowRoot is empty for a target outside the source tree, so this asks only when the
    // galleries would land among the source folders, where a later search could find them.
    if (lTarget != lRoot && !PathBelowRoot(lRoot, lTarget).isEmpty()
        && !AskProceed(QStringLiteral("The target folder is inside the source folder.") + kRecommend))
      return false;
  }
  // Image pages get no question, unlike the locations in the table below. With "../pages", the
  // folders "/out/a" and "/out/b" would both write to "/out/pages".
  if (StartsUpFolder(s.ImagesHTMLLocationType, s.ImagesHTMLLocation))
    KelnoException(QStringLiteral(
        "The image pages location starts with an up folder path (..\\). This will cause errors with multi-folder "
        "processing because image pages of different image folders will be put in the same folder."));
  const struct {
    TFileLocationType Type;
    // A reference into the settings, good only as long as this call.
    const QString &Location;
    const char *Message;
  } kShared[] = {
      {s.ThumbnailsLocationType, s.ThumbnailsLocation,
       "The thumbnails location starts with an up folder path (..\\). This can cause errors with multi-folder "
       "processing because thumbnails of different image folders will be put in the same thumbnail folder. This will "
       "cause thumbnail files with the same name to be overwritten."},
      {s.ImagesLocationType, s.ImagesLocation,
       "The images location starts with an up folder path (..\\). This can cause errors with multi-folder processing "
       "because images of different image folders will be put in the same images folder. This will cause images files "
       "with the same name to be overwritten."},
      {s.OrigImagesLocationType, s.OrigImagesLocation,
       "The original images location starts with an up folder path (..\\). This can cause errors with multi-folder "
       "processing because original images of different image folders will be put in the same folder. This will "
       "cause original images files with the same name to be overwritten."},
  };
  for (const auto &l : kShared)
    if (StartsUpFolder(l.Type, l.Location) && !AskProceed(QLatin1String(l.Message)))
      return false;
  if (s.MFTargetFolderType == tftOther) {
    if (lTarget.isEmpty())
      KelnoException(QStringLiteral("Cannot create galleries. No target folder specified. \nSpecify a target folder."));
    if (!DirectoryValid(lTarget))
      KelnoException(
          QStringLiteral("Cannot create galleries. Invalid target folder name. \nSpecify a valid target folder name."));
  }
  return true;
}

void TMultiFolders::AddToLog(const QString &aText)
{
  // The "Error: " at the start is what makes a line an error: each one raises the count that turns
  // the whole batch into a failed one.
  if (aText.startsWith(QLatin1String("Error: ")))
    ++fErrorCount;
  AddLine(aText);
}

void TMultiFolders::AddLine(const QString &aText)
{
  if (aText.isEmpty())
    return;
  // The line names the source folder set at this moment, so the folder must be set before anything
  // about it is logged.
  const QString lLine = QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat) + QLatin1Char(' ')
                        + GalleryFileService().SourceFolder() + QStringLiteral(" | ") + aText;
  LogLines.append(lLine);
  fView->LogLineAdded(lLine);
}

void TMultiFolders::AddLeftOutToLog(const QString &aReason)
{
  // The closing line reports the size of fLeftOut, not the number of warnings written.
  fLeftOut.insert(aReason);
  AddLine(QStringLiteral("Warning: ") + aReason);
}

void TMultiFolders::AddMissingToLog(const QString &aMessage)
{
  // Counted apart from the errors: missing things alone do not make the batch fail, they only show
  // in its closing line.
  ++fMissingCount;
  AddLine(QStringLiteral("Warning: ") + aMessage);
}

void TMultiFolders::SetStatus(int aIndex, TFolderStatus aStatus)
{
  // The index is not checked here; callers pass only rows they have tested.
  fNodes[size_t(aIndex)].Status = aStatus;
  fView->NodeChanged(aIndex);
}

TMultiFolders::TFolderResult TMultiFolders::ProcessFolder(int aIndex, TActionTypeSet aTasks)
{
  // A copy, so that UpdateFolderInfo changing the node during the run does not alter the folders
  // and style this run started with.
  const TFolderData lNode = fNodes[size_t(aIndex)];
  // Unreadable, it would pass for an empty folder and make an empty gallery.
  const QString lUnreadable = FolderReadError(lNode.Folder);
  if (!lUnreadable.isEmpty()) {
    const QString lMessage = QStringLiteral("Error: Unable to read folder \"%1\": %2").arg(lNode.Folder, lUnreadable);
    // Set only for the log, as AddToLog puts the current source folder into its line.
    GalleryFileService().SetSourceFolder(lNode.Folder);
    AddToLog(lMessage);
    WriteMessageToLogFile(lMessage);
    return frNoTarget;
  }
  // The style first: loading it must not move the folders set below.
  TCustomStyleScope lStyle(lNode.StyleFullFileName);
  GalleryFileService().SetSourceFolder(lNode.Folder);
  Settings.TargetFolder = lNode.TargetFolder;
  RelPath_MFRootToIndex = PathBelowRoot(Settings.MFRootFolder, lNode.Folder);
  // A 0 lets the gallery be made and a 2 ends the whole batch; with any other result only this
  // folder is given up and the batch goes on to the next.
  switch (CheckSourceAndTargetDirectories()) {
  case 0: break;
  case 2: return frStopped;
  default: return frNoTarget;
  }
  // A run that fails or is cancelled gives frFailed, which ends the batch, while frNoTarget does
  // not.
  return fView->RunGallery(aTasks) ? frOK : frFailed;
}

// Makes the galleries of the given rows, or of all rows, and skips unchecked folders in both
// cases. brNotStarted means that nothing was changed; an exception during the batch is logged and
// passed on to the caller.
TBatchResult TMultiFolders::ProcessFolders(TActionTypeSet aTasks, bool aSelectedOnly,
                                           const std::vector<int> &aSelectedRows)
{
  // A run serves events while it waits, so a second start could come in during the first;
  // fProcessing turns it away.
  if (fProcessing || !CheckMultiFormGUIErrors())
    return brNotStarted;
  if (FormImageExplorer && !FormImageExplorer->SaveImageInfoChanges())
    return brNotStarted;
  const QString lRoot = WithoutSlash(Settings.MFRootFolder);
  WriteMessageToLogFile(QStringLiteral("Start multi-folder processing. Root folder: ") + lRoot);
  // Noted before the loop, as each folder processed sets its own source and target folder.
  const QString lSource = GalleryFileService().SourceFolder();
  const QString lTarget = Settings.TargetFolder;
  std::vector<int> lRows;
  if (aSelectedOnly)
    lRows = aSelectedRows;
  else
    for (size_t i = 0; i < fNodes.size(); ++i)
      lRows.push_back(int(i));
  TFolderResult lEnd = frOK;
  try {
    fProcessing = true;
    MultiFolderProcessing = true;
    struct TEnd {
      TMultiFolders &This;
      const QString &Source, &Target;
      ~TEnd()
      {
        // Runs at the end of the try block, and on an exception before the catch block is entered,
        // so the flags are down and the designer's folders are back when the error is logged. The
        // view hears of the end last, once all is restored.
        MultiFolderProcessing = false;
        RelPath_MFRootToIndex.clear();
        This.fProcessing = false;
        This.ReloadDesignerImages(Source, Target);
        This.fView->BatchRunning(false);
      }
    } lRestore{*this, lSource, lTarget};
    fView->BatchRunning(true);
    // All nodes are reset, not only the rows of this batch: ShowFirstProcessedFolder searches the
    // whole tree and must not meet an fsOK from an earlier batch.
    for (size_t i = 0; i < fNodes.size(); ++i)
      SetStatus(int(i), fsNone);
    QElapsedTimer lTimer;
    lTimer.start();
    fErrorCount = 0;
    fMissingCount = 0;
    fLeftOut.clear();
    LogLines.clear();
    fView->LogCleared();
    // The loop goes on after frNoTarget, but frFailed and frStopped leave the remaining rows
    // unprocessed.
    for (size_t n = 0; n < lRows.size() && (lEnd == frOK || lEnd == frNoTarget); ++n) {
      const int i = lRows[n];
      if (i < 0 || size_t(i) >= fNodes.size())
        continue;
      // Counts rows, not galleries: with 5 rows of which the second is unchecked, the third still
      // shows as "3 of 5".
      StatusText = QStringLiteral("Processing gallery %1 of %2").arg(n + 1).arg(lRows.size());
      fView->StatusTextChanged();
      fView->NodeReached(i);
      SetStatus(i, fsProcessing);
      if (!fNodes[size_t(i)].Selected) {
        SetStatus(i, fsNone);
        continue;
      }
      // A folder left processing by an error would look busy for good.
      SetStatus(i, fsError);
      const TFolderResult r = ProcessFolder(i, aTasks);
      SetStatus(i, r == frOK ? fsOK : fsError);
      // Kept only for a result other than frOK, so a later success does not wipe out what went
      // wrong before.
      if (r != frOK)
        lEnd = r;
    }
    StatusText = QStringLiteral("Processing ready (") + TicksToStr(uint32_t(lTimer.elapsed()), true) + QLatin1Char(')');
    fView->StatusTextChanged();
  } catch (...) {
    WriteMessageToLogFile(QStringLiteral("Multi-folder processing ended with errors"));
    throw;
  }
  // A stopped batch ends here, without a closing line, a sound or the results shown; a failed one
  // still gets all of these as the settings allow.
  if (lEnd == frStopped)
    return brStopped;
  if (Settings.AutoShowResults && !CommandLineProcessing)
    ShowFirstProcessedFolder();
  const bool lAllOK = WriteClosingLine(lRows);
  PlaySoundNotification();
  return lAllOK ? brCompleted : brFailed;
}

// Sums the batch up in the log file and returns whether it went without errors. Checked rows never
// reached count as wanted but not made: with 4 checked folders and a failure at the second, the
// line says "1 of 4 galleries made".
bool TMultiFolders::WriteClosingLine(const std::vector<int> &aRows) const
{
  // A gallery made with errors in it (a picture that could not be made) is
  // no success either.
  int lWanted = 0, lMade = 0;
  bool lFailed = fErrorCount > 0;
  for (const int i : aRows) {
    if (i < 0 || size_t(i) >= fNodes.size() || !fNodes[size_t(i)].Selected)
      continue;
    ++lWanted;
    // The comparison adds 1 for a finished gallery and 0 otherwise.
    lMade += fNodes[size_t(i)].Status == fsOK;
    lFailed = lFailed || fNodes[size_t(i)].Status == fsError;
  }
  // The warnings of a batch with errors mostly tell what the errors cost.
  const QString lAlso = ClosingCounts(lFailed ? 0 : fMissingCount, fLeftOut.size());
  WriteMessageToLogFile(lFailed ? QStringLiteral("Multi-folder processing ended with errors: %1 of %2 galleries made, "
                                                 "%3 error(s)")
                                          .arg(lMade)
                                          .arg(lWanted)
                                          .arg(fErrorCount)
                                      + lAlso
                        : lAlso.isEmpty() ? QStringLiteral("Multi-folder processing completed successfully")
                                          : QStringLiteral("Multi-folder processing completed") + lAlso);
  return !lFailed;
}

QString TMultiFolders::GalleryFileName(int aIndex) const
{
  // Worked out from the settings as they are now, not from the node's stored TargetFolder.
  return GetTargetFolderName(fNodes[size_t(aIndex)].Folder) + QLatin1Char('/') + GetDefaultGalleryFileName();
}

void TMultiFolders::ShowFirstProcessedFolder() const
{
  // Searches in the order of the tree, not of the rows processed, and ends at the first finished
  // folder that still exists.
  for (size_t i = 0; i < fNodes.size(); ++i) {
    if (fNodes[i].Status != fsOK || !QFileInfo(fNodes[i].Folder).isDir())
      continue;
    fView->NodeReached(int(i));
    const QString lFile = GalleryFileName(int(i));
    if (QFileInfo(lFile).isFile())
      ShowWithDefaultBrowser(lFile);
    return;
  }
}

void TMultiFolders::ShowResults(int aIndex) const
{
  if (fNodes.empty())
    KelnoException(QStringLiteral("Cannot show results. No folders available. Find folders first."));
  // An index outside the tree, such as -1 for no selection, stands for the root folder, which is
  // node 0.
  const int i = aIndex >= 0 && size_t(aIndex) < fNodes.size() ? aIndex : 0;
  const QString lFile = GalleryFileName(i);
  if (!QFileInfo(lFile).isFile())
    KelnoException(QStringLiteral("Cannot show gallery. Gallery file ") + lFile + QStringLiteral(" not found."));
  ShowWithDefaultBrowser(lFile);
}
