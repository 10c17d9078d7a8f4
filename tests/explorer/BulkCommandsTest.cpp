// Commands over many pictures (Ctrl+A and a turn, a move) on a real image
// database and thumbnail cache: each commits once to each database, a turn
// shows its progress with Cancel, and what it did before Cancel stays done.

#include "ExplorerWindowFixture.h"
#include "database/DataModuleHooks.h"
#include "database/sqlcall/SQLiteCall.h"
#include "explorer/BulkProgress.h"

#include <QAction>
#include <QtEndian>

namespace {

// SQLite counts the transactions that changed a database file in its header
// (rollback journal): one commit, one step.
uint32_t CommitsOf(const QString &aDatabaseFile)
{
  QFile lFile(aDatabaseFile);
  if (!lFile.open(QIODevice::ReadOnly) || !lFile.seek(24))
    return 0;
  const QByteArray lCounter = lFile.read(4);
  return lCounter.size() == 4 ? qFromBigEndian<quint32>(lCounter.constData()) : 0;
}

// The progress window as the command drives it; Cancel once it reaches the
// picture aCancelAt.
class TRecordedProgress : public TDBProgress {
public:
  TRecordedProgress(QStringList &aLabels, int aCancelAt) : fLabels(aLabels), fCancelAt(aCancelAt) {}
  void SetLabel(const QString &aLabel) override { fLabels << aLabel; }
  bool Cancelled() const override { return fCancelAt >= 0 && fLabels.size() > fCancelAt; }

private:
  QStringList &fLabels;
  int fCancelAt;
};

class BulkCommands : public ExplorerWindow {
protected:
  BulkCommands()
  {
    TBulkProgress::SetTimes(0, 0);
    fSavedProgress = DataModuleHooks().Progress;
    DataModuleHooks().Progress = [this](const TDBProgressRequest &aRequest) {
      fCaptions << aRequest.Caption;
      fLabels << aRequest.Label;
      return std::make_unique<TRecordedProgress>(fLabels, fCancelAt);
    };
  }
  ~BulkCommands() override
  {
    DataModuleHooks().Progress = fSavedProgress;
    TBulkProgress::SetTimes(400, 50);
  }
  int Rotation(int aIndex)
  {
    return fModel->LoadMemImageInfo(fExplorer->ThumbView->Items()[aIndex]->ID, true) ? fModel->MemImageInfo.Rotation
                                                                                     : -1;
  }

  std::function<std::unique_ptr<TDBProgress>(const TDBProgressRequest &)> fSavedProgress;
  QStringList fCaptions, fLabels;
  int fCancelAt = -1;
};

} // namespace

// 300 pictures turned at once: one commit to the image database and one to
// the thumbnail cache, however many pictures; a progress that counts them;
// Cancel halfway keeps the pictures turned so far, and only those.
TEST_F(BulkCommands, ATurnOf300PicturesCommitsOnceAndShowsItsProgress)
{
  Settings.EXIFSaveOrientationOnRotate = false;
  constexpr int kPictures = 300;
  const QString lFolder = Folder(QStringLiteral("many"), kPictures);
  TFormImageExplorer &e = Open();
  Show(lFolder);
  ASSERT_TRUE(LoadDone());
  // The load's own cache transaction is over.
  ASSERT_TRUE(WaitFor([&] { return !e.ThumbView->ImageLoader().Active(); }));
  QCoreApplication::processEvents();
  ASSERT_EQ(e.ThumbView->Items().Count(), kPictures);
  const struct {
    const char *Name;
    int CancelAt;
    int Turned;
  } kRuns[] = {{"the whole run", -1, kPictures}, {"cancelled at the 101st picture", 100, 100}};
  for (const auto &r : kRuns) {
    SCOPED_TRACE(r.Name);
    fCaptions.clear();
    fLabels.clear();
    fCancelAt = r.CancelAt;
    const int32_t lBefore = Rotation(0);
    e.ActionSelectAll->trigger();
    const uint32_t lDatabase = CommitsOf(Settings.DatabaseFile);
    const uint32_t lCache = CommitsOf(Settings.ThumbnailCacheDBFilename);
    e.ActionRotateRight->trigger();
    EXPECT_EQ(CommitsOf(Settings.DatabaseFile) - lDatabase, 1u) << "image database";
    // The first run drops the thumbnails the load cached; the second finds
    // none of the turned ones cached again, and changes nothing there.
    EXPECT_EQ(CommitsOf(Settings.ThumbnailCacheDBFilename) - lCache, r.CancelAt < 0 ? 1u : 0u) << "thumbnail cache";
    EXPECT_EQ(fCaptions, QStringList{QStringLiteral("Rotating Images")});
    ASSERT_FALSE(fLabels.isEmpty());
    EXPECT_EQ(fLabels.first(), QStringLiteral("Rotating 1 of 300"));
    EXPECT_EQ(fLabels.size(), r.CancelAt >= 0 ? r.CancelAt + 1 : kPictures);
    const int32_t lTurned = (lBefore + 9000) % 36000;
    for (int i = 0; i < kPictures; ++i) {
      const int32_t lWanted = i < r.Turned ? lTurned : lBefore;
      EXPECT_EQ(Rotation(i), lWanted) << i;
      EXPECT_EQ(e.ThumbView->Items()[i]->Rotation(), lWanted) << i;
      EXPECT_EQ(fDatabase->LoadImageRotationInfoFromDB(e.ThumbView->Items()[i]->FullFileName()), lWanted) << i;
    }
    EXPECT_TRUE(fDialogs.Asked.empty());
  }
}

// 300 pictures moved into another folder (a drop, a paste): their records
// follow them in one commit, and each keeps its own data.
TEST_F(BulkCommands, AMoveOf300PicturesCommitsTheirRecordsOnce)
{
  constexpr int kPictures = 300;
  const QString lFolder = Folder(QStringLiteral("many"), kPictures);
  const QString lOther = fTemp.File(QStringLiteral("other"));
  ASSERT_TRUE(QDir().mkpath(lOther));
  Open();
  QStringList lFiles;
  {
    TSQLiteTransaction lWrite(*fDatabase->SQLiteDatabase);
    for (int i = 0; i < kPictures; ++i) {
      lFiles << QStringLiteral("%1/p%2.jpg").arg(lFolder).arg(i, 3, 10, QLatin1Char('0'));
      fDatabase->SaveRotation(lFiles.last(), (i % 4) * 9000, TRect(), TRect(), false);
    }
    lWrite.Commit();
  }
  const uint32_t lBefore = CommitsOf(Settings.DatabaseFile);
  ASSERT_TRUE(fDatabase->DBFileOperation(lFiles, lOther, foMove));
  EXPECT_EQ(CommitsOf(Settings.DatabaseFile) - lBefore, 1u);
  for (int i = 0; i < kPictures; ++i) {
    const QString lMoved = lOther + QLatin1Char('/') + QFileInfo(lFiles[i]).fileName();
    ASSERT_TRUE(QFileInfo::exists(lMoved)) << i;
    EXPECT_EQ(fDatabase->LoadImageRotationInfoFromDB(lMoved), (i % 4) * 9000) << i;
    EXPECT_FALSE(fDatabase->FileExistsInDB(lFiles[i])) << i;
  }
  EXPECT_TRUE(fDialogs.Asked.empty());
}
