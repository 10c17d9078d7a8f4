// Files written beside their target and put in place whole: on a disk that
// fills up the original stays and the message is the system's; through an
// unnamed file or a hidden name of ours, nothing stays behind, not even
// after the writer is killed.

#include "platform/SaveFileCommit.h"
#include "common/TestUtil.h"
#include "platform/HiddenTemporary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>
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

// Run by the next test in a child process: writes beside a file and waits to
// be killed.
TEST(SaveFileCommit, ChildWriting)
{
  const QByteArray lSpec = qgetenv("KELNO_SAVE_CHILD");
  if (lSpec.isEmpty())
    GTEST_SKIP() << "only as a child of AKilledWriterLeavesNothingThatStays";
  SetUnnamedSaveFiles(lSpec.startsWith('1'));
  TSaveFile lOut(QString::fromUtf8(lSpec.mid(2)));
  ASSERT_TRUE(lOut.open(QIODevice::WriteOnly));
  ASSERT_EQ(lOut.write(QByteArray(1 << 20, 'n')), 1 << 20);
  std::printf("WRITING\n");
  std::fflush(stdout);
  QThread::sleep(60);
}

// A writer killed half-way: an unnamed file leaves nothing; a hidden one is
// kept while its writer lives, however old, and goes at the first look at
// the folder once the writer is gone. The original stays as it was.
TEST(SaveFileCommit, AKilledWriterLeavesNothingThatStays)
{
  for (const bool lUnnamed : {true, false}) {
    SCOPED_TRACE(lUnnamed ? "unnamed" : "hidden name");
    TTempFolder lTemp;
    const QString lFile = lTemp.Write(QStringLiteral("IMG_0001.jpg"), "original");
    QProcess lChild;
    QProcessEnvironment lEnv = QProcessEnvironment::systemEnvironment();
    lEnv.insert(QStringLiteral("KELNO_SAVE_CHILD"), QLatin1String(lUnnamed ? "1|" : "0|") + lFile);
    lChild.setProcessEnvironment(lEnv);
    lChild.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=SaveFileCommit.ChildWriting")});
    QByteArray lOutput;
    while (!lOutput.contains("WRITING") && lChild.waitForReadyRead(20000))
      lOutput += lChild.readAllStandardOutput();
    ASSERT_TRUE(lOutput.contains("WRITING")) << lOutput.constData();
    QStringList lLeft = Entries(lTemp.Path());
    lLeft.removeOne(QStringLiteral("IMG_0001.jpg"));
    if (!lUnnamed) {
      ASSERT_EQ(lLeft.size(), 1);
      EXPECT_TRUE(IsHiddenTemporaryName(lLeft[0])) << lLeft[0].toStdString();
      ASSERT_TRUE(AgeFile(lTemp.File(lLeft[0])));
      EXPECT_EQ(RemoveStaleTemporaries(lTemp.Path()), QStringList()) << "its writer still holds it";
    }
    lChild.kill();
    lChild.waitForFinished();
    EXPECT_EQ(RemoveStaleTemporaries(lTemp.Path()), lLeft);
    EXPECT_EQ(Entries(lTemp.Path()), QStringList{QStringLiteral("IMG_0001.jpg")});
    EXPECT_EQ(TTempFolder::Read(lFile), "original");
  }
}

// Only our own names go, and only once stale: a fresh file may be a writer's
// that has not taken its lock yet; names like ours but not ours stay.
TEST(HiddenTemporaries, OnlyStaleFilesUnderOurNamesGo)
{
  TTempFolder lTemp;
  const struct {
    const char *Name;
    bool Aged;
    bool Removed;
  } kCases[] = {
      {".a.jpg.kelno-Ab12Cd", true, true}, {".kelno-Zz99zz", true, true},         {".b.jpg.kelno-Ab12Cd", false, false},
      {".c.jpg.kelno-Ab12C", true, false}, {".kelno-rename-Ab12Cd", true, false}, {"d.jpg.Ab12Cd", true, false},
      {"e.kelno-Ab12Cd", true, false},
  };
  QStringList lRemoved, lKept;
  for (const auto &k : kCases) {
    const QString lName = QString::fromLatin1(k.Name);
    lTemp.Write(lName, "x");
    if (k.Aged) {
      ASSERT_TRUE(AgeFile(lTemp.File(lName)));
    }
    (k.Removed ? lRemoved : lKept) << lName;
  }
  // Ours and old, but held by a writer: it stays.
  const THiddenTemporary lHeld = CreateHiddenTemporary(lTemp.File(QStringLiteral("f.jpg")));
  ASSERT_GE(lHeld.Fd, 0);
  ASSERT_TRUE(AgeFile(lHeld.Name));
  lKept << QFileInfo(lHeld.Name).fileName();
  // A folder under such a name is no file of ours.
  ASSERT_TRUE(QDir().mkpath(lTemp.File(QStringLiteral(".g.kelno-Ab12Cd"))));
  ASSERT_TRUE(AgeFile(lTemp.File(QStringLiteral(".g.kelno-Ab12Cd"))));
  lKept << QStringLiteral(".g.kelno-Ab12Cd");

  QStringList lGone = RemoveStaleTemporaries(lTemp.Path());
  lGone.sort();
  lRemoved.sort();
  EXPECT_EQ(lGone, lRemoved);
  lKept.sort();
  EXPECT_EQ(Entries(lTemp.Path()), lKept);
  ::close(lHeld.Fd);
}
