// The current gallery: opening, saving, the change check, the save question,
// new galleries and the style list.

#include "KelnoFilesFixture.h"

#include "common/AnotherAccount.h"
#include "core/DesignerServices.h"
#include "core/KelnoErrors.h"
#include "core/KelnoFiles.h"

#include <QFileInfo>

namespace {

class TRecordingDesigner : public TFormKelnoMainIntf {
public:
  void AddToFormCaption(const QString &aText) override { Captions << aText; }
  void MRUAdd(const QString &aFileName) override { Recent << aFileName; }
  void SetGUI() override { ++GUIRefreshes; }
  QStringList Captions;
  QStringList Recent;
  int GUIRefreshes = 0;
};

// Plugs the recording form and the scripted dialogs into the globals that the gallery code uses.
// Both globals outlive a single test, so whatever SetUp installs or a test replaces has to be
// undone in TearDown.
class KelnoGalleryTest : public KelnoFilesTest {
protected:
  void SetUp() override
  {
    KelnoFilesTest::SetUp();
    FormKelnoMain = &fDesigner;
    // Keeps a copy of the shared callbacks. Some tests replace them with lambdas that capture
    // their own locals by reference, and such a lambda must not be called once its test has
    // returned.
    fSavedDialogs = KelnoFileDialogs();
  }
  void TearDown() override
  {
    // The form is a member of this fixture and dies with it, so the global pointer is cleared
    // before it can dangle.
    FormKelnoMain = nullptr;
    KelnoFileDialogs() = fSavedDialogs;
    KelnoFilesTest::TearDown();
  }
  TRecordingDesigner fDesigner;
  TScriptedDialogService fDialogs;
  // Must stay declared after fDialogs: members are destroyed in reverse order, so the scope ends
  // while the service it points to still exists.
  TScopedDialogService fScope{&fDialogs};
  TKelnoFileDialogs fSavedDialogs;
};

} // namespace

TEST_F(KelnoGalleryTest, MissingFileRaisesAndChangesNothing)
{
  // These are marker values. An open that reset or partly loaded the settings before failing would
  // overwrite them.
  Settings.ThumbMaxWidth = 333;
  GalleryFileService().SetSourceFolder(QStringLiteral("/src"));
  const QString lMissing = fFolder.File(QStringLiteral("gone.kln"));
  // A missing file has to fail the same way whether it is opened as a gallery or as a style.
  for (bool lIsStyle : {false, true}) {
    try {
      OpenKelnoFile(lMissing, lIsStyle, true);
      // ADD_FAILURE records the failure without leaving the test, so the other value of lIsStyle
      // is still tried.
      ADD_FAILURE() << "no exception";
    } catch (const EKelnoException &e) {
      EXPECT_TRUE(e.Message().contains(lMissing)) << e.Message().toStdString();
    }
  }
  EXPECT_THROW(OpenNavigationPreset(lMissing), EKelnoException);
  EXPECT_EQ(Settings.ThumbMaxWidth, 333);
  EXPECT_EQ(GalleryFileService().SourceFolder(), QStringLiteral("/src"));
  EXPECT_TRUE(KelnoFileUnnamed);
  EXPECT_TRUE(fDesigner.Recent.isEmpty());
  // The opens above pass true as the last argument, which is the mode that can ask about unsaved
  // changes. A missing file must be refused without putting that question to the user.
  EXPECT_TRUE(fDialogs.Asked.empty());
}

// Read as an account that may not read it: root, who runs the tests, reads
// every file.
TEST_F(KelnoGalleryTest, UnreadableFileRaisesAndChangesNothing)
{
  const QString lFile = fFolder.Write(QStringLiteral("locked.kln"), "[HTML]\r\nThumbMaxWidth=1\r\n");
  QFile::setPermissions(lFile, QFileDevice::WriteOwner);
  Settings.ThumbMaxWidth = 333;
  {
    // The other account applies only inside this block, so the checks after it run under the
    // original one again.
    const TAsNobody lNobody({fFolder.Path()});
    // Checks the precondition first: if the file could still be read, the expected exception would
    // say nothing about unreadable files.
    ASSERT_FALSE(QFile(lFile).open(QIODevice::ReadOnly)) << "this thread reads the file";
    EXPECT_THROW(OpenKelnoFile(lFile, false, false), EKelnoException);
  }
  EXPECT_EQ(Settings.ThumbMaxWidth, 333);
  EXPECT_TRUE(KelnoFileUnnamed);
}

TEST_F(KelnoGalleryTest, AnOversizedFileIsRefusedByNameAndChangesNothing)
{
  // The file begins with a valid setting, so reading even its start would turn the 333 below into
  // 1.
  const QString lFile = fFolder.Write(QStringLiteral("huge.kln"), "[HTML]\r\nThumbMaxWidth=1\r\n");
  QFile lHuge(lFile);
  ASSERT_TRUE(lHuge.resize(qint64(1) << 30)); // sparse: costs no disk
  Settings.ThumbMaxWidth = 333;
  try {
    OpenKelnoFile(lFile, false, false);
    ADD_FAILURE() << "no error";
  } catch (const EKelnoException &e) {
    EXPECT_NE(QString::fromUtf8(e.what()).indexOf(lFile), -1) << e.what();
  }
  EXPECT_EQ(Settings.ThumbMaxWidth, 333);
  EXPECT_TRUE(KelnoFileUnnamed);
}

TEST_F(KelnoGalleryTest, RealSaveMakesTheCurrentGalleryAndTheRecentEntry)
{
  const QString lFile = fFolder.File(QStringLiteral("trip.kln"));
  // Neither a save with the last argument true nor a style save may become the current gallery.
  // The list comparisons at the end hold only if these two calls added no caption and no recent
  // entry.
  SaveKelnoFile(fFolder.File(QStringLiteral("temp.kln")), false, true);
  SaveKelnoFile(fFolder.File(QStringLiteral("style.kls")), true, false);
  EXPECT_TRUE(KelnoFileUnnamed);
  SaveKelnoFile(lFile, false, false);
  EXPECT_EQ(KelnoFileName, lFile);
  EXPECT_FALSE(KelnoFileUnnamed);
  EXPECT_EQ(fDesigner.Captions, QStringList{QStringLiteral("trip.kln")});
  EXPECT_EQ(fDesigner.Recent, QStringList{lFile});
}

TEST_F(KelnoGalleryTest, ChangeCheckComparesWithTheFileInMemory)
{
  const QString lFile = fFolder.File(QStringLiteral("c.kln"));
  SaveKelnoFile(lFile, false, false);
  EXPECT_FALSE(KelnoFileHasChanged());
  Settings.ThumbQuality = 55;
  EXPECT_TRUE(KelnoFileHasChanged());
  // Putting the saved value back makes the gallery unchanged again, so the check compares contents
  // and does not remember that something was once modified.
  Settings.ThumbQuality = 85;
  EXPECT_FALSE(KelnoFileHasChanged());
  Settings.KelnoVersion.Build += 1;
  EXPECT_TRUE(KelnoFileHasChanged()) << "another program version rewrites the file";

  // A file written by hand or by an earlier release holds the same settings
  // in other bytes: unchanged until a setting changes.
  const QString lOld = fFolder.Write(QStringLiteral("old.kln"), "[General]\r\nTargetFolder=/t\r\n");
  OpenKelnoFile(lOld, false, false);
  EXPECT_FALSE(KelnoFileHasChanged());
  Settings.ThumbQuality = 55;
  EXPECT_TRUE(KelnoFileHasChanged());
  // The two files are c.kln and old.kln; one left over from a change check would raise the count.
  EXPECT_EQ(QDir(fFolder.Path()).entryList(QDir::Files).size(), 2) << "no temporary file left behind";
}

TEST_F(KelnoGalleryTest, UnnamedGalleryComparesWithItsBaseline)
{
  // A real file called "Unnamed" is never taken for the unnamed gallery.
  QDir::setCurrent(fFolder.Path());
  fFolder.Write(QStringLiteral("Unnamed"), "[Version]\r\n");
  NewGallery(true, QStringLiteral("/new/source"));
  EXPECT_TRUE(KelnoFileUnnamed);
  EXPECT_EQ(GalleryFileService().SourceFolder(), QStringLiteral("/new/source"));
  EXPECT_EQ(fDesigner.GUIRefreshes, 1);
  EXPECT_FALSE(KelnoFileHasChanged());
  Settings.ThumbRowCount = 9;
  EXPECT_TRUE(KelnoFileHasChanged());
  // The current directory belongs to the whole process, so later tests must not inherit this
  // test's folder.
  QDir::setCurrent(QDir::tempPath());
}

TEST_F(KelnoGalleryTest, SaveQuestion)
{
  const QString lFile = fFolder.File(QStringLiteral("q.kln"));
  SaveKelnoFile(lFile, false, false);
  // True means the caller may go on: nothing to save, answered No, or saved after Yes. Only Cancel
  // gives false here.
  EXPECT_TRUE(KelnoFileSaveChangesAsk());
  EXPECT_TRUE(fDialogs.Asked.empty()) << "nothing changed, nothing asked";

  Settings.ThumbRowCount = 9;
  fDialogs.Push(mrCancel);
  EXPECT_FALSE(KelnoFileSaveChangesAsk());
  EXPECT_EQ(fDialogs.Asked.back().Msg, QStringLiteral("Save changes to \"%1\"?").arg(lFile));
  fDialogs.Push(mrNo);
  EXPECT_TRUE(KelnoFileSaveChangesAsk());
  // No lets the caller go on but neither saves nor discards, so the change is still pending for
  // the next question.
  EXPECT_TRUE(KelnoFileHasChanged());
  fDialogs.Push(mrYes);
  EXPECT_TRUE(KelnoFileSaveChangesAsk());
  EXPECT_FALSE(KelnoFileHasChanged());

  // Cancelled: the gallery to open is not read.
  const QString lOther = fFolder.File(QStringLiteral("other.kln"));
  // This copy holds 9 rows and does not become the current gallery. With 2 set in memory
  // afterwards, a result of 9 would show that the file was read despite Cancel.
  SaveKelnoFile(lOther, false, true);
  Settings.ThumbRowCount = 2;
  fDialogs.Push(mrCancel);
  OpenKelnoFile(lOther, false, true);
  EXPECT_EQ(Settings.ThumbRowCount, 2);
  EXPECT_EQ(KelnoFileName, lFile);
}

TEST_F(KelnoGalleryTest, UnnamedGallerySavedThroughTheDialog)
{
  NewGallery(true, QString());
  Settings.ThumbRowCount = 9;
  const QString lChosen = fFolder.File(QStringLiteral("chosen.kln"));
  QString lProposed;
  // An unnamed gallery has no path to write to, so answering Yes leads on to this callback, which
  // supplies the file name.
  KelnoFileDialogs().AskSaveFileName = [&](const QString &, const QString &, const QString &aProposed,
                                           const QString &) {
    lProposed = aProposed;
    return lChosen;
  };
  fDialogs.Push(mrYes);
  EXPECT_TRUE(KelnoFileSaveChangesAsk());
  EXPECT_EQ(lProposed, QStringLiteral("Unnamed"));
  EXPECT_EQ(KelnoFileName, lChosen);
  EXPECT_EQ(Settings.LastOpenFileFolder, fFolder.Path());
  EXPECT_TRUE(QFileInfo(lChosen).isFile());

  KelnoFileDialogs().AskSaveFileName = [](const QString &, const QString &, const QString &, const QString &) {
    // An empty name means the dialog was cancelled, and the save then reports false.
    return QString();
  };
  EXPECT_FALSE(SaveKelnoFileWithDialog());
}

TEST_F(KelnoGalleryTest, NewGalleryFromTheChosenStyle)
{
  Settings.ThumbMaxWidth = 640;
  SaveKelnoFile(fFolder.File(QStringLiteral("wide.kls")), true, false);
  // Resets the settings after the style is saved, so the 640 expected below can only come from the
  // style file.
  Settings = TKelnoSettings();
  Settings.TargetFolder = QStringLiteral("/old/target");

  KelnoFileDialogs().AskNewGallery = [](QString &) { return false; };
  NewGallery(false, QStringLiteral("/x"));
  EXPECT_EQ(Settings.TargetFolder, QStringLiteral("/old/target")) << "not confirmed: nothing changes";

  KelnoFileDialogs().AskNewGallery = [&](QString &aStyle) {
    aStyle = fFolder.File(QStringLiteral("wide.kls"));
    return true;
  };
  NewGallery(false, QStringLiteral("/x"));
  EXPECT_EQ(Settings.TargetFolder, QString());
  EXPECT_EQ(Settings.ThumbMaxWidth, 640);
  EXPECT_EQ(KelnoFileName, QStringLiteral("Unnamed"));
  // The baseline is taken after the style is applied; otherwise the width of 640 would already
  // count as an unsaved change.
  EXPECT_FALSE(KelnoFileHasChanged());
}

TEST_F(KelnoGalleryTest, PasswordsKeepTheFilePrivate)
{
  const QString lFile = fFolder.File(QStringLiteral("pw.kln"));
  SaveKelnoFile(lFile, false, true); // an existing file's mode is not kept
  PublishFTPSettings.Password = QStringLiteral("scrambled");
  SaveKelnoFile(lFile, false, true);
  // Qt also reports the rights of the current user, which depend on who runs the test, so those
  // bits are masked out. What remains must be exactly owner read and write; any group or other bit
  // fails.
  EXPECT_EQ(QFileInfo(lFile).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const QString lStyle = fFolder.File(QStringLiteral("pw.kls"));
  SaveKelnoFile(lStyle, true, false);
  // The password is still set in memory here, so its absence shows that a style save leaves it
  // out.
  EXPECT_FALSE(TTempFolder::Read(lStyle).contains("scrambled"));
}

TEST_F(KelnoGalleryTest, StyleListNamesTheUsersStylesFirstThenTheShippedOnes)
{
  QDir(fFolder.Path()).mkpath(QStringLiteral("shipped"));
  QDir(fFolder.Path()).mkpath(QStringLiteral("user/Gallery"));
  Settings.GalleryStylesPath = fFolder.File(QStringLiteral("shipped")) + QLatin1Char('/');
  Settings.UserLayoutsPath = fFolder.File(QStringLiteral("user")) + QLatin1Char('/');
  for (const char *lName : {"shipped/Blue.kls", "shipped/Dark sky.kls", "shipped/notes.txt", "shipped/Gallery.kln",
                            "shipped/Mine.kls", "user/Gallery/Mine.kls", "user/Gallery/Autumn.kls"})
    fFolder.Write(QLatin1String(lName), "[Version]\r\n");
  // A directory with the style extension must not be listed as a style.
  QDir(fFolder.Path()).mkdir(QStringLiteral("shipped/folder.kls"));
  // The old entry shows that the list is replaced, not appended to.
  QStringList lList{QStringLiteral("stale")};
  GetGalleryStyleList(lList);
  // Each group is sorted by itself: Autumn and Mine from the user, then Blue and Dark sky. The
  // shipped Mine is dropped because the user has one of that name, and the .txt and .kln files do
  // not count.
  EXPECT_EQ(lList, (QStringList{"Autumn", "Mine", "Blue", "Dark sky"}));
  EXPECT_EQ(GalleryStyleFileName(QStringLiteral("Mine")), fFolder.File(QStringLiteral("user/Gallery/Mine.kls")));
  EXPECT_EQ(GalleryStyleFileName(QStringLiteral("Blue")), fFolder.File(QStringLiteral("shipped/Blue.kls")));
  EXPECT_EQ(GalleryStyleFileName(QStringLiteral("Gone")), QString());
  EXPECT_EQ(UserGalleryStylesPath(), fFolder.File(QStringLiteral("user/Gallery/")));

  // The default style of a new gallery is found in either folder.
  fFolder.Write(QStringLiteral("user/Gallery/Autumn.kls"), "[ThumbNail]\r\nThumbColumnCount=7\r\n");
  // Autumn exists only in the user's folder and now holds 7 columns, so the count checked below
  // proves that this file was found and read.
  Settings.DefaultGalleryStyle = QStringLiteral("Autumn");
  NewGallery(true, QString());
  EXPECT_EQ(Settings.ThumbColumnCount, 7);
}

TEST_F(KelnoGalleryTest, PicturesMovedAwayAreFoundInTheProgramFolders)
{
  QDir(fFolder.Path()).mkpath(QStringLiteral("Banners"));
  QDir(fFolder.Path()).mkpath(QStringLiteral("Buttons"));
  Settings.BannersFolder = fFolder.File(QStringLiteral("Banners"));
  Settings.ButtonsFolder = fFolder.File(QStringLiteral("Buttons"));
  const QString lShippedBanner = fFolder.Write(QStringLiteral("Banners/top.png"), "png");
  const QString lShippedButton = fFolder.Write(QStringLiteral("Buttons/home.gif"), "gif");
  const QString lOwn = fFolder.Write(QStringLiteral("own.png"), "png");
  const QString lFile =
      fFolder.Write(QStringLiteral("moved.kln"), QStringLiteral("[Banners]\r\n"
                                                                "IndexBannerTopImage=/gone/top.png\r\n"
                                                                "IndexBannerBottomImage=%1\r\n"
                                                                "ImageBannerTopImage=/gone/other.png\r\n"
                                                                "[HTML]\r\n"
                                                                "IndexNavHomeImage=/gone/home.gif\r\n")
                                                     .arg(lOwn)
                                                     .toUtf8());
  // Covers the outcomes in turn: top.png is gone but Banners has that file name, so the path is
  // redirected; own.png exists and is kept; other.png is found nowhere, so its stored path stays;
  // home.gif is looked up in Buttons.
  OpenKelnoFile(lFile, false, false);
  EXPECT_EQ(Settings.IndexBannerTopImage, lShippedBanner);
  EXPECT_EQ(Settings.IndexBannerBottomImage, lOwn);
  EXPECT_EQ(Settings.ImageBannerTopImage, QStringLiteral("/gone/other.png"));
  EXPECT_EQ(Settings.IndexNavHomeImage, lShippedButton);
}

TEST_F(KelnoGalleryTest, BackgroundColoursKeepHTMLColoursAndDropOthers)
{
  struct {
    const char *Stored;
    const char *Read;
  } const kCases[] = {
      {"#FFF", "#FFF"},                                     // short hex: the converter reads it
      {"silver", "silver"},                                 // one of the sixteen HTML names
      {"#1A2b3C", "#1A2b3C"}, {"lightgoldenrodyellow", ""}, // a name only other programs know
      {"nonsense", ""},
  };
  // Settings carry over between rounds, so the order matters: "lightgoldenrodyellow" follows
  // "#1A2b3C" and must give an empty string, which shows that a rejected colour clears the
  // previous value.
  for (const auto &c : kCases) {
    const QString lFile =
        fFolder.Write(QStringLiteral("colour.kln"), QByteArray("[ThumbNail]\r\nThumbnailBackgroundColor=") + c.Stored
                                                        + "\r\n[Images]\r\nImageBackgroundColor=" + c.Stored + "\r\n");
    OpenKelnoFile(lFile, false, false);
    EXPECT_EQ(Settings.ThumbnailBackgroundColor, QLatin1String(c.Read)) << c.Stored;
    EXPECT_EQ(Settings.ImageBackgroundHTMLColor, QLatin1String(c.Read)) << c.Stored;
  }
}
