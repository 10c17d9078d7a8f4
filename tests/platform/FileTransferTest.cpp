/*
 * Checks trashing, deleting, renaming, copying and moving on real files in temporary folders. The
 * transfer tests pass source and target pairs to TransferFiles, steer it through the progress and
 * overwrite callbacks, and then compare the outcome it returns with what is really on disk. Much
 * of the checking is about what must not happen: no file replaced without consent, no source lost,
 * no temporary file left behind. Cases that need another account or a second file system skip
 * themselves where there is none.
 */
#include "platform/FileTransfer.h"
#include "common/AnotherAccount.h"
#include "common/TestUtil.h"
#include "platform/SaveFileCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lists the trash of the running account, which is not part of a test's own folder. It may hold
// other entries, so a test should look for its own name and not count.
QStringList TrashContent()
{
  const QString lTrash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files";
  return QDir(lTrash).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

TEST(FileTransfer, TrashAndPermanentDelete)
{
  TTempFolder t;
  const QString lFile = t.Write("trashme.txt", "x");
  const QString lFolder = t.Write("gone/sub/a.txt", "y");
  ASSERT_TRUE(QFile::link(lFile, t.File("link")));

  EXPECT_TRUE(MoveToTrash(lFile));
  EXPECT_FALSE(QFileInfo::exists(lFile));
  EXPECT_TRUE(TrashContent().contains("trashme.txt"));
  QString lError;
  // Trashing a file that is not there is a failure with a message, unlike the permanent delete at
  // the end of this test, which takes a missing path as done.
  EXPECT_FALSE(MoveToTrash(t.File("missing"), &lError));
  EXPECT_FALSE(lError.isEmpty());

  // The dangling link goes, what it pointed to is not followed.
  EXPECT_TRUE(DeletePermanently(t.File("link")));
  // Asks about the link itself. exists() follows links and would be false for a dangling one
  // whether or not it was removed.
  EXPECT_FALSE(QFileInfo(t.File("link")).isSymLink());
  EXPECT_TRUE(DeletePermanently(t.File("gone")));
  EXPECT_FALSE(QFileInfo::exists(lFolder));
  EXPECT_TRUE(DeletePermanently(t.File("never-was")));
}

TEST(FileTransfer, RenameNeverReplaces)
{
  TTempFolder t;
  const QString a = t.Write("a.jpg", "A"), b = t.Write("b.jpg", "B");
  int e = 0;
  // The reason comes back as an errno value, so a caller can tell a taken name from other
  // failures.
  EXPECT_FALSE(RenameNoReplace(a, b, nullptr, &e));
  EXPECT_EQ(e, EEXIST);
  EXPECT_EQ(TTempFolder::Read(b), "B");
  EXPECT_TRUE(RenameNoReplace(a, t.File("c.jpg")));
  EXPECT_EQ(TTempFolder::Read(t.File("c.jpg")), "A");

  // A case-only rename next to a sibling of the target's name replaces nothing.
  const QString lUpper = t.Write("X.JPG", "upper"), lLower = t.Write("x.jpg", "lower");
  // The two names differ just in case and are separate files here, so the rename would destroy one
  // of them and has to be refused.
  EXPECT_FALSE(IsSameFile(lUpper, lLower));
  EXPECT_FALSE(RenameCaseOnly(lUpper, lLower));
  EXPECT_EQ(TTempFolder::Read(lUpper), "upper");
  EXPECT_EQ(TTempFolder::Read(lLower), "lower");
  EXPECT_TRUE(RenameCaseOnly(t.File("c.jpg"), t.File("C.JPG")));
  EXPECT_EQ(TTempFolder::Read(t.File("C.JPG")), "A");
  // The four are b.jpg, C.JPG, X.JPG and x.jpg. A fifth would be a temporary name left over from a
  // rename.
  EXPECT_EQ(QDir(t.Path()).entryList(QDir::Files | QDir::Hidden).size(), 4);

  // Two names of one file: the step through a temporary name is undone.
  ASSERT_EQ(::link(QFile::encodeName(lLower).constData(), QFile::encodeName(t.File("hard.jpg")).constData()), 0);
  // Both names lead to the same file, so being the same file is not enough to allow the rename:
  // hard.jpg is a name of its own and would be lost.
  EXPECT_TRUE(IsSameFile(lLower, t.File("hard.jpg")));
  EXPECT_FALSE(RenameCaseOnly(lLower, t.File("hard.jpg")));
  EXPECT_EQ(TTempFolder::Read(lLower), "lower");
  EXPECT_EQ(TTempFolder::Read(t.File("hard.jpg")), "lower");
  EXPECT_EQ(QDir(t.Path()).entryList(QDir::Files | QDir::Hidden).size(), 5);
}

TEST(FileTransfer, CopyKeepsContentTimeAndAsksBeforeReplacing)
{
  TTempFolder t;
  const QString lSource = t.Write("src/photo.jpg", QByteArray(3 << 20, 'p'));
  t.Write("src/sub/.hidden", "h");
  {
    QFile f(lSource);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime::fromSecsSinceEpoch(1000000000), QFileDevice::FileModificationTime);
  }
  // The target folder already exists and holds one of the two files, so the copy has to merge into
  // it and meets exactly one conflict.
  t.Write("dst/src/photo.jpg", "old");

  std::vector<QString> lAsked;
  // Starts below zero so that a first report of 0 bytes passes the check that progress does not go
  // back.
  int64_t lLastDone = -1, lTotal = 0;
  TTransferCallbacks cb;
  cb.Progress = [&](int64_t aDone, int64_t aTotal, const QString &) {
    EXPECT_GE(aDone, lLastDone);
    lLastDone = aDone;
    lTotal = aTotal;
    return true;
  };
  cb.AskOverwrite = [&](const QString &, const QString &aTarget) {
    lAsked.push_back(aTarget);
    return oaSkip;
  };
  TTransferOutcome r = TransferFiles({{t.File("src"), t.File("dst/src")}}, false, cb);
  // A skipped file is no error, but it does keep the transfer from counting as complete.
  EXPECT_EQ(r.Skipped, 1);
  EXPECT_FALSE(r.Complete());
  ASSERT_EQ(lAsked.size(), 1u);
  EXPECT_EQ(lAsked[0], t.File("dst/src/photo.jpg"));
  EXPECT_EQ(TTempFolder::Read(t.File("dst/src/photo.jpg")), "old");
  EXPECT_EQ(TTempFolder::Read(t.File("dst/src/sub/.hidden")), "h");
  // The bytes of the skipped file must be accounted for as well, or the progress would stop short
  // of the total.
  EXPECT_EQ(lLastDone, lTotal);

  cb.AskOverwrite = [](const QString &, const QString &) { return oaOverwrite; };
  // The second transfer counts from the beginning again, so the old mark would make its first
  // reports look like steps back.
  lLastDone = -1;
  r = TransferFiles({{lSource, t.File("dst/src/photo.jpg")}}, false, cb);
  EXPECT_TRUE(r.Complete());
  EXPECT_EQ(TTempFolder::Read(t.File("dst/src/photo.jpg")), TTempFolder::Read(lSource));
  EXPECT_EQ(QFileInfo(t.File("dst/src/photo.jpg")).lastModified().toSecsSinceEpoch(), 1000000000);
  // No temporary file is left behind.
  EXPECT_EQ(QDir(t.File("dst/src")).entryList(QDir::Files | QDir::Hidden), QStringList{"photo.jpg"});
}

TEST(FileTransfer, CancelLeavesTheTargetUntouched)
{
  TTempFolder t;
  const QString lSource = t.Write("big.bin", QByteArray(4 << 20, 'b'));
  const QString lTarget = t.Write("out/big.bin", "keep me");
  TTransferCallbacks cb;
  cb.AskOverwrite = [](const QString &, const QString &) { return oaOverwrite; };
  // Returning false cancels. The source has 4 MiB and this stops at the first report of 1 MiB or
  // more, after the question was answered with overwrite and while data is being copied.
  cb.Progress = [](int64_t aDone, int64_t, const QString &) { return aDone < (1 << 20); };
  const TTransferOutcome r = TransferFiles({{lSource, lTarget}}, false, cb);
  EXPECT_TRUE(r.Cancelled);
  EXPECT_EQ(TTempFolder::Read(lTarget), "keep me");
  EXPECT_EQ(QFileInfo(lSource).size(), 4 << 20);
  // The old target is the one file in the folder, so the part copied so far is gone too.
  EXPECT_EQ(QDir(t.File("out")).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(FileTransfer, MoveAndRefusals)
{
  TTempFolder t;
  t.Write("album/a.jpg", "a");
  t.Write("album/deep/b.jpg", "b");
  TTransferOutcome r = TransferFiles({{t.File("album"), t.File("moved/album")}}, true);
  EXPECT_FALSE(r.Complete()); // the parent of the target is missing
  // The same move is now repeated with the parent in place. It can succeed because the refused
  // attempt left the source where it was.
  QDir().mkpath(t.File("moved"));
  r = TransferFiles({{t.File("album"), t.File("moved/album")}}, true);
  EXPECT_TRUE(r.Complete()) << r.Errors.join("\n").toStdString();
  EXPECT_FALSE(QFileInfo::exists(t.File("album")));
  EXPECT_EQ(TTempFolder::Read(t.File("moved/album/deep/b.jpg")), "b");

  // A folder into itself, a file onto itself: refused, nothing lost.
  r = TransferFiles({{t.File("moved"), t.File("moved/album/moved")}}, true);
  // The target lies inside the folder being moved, so going ahead would have the folder contain
  // itself.
  EXPECT_EQ(r.Errors.size(), 1);
  // The callback agrees to overwrite, so the refusal cannot come from the answer. Opening the
  // target for writing first would empty the source, as both are the same file.
  r = TransferFiles({{t.File("moved/album/a.jpg"), t.File("moved/album/a.jpg")}}, false,
                    {{}, [](const QString &, const QString &) { return oaOverwrite; }});
  EXPECT_EQ(r.Errors.size(), 1);
  EXPECT_EQ(TTempFolder::Read(t.File("moved/album/a.jpg")), "a");
}

// A copy or a move onto a file this account may not write, as nobody: no
// question about it, an error naming it, and the file as it was.
TEST(FileTransfer, AFileThisAccountMayNotWriteIsNeitherAskedAboutNorReplaced)
{
  for (const bool lMove : {false, true})
    for (const TNotWritable k : kNotWritableKinds) {
      SCOPED_TRACE(lMove ? "move" : "copy");
      SCOPED_TRACE(NotWritableName(k));
      TTempFolder t;
      const QString lSource = t.Write(QStringLiteral("new/photo.jpg"), "new");
      const QString lTarget = t.Write(QStringLiteral("photo.jpg"), "old");
      // The folder is handed over before the target is made unwritable, so that the state of the
      // target is what stands in the way and not the rights on the folder.
      ASSERT_TRUE(GiveToNobody(t.Path(), true));
      MakeNotWritable(lTarget, k);
      const TFileState lBefore = FileState(lTarget);
      int lAsked = 0;
      TTransferOutcome r;
      {
        TAsNobody lNobody({t.Path()});
        if (!lNobody.Active())
          GTEST_SKIP() << "this thread cannot reach files as nobody";
        // The callback would allow the overwrite and counts its calls. A count of 0 shows that the
        // check comes before the question.
        r = TransferFiles({{lSource, lTarget}}, lMove, {{}, [&](const QString &, const QString &) {
                                                          ++lAsked;
                                                          return oaOverwrite;
                                                        }});
      }
      EXPECT_EQ(lAsked, 0);
      EXPECT_EQ(r.Errors, QStringList{lTarget + QStringLiteral(": ") + NotWritableReason(k)});
      EXPECT_EQ(FileState(lTarget), lBefore);
      // Holds for the move as well: a source whose target was refused must not be removed.
      EXPECT_EQ(TTempFolder::Read(lSource), "new");
    }
}

// /dev/shm is a file system of its own on most machines: a move from there
// must copy and remove the source only once the copy is complete.
TEST(FileTransfer, MoveAcrossFileSystems)
{
  // Two paths are on different file systems when their st_dev differ. A plain rename cannot cross
  // that border, which is what forces the copy this test is about.
  struct stat lShm, lTmp;
  TTempFolder t;
  if (::stat("/dev/shm", &lShm) != 0 || ::stat(QFile::encodeName(t.Path()).constData(), &lTmp) != 0
      || lShm.st_dev == lTmp.st_dev || !QFileInfo("/dev/shm").isWritable())
    GTEST_SKIP() << "no second file system to move from";
  QTemporaryDir lOther("/dev/shm/kelno-XXXXXX");
  ASSERT_TRUE(lOther.isValid());
  QDir().mkpath(lOther.filePath("set/inner"));
  QFile f(lOther.filePath("set/inner/c.jpg"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("cross");
  f.close();
  const TTransferOutcome r = TransferFiles({{lOther.filePath("set"), t.File("set")}}, true);
  EXPECT_TRUE(r.Complete()) << r.Errors.join("\n").toStdString();
  EXPECT_EQ(TTempFolder::Read(t.File("set/inner/c.jpg")), "cross");
  // The whole source tree must be gone, the emptied folders included, and not just the file that
  // was copied.
  EXPECT_FALSE(QFileInfo::exists(lOther.filePath("set")));
}
