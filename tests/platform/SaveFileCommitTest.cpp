// Files written through a temporary name on a disk that fills up: the
// original stays, nothing is left behind, and the message is the system's.

#include "platform/SaveFileCommit.h"
#include "common/TestUtil.h"

#include <QDir>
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
