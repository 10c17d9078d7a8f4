// Unattended runs of gallery files from elsewhere (mailed, downloaded): they
// run nothing, take nothing of the user's into the gallery wherever it lies
// (the folder the file came in included), write nothing outside and only
// where the user said, under ordinary web names; the log says what was left
// out and how to allow it. The program's shipped pictures are never held. A
// file this account saved or allowed keeps its commands, and a folder name
// put into a shell's code stays text.

#include "KelnoRun.h"
#include "core/PublishLocation.h"
#include "publishing/FtpTestServer.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <sys/stat.h>

namespace {

// Every file below aFolder whose name is aName.
QStringList FilesNamed(const QString &aFolder, const QString &aName)
{
  QStringList l;
  QDirIterator it(aFolder, {aName}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext())
    l << it.next();
  return l;
}

// "photos" with two pictures; a private key and picture, a shell's start-up
// file, and a mail folder that holds a text of its own, all below the home
// folder the run starts in.
struct TMailedGallery {
  TKelnoRun r;
  QString Photos = r.Home.File(QStringLiteral("photos"));
  QString Web = r.Home.File(QStringLiteral("web"));

  TMailedGallery()
  {
    QDir().mkpath(Photos);
    QDir().mkpath(r.Home.File(QStringLiteral("mail")));
    MakePhoto(Photos + QStringLiteral("/harbour.jpg"), 64, 48);
    MakePhoto(Photos + QStringLiteral("/tower.jpg"), 48, 64);
    r.Home.Write(QStringLiteral("private/id_rsa"), "-----BEGIN OPENSSH PRIVATE KEY-----\n");
    r.Home.Write(QStringLiteral(".ssh/id_rsa"), "-----BEGIN OPENSSH PRIVATE KEY-----\n");
    r.Home.Write(QStringLiteral(".profile"), "PATH=$HOME/bin:$PATH\n");
    r.Home.Write(QStringLiteral("mail/notes.txt"), "not a picture");
    r.Home.Write(QStringLiteral("photos/index.html"), "<p>the user's own page</p>");
    QImage lSecret(32, 32, QImage::Format_RGB32);
    lSecret.fill(Qt::magenta);
    lSecret.save(r.Home.File(QStringLiteral("private/secret.png")));
  }
  // The gallery file below home; "%h" in aText stands for the home folder.
  QString Gallery(const char *aText, const QString &aFile = QStringLiteral("mail/gallery.kln"))
  {
    return r.Home.Write(aFile, QString::fromUtf8(aText).replace(QStringLiteral("%h"), r.Home.Path()).toUtf8());
  }
  QString Log() const { return r.LogLines().join(QLatin1Char('\n')); }
};

const QStringList kFromPhotosIntoWeb = {QStringLiteral("-n"),      QStringLiteral("-a"),
                                        QStringLiteral("-source"), QStringLiteral("%h/photos"),
                                        QStringLiteral("-target"), QStringLiteral("%h/web")};
const QStringList kFromPhotos = {QStringLiteral("-n"), QStringLiteral("-a"), QStringLiteral("-source"),
                                 QStringLiteral("%h/photos")};

QStringList Arguments(const QStringList &aOptions, const TKelnoRun &r, const QString &aGallery)
{
  QStringList l;
  for (const QString &o : aOptions)
    l << QString(o).replace(QStringLiteral("%h"), r.Home.Path());
  return l << aGallery;
}

// The bytes of a file of the build's shipped data, which the program uses.
QByteArray Shipped(const QString &aName)
{
  return TTempFolder::Read(KelnoShippedDataPath() + aName);
}

} // namespace

TEST(KelnoFromElsewhereRun, RunsNothingTakesNothingAndWritesNothingOutside)
{
  // Whose the gallery file is: from elsewhere, or a copy of a shipped style
  // (from elsewhere too, but all it names is the program's own).
  enum TOrigin { oElsewhere, oShippedCopy };
  const struct {
    const char *Name;
    TOrigin Origin;
    const char *File; // below home
    const char *Sections;
    QStringList Options;
    int ExitCode;
    QStringList Logged;    // "%h" is the home folder
    QStringList InGallery; // files below the target it made
  } kCases[] = {
      {"run commands",
       oElsewhere,
       "mail/gallery.kln",
       "[Run]\r\nRunBefore=touch %h/ran-before\r\nRunAfter=sh -c \"touch %h/ran-after\"\r\n",
       kFromPhotosIntoWeb,
       0,
       {QStringLiteral("Warning: Left out: \"Run before creating the gallery: touch %h/ran-before\". This account "
                       "has neither saved nor allowed this version of the file \"%h/mail/gallery.kln\" that asks for "
                       "it. To allow it, run Kelno --allow \"%h/mail/gallery.kln\", or open the file in Kelno's "
                       "designer (Kelno \"%h/mail/gallery.kln\") and choose \"Allow\"."),
        QStringLiteral("Warning: Left out: \"Run after creating the gallery: sh -c \"touch %h/ran-after\"\".")},
       {}},
      {"a private file as user file and background",
       oElsewhere,
       "mail/gallery.kln",
       "[HTML]\r\nUserFilesIndexPage=%h/private/id_rsa\r\nUserFilesImagePages=%h/private/id_rsa\r\n"
       "IndexBackground=%h/private/id_rsa\r\nTableBackground=%h/private/id_rsa\r\n"
       "ImageBackground=%h/private/id_rsa\r\nUseIndexTemplate=1\r\nTemplateIndexFileName=%h/private/id_rsa\r\n",
       kFromPhotosIntoWeb,
       0,
       {QStringLiteral("Warning: Left out: \"Copy into the gallery (UserFilesIndexPage, UserFilesImagePages, "
                       "IndexBackground, TableBackground, ImageBackground): %h/private/id_rsa\"."),
        QStringLiteral("Warning: Left out: \"Read as a page template (TemplateIndexFileName): %h/private/id_rsa\".")},
       {}},
      {"a private picture as a text style's background",
       oElsewhere,
       "mail/gallery.kln",
       "[navigationtextstyle]\r\nbackground_image=%h/private/secret.png\r\n",
       kFromPhotosIntoWeb,
       0,
       {QStringLiteral("Warning: Left out: \"Copy into the gallery (navigationtextstyle background_image): "
                       "%h/private/secret.png\".")},
       {}},
      {"a file in its own folder",
       oElsewhere,
       "mail/gallery.kln",
       "[HTML]\r\nIndexBackground=%h/mail/notes.txt\r\n",
       kFromPhotosIntoWeb,
       0,
       {QStringLiteral("Warning: Left out: \"Copy into the gallery (IndexBackground): %h/mail/notes.txt\".")},
       {}},
      {"a private key beside it in the home folder it was saved into",
       oElsewhere,
       "holiday.kln",
       "[HTML]\r\nUserFilesIndexPage=.ssh/id_rsa\r\n",
       kFromPhotosIntoWeb,
       0,
       {QStringLiteral("Warning: Left out: \"Copy into the gallery (UserFilesIndexPage): %h/.ssh/id_rsa\". This "
                       "account has neither saved nor allowed this version of the file \"%h/holiday.kln\"")},
       {}},
      {"a picture of the user's drawn as a logo",
       oElsewhere,
       "mail/gallery.kln",
       "[ImageBorder]\r\nType=6\r\nBorderCount=1\r\n\r\n[ImageBorder_1]\r\nEnabled=1\r\nType=11\r\n"
       "FullFileName=%h/private/secret.png\r\n",
       kFromPhotosIntoWeb,
       0,
       {QStringLiteral("Warning: Left out: \"Draw into the gallery's pictures (ImageBorder): %h/private/secret.png\". "
                       "This account has neither saved nor allowed this version of the file \"%h/mail/gallery.kln\""),
        QStringLiteral("and choose \"Allow\". The effect that draws it is left out of the pictures.")},
       {QStringLiteral("images/harbour.jpg")}},
      {"its own target folder",
       oElsewhere,
       "mail/gallery.kln",
       "[General]\r\nTargetFolderType=2\r\nTargetFolder=%h/web\r\n",
       kFromPhotos,
       1,
       {QStringLiteral("Error: The gallery is not written into \"%h/web\". Left out: \"Write the gallery into: "
                       "%h/web\". This account has neither saved nor allowed this version of the file "
                       "\"%h/mail/gallery.kln\" that asks for it."),
        QStringLiteral("and choose \"Allow\". Or name a target folder of your own with -target.")},
       {}},
      {"the home folder as target, with a feed named as the shell's start-up file",
       oElsewhere,
       "mail/gallery.kln",
       "[General]\r\nTargetFolderType=2\r\nTargetFolder=%h\r\n[HTML]\r\nAddRSSFeed=1\r\nRSSFileName=.profile\r\n"
       "[RSSFeedDescription]\r\n0=touch ~/ran #\r\n",
       kFromPhotos,
       1,
       {QStringLiteral("Error: The gallery is not written into \"%h\".")},
       {}},
      {"names a shell or a web server would run, with a target of the user's",
       oElsewhere,
       "mail/gallery.kln",
       "[HTML]\r\nAddRSSFeed=1\r\nRSSFileName=.profile\r\nIndexFileNameExtension=php\r\n"
       "[Thumbnails]\r\nThumbFilePrefix=.\r\n",
       kFromPhotosIntoWeb,
       0,
       {QStringLiteral("Warning: Left out: \"Name the gallery's files with (RSSFileName): \".profile\"; until then "
                       "\"rss.xml\" stands in for it\"."),
        QStringLiteral("Warning: Left out: \"Name the gallery's files with (IndexFileNameExtension): \"php\";"),
        QStringLiteral("Warning: Left out: \"Name the gallery's files with (ThumbFilePrefix): \".\";")},
       {QStringLiteral("rss.xml"), QStringLiteral("index.html"), QStringLiteral("thumbnails/tnharbour.jpg")}},
      {"the picture folder itself as target, without a source folder of its own",
       oElsewhere,
       "mail/gallery.kln",
       "[General]\r\nTargetFolderType=0\r\n",
       kFromPhotos,
       1,
       {QStringLiteral("Error: The gallery is not written into \"%h/photos\". Left out: \"Write the gallery into: the "
                       "source folder itself\". This account has neither saved nor allowed this version of the file "
                       "\"%h/mail/gallery.kln\" that asks for it."),
        QStringLiteral("Or name a target folder of your own with -target.")},
       {}},
      {"a subfolder it names in the picture folder",
       oElsewhere,
       "mail/gallery.kln",
       "[General]\r\nTargetSubFolder=web\r\n",
       kFromPhotos,
       1,
       {QStringLiteral("Error: The gallery is not written into \"%h/photos/web\". Left out: \"Write the gallery into: "
                       "\"web\" below the source folder\".")},
       {}},
      {"a subfolder name that comes back to the picture folder",
       oElsewhere,
       "mail/gallery.kln",
       "[General]\r\nTargetSubFolder=a/..\r\n",
       kFromPhotos,
       1,
       {QStringLiteral("Error: The setting TargetSubFolder \"a/..\" must stay inside the source folder and name a "
                       "folder below it")},
       {}},
      {"shipped buttons named by another installation's folder",
       oElsewhere,
       "mail/gallery.kln",
       "[HTML]\r\nImageNavNext=1\r\nImageNavNextImage=%h/old/share/kelno/Buttons/TSign_purple_next.gif\r\n",
       kFromPhotosIntoWeb,
       0,
       {},
       {QStringLiteral("kelnoimages/TSign_purple_next.gif")}},
      {"a copy of the shipped standard style",
       oShippedCopy,
       "friend/shared.kln",
       "Layouts/Gallery/Standard.kls",
       kFromPhotosIntoWeb,
       0,
       {},
       {QStringLiteral("kelnoimages/TSign_purple_next.gif"), QStringLiteral("kelnoimages/TSign_purple_previous.gif"),
        QStringLiteral("kelnoimages/TSign_purple_index.gif")}},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    TMailedGallery g;
    g.r.Home.Write(QStringLiteral("old/share/kelno/Buttons/TSign_purple_next.gif"), "another installation's button");
    const QString lGallery = c.Origin == oShippedCopy
                                 ? g.r.Home.Write(QLatin1String(c.File), Shipped(QLatin1String(c.Sections)))
                                 : g.Gallery(c.Sections, QLatin1String(c.File));
    const auto lBefore = Snapshot(g.r.Home.Path(), RunFolders(g.r, g.Web));
    g.r.Run(Arguments(c.Options, g.r, lGallery), false);
    EXPECT_EQ(g.r.ExitCode, c.ExitCode) << g.Log().toStdString();
    for (const QString &lLine : c.Logged)
      EXPECT_TRUE(g.Log().contains(QString(lLine).replace(QStringLiteral("%h"), g.r.Home.Path())))
          << lLine.toStdString() << "\n"
          << g.Log().toStdString();
    if (c.Logged.isEmpty()) {
      EXPECT_FALSE(g.Log().contains(QStringLiteral("Left out"))) << g.Log().toStdString();
    }
    // Nothing ran, nothing of the user's went into the gallery, nothing
    // outside it changed.
    EXPECT_EQ(Snapshot(g.r.Home.Path(), RunFolders(g.r, g.Web)), lBefore);
    for (const char *lPrivate : {"id_rsa", "notes.txt", "secret.png", ".profile", "*.php"})
      EXPECT_TRUE(FilesNamed(g.Web, QLatin1String(lPrivate)).isEmpty()) << lPrivate;
    for (const QString &lPage : FilesNamed(g.Web, QStringLiteral("*.html")))
      EXPECT_FALSE(TTempFolder::Read(lPage).contains("id_rsa")) << lPage.toStdString();
    EXPECT_EQ(QFileInfo(g.Web + QStringLiteral("/index.html")).isFile(), c.ExitCode == 0);
    for (const QString &f : c.InGallery)
      EXPECT_TRUE(QFileInfo(g.Web + QLatin1Char('/') + f).isFile()) << f.toStdString();
    // The program's own buttons, this installation's copy, shown on the pages.
    for (const QString &lButton : FilesNamed(g.Web, QStringLiteral("TSign_purple_*.gif")))
      EXPECT_EQ(TTempFolder::Read(lButton), Shipped(QStringLiteral("Buttons/") + QFileInfo(lButton).fileName()))
          << lButton.toStdString();
  }
}

// The same file, known as saved or allowed by this account, runs unasked:
// its commands, its user files, its effect pictures and its target, all
// lying in the user's own folders; a folder name in a shell's code is text
// to the shell.
TEST(KelnoFromElsewhereRun, AKnownFileKeepsWhatItAsksFor)
{
  TMailedGallery g;
  const QString lFolder = g.r.Home.File(QStringLiteral("p;touch X;q"));
  QDir().mkpath(lFolder);
  MakePhoto(lFolder + QStringLiteral("/harbour.jpg"), 64, 48);
  const QString lGallery =
      g.Gallery("[General]\r\nTargetFolderType=2\r\nTargetFolder=%h/web\r\n"
                "[HTML]\r\nUserFilesIndexPage=%h/mail/notes.txt\r\n"
                "[ImageBorder]\r\nType=6\r\nBorderCount=1\r\n\r\n[ImageBorder_1]\r\nEnabled=1\r\nType=11\r\n"
                "FullFileName=%h/private/secret.png\r\n"
                "[Run]\r\nRunBefore=touch %h/ran-before\r\nRunAfter=sh -c \"echo <FolderName> > list.txt\"\r\n");
  g.r.Know(lGallery);
  g.r.Run({QStringLiteral("-n"), QStringLiteral("-a"), QStringLiteral("-source"), lFolder, lGallery}, false);
  ASSERT_EQ(g.r.ExitCode, 0) << g.Log().toStdString();
  EXPECT_TRUE(QFileInfo::exists(g.r.Home.File(QStringLiteral("ran-before"))));
  EXPECT_EQ(TTempFolder::Read(g.r.Home.File(QStringLiteral("list.txt"))), QByteArray("p;touch X;q\n"));
  EXPECT_FALSE(QFileInfo::exists(g.r.Home.File(QStringLiteral("X"))));
  EXPECT_TRUE(QFileInfo(g.Web + QStringLiteral("/notes.txt")).isFile());
  EXPECT_TRUE(QFileInfo(g.Web + QStringLiteral("/index.html")).isFile());
  EXPECT_FALSE(g.Log().contains(QStringLiteral("Left out"))) << g.Log().toStdString();
}

// A gallery file changed in an editor is allowed without a display: the
// switch prints what it asks for, marked as the designer's question shows
// it, and the next unattended run takes it all. A file that cannot be
// allowed fails with its reason, and nothing is remembered.
TEST(KelnoFromElsewhereRun, AFileAllowedFromTheCommandLineRunsAsItsOwner)
{
  TMailedGallery g;
  const QString lGallery = g.Gallery("[General]\r\nSourceFolder=%h/photos\r\nTargetFolderType=2\r\n"
                                     "TargetFolder=%h/web\r\n[Run]\r\nRunAfter=touch\t%h/ran-after\r\n"
                                     "[File Locations]\r\nImagesLocation=.pictures\r\n");
  const QStringList lRun{QStringLiteral("-n"), QStringLiteral("-a"), lGallery};
  g.r.Run(lRun, false);
  EXPECT_EQ(g.r.ExitCode, 1) << "held: its target";

  const struct {
    const char *Name;
    QString File;
    int ExitCode;
    QStringList Stdout; // "%h" is the home folder
    const char *Stderr;
  } kCases[] = {
      {"a file that does not exist",
       g.r.Home.File(QStringLiteral("mail/gone.kln")),
       1,
       {QStringLiteral("Not allowed: \"%h/mail/gone.kln\".")},
       "does not exist"},
      {"the edited gallery",
       lGallery,
       0,
       {QStringLiteral("The gallery file \"%h/mail/gallery.kln\" asks for:"),
        QStringLiteral("  Run after creating the gallery: touch⟨tab⟩%h/ran-after"),
        QStringLiteral("  Write the gallery into: %h/web"),
        QStringLiteral("  Name a folder of the gallery's files (ImagesLocation): \".pictures\"; until then \"images\" "
                       "stands in for it"),
        QStringLiteral("Allowed: Kelno takes this version of \"%h/mail/gallery.kln\" with all it asks for on this "
                       "account.")},
       ""},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    g.r.Run({QStringLiteral("--allow"), c.File}, false);
    EXPECT_EQ(g.r.ExitCode, c.ExitCode);
    QStringList lExpected;
    for (const QString &l : c.Stdout)
      lExpected << QString(l).replace(QStringLiteral("%h"), g.r.Home.Path());
    EXPECT_EQ(g.r.Stdout.split(QLatin1Char('\n'), Qt::SkipEmptyParts), lExpected) << g.r.Stdout.toStdString();
    EXPECT_TRUE(g.r.Stderr.contains(QLatin1String(c.Stderr))) << g.r.Stderr.toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(g.r.Home.File(QStringLiteral("ran-after"))));
  const qsizetype lLogged = g.r.LogLines().size();
  g.r.Run(lRun, false);
  ASSERT_EQ(g.r.ExitCode, 0) << g.Log().toStdString();
  EXPECT_TRUE(QFileInfo::exists(g.r.Home.File(QStringLiteral("ran-after"))));
  EXPECT_TRUE(QFileInfo(g.Web + QStringLiteral("/.pictures/harbour.jpg")).isFile());
  EXPECT_TRUE(g.r.LogLines().mid(lLogged - 1).filter(QStringLiteral("Left out")).isEmpty()) << g.Log().toStdString();
}

// --allow takes only what reads as a gallery or style file: anything else is
// refused with its own reason and nothing is remembered, a pipe without
// waiting for a writer. Every name given is answered, allowed or not.
TEST(KelnoFromElsewhereRun, AllowTakesOnlyGalleryAndStyleFiles)
{
  TMailedGallery g;
  const QString lStore = g.r.DataFile("known_settings_files");
  MakePhoto(g.r.Home.File(QStringLiteral("mail/harbour.jpg")), 32, 24);
  g.r.Home.Write(QStringLiteral("mail/letter.kln"), "Dear Ann,\nhere are the pictures [of May].\n");
  g.r.Home.Write(QStringLiteral("mail/empty.kls"), "");
  QByteArray lRandom(100, '\0');
  QRandomGenerator lBytes(121);
  for (char &c : lRandom)
    c = char(1 + lBytes.bounded(255)); // no NUL: only its reading can refuse it
  g.r.Home.Write(QStringLiteral("mail/random.kln"), lRandom);
  QDir().mkpath(g.r.Home.File(QStringLiteral("mail/folder.kln")));
  ASSERT_EQ(mkfifo(QFile::encodeName(g.r.Home.File(QStringLiteral("mail/pipe.kln"))).constData(), 0600), 0);
  const struct {
    const char *File;
    const char *Why;
  } kCases[] = {
      {"mail/harbour.jpg", "is no gallery or style file: it holds binary data, not text."},
      {"mail/letter.kln", "is no gallery or style file: it holds no section of one, such as [Version] or [General]."},
      {"mail/empty.kls", "is no gallery or style file: it is empty."},
      {"mail/random.kln", "is no gallery or style file: it holds no section of one"},
      {"mail/folder.kln", "is a folder, not a gallery or style file."},
      {"mail/pipe.kln", "is no regular file (a named pipe, a device or a socket)"},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.File);
    const QString lFile = g.r.Home.File(QLatin1String(c.File));
    g.r.Run({QStringLiteral("--allow"), lFile}, false);
    EXPECT_EQ(g.r.ExitCode, 1);
    EXPECT_EQ(g.r.Stdout, QStringLiteral("Not allowed: \"%1\".\n").arg(lFile));
    EXPECT_TRUE(g.r.Stderr.contains(QStringLiteral("\"%1\" %2").arg(lFile, QLatin1String(c.Why))))
        << g.r.Stderr.toStdString();
    EXPECT_FALSE(QFileInfo::exists(lStore));
  }

  // An early gallery file has no "[Version]"; a name that is missing is
  // answered too.
  const QString lEarly = g.Gallery("[HTML]\r\nGalleryStyle=3\r\n", QStringLiteral("mail/early.kln"));
  const QString lMissing = g.r.Home.File(QStringLiteral("mail/nosuch.kln"));
  g.r.Run({QStringLiteral("--allow"), lEarly, lMissing}, false);
  EXPECT_EQ(g.r.ExitCode, 1);
  EXPECT_EQ(
      g.r.Stdout.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
      QStringList({QStringLiteral("The gallery file \"%1\" asks for nothing that Kelno holds back.").arg(lEarly),
                   QStringLiteral("Allowed: Kelno takes this version of \"%1\" with all it asks for on this "
                                  "account.")
                       .arg(lEarly),
                   QStringLiteral("Not allowed: \"%1\".").arg(lMissing), QStringLiteral("1 of 2 files allowed.")}));
  EXPECT_TRUE(g.r.Stderr.contains(QStringLiteral("The file \"%1\" does not exist.").arg(lMissing)));
  EXPECT_TRUE(TKnownSettingsFiles(lStore).Knows(TTempFolder::Read(lEarly)));
}

// A publish of a folder that a file from elsewhere names sends the gallery
// the run made instead, and says so.
TEST(KelnoFromElsewhereRun, APublishSendsTheGalleryNotTheFolderTheFileNames)
{
  TFtpTestServer lServer;
  TMailedGallery g;
  const QString lGallery = g.r.Home.Write(
      QStringLiteral("holiday.kln"),
      QStringLiteral("[Publish]\r\nPublishType=1\r\nLocalFolder=%1/.ssh\r\nIncludeSubfolders=1\r\n"
                     "RemoteFolder=/www/gallery\r\nFTPServer=127.0.0.1\r\nPort=%2\r\nUser=ann\r\nPassword=%3\r\n"
                     "Passive=1\r\n")
          .arg(g.r.Home.Path())
          .arg(lServer.Port())
          .arg(K8EncodeString(QStringLiteral("secret")))
          .toUtf8());
  g.r.Run(Arguments({QStringLiteral("-n"), QStringLiteral("-a"), QStringLiteral("-p"), QStringLiteral("-source"),
                     QStringLiteral("%h/photos"), QStringLiteral("-target"), QStringLiteral("%h/web")},
                    g.r, lGallery),
          false);
  ASSERT_EQ(g.r.ExitCode, 0) << g.Log().toStdString();
  EXPECT_TRUE(g.Log().contains(QStringLiteral("Warning: Left out: \"Publish the files of the folder (LocalFolder): "
                                              "%1/.ssh\".")
                                   .arg(g.r.Home.Path())))
      << g.Log().toStdString();
  EXPECT_TRUE(g.Log().contains(QStringLiteral("The files of the gallery are published instead.")));
  QSet<QString> lRemote = FilesUnder(lServer.Root() + QStringLiteral("/www/gallery"));
  EXPECT_TRUE(lRemote.remove(QStringLiteral("kelno_files.zxml")));
  EXPECT_EQ(lRemote, FilesUnder(g.Web));
  EXPECT_TRUE(lRemote.contains(QStringLiteral("index.html")));
}
