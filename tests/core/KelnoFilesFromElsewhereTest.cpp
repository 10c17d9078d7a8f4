// Gallery, style and navigation files from elsewhere: their run commands,
// the files they name wherever these lie, the folder they would write to and
// names no web server should get are held until the user allows the file;
// the program's shipped data never is. The files this account wrote are
// known by their digests.

#include "KelnoFilesFixture.h"
#include "common/AnotherAccount.h"

#include "core/FrmFileFromElsewhere.h"
#include "core/GallerySettings.h"
#include "core/HeldFromElsewhere.h"
#include "core/KelnoDigestZip.h"
#include "core/KelnoErrors.h"
#include "core/KelnoFiles.h"
#include "core/KelnoIO.h"
#include "core/KnownSettingsFiles.h"
#include "core/ShownText.h"
#include "platform/Digest.h"
#include "platform/FileLock.h"
#include "platform/SaveFileCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <functional>
#include <sys/stat.h>
#include <thread>

namespace {

class KelnoFromElsewhereTest : public KelnoFilesTest {
protected:
  void SetUp() override
  {
    KelnoFilesTest::SetUp();
    ClearHeldItems();
    Settings.KelnoAppDataPath = fFolder.File(QStringLiteral("data/"));
    Settings.SaveRunOptionsInGalleryFiles = true;
    fSavedDialogs = KelnoFileDialogs();
    KelnoFileDialogs().ConfirmFromElsewhere = [this](const TFileFromElsewhere &aFile) {
      Asked.push_back(aFile);
      return Allow;
    };
    QDir().mkpath(fFolder.File(QStringLiteral("mail")));
    QDir().mkpath(fFolder.File(QStringLiteral("private")));
    fPrivate = fFolder.Write(QStringLiteral("private/id_rsa"), "-----BEGIN OPENSSH PRIVATE KEY-----\n");
    fOwn = fFolder.Write(QStringLiteral("mail/notes.txt"), "the style's own file");
  }
  void TearDown() override
  {
    KelnoFileDialogs() = fSavedDialogs;
    ClearHeldItems();
    KelnoFilesTest::TearDown();
  }

  // A gallery file as a mail brings it, beside the style's own files.
  QString MailedGallery() const
  {
    const QString lText =
        QStringLiteral("[General]\r\nSourceFolder=%1\r\nTargetFolder=%2\r\n"
                       "TargetFolderType=2\r\n\r\n[HTML]\r\nUserFilesIndexPage=%3;%4\r\n"
                       "IndexBackground=%3\r\nTableBackground=%4\r\n\r\n"
                       "[Run]\r\nRunBefore=touch before\r\nRunAfter=sh -c \"id > x\"\r\n")
            .arg(fFolder.File(QStringLiteral("photos")), fFolder.File(QStringLiteral("victim")), fPrivate, fOwn);
    return fFolder.Write(QStringLiteral("mail/gallery.kln"), lText.toUtf8());
  }

  static QStringList Held()
  {
    QStringList l;
    for (const THeldItem &i : HeldItems())
      l << i.Key + QLatin1Char('=') + i.Value;
    return l;
  }

  std::vector<TFileFromElsewhere> Asked;
  bool Allow = false;
  TKelnoFileDialogs fSavedDialogs;
  QString fPrivate, fOwn;
};

} // namespace

TEST_F(KelnoFromElsewhereTest, WhatAFileFromElsewhereAsksForIsHeldUntilAllowed)
{
  const QString lGallery = MailedGallery();
  OpenKelnoFile(lGallery, false, false);
  ASSERT_EQ(Asked.size(), 1u);
  const QStringList lExpected = {QStringLiteral("RunBefore=touch before"),
                                 QStringLiteral("RunAfter=sh -c \"id > x\""),
                                 QStringLiteral("UserFilesIndexPage=") + fPrivate,
                                 QStringLiteral("UserFilesIndexPage=") + fOwn,
                                 QStringLiteral("IndexBackground=") + fPrivate,
                                 QStringLiteral("TableBackground=") + fOwn,
                                 QStringLiteral("TargetFolder=") + fFolder.File(QStringLiteral("victim"))};
  EXPECT_EQ(Held(), lExpected);
  // Only held: the settings are the file's.
  EXPECT_EQ(Settings.RunBefore, QStringLiteral("touch before"));
  EXPECT_EQ(Settings.TableBackground, fOwn);
  EXPECT_NE(HeldCommand(QStringLiteral("sh -c \"id > x\"")), nullptr);
  EXPECT_NE(HeldFile(fFolder.File(QStringLiteral("private/../private/id_rsa"))), nullptr);
  EXPECT_EQ(HeldFile(fFolder.File(QStringLiteral("mail/gallery.kln"))), nullptr);
  EXPECT_NE(HeldTarget(fFolder.File(QStringLiteral("victim/"))), nullptr);
  EXPECT_EQ(HeldTarget(fFolder.File(QStringLiteral("elsewhere"))), nullptr);
  EXPECT_TRUE(HeldReason(HeldItems()[0]).contains(lGallery));

  // Declined and saved, the file keeps what it asks for and stays unknown:
  // a save allows nothing. The question and the log then say that this
  // account saved it, File > Open of it as well; a byte changed outside
  // makes it a file written elsewhere again.
  EXPECT_FALSE(Asked[0].SavedHere);
  SaveKelnoFile(lGallery, false, false);
  EXPECT_TRUE(Lines(lGallery).contains(QStringLiteral("RunBefore=touch before")));
  const auto lSaysSaved = [](const TFileFromElsewhere &aFile) {
    const QString lReason = HeldReason(aFile.Items.front());
    const QString lText = TFormFileFromElsewhere(aFile).LabelExplanation->text();
    const bool lSaved = lText.contains(QStringLiteral("This account saved this version"))
                        && lReason.contains(QStringLiteral("This account saved this version"));
    const bool lElsewhere = lText.contains(QStringLiteral("neither saved nor allowed"))
                            && lReason.contains(QStringLiteral("neither saved nor allowed"));
    EXPECT_NE(lSaved, lElsewhere) << lText.toStdString() << '\n' << lReason.toStdString();
    return lSaved;
  };
  for (const bool lAsFileOpen : {false, true}) {
    OpenKelnoFile(lGallery, false, lAsFileOpen);
    ASSERT_FALSE(Asked.empty());
    EXPECT_TRUE(Asked.back().SavedHere);
    EXPECT_TRUE(lSaysSaved(Asked.back()));
    EXPECT_EQ(Held(), lExpected);
  }
  EXPECT_EQ(Asked.size(), 3u);
  EXPECT_FALSE(lSaysSaved(Asked.front()));
  {
    QFile lFile(lGallery);
    ASSERT_TRUE(lFile.open(QIODevice::Append));
    lFile.write("\r\n");
  }
  OpenKelnoFile(lGallery, false, false);
  EXPECT_FALSE(lSaysSaved(Asked.back()));
  SaveKelnoFile(lGallery, false, false);

  // Allowed once, it is known from then on.
  Allow = true;
  OpenKelnoFile(lGallery, false, false);
  EXPECT_TRUE(HeldItems().empty());
  OpenKelnoFile(lGallery, false, false);
  EXPECT_EQ(Asked.size(), 5u);
  EXPECT_TRUE(HeldItems().empty());
}

TEST_F(KelnoFromElsewhereTest, FilesThisAccountWroteAreKnown)
{
  Settings.RunBefore = QStringLiteral("make-thumbs.sh");
  Settings.UserFilesImagePages = fPrivate;
  Settings.TargetFolderType = tftOther;
  Settings.TargetFolder = fFolder.File(QStringLiteral("web"));
  const QString lGallery = fFolder.File(QStringLiteral("mine/gallery.kln"));
  QDir().mkpath(fFolder.File(QStringLiteral("mine")));
  SaveKelnoFile(lGallery, false, false);
  const QString lStyle = fFolder.File(QStringLiteral("mine/style.kls"));
  SaveKelnoFile(lStyle, true, false);
  for (const auto &[lFile, lIsStyle] : {std::pair{lGallery, false}, std::pair{lStyle, true}}) {
    OpenKelnoFile(lFile, lIsStyle, false);
    EXPECT_TRUE(Asked.empty()) << lFile.toStdString();
    EXPECT_TRUE(HeldItems().empty()) << lFile.toStdString();
    EXPECT_EQ(Settings.RunBefore, QStringLiteral("make-thumbs.sh"));
  }
  // A byte changed by hand makes it a file from elsewhere again.
  QFile lFile(lGallery);
  ASSERT_TRUE(lFile.open(QIODevice::Append));
  lFile.write("\r\n");
  lFile.close();
  OpenKelnoFile(lGallery, false, false);
  EXPECT_EQ(Asked.size(), 1u);
}

// Its own folder is no boundary: a gallery saved into the home folder names
// what lies there. Only the program's shipped data, by whatever installation's
// path it is named, is taken as it is; the user's own file is not held at all.
TEST_F(KelnoFromElsewhereTest, WhatItNamesIsHeldWhereverItLiesButShippedData)
{
  enum TOrigin { oElsewhere, oOwn };
  // "%h" is the folder the file lies in, "%s" this installation's shipped data.
  const struct {
    const char *Name;
    TOrigin Origin;
    const char *Sections;
    QStringList Held;     // "Key=Value"
    QStringList Settings; // "Setting=Value" once read
  } kCases[] = {
      {"a private key beside it",
       oElsewhere,
       "[HTML]\r\nUserFilesIndexPage=%h/.ssh/id_rsa\r\nTemplateIndexFileName=.ssh/id_rsa\r\n",
       {"UserFilesIndexPage=%h/.ssh/id_rsa", "TemplateIndexFileName=%h/.ssh/id_rsa"},
       {}},
      {"its target in its own folder",
       oElsewhere,
       "[General]\r\nTargetFolderType=2\r\nTargetFolder=%h/web\r\n",
       {"TargetFolder=%h/web"},
       {}},
      {"a subfolder of its own folder as source",
       oElsewhere,
       "[General]\r\nSourceFolder=%h\r\nTargetFolderType=1\r\nTargetSubFolder=web\r\n",
       {"TargetSubFolder=%h/web"},
       {}},
      {"a publish of a folder",
       oElsewhere,
       "[Publish]\r\nPublishType=1\r\nLocalFolder=.ssh\r\n",
       {"LocalFolder=%h/.ssh"},
       {}},
      {"a publish of the gallery", oElsewhere, "[Publish]\r\nPublishType=0\r\nLocalFolder=%h/.ssh\r\n", {}, {}},
      {"an effect picture", oElsewhere, "[ImageBorder]\r\nMark=%h/me.jpg\r\n", {"ImageBorder=%h/me.jpg"}, {}},
      {"names a web server may run or a shell read",
       oElsewhere,
       "[HTML]\r\nIndexFileNameExtension=php\r\nRSSFileName=.profile\r\n[Thumbnails]\r\nThumbFilePrefix=x.php.\r\n",
       {"ThumbFilePrefix=x.php.", "IndexFileNameExtension=php", "RSSFileName=.profile"},
       {"IndexFileNameExtension=html", "RSSFileName=rss.xml", "ThumbFilePrefix=tn"}},
      {"ordinary web names",
       oElsewhere,
       "[HTML]\r\nIndexFileNameExtension=HTM\r\nRSSFileName=photos.rss\r\n[Thumbnails]\r\nThumbFilePrefix=small_\r\n",
       {},
       {"IndexFileNameExtension=HTM", "RSSFileName=photos.rss", "ThumbFilePrefix=small_"}},
      // Folders of the gallery's files lie one level below its target and
      // are no hidden ones; the defaults stand in, and for the style sheets'
      // folder, whose default is a web address, the style sheets beside the
      // pages.
      {"folder names a shell or a web server would read",
       oElsewhere,
       "[File Locations]\r\nImagesLocation=.ssh\r\nThumbnailsLocation=.config/autostart\r\n"
       "NavImagesLocation=kelno\\..\\..\r\nOrigImagesLocation=../originals\r\nStyleSheetsLocationType=2\r\n"
       "StyleSheetsLocation=.well-known\r\n",
       {"NavImagesLocation=kelno\\..\\..", "ThumbnailsLocation=.config/autostart", "ImagesLocation=.ssh",
        "OrigImagesLocation=../originals", "StyleSheetsLocation=.well-known"},
       {"ImagesLocation=images", "ThumbnailsLocation=thumbnails", "NavImagesLocation=kelnoimages",
        "OrigImagesLocation=originalimages", "StyleSheetsLocationType=1"}},
      {"a hidden folder under the early key",
       oElsewhere,
       "[Images]\r\nImagesSubfolder=.ssh\r\n",
       {"ImagesLocation=.ssh"},
       {"ImagesLocation=images"}},
      {"ordinary folder names, and folders the user keeps elsewhere",
       oElsewhere,
       "[File Locations]\r\nImagesLocation=my.pictures\r\nImagesHTMLLocation=pages\r\n"
       "ThumbnailsLocationType=2\r\nThumbnailsLocation=/srv/www/.thumbs\r\nStyleSheetsLocationType=2\r\n",
       {},
       {"ImagesLocation=my.pictures", "ImagesHTMLLocation=pages", "ThumbnailsLocation=/srv/www/.thumbs",
        "StyleSheetsLocation=https://www.example.com/stylesheets/"}},
      {"shipped pictures by name, by this installation's path and by another's",
       oElsewhere,
       "[HTML]\r\nIndexNavHomeImage=TSign_purple_home.gif\r\nIndexNavUpImage=%s/Buttons/TSign_purple_up.gif\r\n"
       "IndexBackground=%h/old/share/kelno/Backgrounds/Paper.png\r\n"
       "UserFilesImagePages=%s/Buttons/TSign_purple_up.gif\r\n"
       "[Banners]\r\nImageBannerTopImage=/opt/kelno/resources/Banners/Dusk.png\r\n"
       "[ImageBorder]\r\nMark=%s/Masks/Oval.png\r\n",
       {},
       {"IndexNavHomeImage=%s/Buttons/TSign_purple_home.gif", "IndexNavUpImage=%s/Buttons/TSign_purple_up.gif",
        "IndexBackground=%s/Backgrounds/Paper.png", "ImageBannerTopImage=%s/Banners/Dusk.png"}},
      {"its own file naming what lies beside it",
       oOwn,
       "[General]\r\nTargetFolderType=2\r\nTargetFolder=%h/web\r\n[HTML]\r\nUserFilesIndexPage=%h/.ssh/id_rsa\r\n"
       "RSSFileName=.feed.xml\r\n[Publish]\r\nPublishType=1\r\nLocalFolder=%h/.ssh\r\n[ImageBorder]\r\nMark=%h/"
       "me.jpg\r\n",
       {},
       {"RSSFileName=.feed.xml"}},
  };
  const QString lHome = fFolder.File(QStringLiteral("home"));
  Settings.ButtonsFolder = KelnoShippedDataPath() + QStringLiteral("Buttons");
  QString lShipped = KelnoShippedDataPath();
  lShipped.chop(1);
  const auto lFill = [&](QString aText) {
    return aText.replace(QStringLiteral("%h"), lHome).replace(QStringLiteral("%s"), lShipped);
  };
  fFolder.Write(QStringLiteral("home/.ssh/id_rsa"), "-----BEGIN OPENSSH PRIVATE KEY-----\n");
  fFolder.Write(QStringLiteral("home/old/share/kelno/Backgrounds/Paper.png"), "another installation's");
  const QString lSaved = QDir::currentPath();
  QDir::setCurrent(lHome);
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    Asked.clear();
    const QString lGallery =
        fFolder.Write(QStringLiteral("home/holiday.kln"), lFill(QLatin1String(c.Sections)).toUtf8());
    if (c.Origin == oOwn)
      KnownSettingsFiles().Remember(TTempFolder::Read(lGallery));
    OpenKelnoFile(lGallery, false, false);
    QStringList lHeld;
    for (const QString &h : c.Held)
      lHeld << lFill(h);
    EXPECT_EQ(Held(), lHeld);
    EXPECT_EQ(Asked.size(), lHeld.isEmpty() ? 0u : 1u);
    for (const QString &lSetting : c.Settings) {
      const QString lName = lSetting.section(QLatin1Char('='), 0, 0);
      EXPECT_EQ(FindGallerySetting(lName)->GetText(Settings).toStdString(),
                lFill(lSetting.section(QLatin1Char('='), 1)).toStdString());
    }
  }
  QDir::setCurrent(lSaved);
}

// The style sheets' folder held, the pages link the style sheets the
// gallery writes beside them, not those at the default's web address.
TEST_F(KelnoFromElsewhereTest, AHeldStyleSheetFolderLinksNoOtherHost)
{
  const QString lGallery =
      fFolder.Write(QStringLiteral("mail/gallery.kln"),
                    "[File Locations]\r\nStyleSheetsLocationType=2\r\nStyleSheetsLocation=.well-known\r\n");
  OpenKelnoFile(lGallery, false, false);
  ASSERT_EQ(Held(), QStringList{QStringLiteral("StyleSheetsLocation=.well-known")});
  EXPECT_EQ(Settings.StyleSheetsLocationType, sslHTMLFolder);
  EXPECT_TRUE(HeldReason(HeldItems()[0])
                  .contains(QStringLiteral("\".well-known\"; until then the gallery's own style sheets beside its "
                                           "pages stand in for it\".")))
      << HeldReason(HeldItems()[0]).toStdString();
}

// An effect asks about its pictures as it draws: a held file that an effect
// draws is told as drawn, though another setting names it first.
TEST_F(KelnoFromElsewhereTest, APictureAnEffectDrawsIsToldAsDrawn)
{
  const QString lGallery = fFolder.Write(
      QStringLiteral("mail/gallery.kln"),
      QStringLiteral("[HTML]\r\nIndexBackground=%1\r\n[ImageBorder]\r\nMark=%1\r\n").arg(fPrivate).toUtf8());
  OpenKelnoFile(lGallery, false, false);
  ASSERT_EQ(Held(),
            QStringList({QStringLiteral("IndexBackground=") + fPrivate, QStringLiteral("ImageBorder=") + fPrivate}));
  EXPECT_TRUE(HeldFilesNow().Reason(fPrivate).startsWith(
      QStringLiteral("Left out: \"Draw into the gallery's pictures (ImageBorder): ") + fPrivate + QLatin1Char('"')))
      << HeldFilesNow().Reason(fPrivate).toStdString();
  EXPECT_TRUE(HeldFilesNow().Reason(fOwn).isEmpty());
}

// A gallery names the program's own buttons by their bare names, as a new
// gallery does: a copy opened on another account (or installation) asks
// about the user's own button alone.
TEST_F(KelnoFromElsewhereTest, ASavedGalleryNamesShippedButtonsByTheirNames)
{
  Settings.ButtonsFolder = KelnoShippedDataPath() + QStringLiteral("Buttons");
  const QString lShipped = Settings.ButtonsFolder + QStringLiteral("/TSign_purple_home.gif");
  const QString lOwn = fFolder.Write(QStringLiteral("mine/up.gif"), "GIF89a");
  Settings.IndexNavHomeImage = lShipped;
  Settings.IndexNavUpImage = lOwn;
  const QString lGallery = fFolder.File(QStringLiteral("mine/gallery.kln"));
  SaveKelnoFile(lGallery, false, false);
  EXPECT_TRUE(Lines(lGallery).contains(QStringLiteral("IndexNavHomeImage=TSign_purple_home.gif")));
  EXPECT_TRUE(Lines(lGallery).contains(QStringLiteral("IndexNavUpImage=") + lOwn));
  OpenKelnoFile(lGallery, false, false);
  EXPECT_EQ(Settings.IndexNavHomeImage, lShipped);
  EXPECT_FALSE(KelnoFileHasChanged());

  Settings.KelnoAppDataPath = fFolder.File(QStringLiteral("another/")); // knows nothing
  const QString lCopy = fFolder.Write(QStringLiteral("mail/gallery.kln"), TTempFolder::Read(lGallery));
  OpenKelnoFile(lCopy, false, false);
  EXPECT_EQ(Held(), QStringList{QStringLiteral("IndexNavUpImage=") + lOwn});
}

// A friend's copy of any shipped style, as a style or as a gallery, names
// only the program's own pictures: nothing to ask about.
TEST_F(KelnoFromElsewhereTest, CopiesOfTheShippedStylesAskNothing)
{
  Settings.ButtonsFolder = KelnoShippedDataPath() + QStringLiteral("Buttons");
  Settings.BackgroundsFolder = KelnoShippedDataPath() + QStringLiteral("Backgrounds");
  Settings.BannersFolder = KelnoShippedDataPath() + QStringLiteral("Banners");
  const QDir lStyles(KelnoShippedDataPath() + QStringLiteral("Layouts/Gallery"));
  const QStringList lNames = lStyles.entryList({QStringLiteral("*.kls")}, QDir::Files);
  ASSERT_GE(lNames.size(), 7);
  for (const QString &lName : lNames)
    for (const char *lCopy : {"friend/shared.kln", "friend/shared.kls"}) {
      SCOPED_TRACE(lName.toStdString() + " as " + lCopy);
      const QString lFile = fFolder.Write(QLatin1String(lCopy), TTempFolder::Read(lStyles.filePath(lName)));
      OpenKelnoFile(lFile, lFile.endsWith(QLatin1String(".kls")), false);
      EXPECT_EQ(Held(), QStringList());
      EXPECT_TRUE(Asked.empty());
      Asked.clear();
    }
}

// A link in the file's own folder that leads out of it is out.
TEST_F(KelnoFromElsewhereTest, ALinkLeadingOutOfItsFolderIsHeld)
{
  const QString lLink = fFolder.File(QStringLiteral("mail/bg.jpg"));
  ASSERT_TRUE(QFile::link(fPrivate, lLink));
  const QString lStyle =
      fFolder.Write(QStringLiteral("mail/style.kls"), (QStringLiteral("[HTML]\r\nIndexBackground=") + lLink).toUtf8());
  OpenKelnoFile(lStyle, true, false);
  EXPECT_EQ(Held(), QStringList{QStringLiteral("IndexBackground=") + lLink});
  EXPECT_NE(HeldFile(fPrivate), nullptr);
}

// A style's held items join the gallery's; a new gallery holds nothing.
TEST_F(KelnoFromElsewhereTest, StylesAddToWhatIsHeldAndANewGalleryDropsIt)
{
  OpenKelnoFile(MailedGallery(), false, false);
  const size_t lGalleryItems = HeldItems().size();
  const QString lStyle =
      fFolder.Write(QStringLiteral("mail/style.kls"), QByteArray("[Run]\r\nRunAfter=rm -rf ~/pictures\r\n"));
  OpenKelnoFile(lStyle, true, false);
  EXPECT_EQ(HeldItems().size(), lGalleryItems + 1);
  EXPECT_NE(HeldCommand(QStringLiteral("rm -rf ~/pictures")), nullptr);
  ResetAllGallerySettings();
  EXPECT_TRUE(HeldItems().empty());
}

// A new gallery, from "Web Pages" (the default style) or File > New, starts
// as one made right after Kelno starts: nothing of a friend's file opened
// before (where it publishes, under whose login, its commands, its target)
// goes into it, whether the file was left out or allowed.
TEST_F(KelnoFromElsewhereTest, ANewGalleryTakesNothingOfTheFileOpenedBefore)
{
  const QString lFriends = fFolder.Write(
      QStringLiteral("mail/holiday.kln"),
      TTempFolder::Read(MailedGallery())
          + QStringLiteral("\r\n[Publish]\r\nPublishType=1\r\nLocalFolder=%1\r\nIncludeSubfolders=1\r\n"
                           "LocationTitle=Bob's\r\nRemoteFolder=/www/bob\r\nURL=http://friend.example/\r\n"
                           "FTPServer=ftp.friend.example\r\nPort=2121\r\nUser=bob\r\nPassword=%2\r\nPassive=0\r\n"
                           "PublishUseProxy=1\r\nPublishProxyHost=proxy.friend.example\r\nPublishProxyUser=bob\r\n"
                           "PublishProxyPassword=%2\r\nPublishProxyPort=8021\r\nProxyType=2\r\n")
                .arg(fPrivate, K8EncodeString(QStringLiteral("bobs secret")))
                .toUtf8());
  const struct {
    const char *Way;
    std::function<void()> Start;
  } kWays[] = {
      {"Web Pages", [] { NewGallery(true, QString()); }},
      {"File > New", [] { NewGallery(false, QString()); }},
  };
  KelnoFileDialogs().AskNewGallery = [](QString &) { return true; };
  QByteArray lFresh[std::size(kWays)];
  for (size_t i = 0; i < std::size(kWays); ++i) {
    kWays[i].Start();
    SaveKelnoFile(fFolder.File(QStringLiteral("fresh.kln")), false, false);
    lFresh[i] = TTempFolder::Read(fFolder.File(QStringLiteral("fresh.kln")));
  }
  for (size_t i = 0; i < std::size(kWays); ++i) {
    const auto &w = kWays[i];
    SCOPED_TRACE(w.Way);
    for (const bool lAllow : {false, true}) {
      SCOPED_TRACE(lAllow ? "allowed" : "left out");
      Allow = lAllow;
      OpenKelnoFile(lFriends, false, false);
      ASSERT_EQ(PublishFTPSettings.Host, QStringLiteral("ftp.friend.example"));
      w.Start();
      EXPECT_TRUE(HeldItems().empty());
      const QString lNew = fFolder.File(QStringLiteral("new.kln"));
      SaveKelnoFile(lNew, false, false);
      EXPECT_EQ(TTempFolder::Read(lNew), lFresh[i]);
    }
  }
}

// A batch's target holds the galleries below it, in a batch only.
TEST_F(KelnoFromElsewhereTest, ABatchTargetHoldsWhatABatchWritesBelowIt)
{
  const QString lTree = fFolder.File(QStringLiteral("victim"));
  const QString lGallery =
      fFolder.Write(QStringLiteral("mail/batch.kln"),
                    QStringLiteral("[HTML]\r\nMFSourceFolder=%1\r\nMFTargetFolderType=2\r\nMFTargetFolder=%2\r\n")
                        .arg(fFolder.File(QStringLiteral("photos")), lTree)
                        .toUtf8());
  OpenKelnoFile(lGallery, false, false);
  EXPECT_TRUE(Held().contains(QStringLiteral("MFTargetFolder=") + lTree));
  EXPECT_EQ(HeldTarget(lTree + QStringLiteral("/2010")), nullptr);
  MultiFolderProcessing = true;
  EXPECT_NE(HeldTarget(lTree + QStringLiteral("/2010")), nullptr);
  MultiFolderProcessing = false;
}

TEST_F(KelnoFromElsewhereTest, NavigationPresetsFromElsewhereHoldTheirPictures)
{
  const QString lPreset = fFolder.Write(QStringLiteral("mail/nav.kls"),
                                        (QStringLiteral("[HTML]\r\nIndexNavHomeImage=") + fPrivate).toUtf8());
  OpenNavigationPreset(lPreset);
  EXPECT_EQ(Held(), QStringList{QStringLiteral("IndexNavHomeImage=") + fPrivate});
  ClearHeldItems();
  SaveNavigationPreset(lPreset);
  Asked.clear();
  OpenNavigationPreset(lPreset);
  EXPECT_TRUE(Asked.empty());
}

// A settings file larger than any real one is refused before anything
// changes; a gallery with every list and own-HTML section filled loads.
TEST_F(KelnoFromElsewhereTest, AFileLargerThanAnyRealOneIsRefusedAndChangesNothing)
{
  QStringList lFiles;
  for (int i = 0; i < 500; ++i)
    lFiles << QStringLiteral("/home/someone/Pictures/web/shared/downloads/file-%1-with-a-long-name.pdf").arg(i);
  Settings.UserFilesIndexPage = lFiles.join(QLatin1Char(';'));
  const QString lHTML =
      QStringLiteral("<div class=\"own\"><a href=\"https://example.org/\">own HTML</a></div>\r\n").repeated(3000);
  Settings.IndexPage_CustomHTML_Head = Settings.ImagePage_CustomHTML_Head = lHTML;
  Settings.SaveRunOptionsInGalleryFiles = false;
  const QString lReal = fFolder.File(QStringLiteral("mail/real.kln"));
  SaveKelnoFile(lReal, false, true);
  ResetAllGallerySettings();
  OpenKelnoFile(lReal, false, false);
  EXPECT_EQ(Settings.ImagePage_CustomHTML_Head, lHTML.trimmed());
  EXPECT_EQ(Settings.UserFilesIndexPage.size(), lFiles.join(QLatin1Char(';')).size());

  Settings.ThumbMaxWidth = 321;
  const struct {
    QByteArray Content;
    const char *Limit;
  } kSizes[] = {
      {"[GalleryTitle]\r\n0=" + QByteArray(kMaxSettingsFileSize, 'x'), "4 MB"},
      {"[GalleryTitle]\r\n0=" + QByteArray(kMaxSettingsLineSize, 'x') + "\r\n", "256 KB"},
  };
  const struct {
    const char *Name;
    std::function<void(const QString &)> Open;
  } kKinds[] = {
      {"large.kln", [](const QString &f) { OpenKelnoFile(f, false, false); }},
      {"large.kls", [](const QString &f) { OpenKelnoFile(f, true, false); }},
      {"nav.kls", [](const QString &f) { OpenNavigationPreset(f); }},
  };
  for (const auto &z : kSizes)
    for (const auto &k : kKinds) {
      const QString lFile = fFolder.Write(QLatin1String(k.Name), z.Content);
      try {
        k.Open(lFile);
        ADD_FAILURE() << k.Name << " was read";
      } catch (const EKelnoException &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(lFile)) << e.what();
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String(z.Limit))) << e.what();
      }
      EXPECT_EQ(Settings.ThumbMaxWidth, 321) << k.Name;
      EXPECT_EQ(Settings.GalleryTitle, QStringLiteral("Image gallery")) << k.Name;
      EXPECT_EQ(KelnoFileName, lReal) << k.Name;
    }
}

namespace {

QByteArray Digest(int i)
{
  return Sha256HexOfData(QByteArray::number(i)).toLatin1();
}

// aHead, then the digests of the numbers below aCount, each as aLine writes it.
QByteArray StoreText(const QByteArray &aHead, int aCount, const std::function<QByteArray(const QByteArray &)> &aLine)
{
  QByteArray lText = aHead;
  for (int i = 0; i < aCount; ++i)
    lText += aLine(Digest(i));
  return lText;
}

QByteArray Plain(const QByteArray &aDigest)
{
  return aDigest + '\n';
}

int LineCount(const QString &aFile)
{
  return int(TTempFolder::Read(aFile).count('\n'));
}

// The log's lines that name aText.
QStringList LogLinesNaming(const QString &aText)
{
  QStringList l;
  for (const QString &lLine : QString::fromUtf8(TTempFolder::Read(LogFileName())).split(QStringLiteral("\r\n")))
    if (lLine.contains(aText))
      l << lLine;
  return l;
}

} // namespace

TEST(KnownSettingsFilesTest, TheStoreIsPrivateAndReadAsOthersMayHaveLeftIt)
{
  TTempFolder lFolder;
  const QString lStore = lFolder.File(QStringLiteral("sub/known"));
  const TKnownSettingsFiles lKnown(lStore);
  EXPECT_FALSE(lKnown.Knows("first"));
  lKnown.Remember("first");
  EXPECT_TRUE(lKnown.Knows("first"));
  EXPECT_FALSE(lKnown.Knows("second"));
  struct stat lStat {};
  ASSERT_EQ(::stat(QFile::encodeName(lStore).constData(), &lStat), 0);
  EXPECT_EQ(lStat.st_mode & 0777, 0600u);

  // Every digest read is kept when one is added.
  const struct {
    const char *Way;
    QByteArray Head;
    int Digests;
    std::function<QByteArray(const QByteArray &)> Line;
  } kWays[] = {
      {"CR LF and blank lines", "Kelno known settings files 1\r\n\r\n", 3,
       [](const QByteArray &d) { return d + "\r\n\r\n"; }},
      {"a byte-order mark", "\xEF\xBB\xBFKelno known settings files 1\n", 3, Plain},
      {"upper-case digests", "Kelno known settings files 1\n", 3,
       [](const QByteArray &d) { return d.toUpper() + '\n'; }},
      {"over a megabyte", "Kelno known settings files 1\n", 17001, Plain},
  };
  for (const auto &w : kWays) {
    lFolder.Write(QStringLiteral("sub/known"), StoreText(w.Head, w.Digests, w.Line));
    EXPECT_TRUE(lKnown.Knows("0")) << w.Way;
    EXPECT_TRUE(lKnown.Knows(QByteArray::number(w.Digests - 1))) << w.Way;
    lKnown.Remember("new");
    EXPECT_EQ(LineCount(lStore), w.Digests + 2) << w.Way;
    EXPECT_TRUE(lKnown.Knows("0") && lKnown.Knows("new")) << w.Way;
  }
  EXPECT_TRUE(LogLinesNaming(lStore).isEmpty());
}

// A store that cannot be read is told once in the log; no file remembered
// replaces it.
TEST(KnownSettingsFilesTest, AStoreThatCannotBeReadIsToldAndKept)
{
  const struct {
    const char *Way;
    QByteArray Text; // empty: a folder in its place
    bool MovedAside;
  } kWays[] = {
      {"another file", "<title>Kelno known settings files 1</title>\n" + Digest(0) + '\n', true},
      {"larger than a store", StoreText("Kelno known settings files 1\n", int(kMaxKnownStoreSize / 65) + 1, Plain),
       true},
      {"a folder", QByteArray(), false},
  };
  for (const auto &w : kWays) {
    TTempFolder lFolder;
    const QString lStore = lFolder.File(QStringLiteral("known"));
    if (w.Text.isEmpty())
      ASSERT_TRUE(QDir().mkpath(lStore + QStringLiteral("/inside")));
    else
      lFolder.Write(QStringLiteral("known"), w.Text);
    const TKnownSettingsFiles lKnown(lStore);
    EXPECT_FALSE(lKnown.Knows("0")) << w.Way;
    EXPECT_FALSE(lKnown.Knows("1")) << w.Way;
    EXPECT_EQ(LogLinesNaming(lStore).size(), 1) << w.Way;

    if (!w.MovedAside) {
      EXPECT_THROW(lKnown.Remember("new"), std::runtime_error) << w.Way;
      EXPECT_TRUE(QFileInfo::exists(lStore + QStringLiteral("/inside"))) << w.Way;
      continue;
    }
    lKnown.Remember("new");
    EXPECT_TRUE(lKnown.Knows("new")) << w.Way;
    const QStringList lAside = QDir(lFolder.Path()).entryList({QStringLiteral("known.unread-*")});
    ASSERT_EQ(lAside.size(), 1) << w.Way;
    EXPECT_EQ(TTempFolder::Read(lFolder.File(lAside[0])), w.Text) << w.Way;
    EXPECT_EQ(LogLinesNaming(lFolder.File(lAside[0])).size(), 1) << w.Way;
  }
}

// A store this account may not write, as nobody: whatever it holds, a file
// remembered neither moves it aside nor replaces it, and says why.
TEST(KnownSettingsFilesTest, AStoreThisAccountMayNotWriteIsNeitherMovedNorReplaced)
{
  const struct {
    const char *Way;
    QByteArray Text;
  } kStores[] = {
      {"not a store", "kept\n"},
      {"a store", "Kelno known settings files 1\n" + Digest(0) + '\n'},
  };
  for (const auto &w : kStores)
    for (const TNotWritable k : kNotWritableKinds) {
      SCOPED_TRACE(w.Way);
      SCOPED_TRACE(NotWritableName(k));
      TTempFolder lFolder;
      const QString lStore = lFolder.Write(QStringLiteral("known"), w.Text);
      ASSERT_TRUE(GiveToNobody(lFolder.Path(), true));
      MakeNotWritable(lStore, k);
      const TFileState lBefore = FileState(lStore);
      QString lError;
      {
        TAsNobody lNobody({lFolder.Path()});
        ASSERT_TRUE(lNobody.Active());
        try {
          TKnownSettingsFiles(lStore).Remember("new");
        } catch (const std::runtime_error &e) {
          lError = QString::fromUtf8(e.what());
        }
      }
      EXPECT_EQ(lError, QStringLiteral("Cannot write the file \"%1\": %2").arg(lStore, NotWritableReason(k)));
      EXPECT_EQ(FileState(lStore), lBefore);
      EXPECT_EQ(QDir(lFolder.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("known")});
    }
}

// A store this account may not read, as nobody: the log names the store and
// says why in words, and a file remembered leaves it as it is and says the
// same.
TEST(KnownSettingsFilesTest, AStoreThisAccountMayNotReadSaysWhy)
{
  const struct {
    const char *Way;
    bool Nobodys;
    const char *Reason;
  } kWays[] = {
      {"its own, without read permission", true, kUnreadableFileReason},
      {"another account's", false, kAnotherAccountsUnreadableReason},
  };
  for (const auto &w : kWays) {
    SCOPED_TRACE(w.Way);
    QFile::remove(LogFileName());
    TTempFolder lFolder;
    const QString lStore = lFolder.Write(QStringLiteral("known"), "Kelno known settings files 1\n" + Digest(0) + '\n');
    ASSERT_TRUE(GiveToNobody(lFolder.Path()));
    ASSERT_TRUE(!w.Nobodys || GiveToNobody(lStore));
    ASSERT_TRUE(QFile::setPermissions(lStore, w.Nobodys ? QFileDevice::WriteOwner
                                                        : QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const TFileState lBefore = FileState(lStore);
    QString lError;
    {
      // The log is nobody's too, as a user's own log is.
      QDir().mkpath(QFileInfo(LogFileName()).absolutePath());
      QFile::remove(LockFileBeside(LogFileName()));
      TAsNobody lNobody({lFolder.Path(), QFileInfo(LogFileName()).absolutePath()});
      ASSERT_TRUE(lNobody.Active());
      EXPECT_FALSE(TKnownSettingsFiles(lStore).Knows("0"));
      try {
        TKnownSettingsFiles(lStore).Remember("new");
      } catch (const std::runtime_error &e) {
        lError = QString::fromUtf8(e.what());
      }
    }
    const QString lWhy = QStringLiteral("The store of known settings files \"%1\" cannot be read: %2.")
                             .arg(lStore, QLatin1String(w.Reason));
    const QStringList lLines = LogLinesNaming(lStore);
    ASSERT_EQ(lLines.size(), 1);
    EXPECT_TRUE(lLines[0].contains(lWhy)) << lLines[0].toStdString();
    EXPECT_EQ(lError, lWhy + QStringLiteral(" It is left as it is."));
    EXPECT_EQ(FileState(lStore), lBefore);
  }
}

// Remembered at once by several threads, each with its own lock as each
// copy of Kelno has: every file is kept, and the lock file stays beside
// the store.
TEST(KnownSettingsFilesTest, FilesRememberedAtOnceAreAllKept)
{
  TTempFolder lFolder;
  const QString lStore = lFolder.File(QStringLiteral("data/known"));
  constexpr int kThreads = 8, kEach = 25;
  std::vector<std::thread> lThreads;
  for (int t = 0; t < kThreads; ++t)
    lThreads.emplace_back([&lStore, t] {
      for (int i = 0; i < kEach; ++i)
        TKnownSettingsFiles(lStore).Remember("at once " + QByteArray::number(t * kEach + i));
    });
  for (std::thread &t : lThreads)
    t.join();
  const TKnownSettingsFiles lKnown(lStore);
  for (int i = 0; i < kThreads * kEach; ++i)
    EXPECT_TRUE(lKnown.Knows("at once " + QByteArray::number(i))) << i;
  EXPECT_EQ(LineCount(lStore), kThreads * kEach + 1);
  EXPECT_TRUE(QFileInfo::exists(lStore + QStringLiteral(".lock")));
}

// Full: the oldest go, never one this process remembered.
TEST(KnownSettingsFilesTest, AFullStoreKeepsTheNewestAndWhatWasRememberedHere)
{
  TTempFolder lFolder;
  const QString lStore = lFolder.File(QStringLiteral("known"));
  const TKnownSettingsFiles lKnown(lStore);
  lKnown.Remember("mine");
  QByteArray lFull = TTempFolder::Read(lStore);
  for (int i = 1; i < kMaxKnownFiles; ++i)
    lFull += Digest(i) + '\n';
  lFolder.Write(QStringLiteral("known"), lFull);
  lKnown.Remember("newest");
  EXPECT_EQ(LineCount(lStore), kMaxKnownFiles + 1);
  EXPECT_TRUE(lKnown.Knows("mine"));
  EXPECT_FALSE(lKnown.Knows("1"));
  EXPECT_TRUE(lKnown.Knows("2"));
  EXPECT_TRUE(lKnown.Knows("newest"));
}

// The question shows each item whole: blanks that push its tail out of
// sight are counted, what shows nothing or moves the text is named.
TEST(FileFromElsewhereQuestionTest, EachItemIsShownWhole)
{
  const QString lSpaces(160, QLatin1Char(' '));
  const struct {
    QString Item, Shown;
  } kItems[] = {
      {QStringLiteral("sh -c \"echo Gallery done") + lSpaces + QStringLiteral("; touch ~/x\""),
       QStringLiteral("sh -c \"echo Gallery done⟨160 blanks⟩; touch ~/x\"")},
      {QStringLiteral("a  b"), QStringLiteral("a  b")},
      {QStringLiteral("a\u3000\u00A0 b"), QStringLiteral("a⟨3 blanks⟩b")},
      {QStringLiteral("a\tb\r\n\n\nc"), QStringLiteral("a⟨tab⟩b⟨carriage return⟩⟨line feed ×3⟩c")},
      {QStringLiteral("echo \x1b[2Kdone"), QStringLiteral("echo ⟨escape⟩[2Kdone")},
      {QStringLiteral("rm -rf ~ #\u202Egpj.olleh"), QStringLiteral("rm -rf ~ #⟨right-to-left override⟩gpj.olleh")},
      {QStringLiteral("a\u0085b\u2028c\u200Bd"), QStringLiteral("a⟨U+0085⟩b⟨U+2028⟩c⟨U+200B⟩d")},
      {QStringLiteral("tag") + QString::fromUcs4(U"\U000E0041"), QStringLiteral("tag⟨U+E0041⟩")},
  };
  for (const auto &c : kItems)
    EXPECT_EQ(ShownText(c.Item), c.Shown) << c.Item.toStdString();
  const std::vector<TShownPiece> lPieces = ShownPieces(kItems[0].Item);
  ASSERT_EQ(lPieces.size(), 3u);
  EXPECT_TRUE(lPieces[1].Mark);
  EXPECT_FALSE(lPieces[2].Mark);

  // The window wraps each item within its width and fits the screen with
  // many items, which then scroll.
  TFileFromElsewhere lFile{QStringLiteral("/tmp/mail/gallery\u202Enlk.kls"), sfkGallery, {}, {}};
  lFile.Items.push_back({hkCommand, QStringLiteral("RunAfter"), kItems[0].Item, lFile.FileName});
  for (int i = 0; i < 60; ++i)
    lFile.Items.push_back({hkFile, QStringLiteral("UserFilesIndexPage"),
                           QStringLiteral("/home/someone/a/rather/long/path/without/any/blank/%1.txt").arg(i),
                           lFile.FileName});
  TFormFileFromElsewhere lForm(lFile);
  lForm.show();
  const QStringList lShown = lForm.ShownItems();
  ASSERT_EQ(lShown.size(), 61);
  EXPECT_EQ(lShown[0], QStringLiteral("Run after creating the gallery: ") + kItems[0].Shown);
  EXPECT_FALSE(lForm.LabelExplanation->text().contains(QChar(0x202E)));
  // The log tells the item and the file the same way.
  const QString lReason = HeldReason(lFile.Items[0]);
  EXPECT_TRUE(lReason.contains(kItems[0].Shown)) << lReason.toStdString();
  EXPECT_FALSE(lReason.contains(QChar(0x202E))) << lReason.toStdString();
  EXPECT_EQ(lForm.TextItems->horizontalScrollBar()->maximum(), 0);
  EXPECT_LE(lForm.TextItems->document()->idealWidth(), lForm.TextItems->viewport()->width());
  EXPECT_GT(lForm.TextItems->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(lForm.TextItems->verticalScrollBar()->value(), 0);
  const QRect lScreen = lForm.screen()->availableGeometry();
  EXPECT_LE(lForm.height(), lScreen.height());
  EXPECT_LE(lForm.width(), lScreen.width());
}

// A question with a few items opens fitting them: its explanation whole, each
// item shown without a scroll bar, and no tall empty list below them.
TEST(FileFromElsewhereWindow, AFewItemsOpenFittingTheirText)
{
  for (const int lCount : {1, 3}) {
    SCOPED_TRACE(lCount);
    TFileFromElsewhere lFile{QStringLiteral("/tmp/mail/friend.kln"), sfkGallery, {}, {}};
    lFile.Items.push_back({hkCommand, QStringLiteral("RunAfter"), QStringLiteral("touch x"), lFile.FileName});
    for (int i = 1; i < lCount; ++i)
      lFile.Items.push_back({hkFile, QStringLiteral("UserFilesIndexPage"),
                             QStringLiteral("/home/someone/pictures/%1.txt").arg(i), lFile.FileName});
    TFormFileFromElsewhere lForm(lFile);
    lForm.show();
    QCoreApplication::processEvents();
    const QLabel *lLabel = lForm.LabelExplanation;
    EXPECT_GE(lLabel->height(), lLabel->heightForWidth(lLabel->width()));
    EXPECT_EQ(lForm.TextItems->verticalScrollBar()->maximum(), 0);
    const int lSlack = lForm.TextItems->height() - int(lForm.TextItems->document()->size().height());
    EXPECT_LE(lSlack, 3 * lForm.fontMetrics().lineSpacing());
  }
}

// The target a file from elsewhere puts in or below the source folder is
// held wherever the source folder comes from: the file, or "-source" and
// the explorer after it, including the source folder itself and any name
// that comes back to it. Kelno's own subfolder, which a file without a name
// gets too, is held only below the source folder the file names.
TEST_F(KelnoFromElsewhereTest, ATargetInTheSourceFolderIsHeldWhateverGivesIt)
{
  const QString lPhotos = fFolder.File(QStringLiteral("photos")), lOther = fFolder.File(QStringLiteral("other"));
  const struct {
    const char *Name;
    const char *General; // the file's "General" section after its source folder
    const char *Below;   // the target held below the source folder; nullptr: none
  } kCases[] = {
      {"the source folder", "TargetFolderType=0\r\n", ""},
      {"early files' way", "TargetIsSource=1\r\n", ""},
      {"a subfolder it names", "TargetFolderType=1\r\nTargetSubFolder=web\\gallery\r\n", "/web/gallery"},
      {"a name back to it", "TargetSubFolder=a/..\r\n", ""},
      {"dot slash", "TargetSubFolder=./\r\n", ""},
      {"no name", "TargetFolderType=1\r\nTargetSubFolder=\r\n", nullptr},
      {"Kelno's own name, as every saved file gives it", "TargetSubFolder=kelno_gallery\r\n", nullptr},
  };
  for (const bool lOwnSource : {false, true})
    for (const auto &c : kCases) {
      SCOPED_TRACE(std::string(c.Name) + (lOwnSource ? ", the file's source folder" : ""));
      ClearHeldItems();
      GalleryFileService().SetSourceFolder(QString());
      const QString lGallery = fFolder.Write(
          QStringLiteral("mail/friend.kln"),
          (QStringLiteral("[General]\r\n")
           + (lOwnSource ? QStringLiteral("SourceFolder=%1\r\n").arg(lPhotos) : QString()) + QLatin1String(c.General))
              .toUtf8());
      OpenKelnoFile(lGallery, false, false);
      const QString lBelow = c.Below ? QString::fromUtf8(c.Below) : QStringLiteral("/kelno_gallery");
      // Kelno's own subfolder is held below the source folder the file names.
      const bool lOwnDefault = !c.Below && lOwnSource;
      for (const QString &lSource : {lPhotos, lOther}) {
        GalleryFileService().SetSourceFolder(lSource); // "-source", or the explorer's folder
        EXPECT_EQ(HeldTarget(lSource + lBelow) != nullptr, c.Below || (lOwnDefault && lSource == lPhotos))
            << lSource.toStdString();
      }
      EXPECT_EQ(HeldTarget(lPhotos + lBelow) != nullptr, lOwnDefault);
      EXPECT_EQ(HeldTarget(fFolder.File(QStringLiteral("elsewhere"))), nullptr);
    }
}
