/*
 * Runs the file helpers against real files in a temporary folder: name handling, unique names,
 * renames, copy, move and delete, text and shortcut files, child processes and icons. Questions
 * and errors go to a scripted dialog service, which hands out answers queued before the call and
 * records what was asked. Answers are therefore pushed in the order the dialogs appear, and Asked
 * grows over a whole test unless it is cleared. Several steps build on files left by earlier ones,
 * so their order matters.
 */
#include "core/twshared/TwFileUtils.h"
#include "common/AnotherAccount.h"
#include "common/TestUtil.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QThread>
#include <gtest/gtest.h>

TEST(TwFileUtils, NamesAndKinds)
{
  // Only the last dot of the last path part counts: the dot in the folder "photos.2010" is
  // ignored, and "b.tar.gz" loses just ".gz".
  const struct {
    const char *Name, *WithoutExt;
  } kExt[] = {{"/photos.2010/readme", "/photos.2010/readme"}, {"/a/b.tar.gz", "/a/b.tar"}, {"x.", "x"}, {"", ""}};
  for (const auto &c : kExt)
    EXPECT_EQ(RemoveFileExt(c.Name), c.WithoutExt) << c.Name;

  EXPECT_TRUE(IsJpegFile("/a/B.JpEg"));
  EXPECT_FALSE(IsJpegFile("/a.jpg/readme"));
  EXPECT_TRUE(IsTiffFile("x.tif"));
  EXPECT_TRUE(IsHTMLImageFile("shortcut.URL"));
  EXPECT_TRUE(IsMovieImageFile("clip.mkv"));
  EXPECT_FALSE(IsMovieImageFile("clip.mp3"));

  // The first letter of each word is raised and the rest lowered, but an accented first letter
  // such as "é" stays as it is.
  EXPECT_EQ(TitleCase("hELLO wORLD 3d ébc"), "Hello World 3d ébc");
  EXPECT_EQ(ReplaceFolderInFileName("/old/base/x.jpg", "/old", "/new"), "/new/base/x.jpg");
  // A path outside the old folder throws, so a caller cannot mistake an unchanged name for a moved
  // one.
  EXPECT_THROW(ReplaceFolderInFileName("/other/x.jpg", "/old", "/new"), std::invalid_argument);
  EXPECT_TRUE(IsRootFolder("/"));
  EXPECT_FALSE(IsRootFolder("/home"));
  EXPECT_TRUE(DirectoryValid("/home"));
  EXPECT_FALSE(DirectoryValid("home"));
  EXPECT_EQ(NormalizeLocalFileName("a\\b/c"), "a/b/c");
}

TEST(TwFileUtils, LegalAndWebSafeNames)
{
  const struct {
    QString In;
    bool Spaces, Lower;
    // Forbidden characters are dropped, not replaced, so "1/2" becomes "12". A CR LF pair leaves
    // two spaces, while the lone LF after a space adds nothing. The test for empty and dot names
    // must follow the dropping: "?." turns into "." first and only then into "Unnamed".
    QString Out;
  } kLegal[] = {
      {"What? A day: 1/2", false, false, "What A day 12"},
      {"line1\r\nline2", false, false, "line1  line2"},
      {"line1 \nline2", false, false, "line1 line2"},
      {"???", false, false, "Unnamed"},
      {"Photo One.JPG", false, false, "Photo One.JPG"},
      {"Photo One.JPG", true, true, "photo_one.jpg"},
      {"say \"hi\"", false, false, "say \"hi\""},
      {QString("tab\there\x01.jpg"), false, false, "tabhere.jpg"},
      {".", false, false, "Unnamed"},
      {"..", false, false, "Unnamed"},
      {"?.", false, false, "Unnamed"},
  };
  for (const auto &c : kLegal)
    EXPECT_EQ(CreateLegalFileName(c.In, c.Spaces, c.Lower), c.Out) << c.In.toStdString();

  const struct {
    QString In;
    bool Lower;
    int Max;
    // Letters outside ASCII vanish and spaces turn into underscores: "Été à Paris" keeps "t", two
    // underscores and "Paris". The limit counts the extension, which is kept whole: with 8,
    // ".jpeg" takes 5 and leaves 3 letters; with 4 the name is gone and the result is still 5
    // long.
    QString Out;
  } kWeb[] = {
      {"Été à Paris.JPG", true, 32, "t__paris.jpg"},
      {"Été à Paris.JPG", false, 32, "t__Paris.JPG"},
      {"abcdefghij.jpeg", false, 8, "abc.jpeg"},
      {"abcdefghij.jpeg", false, 4, ".jpeg"},
  };
  for (const auto &c : kWeb)
    EXPECT_EQ(CreateWebSafeFileName(c.In, c.Lower, c.Max), c.Out) << c.In.toStdString();
}

TEST(TwFileUtils, UniqueNames)
{
  TTempFolder t;
  // A free name comes back unchanged; numbering starts at 2 and only when the name is taken.
  EXPECT_EQ(GetUniqueFileName(t.File("photo.jpg")), t.File("photo.jpg"));
  t.Write("photo.jpg", "1");
  t.Write("photo[2].jpg", "2");
  EXPECT_EQ(GetUniqueFileName(t.File("photo.jpg")), t.File("photo[3].jpg"));
  // The numbers of another style do not count: "photo[2].jpg" exists, yet with "_" the search
  // starts at 2 again.
  EXPECT_EQ(GetUniqueFileName(t.File("photo.jpg"), "_"), t.File("photo_2.jpg"));
  EXPECT_THROW(GetUniqueFileName(t.File("photo.jpg"), "--"), std::invalid_argument);
  // Only files count; letter case counts.
  QDir().mkpath(t.File("folder.jpg"));
  EXPECT_EQ(GetUniqueFileName(t.File("folder.jpg")), t.File("folder.jpg"));
  EXPECT_EQ(GetUniqueFileName(t.File("PHOTO.jpg")), t.File("PHOTO.jpg"));
  // A file made anew takes no name any entry holds: a folder, a link that
  // leads nowhere.
  QFile::link(t.File("nowhere/x.png"), t.File("image.png"));
  EXPECT_EQ(GetUniqueFileName(t.File("image.png")), t.File("image.png"));
  // The link's target does not exist, so a test that follows links reports the name as free. This
  // variant counts the link itself, since creating a file under that name would go through the
  // link to its target.
  EXPECT_EQ(GetUniqueNewFileName(t.File("image.png")), t.File("image[2].png"));
  EXPECT_EQ(GetUniqueNewFileName(t.File("folder.jpg"), "-"), t.File("folder-2.jpg"));
  EXPECT_EQ(GetUniqueNewFileName(t.File("photo.jpg")), t.File("photo[3].jpg"));

  QDir().mkpath(t.File("New folder"));
  QDir().mkpath(t.File("New folder2"));
  // Folder numbers are appended without a separator, and 2 is already taken.
  EXPECT_EQ(GetUniqueFolderName(t.Path(), "New folder"), t.File("New folder3"));
  EXPECT_TRUE(GetUniqueWindowsTempFileName("x.tmp").startsWith(GetWindowsTempPath()));
  EXPECT_TRUE(GetWindowsTempPath().endsWith('/'));
}

TEST(TwFileUtils, CheckedRenames)
{
  TTempFolder t;
  TScriptedDialogService lDialogs;
  TScopedDialogService lScope(&lDialogs);
  // Both names exist side by side, which needs a file system that tells letter case apart.
  const QString lUpper = t.Write("A.JPG", "upper"), lLower = t.Write("a.jpg", "lower");

  // Letter case only, but another file has that name: refused, both kept.
  lDialogs.Push(mrOk);
  EXPECT_FALSE(CheckAndRenameFile(lUpper, lLower, false));
  ASSERT_EQ(lDialogs.Asked.size(), 1u);
  EXPECT_EQ(lDialogs.Asked[0].Msg,
            "Can not rename " + lUpper
                + ". A file with the name you specified already exists. Specify a different filename.");
  EXPECT_EQ(TTempFolder::Read(lUpper), "upper");
  EXPECT_EQ(TTempFolder::Read(lLower), "lower");

  // Letter case only with no other file: no question.
  EXPECT_FALSE(CheckAndRenameFile(lLower, lLower, false));
  // "jpg" to "JPG" is not a new extension, so no answer is queued here.
  EXPECT_TRUE(CheckAndRenameFile(lLower, t.File("a.JPG"), false));
  EXPECT_EQ(TTempFolder::Read(t.File("a.JPG")), "lower");

  // A new extension asks unless silent.
  lDialogs.Push(mrNo);
  // The No leaves the file under its old name, which the silent rename below then relies on.
  EXPECT_FALSE(CheckAndRenameFile(t.File("a.JPG"), t.File("a.png"), false));
  EXPECT_EQ(lDialogs.Asked.back().DlgType, mtWarning);
  EXPECT_TRUE(CheckAndRenameFile(t.File("a.JPG"), t.File("a.png"), true));

  // Folders.
  QDir().mkpath(t.File("one"));
  QDir().mkpath(t.File("two"));
  lDialogs.Push(mrOk);
  EXPECT_FALSE(CheckAndRenameFolder(t.File("one"), t.File("two")));
  EXPECT_EQ(lDialogs.Asked.back().Msg,
            "Can not rename " + t.File("one") + ". A folder with the name you specified already exists.");
  EXPECT_TRUE(CheckAndRenameFolder(t.File("one"), t.File("One")));
  lDialogs.Push(mrOk);
  EXPECT_FALSE(CheckAndRenameFolder(t.File("missing"), t.File("other")));
  // The tail of the message is the system's own reason for the failed rename.
  EXPECT_EQ(lDialogs.Asked.back().Msg, "Unable to rename folder \"" + t.File("missing") + "\" to \"" + t.File("other")
                                           + "\": No such file or directory.");
  // A name the file system cannot hold: both names and the reason.
  const QString lLong = t.File(QString(256, QLatin1Char('n')) + ".jpg");
  // The name has 256 + 4 = 260 characters, over the 255 bytes that Linux file systems commonly
  // allow. The silent flag skips the question about the new extension but not the error message.
  lDialogs.Push(mrOk);
  EXPECT_FALSE(CheckAndRenameFile(t.File("a.png"), lLong, true));
  EXPECT_EQ(lDialogs.Asked.back().Msg,
            "Unable to rename file \"" + t.File("a.png") + "\" to \"" + lLong + "\": File name too long.");

  // SetFileNameCase leaves a sibling of the asked name alone.
  SetFileNameCase(t.File("a.jpg"));
  SetFileNameCase(t.File("gone.jpg"));
  // The earlier "a.jpg" is "a.png" by now, so only "A.JPG" matches without regard to case. It must
  // keep its name, and a name that matches nothing must do no harm.
  EXPECT_TRUE(QFileInfo::exists(lUpper));
  EXPECT_FALSE(QFileInfo::exists(t.File("a.jpg")));
}

TEST(TwFileUtils, FileOperations)
{
  TTempFolder t;
  TScriptedDialogService lDialogs;
  TScopedDialogService lScope(&lDialogs);
  const QString a = t.Write("src/a.jpg", "a"), b = t.Write("src/b.jpg", "b");
  t.Write("dst/a.jpg", "old");
  // Several paths travel in one string with a NUL character between them and none at the end.
  const QString lList = a + QChar(0) + b;
  const TFileOperationOptions lSilent = FileOperationOption(fooSilent);

  // One "No" of the overwrite question: the rest goes on, the result is false.
  lDialogs.Push(mrNo);
  // Only "a.jpg" exists in the target, so one answer is enough. The silent option does not
  // suppress the overwrite question.
  EXPECT_FALSE(FileOperation(lList, t.File("dst"), foCopy, lSilent));
  EXPECT_EQ(TTempFolder::Read(t.File("dst/a.jpg")), "old");
  EXPECT_EQ(TTempFolder::Read(t.File("dst/b.jpg")), "b");

  // After the copy both names exist in the target, so without "to all" this move would need two
  // answers.
  lDialogs.Push(mrYesToAll);
  EXPECT_TRUE(FileOperation(lList, t.File("dst"), foMove, lSilent));
  EXPECT_EQ(TTempFolder::Read(t.File("dst/a.jpg")), "a");
  EXPECT_FALSE(QFileInfo::exists(a));
  EXPECT_EQ(lDialogs.Asked.size(), 2u); // "to all" asked once for both

  // One target per source; a failure is reported.
  EXPECT_TRUE(FileOperation(t.File("dst/a.jpg") + QChar(0) + t.File("dst/b.jpg"),
                            t.File("renamed/x.jpg") + QChar(0) + t.File("renamed/y.jpg"), foCopy,
                            lSilent | FileOperationOption(fooMultiDestFile)));
  // Sources and targets pair up by position: the second source, "b.jpg", became "y.jpg".
  EXPECT_EQ(TTempFolder::Read(t.File("renamed/y.jpg")), "b");
  lDialogs.Push(mrOk);
  EXPECT_FALSE(FileOperation(t.File("missing.jpg"), t.File("dst"), foCopy, lSilent));
  EXPECT_EQ(lDialogs.Asked.back().DlgType, mtError);

  // Deleting asks first; "No" keeps the files.
  lDialogs.Push(mrNo);
  EXPECT_FALSE(FileOperation(t.File("dst/a.jpg"), QString(), foDelete, 0));
  EXPECT_TRUE(QFileInfo::exists(t.File("dst/a.jpg")));
  // This option replaces the answer, so nothing is queued; the same holds for the whole folder
  // below, which also bypasses the trash.
  EXPECT_TRUE(FileOperation(t.File("dst/a.jpg"), QString(), foDelete, FileOperationOption(fooNoConfirmation)));
  EXPECT_FALSE(QFileInfo::exists(t.File("dst/a.jpg")));
  EXPECT_TRUE(FileOperation(t.File("dst"), QString(), foDelete,
                            FileOperationOption(fooNoConfirmation) | FileOperationOption(fooNoAllowUndo)));
  EXPECT_FALSE(QFileInfo::exists(t.File("dst")));
}

// What cannot go is said at once with its reason, and never asked about: a
// file gone meanwhile, and, as nobody, root's file in root's folder. Of
// several, only the rest is asked about.
TEST(TwFileUtils, DeletingWhatCannotGoSaysWhyAtOnce)
{
  // Both ways of deleting must follow the same rules; only the wording of the messages and the
  // undo option differ.
  for (const bool lToTrash : {true, false}) {
    SCOPED_TRACE(lToTrash ? "to the trash" : "for good");
    const TFileOperationOptions lOptions = lToTrash ? 0 : FileOperationOption(fooNoAllowUndo);
    const QString lCannot = lToTrash ? QStringLiteral("Unable to move \"%1\" to the trash. %2.")
                                     : QStringLiteral("Unable to delete \"%1\". %2.");
    TTempFolder t;
    TScriptedDialogService lDialogs;
    TScopedDialogService lScope(&lDialogs);
    const QString lGone = t.File("gone.jpg"), lRoots = t.Write("root/a.jpg", "a"), lOwn = t.Write("b.jpg", "b");

    // Only the error gets an answer, as no question may follow when nothing is left to delete.
    lDialogs.Push(mrOk);
    EXPECT_FALSE(FileOperation(lGone, QString(), foDelete, lOptions));
    EXPECT_EQ(lDialogs.Messages(), QStringList{lGone + ": does not exist"});
    EXPECT_EQ(lDialogs.Asked.back().DlgType, mtError);

    lDialogs.Push(mrOk);
    // The error about the missing file comes first and takes mrOk; the question about the
    // remaining file takes this answer.
    lDialogs.Push(mrYes);
    EXPECT_FALSE(FileOperation(lGone + QChar(0) + lOwn, QString(), foDelete, lOptions));
    // The first message belongs to the call before. The question names a single file, because the
    // missing one was taken out of the list beforehand.
    EXPECT_EQ(lDialogs.Messages().mid(1),
              QStringList({lGone + ": does not exist",
                           lToTrash ? "Are you sure you want to move \"" + lOwn + "\" to the trash?"
                                    : "Are you sure you want to permanently delete \"" + lOwn + "\"?"}));
    EXPECT_FALSE(QFileInfo::exists(lOwn));

    // Cleared so that the comparison below sees the messages of the next deletion alone.
    lDialogs.Asked.clear();
    lDialogs.Push(mrOk);
    {
      // The block limits the change of account to this one deletion. Locals go in reverse order,
      // so lNobody ends before lPass, and the checks below run after both.
      TOpenToNobody lPass({lRoots}, false);
      TAsNobody lNobody;
      // Skipping returns from the whole test, not just from this pass of the loop.
      if (!lNobody.Active())
        GTEST_SKIP() << "this thread cannot reach files as nobody";
      EXPECT_FALSE(FileOperation(lRoots, QString(), foDelete, lOptions));
    }
    EXPECT_EQ(lDialogs.Messages(), QStringList{lCannot.arg(lRoots, QStringLiteral("Its folder is read-only"))});
    EXPECT_EQ(TTempFolder::Read(lRoots), "a");
  }
}

TEST(TwFileUtils, TextAndShortcutFiles)
{
  TTempFolder t;
  const QString lFile = t.File("new/deeper/page.txt");
  SaveTextToFile(lFile, "été\r\nline", true);
  // The last argument asks for the UTF-8 byte order mark, the bytes EF BB BF, ahead of the text.
  // Line ends are written as given.
  EXPECT_EQ(TTempFolder::Read(lFile), QByteArray("\xEF\xBB\xBF") + QString("été\r\nline").toUtf8());
  SaveTextToFile(lFile, "plain", false);
  EXPECT_EQ(TTempFolder::Read(lFile), "plain");
  // A plain file where the path needs a folder makes saving fail for every account, which missing
  // permissions would not do for root.
  t.Write("blocker", "file in the way");
  try {
    SaveTextToFile(t.File("blocker/x.txt"), "x", false);
    FAIL() << "no exception";
  } catch (const std::runtime_error &e) {
    // Only the start is compared, because the reason after the blank line comes from elsewhere and
    // may vary.
    EXPECT_TRUE(
        QString::fromUtf8(e.what()).startsWith("Unable to save text file \"" + t.File("blocker/x.txt") + "\"\r\n\r\n"));
  }

  SaveURLAsFile(t.File("site.url"), "https://example.com/ä");
  EXPECT_EQ(TTempFolder::Read(t.File("site.url")),
            QByteArray("\xEF\xBB\xBF[InternetShortcut]\r\nURL=") + QString("https://example.com/ä").toUtf8());
  EXPECT_EQ(ExtractURLFromURLFile(t.File("site.url")), "https://example.com/ä");
  // An empty URL entry does not end the search: the BASEURL of the other section is used instead.
  t.Write("base.url", "[DEFAULT]\r\nBASEURL=http://base.example/\r\n[InternetShortcut]\r\nURL=\r\n");
  EXPECT_EQ(ExtractURLFromURLFile(t.File("base.url")), "http://base.example/");
  // The explicit length keeps exactly the two bytes of the little-endian UTF-16 mark. The loop
  // below appends each QChar in the machine's own byte order, so the two agree on little-endian
  // machines.
  QByteArray lUtf16("\xFF\xFE", 2);
  for (QChar c : QString("[InternetShortcut]\r\nURL=http://w/"))
    lUtf16 += QByteArray(reinterpret_cast<const char *>(&c), 2);
  t.Write("wide.url", lUtf16);
  EXPECT_EQ(ExtractURLFromURLFile(t.File("wide.url")), "http://w/");
  // A missing file gives an empty string and no exception.
  EXPECT_EQ(ExtractURLFromURLFile(t.File("missing.url")), "");
}

TEST(TwFileUtils, RunCommandLines)
{
  TTempFolder t;
  const struct {
    QString Line;
    int Expected;
  } kCases[] = {
      {"/bin/false", 1},
      {"/bin/true", 0},
      {"/no/such/program --x", -1},
      {"", -1},
      {"/bin/sh -c \"exit 3\"", 3},
      {"/bin/true " + QString(MaxCommandLineLength, 'x'), -1},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(WinExecAndWait32V2(c.Line, 1), c.Expected) << c.Line.left(40).toStdString();
  // No shell reads the line: ";" is just an argument.
  EXPECT_EQ(WinExecAndWait32V2("/bin/true ; touch " + t.File("x"), 1), 0);
  EXPECT_FALSE(QFileInfo::exists(t.File("x")));
}

TEST(TwFileUtils, FileIconFromAWorkerThread)
{
  TTempFolder t;
  const QString lFile = t.Write("note.txt", "x");
  QImage lImage;
  QEventLoop lLoop;
  QThread *lWorker = QThread::create([&] { GetFileIcon32(lFile, lImage, 0xFF102030u); });
  // Connected before the start so that the signal cannot be missed. The loop lives in this thread,
  // so quit arrives as a queued event and still ends the loop if the worker finishes before exec()
  // begins.
  QObject::connect(lWorker, &QThread::finished, &lLoop, &QEventLoop::quit);
  lWorker->start();
  // Running a loop instead of a bare wait() keeps this thread serving events, so work handed to it
  // by the worker would not deadlock.
  lLoop.exec();
  // finished is emitted shortly before the thread has really ended; deleting a QThread that still
  // runs aborts the program. Only after this wait is lImage read here.
  lWorker->wait();
  delete lWorker;
  ASSERT_EQ(lImage.size(), QSize(32, 32));
  EXPECT_EQ(lImage.format(), QImage::Format_ARGB32);
  int w = 0, h = 0;
  GetFileIconSize(lFile, w, h);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 32);
  // Where the icon is clear, the background shows.
  bool lBackground = false;
  // One pixel with exactly the opaque background colour is enough, so the test does not depend on
  // the icon theme's drawing.
  for (int y = 0; y < 32 && !lBackground; ++y)
    for (int x = 0; x < 32 && !lBackground; ++x)
      lBackground = lImage.pixel(x, y) == 0xFF102030u;
  EXPECT_TRUE(lBackground);
}
