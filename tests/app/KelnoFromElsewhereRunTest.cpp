// Unattended runs of gallery files from elsewhere (mailed, downloaded): they
// run nothing, copy nothing of the user's into the gallery and write nothing
// outside, and the log says what was left out and how to allow it. A file
// this account saved or allowed keeps its commands, and a folder name put
// into a shell's code stays text.

#include "KelnoRun.h"

#include <QDirIterator>
#include <QFileInfo>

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

// "photos" with a picture, a private key, and a mail folder that holds the
// gallery file and a text of its own.
struct TMailedGallery {
  TKelnoRun r;
  QString Photos = r.Home.File(QStringLiteral("photos"));
  QString Private = r.Home.File(QStringLiteral("private/id_rsa"));
  QString Web = r.Home.File(QStringLiteral("web"));

  TMailedGallery()
  {
    QDir().mkpath(Photos);
    QDir().mkpath(r.Home.File(QStringLiteral("private")));
    QDir().mkpath(r.Home.File(QStringLiteral("mail")));
    MakePhoto(Photos + QStringLiteral("/harbour.jpg"), 64, 48);
    r.Home.Write(QStringLiteral("private/id_rsa"), "-----BEGIN OPENSSH PRIVATE KEY-----\n");
    r.Home.Write(QStringLiteral("mail/notes.txt"), "not a picture");
  }
  // The gallery file; "%h" in aSections stands for the home folder.
  QString Gallery(const char *aSections)
  {
    return r.Home.Write(QStringLiteral("mail/gallery.kln"),
                        QString::fromUtf8(aSections).replace(QStringLiteral("%h"), r.Home.Path()).toUtf8());
  }
  QString Log() const { return r.LogLines().join(QLatin1Char('\n')); }
};

const QStringList kFromPhotosIntoWeb = {QStringLiteral("-n"),      QStringLiteral("-a"),
                                        QStringLiteral("-source"), QStringLiteral("%h/photos"),
                                        QStringLiteral("-target"), QStringLiteral("%h/web")};

QStringList Arguments(const QStringList &aOptions, const TKelnoRun &r, const QString &aGallery)
{
  QStringList l;
  for (const QString &o : aOptions)
    l << QString(o).replace(QStringLiteral("%h"), r.Home.Path());
  return l << aGallery;
}

} // namespace

TEST(KelnoFromElsewhereRun, RunsNothingTakesNothingAndWritesNothingOutside)
{
  const struct {
    const char *Name;
    const char *Sections;
    QStringList Options;
    int ExitCode;
    QStringList Logged; // "%h" is the home folder
  } kCases[] = {
      {"run commands",
       "[Run]\r\nRunBefore=touch %h/ran-before\r\nRunAfter=sh -c \"touch %h/ran-after\"\r\n",
       kFromPhotosIntoWeb,
       0,
       {QStringLiteral("Warning: Left out: \"Run before creating the gallery: touch %h/ran-before\". The file "
                       "\"%h/mail/gallery.kln\" that asks for it comes from elsewhere: this account neither saved "
                       "nor allowed it. To allow it, open that file in Kelno's designer (Kelno "
                       "\"%h/mail/gallery.kln\") and choose \"Allow\"."),
        QStringLiteral("Warning: Left out: \"Run after creating the gallery: sh -c \"touch %h/ran-after\"\".")}},
      {"a private file as user file and background",
       "[HTML]\r\nUserFilesIndexPage=%h/private/id_rsa\r\nUserFilesImagePages=%h/private/id_rsa\r\n"
       "IndexBackground=%h/private/id_rsa\r\nTableBackground=%h/private/id_rsa\r\n"
       "ImageBackground=%h/private/id_rsa\r\n",
       kFromPhotosIntoWeb,
       0,
       {QStringLiteral("Warning: Left out: \"Copy into the gallery (UserFilesIndexPage, UserFilesImagePages, "
                       "IndexBackground, TableBackground, ImageBackground): %h/private/id_rsa\".")}},
      {"a background of its own that is no picture",
       "[HTML]\r\nIndexBackground=%h/mail/notes.txt\r\n",
       kFromPhotosIntoWeb,
       0,
       {QStringLiteral("Warning: The file \"%h/mail/notes.txt\" is left out of the gallery: it is no picture.")}},
      // Started by the user, the run writes where the file says; only the
      // designer asks about it.
      {"its own target folder",
       "[General]\r\nTargetFolderType=2\r\nTargetFolder=%h/web\r\n",
       {QStringLiteral("-n"), QStringLiteral("-a"), QStringLiteral("-source"), QStringLiteral("%h/photos")},
       0,
       {}},
      {"a subfolder that leads out of its source folder",
       "[General]\r\nTargetFolderType=1\r\nTargetSubFolder=../victim/sub\r\n",
       {QStringLiteral("-n"), QStringLiteral("-a"), QStringLiteral("-source"), QStringLiteral("%h/photos")},
       1,
       {QStringLiteral("Error: The setting TargetSubFolder \"../victim/sub\" must stay inside the source folder")}},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    TMailedGallery g;
    const QString lGallery = g.Gallery(c.Sections);
    const auto lBefore = Snapshot(g.r.Home.Path(), RunFolders(g.r, g.Web));
    g.r.Run(Arguments(c.Options, g.r, lGallery), false);
    EXPECT_EQ(g.r.ExitCode, c.ExitCode) << g.Log().toStdString();
    for (const QString &lLine : c.Logged)
      EXPECT_TRUE(g.Log().contains(QString(lLine).replace(QStringLiteral("%h"), g.r.Home.Path())))
          << lLine.toStdString() << "\n"
          << g.Log().toStdString();
    // Nothing ran, nothing of the user's went into the gallery, nothing
    // outside it changed.
    EXPECT_EQ(Snapshot(g.r.Home.Path(), RunFolders(g.r, g.Web)), lBefore);
    EXPECT_TRUE(FilesNamed(g.Web, QStringLiteral("id_rsa")).isEmpty());
    EXPECT_TRUE(FilesNamed(g.Web, QStringLiteral("notes.txt")).isEmpty());
    for (const QString &lPage : FilesNamed(g.Web, QStringLiteral("*.html")))
      EXPECT_FALSE(TTempFolder::Read(lPage).contains("id_rsa")) << lPage.toStdString();
    EXPECT_EQ(QFileInfo(g.Web + QStringLiteral("/index.html")).isFile(), c.ExitCode == 0);
  }
}

// The same file, known as saved or allowed by this account, runs its
// commands; a folder name in a shell's code is text to the shell.
TEST(KelnoFromElsewhereRun, AKnownFileKeepsItsCommands)
{
  TMailedGallery g;
  const QString lFolder = g.r.Home.File(QStringLiteral("p;touch X;q"));
  QDir().mkpath(lFolder);
  MakePhoto(lFolder + QStringLiteral("/harbour.jpg"), 64, 48);
  const QString lGallery =
      g.Gallery("[Run]\r\nRunBefore=touch %h/ran-before\r\nRunAfter=sh -c \"echo <FolderName> > list.txt\"\r\n");
  g.r.Know(lGallery);
  g.r.Run({QStringLiteral("-n"), QStringLiteral("-a"), QStringLiteral("-source"), lFolder, QStringLiteral("-target"),
           g.Web, lGallery},
          false);
  ASSERT_EQ(g.r.ExitCode, 0) << g.Log().toStdString();
  EXPECT_TRUE(QFileInfo::exists(g.r.Home.File(QStringLiteral("ran-before"))));
  EXPECT_EQ(TTempFolder::Read(g.r.Home.File(QStringLiteral("list.txt"))), QByteArray("p;touch X;q\n"));
  EXPECT_FALSE(QFileInfo::exists(g.r.Home.File(QStringLiteral("X"))));
  EXPECT_FALSE(g.Log().contains(QStringLiteral("Left out")));
}
