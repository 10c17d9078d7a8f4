// Multi-folder batches without a window, on real folders of real JPEGs and
// a real image database: the tree and its counts, where each gallery goes,
// the checks before a batch, and batches with each folder's own style.

#include "generator/MultiFolders.h"
#include "MultiFoldersFixture.h"
#include "common/TestJpegs.h"
#include "core/Globals.h"
#include "core/HeldFromElsewhere.h"
#include "core/ImageInfoList.h"
#include "core/KelnoErrors.h"
#include "core/KelnoIO.h"

#include <QDirIterator>
#include <QFile>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

TEST_F(MultiFoldersTest, TheTreeCountsCheckedPicturesAndMirrorsTheSourceBelowTheTarget)
{
  TMultiFolders &m = Find();
  const struct {
    const char *Folder;
    const char *Images;
    const char *Target;
    int Level;
  } kNodes[] = {
      {"", "3/10", "", 0}, {"2010", "2", "/2010", 1}, {"2011", "0/5", "/2011", 1}, {"2011/rome", "5", "/2011/rome", 2}};
  ASSERT_EQ(m.Nodes().size(), std::size(kNodes));
  for (size_t i = 0; i < std::size(kNodes); ++i) {
    const auto &k = kNodes[i];
    SCOPED_TRACE(k.Folder);
    const TFolderData &d = m.Nodes()[i]; // tree order: a parent before its children
    EXPECT_EQ(d.Folder, Path(QLatin1String(k.Folder)));
    EXPECT_EQ(TMultiFolders::ImagesText(d), QLatin1String(k.Images));
    EXPECT_EQ(d.TargetFolder, fWeb + QLatin1String(k.Target));
    EXPECT_EQ(d.Level, k.Level);
    EXPECT_TRUE(d.Selected);
    EXPECT_EQ(d.Status, fsNone);
  }
  EXPECT_EQ(m.Nodes()[0].FolderName, fSource);
  EXPECT_EQ(m.Nodes()[3].FolderName, QStringLiteral("rome"));
  EXPECT_EQ(m.StatusText, QStringLiteral("10 images found"));
  EXPECT_EQ(m.GetFolderImageCount(fSource, false), 3);
  EXPECT_EQ(m.GetFolderImageCount(fSource + QLatin1Char('/'), true), 10);
  EXPECT_EQ(m.GetFolderImageCount(fTemp.File(QStringLiteral("elsewhere")), true), 0);
  // The designer's folder is back once the tree is found.
  EXPECT_EQ(GalleryFileService().SourceFolder(), fSource);
}

TEST_F(MultiFoldersTest, TargetFoldersFollowTheTargetType)
{
  const struct {
    TTargetFolderType Type;
    const char *SubFolder;
    const char *Target; // "%w" the target folder, "%s" the source folder
    const char *Rome;
  } kCases[] = {
      {tftOther, "", "%w", "%w/2011/rome"},
      {tftSubFolder, "web", "%s/web", "%s/2011/rome/web"},
      // No name is never the picture folder itself.
      {tftSubFolder, "", "%s/kelno_gallery", "%s/2011/rome/kelno_gallery"},
      {tftSubFolder, "  ", "%s/kelno_gallery", "%s/2011/rome/kelno_gallery"},
      {tftSourceFolder, "", "%s", "%s/2011/rome"},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Target);
    Settings.MFTargetFolderType = c.Type;
    Settings.MFTargetSubFolder = QLatin1String(c.SubFolder);
    TMultiFolders m;
    const auto lExpected = [this](const char *t) {
      return QString::fromLatin1(t).replace(QLatin1String("%w"), fWeb).replace(QLatin1String("%s"), fSource);
    };
    EXPECT_EQ(m.GetTargetFolderName(fSource), lExpected(c.Target));
    EXPECT_EQ(m.GetTargetFolderName(Path(QStringLiteral("2011/rome"))), lExpected(c.Rome));
  }
  // Another folder that is not a valid path gives none.
  Settings.MFTargetFolderType = tftOther;
  Settings.MFTargetFolder = QStringLiteral("web");
  EXPECT_EQ(TMultiFolders().GetTargetFolderName(fSource), QString());
  // Below the root counts by whole components.
  EXPECT_EQ(PathBelowRoot(QStringLiteral("/g"), QStringLiteral("/g2/x")), QString());
  EXPECT_EQ(PathBelowRoot(QStringLiteral("/g/"), QStringLiteral("/g/x/y")), QStringLiteral("/x/y"));
  EXPECT_EQ(PathBelowRoot(QStringLiteral("/"), QStringLiteral("/x")), QStringLiteral("/x"));
}

TEST_F(MultiFoldersTest, AGallerySubfolderIsNoFolderOfTheTree)
{
  Settings.MFTargetFolderType = tftSubFolder;
  Settings.MFTargetSubFolder = QStringLiteral("web");
  MakePicture(QStringLiteral("2010/web/tn_e.jpg"));
  TMultiFolders &m = Find();
  EXPECT_EQ(m.IndexOf(Path(QStringLiteral("2010/web"))), -1);
  EXPECT_EQ(Node(QStringLiteral("2010")).TargetFolder, Path(QStringLiteral("2010/web")));
}

TEST_F(MultiFoldersTest, ChangingAnyFolderSettingEmptiesTheTree)
{
  const std::function<void(TMultiFolders &)> kChanges[] = {
      [](TMultiFolders &m) { m.SetTargetFolderType(tftSubFolder); },
      [this](TMultiFolders &m) { m.SetRootFolder(fSource + QStringLiteral("/2011/")); },
      [](TMultiFolders &m) { m.SetTargetText(QStringLiteral("/tmp/other")); },
  };
  for (const auto &lChange : kChanges) {
    TMultiFolders &m = Find();
    ASSERT_FALSE(m.Nodes().empty());
    lChange(m);
    EXPECT_TRUE(m.Nodes().empty());
    EXPECT_EQ(m.StatusText, QString()) << "no count of pictures that are no longer listed";
    EXPECT_THROW(m.CheckMultiFormGUIErrors(), EKelnoException);
    Settings.MFRootFolder = fSource;
    Settings.MFTargetFolderType = tftOther;
  }
  EXPECT_EQ(Settings.MFTargetFolder, QStringLiteral("/tmp/other"));
}

TEST_F(MultiFoldersTest, CheckMarksGoBothWaysBetweenTreeAndDatabase)
{
  TMultiFolders &m = Find();
  // Unchecked in the tree: stored.
  m.SetChecked({m.IndexOf(Path(QStringLiteral("2010")))}, false);
  EXPECT_FALSE(fModule->LoadFolderSelected(Path(QStringLiteral("2010"))));
  // A record saved elsewhere (the explorer's folder panel): the tree follows.
  SetFolder(QStringLiteral("2011/rome"), false, QStringLiteral("/styles/rome.kls"));
  EXPECT_FALSE(Node(QStringLiteral("2011/rome")).Selected);
  EXPECT_EQ(Node(QStringLiteral("2011/rome")).StyleFullFileName, QStringLiteral("/styles/rome.kls"));
  // Folders not in the tree change nothing.
  SetFolder(QStringLiteral("../elsewhere"), false);
  EXPECT_EQ(m.Nodes().size(), 4u);
}

TEST_F(MultiFoldersTest, ChecksBeforeABatch)
{
  const struct {
    const char *Name;
    std::function<void()> Set;
    std::vector<int> Answers; // the questions asked, answered in turn
    const char *Error;        // nullptr: no error
    bool Proceeds;
  } kCases[] = {
      {"target is the root", [this] { Settings.MFTargetFolder = fSource; }, {mrCancel}, nullptr, false},
      {"target inside the root", [this] { Settings.MFTargetFolder = Path("2010"); }, {mrOk}, nullptr, true},
      {"thumbnails go up (Linux)",
       [] {
         Settings.ThumbnailsLocationType = flSubfolder;
         Settings.ThumbnailsLocation = QStringLiteral("../thumbs");
       },
       {mrCancel},
       nullptr,
       false},
      {"originals go up (Windows)",
       [] {
         Settings.OrigImagesLocationType = flSubfolder;
         Settings.OrigImagesLocation = QStringLiteral("..\\originals");
       },
       {mrOk},
       nullptr,
       true},
      {"image pages go up",
       [] {
         Settings.ImagesHTMLLocationType = flSubfolder;
         Settings.ImagesHTMLLocation = QStringLiteral("../pages");
       },
       {},
       "The image pages location starts with an up folder path (..\\).",
       false},
      {"blank subfolder: the default stands in",
       [] {
         Settings.MFTargetFolderType = tftSubFolder;
         Settings.MFTargetSubFolder = QStringLiteral(" ");
       },
       {},
       nullptr,
       true},
      {"subfolder goes up",
       [] {
         Settings.MFTargetFolderType = tftSubFolder;
         Settings.MFTargetSubFolder = QStringLiteral("../../victim");
       },
       {},
       "The setting MFTargetSubFolder \"../../victim\" must stay inside the source folder",
       false},
      {"no target", [] { Settings.MFTargetFolder.clear(); }, {}, "Cannot create galleries. No target folder", false},
      {"relative target",
       [] { Settings.MFTargetFolder = QStringLiteral("web"); },
       {},
       "Cannot create galleries. Invalid target folder",
       false},
      {"root gone", [this] { Settings.MFRootFolder = Path("gone"); }, {}, "Root folder does not exist.", false},
  };
  Find();
  const TKelnoSettings lSaved = Settings;
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    Settings = lSaved;
    c.Set();
    fDialogs.Asked.clear();
    for (const int a : c.Answers)
      fDialogs.Push(a);
    const QString lError = KelnoErrorOf([&] { EXPECT_EQ(fFolders->CheckMultiFormGUIErrors(), c.Proceeds); });
    EXPECT_TRUE(lError.startsWith(QLatin1String(c.Error ? c.Error : "no error"))) << lError.toStdString();
    EXPECT_EQ(fDialogs.Asked.size(), c.Answers.size());
  }
  // Declined: nothing runs.
  Settings = lSaved;
  Settings.MFTargetFolder = fSource;
  fDialogs.Push(mrCancel);
  EXPECT_EQ(fFolders->ProcessFolders(TaskSetAll), brNotStarted);
  EXPECT_FALSE(QFileInfo::exists(fSource + QStringLiteral("/index.html")));
}

namespace {

// Notes the temporary files written through the gallery file service while
// it lives, passing every call on.
class TTemporaryFilesSeen : public TGalleryFileService {
public:
  TTemporaryFilesSeen() : fNext(&GalleryFileService()) { SetGalleryFileService(this); }
  ~TTemporaryFilesSeen() override { SetGalleryFileService(fNext); }
  void OpenKelnoFile(const QString &aFileName, bool aIsStyle, bool aCheckFileChanged) override
  {
    fNext->OpenKelnoFile(aFileName, aIsStyle, aCheckFileChanged);
  }
  void SaveKelnoFile(const QString &aFileName, bool aIsStyle, bool aIsTempFile) override
  {
    if (aIsTempFile)
      Files << aFileName;
    fNext->SaveKelnoFile(aFileName, aIsStyle, aIsTempFile);
  }
  QString SourceFolder() const override { return fNext->SourceFolder(); }
  void SetSourceFolder(const QString &aFolder) override { fNext->SetSourceFolder(aFolder); }
  void LoadSourceFolderImages() override { fNext->LoadSourceFolderImages(); }
  void ClearImages() override { fNext->ClearImages(); }

  QStringList Files;

private:
  TGalleryFileService *fNext;
};

} // namespace

TEST_F(MultiFoldersTest, ABatchMakesOneGalleryPerCheckedFolderEachWithItsOwnStyle)
{
  Settings.GalleryTitle = QStringLiteral("Total <FolderImageTotalCount>");
  const QString lStyle = WriteStyle(QStringLiteral("rome.kls"), [] {
    Settings.ThumbMaxWidth = Settings.ThumbMaxHeight = 40;
    Settings.GalleryTitle = QStringLiteral("Rome in its own style");
  });
  SetFolder(QStringLiteral("2011/rome"), true, lStyle);
  SetFolder(QStringLiteral("2010"), false);
  TMultiFolders &m = Find();
  TTemporaryFilesSeen lSeen;
  ASSERT_EQ(m.ProcessFolders(TaskSetAll), brCompleted) << m.LogLines.join(QLatin1Char('\n')).toStdString();

  const struct {
    const char *Folder;
    TFolderStatus Status;
    const char *Title; // nullptr: no gallery
    int Thumbnail;
  } kFolders[] = {{"", fsOK, "Total 10", 100},
                  {"2010", fsNone, nullptr, 0},
                  {"2011", fsOK, "Total 5", 0},
                  {"2011/rome", fsOK, "Rome in its own style", 40}};
  for (const auto &f : kFolders) {
    SCOPED_TRACE(f.Folder);
    const QString lTarget = fWeb + (*f.Folder ? QLatin1Char('/') + QLatin1String(f.Folder) : QString());
    EXPECT_EQ(Node(QLatin1String(f.Folder)).Status, f.Status);
    const QString lIndex = QString::fromUtf8(TTempFolder::Read(lTarget + QStringLiteral("/index.html")));
    if (!f.Title) {
      EXPECT_TRUE(lIndex.isEmpty());
      continue;
    }
    EXPECT_TRUE(lIndex.contains(QLatin1String(f.Title))) << lIndex.left(2000).toStdString();
    if (f.Thumbnail) {
      EXPECT_EQ(ThumbnailSide(lTarget), f.Thumbnail);
    }
  }
  // Everything is as before the batch.
  EXPECT_EQ(Settings.ThumbMaxWidth, 100);
  EXPECT_EQ(Settings.GalleryTitle, QStringLiteral("Total <FolderImageTotalCount>"));
  EXPECT_FALSE(MultiFolderProcessing);
  EXPECT_TRUE(RelPath_MFRootToIndex.isEmpty());
  EXPECT_EQ(GalleryFileService().SourceFolder(), fSource);
  EXPECT_EQ(m.StatusText.left(18), QStringLiteral("Processing ready ("));
  // The settings kept aside while Rome's style was in force never went into
  // a file, which a kill would have left behind.
  EXPECT_EQ(lSeen.Files, QStringList());
}

TEST_F(MultiFoldersTest, AFailedRunEndsTheBatchAFolderWithoutTargetDoesNot)
{
  // 2010's target cannot be made (a file is in the way): passed. Rome's own
  // style breaks its run: the batch ends there.
  fTemp.Write(QStringLiteral("web/2010"), "in the way");
  const QString lBroken = WriteStyle(QStringLiteral("broken.kls"), [] { Settings.ThumbColumnCount = 0; });
  SetFolder(QStringLiteral("2011/rome"), true, lBroken);
  MakePicture(QStringLiteral("zz/l.jpg"));
  TMultiFolders &m = Find();
  fDialogs.Push(mrOk); // "Unable to create target folder"
  fDialogs.Push(mrOk); // the run's error
  EXPECT_EQ(m.ProcessFolders(TaskSetAll), brFailed);
  const struct {
    const char *Folder;
    TFolderStatus Status;
  } kFolders[] = {{"", fsOK}, {"2010", fsError}, {"2011", fsOK}, {"2011/rome", fsError}, {"zz", fsNone}};
  for (const auto &f : kFolders) {
    EXPECT_EQ(Node(QLatin1String(f.Folder)).Status, f.Status) << f.Folder;
  }
  EXPECT_FALSE(QFileInfo::exists(fWeb + QStringLiteral("/zz")));
  EXPECT_GE(m.ErrorCount(), 1);
  EXPECT_TRUE(m.LogLines.filter(QStringLiteral(" | Error: ")).size() >= 1) << m.LogLines.join('\n').toStdString();
  EXPECT_EQ(Settings.ThumbColumnCount, 3);
  EXPECT_FALSE(MultiFolderProcessing);
}

namespace {

// Every file below aFolder by its path there.
QStringList FilesBelow(const QString &aFolder)
{
  QStringList lFiles;
  QDirIterator it(aFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext())
    lFiles << it.next().mid(aFolder.size());
  lFiles.sort();
  return lFiles;
}

// Root may read every folder; for the life of this object the calling thread
// (and the threads it starts) reads as any other user does.
class TNoReadOverride {
public:
  TNoReadOverride()
  {
    if (syscall(SYS_capget, &fHeader, fSaved) != 0)
      return;
    __user_cap_data_struct lLowered[2] = {fSaved[0], fSaved[1]};
    lLowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    fLowered = syscall(SYS_capset, &fHeader, lLowered) == 0;
  }
  ~TNoReadOverride()
  {
    if (fLowered)
      syscall(SYS_capset, &fHeader, fSaved);
  }

private:
  __user_cap_header_struct fHeader{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct fSaved[2] = {};
  bool fLowered = false;
};

} // namespace

// A target inside the source tree is never a source: a rerun makes the same
// galleries, not galleries of the last run's output.
TEST_F(MultiFoldersTest, ATargetInsideTheSourceTreeIsLeftOutOfTheSearch)
{
  fWeb = Path(QStringLiteral("out"));
  Settings.MFTargetFolder = fWeb;
  fDialogs.Push(mrOk); // "The target folder is inside the source folder."
  ASSERT_EQ(Find().ProcessFolders(TaskSetAll), brCompleted);
  const QStringList lFirst = FilesBelow(fWeb);
  ASSERT_FALSE(lFirst.isEmpty());
  fDialogs.Push(mrOk);
  TMultiFolders &m = Find();
  EXPECT_EQ(m.Nodes().size(), 4u);
  EXPECT_EQ(m.IndexOf(fWeb), -1);
  ASSERT_EQ(m.ProcessFolders(TaskSetAll), brCompleted);
  EXPECT_EQ(FilesBelow(fWeb), lFirst);
}

// A folder no one may read, for as long as the test runs (root's read
// override dropped with it).
struct TLockedFolder {
  explicit TLockedFolder(const QString &aFolder)
      : Folder(aFolder), Locked(QFile::setPermissions(aFolder, QFileDevice::Permissions()))
  {
  }
  ~TLockedFolder()
  {
    QFile::setPermissions(Folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  QString Folder;
  bool Locked;
  TNoReadOverride AsUser;
};

// A folder that cannot be read is an error of that folder, counted; the
// batch goes on with the others.
TEST_F(MultiFoldersTest, AnUnreadableFolderIsAnErrorOfThatFolder)
{
  MakePicture(QStringLiteral("locked/m.jpg"));
  const QString lLocked = Path(QStringLiteral("locked"));
  const TLockedFolder lLock(lLocked);
  ASSERT_TRUE(lLock.Locked);
  TMultiFolders &m = Find();
  EXPECT_EQ(m.ProcessFolders(TaskSetAll), brFailed);
  EXPECT_EQ(Node(QStringLiteral("locked")).Status, fsError);
  for (const char *lFolder : {"", "2010", "2011", "2011/rome"})
    EXPECT_EQ(Node(QLatin1String(lFolder)).Status, fsOK) << lFolder;
  EXPECT_EQ(m.ErrorCount(), 1) << m.LogLines.join('\n').toStdString();
  EXPECT_EQ(m.LogLines.filter(QStringLiteral(" | Error: Unable to read folder \"%1\": ").arg(lLocked)).size(), 1)
      << m.LogLines.join('\n').toStdString();
  EXPECT_FALSE(QFileInfo::exists(fWeb + QStringLiteral("/locked/index.html")));
}

// A "\" in a folder's name is part of that name, at its end too: such a
// folder is found, read and gets its gallery like any other.
TEST_F(MultiFoldersTest, AFolderNameWithABackslashIsOneFolder)
{
  const char *const kFolders[] = {"trip\\", "x\\y", "2011/rome\\"};
  for (const char *f : kFolders)
    MakePicture(QLatin1String(f) + QStringLiteral("/p.jpg"));
  TMultiFolders &m = Find();
  ASSERT_EQ(m.ProcessFolders(TaskSetAll), brCompleted) << m.LogLines.join(QLatin1Char('\n')).toStdString();
  for (const char *f : kFolders) {
    SCOPED_TRACE(f);
    const TFolderData &d = Node(QLatin1String(f));
    EXPECT_EQ(d.ImageCount, 1);
    EXPECT_EQ(d.Status, fsOK);
    EXPECT_EQ(d.TargetFolder, fWeb + QLatin1Char('/') + QLatin1String(f));
    EXPECT_TRUE(QFileInfo(d.TargetFolder + QStringLiteral("/index.html")).isFile());
  }
  // Nothing went to the names without it.
  for (const char *lStray : {"trip", "x/y"})
    EXPECT_FALSE(QFileInfo::exists(fWeb + QLatin1Char('/') + QLatin1String(lStray))) << lStray;
}

// A gallery made with a picture that could not be made is made, but the
// batch is no success: its closing line and its result say so.
TEST_F(MultiFoldersTest, AGalleryMadeWithAnErrorFailsTheBatch)
{
  const QString lClaim = MakePicture(QStringLiteral("2010/claim.jpg"));
  const QByteArray lClaimed = WithClaimedJpegSize(TTempFolder::Read(lClaim), 60000, 60000);
  QFile lFile(lClaim);
  ASSERT_TRUE(lFile.open(QIODevice::WriteOnly) && lFile.write(lClaimed) == lClaimed.size());
  lFile.close();
  const bool lWarn = std::exchange(Settings.WarnOnGalleryCreationExceptions, false);
  struct TRestore {
    bool Warn;
    ~TRestore() { Settings.WarnOnGalleryCreationExceptions = Warn; }
  } lRestore{lWarn};
  TMultiFolders &m = Find();
  EXPECT_EQ(m.ProcessFolders(TaskSetAll), brFailed);
  EXPECT_EQ(Node(QStringLiteral("2010")).Status, fsOK);
  EXPECT_EQ(m.ErrorCount(), 1) << m.LogLines.join('\n').toStdString();
}

// With subcategories each page links only the galleries the batch makes: a
// link back up the tree (skipped) and a folder that cannot be read (failed)
// get no tile, and the log says why.
TEST_F(MultiFoldersTest, SubcategoriesLinkOnlyTheGalleriesTheBatchMakes)
{
  Settings.SubcategoriesGenerate = true;
  ASSERT_TRUE(QFile::link(QStringLiteral(".."), Path(QStringLiteral("2010/loop"))));
  MakePicture(QStringLiteral("locked/m.jpg"));
  const QString lLocked = Path(QStringLiteral("locked"));
  const TLockedFolder lLock(lLocked);
  ASSERT_TRUE(lLock.Locked);
  TMultiFolders &m = Find();
  EXPECT_EQ(m.ProcessFolders(TaskSetAll), brFailed);
  const struct {
    const char *Page;      // below the target
    const char *Subfolder; // below the root
    const char *Tile;      // the subfolder's link on the page
    const char *Why;       // the log's reason when it has no tile; nullptr: it has one
  } kTiles[] = {
      {"index.html", "2010", "2010/index.html", nullptr},
      {"index.html", "2011", "2011/index.html", nullptr},
      {"index.html", "locked", "locked/index.html", "it cannot be read: "},
      {"2011/index.html", "2011/rome", "rome/index.html", nullptr},
      {"2010/index.html", "2010/loop", "loop/index.html", "it is not one of the folders the batch found"},
  };
  const QString lLog = m.LogLines.join(QLatin1Char('\n'));
  for (const auto &t : kTiles) {
    SCOPED_TRACE(t.Tile);
    const QString lPage = QString::fromUtf8(TTempFolder::Read(fWeb + QLatin1Char('/') + QLatin1String(t.Page)));
    ASSERT_FALSE(lPage.isEmpty());
    EXPECT_EQ(lPage.contains(QStringLiteral("href=\"%1\"").arg(QLatin1String(t.Tile))), !t.Why);
    if (t.Why) {
      EXPECT_TRUE(lLog.contains(QStringLiteral("Warning: The subfolder \"%1\" gets no subcategory: %2")
                                    .arg(Path(QLatin1String(t.Subfolder)), QLatin1String(t.Why))))
          << lLog.toStdString();
    }
  }
  // Every page, picture and style sheet a made page names is there.
  EXPECT_EQ(MissingLocalFiles(fWeb), QStringList());
  // The folder that failed is said as the batch's error.
  EXPECT_EQ(m.ErrorCount(), 1) << lLog.toStdString();
}

// The batch's closing line counts what its runs left out of a file from
// elsewhere, each item once, and the warnings its runs gave, and a command of
// the user's that fails fails the batch.
TEST_F(MultiFoldersTest, TheClosingLineSaysWhatTheRunsLeftOutOrFailed)
{
  SetFolder(QStringLiteral("2011"), false);
  SetFolder(QStringLiteral("2011/rome"), false);
  const bool lLog = std::exchange(Settings.LogActions, true);
  const bool lWarn = std::exchange(Settings.WarnOnGalleryCreationExceptions, false);
  struct TRestore {
    bool Log, Warn;
    ~TRestore()
    {
      Settings.LogActions = Log;
      Settings.WarnOnGalleryCreationExceptions = Warn;
      ClearHeldItems();
    }
  } lRestore{lLog, lWarn};
  const QString lFriend = fTemp.File(QStringLiteral("mail/friend.kln"));
  const struct {
    const char *RunBefore;
    bool Held;
    const char *Banner; // named for the index pages, and missing
    TBatchResult Result;
    const char *Closing;
  } kCases[] = {
      {"true", true, "", brCompleted,
       "Multi-folder processing completed; 1 item(s) left out until the file is allowed"},
      {"false", false, "", brFailed, "Multi-folder processing ended with errors: 2 of 2 galleries made, 2 error(s)"},
      {"true", false, "", brCompleted, "Multi-folder processing completed successfully"},
      {"true", false, "gone/top.png", brCompleted, "Multi-folder processing completed; 2 warning(s)"},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.RunBefore);
    Settings.RunBefore = QLatin1String(c.RunBefore);
    Settings.IndexTopBanner = *c.Banner;
    Settings.IndexBannerTopImage = *c.Banner ? fTemp.File(QLatin1String(c.Banner)) : QString();
    ClearHeldItems();
    if (c.Held)
      HoldFromElsewhere(
          {lFriend, sfkGallery, {}, {{hkCommand, QStringLiteral("RunBefore"), Settings.RunBefore, lFriend}}});
    QFile::remove(LogFileName());
    TMultiFolders &m = Find();
    EXPECT_EQ(m.ProcessFolders(TaskSetAll), c.Result) << m.LogLines.join('\n').toStdString();
    const QStringList lLines = QString::fromUtf8(TTempFolder::Read(LogFileName())).split(QStringLiteral("\r\n"));
    const QStringList lClosing = lLines.filter(QStringLiteral("Multi-folder processing "));
    ASSERT_FALSE(lClosing.isEmpty());
    EXPECT_TRUE(lClosing.last().endsWith(QLatin1String(c.Closing))) << lClosing.last().toStdString();
    EXPECT_TRUE(QFileInfo(fWeb + QStringLiteral("/2010/index.html")).isFile());
  }
}
