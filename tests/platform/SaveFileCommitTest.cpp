// Files written beside their target and put in place whole: on a disk that
// fills up the original stays and the message is the system's; through an
// unnamed file or a hidden name of ours, nothing stays behind, not even
// after the writer is killed.

#include "platform/SaveFileCommit.h"
#include "common/AnotherAccount.h"
#include "common/TestChild.h"
#include "common/TestUtil.h"
#include "platform/HiddenTemporary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Both ways a file is written; the unnamed one is back on when it ends.
class TSaveWay {
public:
  explicit TSaveWay(bool aUnnamed) { SetUnnamedSaveFiles(aUnnamed); }
  ~TSaveWay() { SetUnnamedSaveFiles(true); }
};

QStringList Entries(const QString &aFolder)
{
  return QDir(aFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(SaveFileCommit, AFullDiskKeepsTheOriginalAndTheSystemsReason)
{
  TFullDisk lDisk(64, 10 * 1024); // room for the original and one more page
  if (!lDisk.Mounted())
    GTEST_SKIP() << lDisk.Reason().toStdString();
  const QString lFile = lDisk.Path() + QStringLiteral("/page.html");
  {
    QFile lOriginal(lFile);
    ASSERT_TRUE(lOriginal.open(QIODevice::WriteOnly));
    ASSERT_EQ(lOriginal.write("original"), 8);
  }
  // Qt's buffer, a block larger than it, and many small pieces: each used to
  // lose the reason in its own way.
  const struct {
    const char *Name;
    qint64 Piece, Total;
  } kCases[] = {{"one block", 1 << 20, 1 << 20},
                {"pieces that end in the commit", 100, 14000},
                {"pieces past Qt's buffer", 100, 100000},
                {"blocks larger than Qt's buffer", 65536, 200000}};
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    TSaveFile lOut(lFile);
    ASSERT_TRUE(lOut.open(QIODevice::WriteOnly));
    const QByteArray lPiece(c.Piece, 'x');
    for (qint64 lDone = 0; lDone < c.Total && lOut.write(lPiece) == lPiece.size(); lDone += c.Piece) {
    }
    EXPECT_FALSE(CommitSaveFile(lOut));
    EXPECT_EQ(lOut.errorString(), QStringLiteral("No space left on device"));
    EXPECT_EQ(TTempFolder::Read(lFile), "original");
    EXPECT_EQ(QDir(lDisk.Path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral(".filler"), QStringLiteral("page.html")}));
  }
  TSaveFile lSmall(lFile);
  ASSERT_TRUE(lSmall.open(QIODevice::WriteOnly));
  ASSERT_EQ(lSmall.write("new"), 3);
  EXPECT_TRUE(CommitSaveFile(lSmall)) << "what fits is still written";
  EXPECT_EQ(TTempFolder::Read(lFile), "new");
}

// With and without waiting for the disk: nothing stands under the final name
// before the commit, the target keeps its permissions, a link is written
// through, a file given up leaves the target as it was, and no temporary
// file stays behind.
TEST(SaveFileCommit, ReplacesTheTargetWholeThroughATemporaryName)
{
  const QFileDevice::Permissions kMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
  const QFileDevice::Permissions kModeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                             | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                             | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
  for (const auto &[lSync, lUnnamed] :
       {std::pair{ssSync, true}, std::pair{ssNoSync, true}, std::pair{ssSync, false}, std::pair{ssNoSync, false}}) {
    SCOPED_TRACE(lSync == ssSync ? "sync" : "no sync");
    SCOPED_TRACE(lUnnamed ? "unnamed" : "hidden name");
    TSaveWay lWay(lUnnamed);
    TTempFolder lTemp;
    const QString lFile = lTemp.Write(QStringLiteral("page.html"), "old");
    ASSERT_TRUE(QFile::setPermissions(lFile, kMode));
    const auto lSave = [lSync](const QString &aName, const QByteArray &aBytes, bool aCommit) {
      TSaveFile lOut(aName, lSync);
      if (!lOut.open(QIODevice::WriteOnly) || lOut.write(aBytes) != aBytes.size())
        return false;
      EXPECT_NE(TTempFolder::Read(aName), aBytes) << "written under the final name before the commit";
      return !aCommit || CommitSaveFile(lOut);
    };
    ASSERT_TRUE(lSave(lFile, "new", true));
    EXPECT_EQ(TTempFolder::Read(lFile), "new");
    EXPECT_EQ(QFile::permissions(lFile) & kModeBits, kMode);

    ASSERT_TRUE(lSave(lFile, "given up", false));
    EXPECT_EQ(TTempFolder::Read(lFile), "new");
    {
      // Permissions set while writing are the new file's, never the target's.
      TSaveFile lOut(lFile, lSync);
      ASSERT_TRUE(lOut.open(QIODevice::WriteOnly));
      EXPECT_EQ(Entries(lTemp.Path()).size(), lUnnamed ? 1 : 2) << Entries(lTemp.Path()).join(' ').toStdString();
      ASSERT_TRUE(lOut.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
      EXPECT_EQ(QFile::permissions(lFile) & kModeBits, kMode);
    }
    EXPECT_EQ(QFile::permissions(lFile) & kModeBits, kMode);
    {
      TSaveFile lOut(lTemp.File(QStringLiteral("owner.ini")), lSync);
      ASSERT_TRUE(lOut.open(QIODevice::WriteOnly));
      ASSERT_TRUE(lOut.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
      ASSERT_TRUE(CommitSaveFile(lOut));
      EXPECT_EQ(QFile::permissions(lOut.fileName()) & kModeBits, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
      ASSERT_TRUE(QFile::remove(lOut.fileName()));
    }

    const QString lLink = lTemp.File(QStringLiteral("link.html"));
    ASSERT_TRUE(QFile::link(lFile, lLink));
    ASSERT_TRUE(lSave(lLink, "through the link", true));
    EXPECT_TRUE(QFileInfo(lLink).isSymLink());
    EXPECT_EQ(TTempFolder::Read(lFile), "through the link");

    const QString lNew = lTemp.File(QStringLiteral("new.css"));
    ASSERT_TRUE(lSave(lNew, "body {}", true));
    EXPECT_EQ(TTempFolder::Read(lNew), "body {}");
    EXPECT_EQ(QDir(lTemp.Path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
              QStringList({QStringLiteral("link.html"), QStringLiteral("new.css"), QStringLiteral("page.html")}));
  }
}

// A folder where the file should go is no file to replace.
TEST(SaveFileCommit, AFolderIsNotReplaced)
{
  TTempFolder lTemp;
  const QString lFolder = lTemp.File(QStringLiteral("pages"));
  ASSERT_TRUE(QDir().mkpath(lFolder));
  TSaveFile lOut(lFolder, ssNoSync);
  EXPECT_FALSE(lOut.open(QIODevice::WriteOnly));
  EXPECT_FALSE(lOut.errorString().isEmpty());
  EXPECT_TRUE(QFileInfo(lFolder).isDir());
}

// A file is replaced only where the kernel lets this account write it. As
// nobody, in a folder of its own: not its read-only file, nor another
// account's, nor through a link, each with the file's reason and every byte,
// the owner and the mode kept; another account's file that all may write,
// and its own, are replaced with their mode. Root may write them all, and
// the new file keeps the owner and group of the one it replaces.
TEST(SaveFileCommit, OnlyAFileThisAccountMayWriteIsReplaced)
{
  const struct {
    const char *Name;
    uid_t Owner;
    mode_t Mode;
    const char *Refusal; // null: replaced
  } kCases[] = {
      {"its own read-only file", kNobody, 0444, kReadOnlyFileReason},
      {"another account's file", 0, 0644, kAnotherAccountsFileReason},
      {"another account's file that all may write", 0, 0666, nullptr},
      {"its own file", kNobody, 0640, nullptr},
  };
  for (const bool lUnnamed : {true, false}) {
    SCOPED_TRACE(lUnnamed ? "unnamed" : "hidden name");
    TSaveWay lWay(lUnnamed);
    for (const auto &c : kCases) {
      SCOPED_TRACE(c.Name);
      TTempFolder lTemp;
      const QString lFile = lTemp.Write(QStringLiteral("page.html"), "old");
      const QString lLink = lTemp.File(QStringLiteral("link.html"));
      ASSERT_TRUE(QFile::link(lFile, lLink));
      ASSERT_TRUE(GiveToNobody(lTemp.Path(), true));
      ASSERT_EQ(::chown(QFile::encodeName(lFile).constData(), c.Owner, c.Owner), 0);
      ASSERT_EQ(::chmod(QFile::encodeName(lFile).constData(), c.Mode), 0);
      const TFileState lBefore = FileState(lFile);
      for (const QString &lName : {lLink, lFile}) {
        QString lError;
        bool lSaved = false;
        {
          TAsNobody lNobody({lTemp.Path()});
          if (!lNobody.Active())
            GTEST_SKIP() << "this thread cannot reach files as nobody";
          TSaveFile lOut(lName);
          lSaved = lOut.open(QIODevice::WriteOnly) && lOut.write("new") == 3 && CommitSaveFile(lOut);
          lError = lOut.errorString();
        }
        EXPECT_EQ(lSaved, !c.Refusal) << lError.toStdString();
        if (!c.Refusal) {
          EXPECT_EQ(TTempFolder::Read(lFile), "new");
          EXPECT_EQ(FileState(lFile).Mode, c.Mode);
        } else {
          EXPECT_EQ(lError, QString::fromLatin1(c.Refusal));
          EXPECT_EQ(FileState(lFile), lBefore);
        }
        EXPECT_EQ(Entries(lTemp.Path()), QStringList({QStringLiteral("link.html"), QStringLiteral("page.html")}));
      }
    }
  }

  // Root replaces a file of nobody's as nobody's, by either way.
  TTempFolder lTemp;
  const QString lFile = lTemp.Write(QStringLiteral("page.html"), "old");
  ASSERT_TRUE(GiveToNobody(lFile));
  ASSERT_EQ(::chmod(QFile::encodeName(lFile).constData(), 02640), 0);
  TFileState lExpected = FileState(lFile);
  {
    TSaveFile lOut(lFile);
    ASSERT_TRUE(lOut.open(QIODevice::WriteOnly) && lOut.write("new") == 3 && CommitSaveFile(lOut));
  }
  lExpected.Bytes = "new";
  EXPECT_EQ(FileState(lFile), lExpected);
  const QString lComplete = lTemp.Write(QStringLiteral("complete"), "copied");
  QString lReason;
  ASSERT_TRUE(ReplaceFileWith(lFile, lComplete, lReason)) << lReason.toStdString();
  lExpected.Bytes = "copied";
  EXPECT_EQ(FileState(lFile), lExpected);
}

// The question that every writer asks, for a file and a folder, and the
// complete file that ReplaceFileWith would put in place, which it leaves
// where it was when it may not. In a folder with the sticky bit (as /tmp),
// another account's file that all may write is still theirs alone to
// replace, rename or delete.
TEST(SaveFileCommit, TheRefusalNamesTheFileOrTheFolder)
{
  TTempFolder lTemp;   // nobody's to write
  TTempFolder lTheirs; // root's, open to read
  TTempFolder lShared; // root's, sticky, all may write
  const QString lTheirsFile = lTheirs.Write(QStringLiteral("page.html"), "old");
  ASSERT_EQ(::chmod(QFile::encodeName(lTheirs.Path()).constData(), 0755), 0);
  const QString lSharedFile = lShared.Write(QStringLiteral("page.html"), "old");
  const QString lSharedOwn = lShared.Write(QStringLiteral("own.html"), "old");
  ASSERT_TRUE(GiveToNobody(lSharedOwn));
  ASSERT_EQ(::chmod(QFile::encodeName(lSharedFile).constData(), 0666), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(lShared.Path()).constData(), 01777), 0);
  const QString lOwn = lTemp.Write(QStringLiteral("own.html"), "old");
  const QString lComplete = lTemp.Write(QStringLiteral("complete"), "new");
  ASSERT_TRUE(GiveToNobody(lTemp.Path(), true));
  TAsNobody lNobody({lTemp.Path()});
  if (!lNobody.Active())
    GTEST_SKIP() << "this thread cannot reach files as nobody";
  const QString kFile = QString::fromLatin1(kAnotherAccountsFileReason);
  const QString kFolder = QString::fromLatin1(kReadOnlyFolderReason);
  const struct {
    QString Path;
    QString Replace, NameChange; // the refusals; empty where it may
  } kCases[] = {
      {lTheirsFile, kFile, kFolder},
      {lTheirs.File(QStringLiteral("new.html")), kFolder, kFolder},
      {lOwn, QString(), QString()},
      {lTemp.File(QStringLiteral("new.html")), QString(), QString()},
      {lSharedFile, kFile, kFile},
      {lSharedOwn, QString(), QString()},
      {lShared.File(QStringLiteral("new.html")), QString(), QString()},
  };
  for (const auto &c : kCases) {
    EXPECT_EQ(ReplaceRefusal(c.Path), c.Replace) << c.Path.toStdString();
    EXPECT_EQ(NameChangeRefusal(c.Path), c.NameChange) << c.Path.toStdString();
  }
  QString lReason;
  EXPECT_FALSE(ReplaceFileWith(lTheirsFile, lComplete, lReason));
  EXPECT_EQ(lReason, kFile);
  EXPECT_EQ(TTempFolder::Read(lTheirsFile), "old");
  EXPECT_EQ(TTempFolder::Read(lComplete), "new");
  EXPECT_TRUE(ReplaceFileWith(lOwn, lComplete, lReason)) << lReason.toStdString();
  EXPECT_EQ(TTempFolder::Read(lOwn), "new");
}

// Writes beside a file and waits to be killed, in a process of its own.
KELNO_TEST_CHILD(SaveFileWriter)
{
  const QByteArray lSpec = qgetenv("KELNO_SAVE_CHILD");
  SetUnnamedSaveFiles(lSpec.startsWith('1'));
  TSaveFile lOut(QString::fromUtf8(lSpec.mid(2)));
  if (!lOut.open(QIODevice::WriteOnly) || lOut.write(QByteArray(1 << 20, 'n')) != 1 << 20)
    return 1;
  std::printf("WRITING\n");
  std::fflush(stdout);
  QThread::sleep(60);
  return 0;
}

// A writer killed half-way: an unnamed file leaves nothing; a hidden one is
// kept while its writer lives, however old, and goes at the first look at
// the folder once the writer is gone. The original stays as it was, and so
// do the user's own hidden files whose names look like ours.
TEST(SaveFileCommit, AKilledWriterLeavesNothingThatStays)
{
  for (const bool lUnnamed : {true, false}) {
    SCOPED_TRACE(lUnnamed ? "unnamed" : "hidden name");
    TTempFolder lTemp;
    const QString lFile = lTemp.Write(QStringLiteral("IMG_0001.jpg"), "original");
    QStringList lUsers;
    for (const QString &f : WriteLookAlikeFiles(lTemp.Path()))
      lUsers << QFileInfo(f).fileName();
    QProcess lChild;
    QProcessEnvironment lEnv = QProcessEnvironment::systemEnvironment();
    lEnv.insert(QStringLiteral("KELNO_SAVE_CHILD"), QLatin1String(lUnnamed ? "1|" : "0|") + lFile);
    lChild.setProcessEnvironment(TestChildEnvironment("SaveFileWriter", lEnv));
    lChild.start(QCoreApplication::applicationFilePath(), QStringList());
    QByteArray lOutput;
    while (!lOutput.contains("WRITING") && lChild.waitForReadyRead(20000))
      lOutput += lChild.readAllStandardOutput();
    ASSERT_TRUE(lOutput.contains("WRITING")) << lOutput.constData();
    QStringList lLeft = Entries(lTemp.Path());
    lLeft.removeOne(QStringLiteral("IMG_0001.jpg"));
    for (const QString &u : lUsers)
      lLeft.removeOne(u);
    if (!lUnnamed) {
      ASSERT_EQ(lLeft.size(), 1);
      EXPECT_TRUE(IsHiddenTemporaryName(lLeft[0])) << lLeft[0].toStdString();
      ASSERT_TRUE(AgeFile(lTemp.File(lLeft[0])));
      EXPECT_EQ(RemoveStaleTemporaries(lTemp.Path()), QStringList()) << "its writer still holds it";
    }
    lChild.kill();
    lChild.waitForFinished();
    if (!lLeft.isEmpty() && !KeepsTemporaryMarks(lTemp.Path())) {
      EXPECT_EQ(RemoveStaleTemporaries(lTemp.Path()), QStringList()) << "nothing is provably ours";
      GTEST_SKIP() << "the file system of " << lTemp.Path().toStdString() << " keeps no user attributes";
    }
    EXPECT_EQ(RemoveStaleTemporaries(lTemp.Path()), lLeft);
    QStringList lStaying = lUsers + QStringList{QStringLiteral("IMG_0001.jpg")};
    lStaying.sort();
    EXPECT_EQ(Entries(lTemp.Path()), lStaying);
    EXPECT_EQ(TTempFolder::Read(lFile), "original");
  }
}

// Only stale files that we made go: a fresh one may be a writer's that has
// not taken its lock yet, and one held is being written. The user's own
// files stay, however much their names look like ours, and so do links and
// folders under our names.
TEST(HiddenTemporaries, OnlyStaleFilesWeMadeGo)
{
  TTempFolder lTemp;
  QStringList lKept;
  for (const QString &f : WriteLookAlikeFiles(lTemp.Path()))
    lKept << QFileInfo(f).fileName();
  for (const char *lName : {".a.jpg.kelno-Ab12Cd", ".kelno-Zz99zz", "e.kelno-Ab12Cd", ".kelno-rename-Ab12Cd"}) {
    lTemp.Write(QString::fromLatin1(lName), "x");
    ASSERT_TRUE(AgeFile(lTemp.File(QString::fromLatin1(lName)), 3600));
    lKept << QString::fromLatin1(lName);
  }
  // Ours and old, but held by a writer; ours and fresh.
  const THiddenTemporary lHeld = CreateHiddenTemporary(lTemp.File(QStringLiteral("f.jpg")));
  ASSERT_GE(lHeld.Fd, 0);
  ASSERT_TRUE(AgeFile(lHeld.Name));
  const QString lFresh = WriteKilledSaveLeftover(lTemp.File(QStringLiteral("g.jpg")));
  ASSERT_TRUE(AgeFile(lFresh, 0));
  lKept << QFileInfo(lHeld.Name).fileName() << QFileInfo(lFresh).fileName();
  // A link and a folder under our names.
  ASSERT_TRUE(QFile::link(QStringLiteral("f.jpg"), lTemp.File(QStringLiteral(".h.jpg.kelno-Ab12Cd"))));
  ASSERT_TRUE(QDir().mkpath(lTemp.File(QStringLiteral(".i.kelno-Ab12Cd"))));
  for (const char *lName : {".h.jpg.kelno-Ab12Cd", ".i.kelno-Ab12Cd"}) {
    ASSERT_TRUE(AgeFile(lTemp.File(QString::fromLatin1(lName)), 3600));
    lKept << QString::fromLatin1(lName);
  }
  // Ours, stale and left by a writer that is gone.
  QStringList lLeftovers;
  for (const char *lTarget : {"p.jpg", "index.html"})
    lLeftovers << QFileInfo(WriteKilledSaveLeftover(lTemp.File(QString::fromLatin1(lTarget)))).fileName();
  lLeftovers.sort();
  lKept.sort();

  if (!KeepsTemporaryMarks(lTemp.Path())) {
    EXPECT_EQ(RemoveStaleTemporaries(lTemp.Path()), QStringList()) << "nothing is provably ours";
    ::close(lHeld.Fd);
    GTEST_SKIP() << "the file system of " << lTemp.Path().toStdString() << " keeps no user attributes";
  }
  QStringList lGone = RemoveStaleTemporaries(lTemp.Path());
  lGone.sort();
  EXPECT_EQ(lGone, lLeftovers);
  EXPECT_EQ(Entries(lTemp.Path()), lKept);
  ::close(lHeld.Fd);
}

// A save that replaces a file passes through a hidden name of ours for a
// moment. However old its last write, another process's clean-up must not
// take it from under the save.
TEST(HiddenTemporaries, ASavePassingThroughAHiddenNameIsHeld)
{
  TTempFolder lTemp;
  if (!KeepsTemporaryMarks(lTemp.Path()))
    GTEST_SKIP() << "the file system of " << lTemp.Path().toStdString() << " keeps no user attributes";
  const QString lTarget = lTemp.Write(QStringLiteral("s.jpg"), "old");
  TSaveFile lOut(lTarget);
  ASSERT_TRUE(lOut.open(QIODevice::WriteOnly));
  ASSERT_EQ(lOut.write("new"), 3);
  QString lStep;
  QStringList lGone;
  SetSaveStepHook([&](const QString &aStep) {
    lStep = aStep;
    AgeFile(aStep, 3600);
    lGone = RemoveStaleTemporaries(lTemp.Path());
  });
  const bool lSaved = CommitSaveFile(lOut);
  SetSaveStepHook({});
  if (lStep.isEmpty())
    GTEST_SKIP() << "no unnamed files here: every save goes through a held hidden file";
  EXPECT_EQ(lGone, QStringList());
  EXPECT_TRUE(lSaved) << lOut.errorString().toStdString();
  EXPECT_EQ(TTempFolder::Read(lTarget), "new");
  EXPECT_EQ(Entries(lTemp.Path()), QStringList{QStringLiteral("s.jpg")});
}
