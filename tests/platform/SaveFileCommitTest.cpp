// Files written through a temporary name on a disk that fills up: the
// original stays, nothing is left behind, and the message is the system's.

#include "platform/SaveFileCommit.h"
#include "common/TestUtil.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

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
  for (const TSaveSync lSync : {ssSync, ssNoSync}) {
    SCOPED_TRACE(lSync == ssSync ? "sync" : "no sync");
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
