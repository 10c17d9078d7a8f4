// The thumbnail cache on a real SQLite file and bitmap folder.

#include "database/ThumbnailCache.h"
#include "DatabaseFixture.h"
#include "core/GeneratorServices.h"
#include "database/ThumbnailBmp.h"
#include "database/twHash.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QtEndian>

namespace {

// Plays the picture for the cache, which takes name and time from it and fills in size, rotation
// and bitmap on a hit. The fields are public so that a test can set the input and read the result
// directly.
class TTestItem : public TThumbCacheItem {
public:
  TTestItem(const QString &aName, double aModified) : Name(aName), Time(aModified) {}
  QString FullFileName() const override { return Name; }
  double Modified() const override { return Time; }
  QImage &CacheBitmap() override { return Bitmap; }
  int32_t ImageWidth() const override { return Width; }
  int32_t ImageHeight() const override { return Height; }
  int32_t Rotation() const override { return Turn; }
  void SetImageWidth(int32_t v) override { Width = v; }
  void SetImageHeight(int32_t v) override { Height = v; }
  void SetRotation(int32_t v) override { Turn = v; }
  // Notes the bitmap file it is offered and answers as the test has set Defers. After true the
  // item is expected to load the file itself, and the cache leaves Bitmap empty.
  bool DeferCacheBitmap(const QString &aFile) override
  {
    DeferredFile = aFile;
    return Defers;
  }

  QString Name;
  bool Defers = false;
  QString DeferredFile;
  double Time;
  QImage Bitmap;
  int32_t Width = 0, Height = 0, Turn = 0;
};

// Times count in days: adding 1.0 / 86400.0 makes the picture one second newer.
constexpr double kModified = 45000.5;
// Four bytes a pixel and 128 bytes before the rows: 250 * 250 * 4 + 128 = 250,128. The size checks
// below build on this.
constexpr int kSide = 250; // a 250 x 250 thumbnail is 250,128 bytes on disk

QImage Thumbnail(int aSide, QRgb aColor)
{
  QImage lImage(aSide, aSide, QImage::Format_ARGB32);
  lImage.fill(aColor);
  return lImage;
}

class ThumbnailCacheTest : public DatabaseTest {
protected:
  QString DBFile() const { return Temp.File(QStringLiteral("local/CacheDB.SQLite")); }
  QString Folder() const { return Temp.File(QStringLiteral("local/Thumbnail Cache")); }
  std::unique_ptr<TThumbnailCache> OpenCache() { return std::make_unique<TThumbnailCache>(DBFile(), Folder()); }

  // Stores a picture under the common time with fixed size and rotation, which later loads compare
  // against. The pause matters for trimming, which goes by access time: equal times would leave
  // the order open.
  void Save(TThumbnailCache &aCache, const QString &aName, int aSide = kSide)
  {
    TTestItem lItem(aName, kModified);
    lItem.Bitmap = Thumbnail(aSide, 0x80112233);
    lItem.Width = 4000;
    lItem.Height = 3000;
    lItem.Turn = 9000;
    aCache.SaveThumbnailToCache(lItem);
    QThread::msleep(3); // distinct access times
  }
  // Loads into a fresh item, so a bitmap can only have come from the cache. The call has effects:
  // a hit makes the entry the most recently seen, and a differing time removes it. An entry whose
  // bitmap file is gone counts as no hit here.
  bool Hit(TThumbnailCache &aCache, const QString &aName, double aModified = kModified)
  {
    TTestItem lItem(aName, aModified);
    aCache.LoadThumbnailFromCache(lItem);
    QThread::msleep(3);
    return !lItem.Bitmap.isNull();
  }
  // A bitmap file is named by the hash of the full picture name, written as a decimal number.
  bool BitmapExists(const QString &aName) const
  {
    return QFileInfo::exists(Folder() + QStringLiteral("/%1.bmp").arg(HashString(aName)));
  }
};

} // namespace

// The hash names the bitmap files, so another result for the same name would lose touch with files
// already on disk. The fixed number guards against that.
TEST(ThumbnailHash, KnownValues)
{
  EXPECT_EQ(HashString(QString()), 0u);
  EXPECT_EQ(HashString(QStringLiteral("abc")), 171016339u);
  EXPECT_NE(HashString(QStringLiteral("ABC")), 171016339u); // case makes another entry
  EXPECT_NE(HashString(QStringLiteral("/p/a.jpg")), HashString(QStringLiteral("/p/a.jpe")));
}

TEST_F(ThumbnailCacheTest, RoundTripKeepsAlphaSizeAndRotation)
{
  const QString lName = QStringLiteral("/pictures/holiday/beach.jpg");
  // Width and height differ and no two pixels are alike, so swapped sides, flipped rows or a lost
  // alpha value would show. Pixel i lies at column i % 3 and row i / 3: pixel 4 is column 1, row
  // 1.
  QImage lBitmap(3, 2, QImage::Format_ARGB32);
  const QRgb lPixels[6] = {0x00000000, 0x80FF0000, 0xFF00FF00, 0x400000FF, 0xFFFFFFFF, 0x01020304};
  for (int i = 0; i < 6; ++i)
    lBitmap.setPixel(i % 3, i / 3, lPixels[i]);
  {
    // The scope closes this cache, so the load below has to come from disk through a second one.
    auto lCache = OpenCache();
    TTestItem lItem(lName, kModified);
    lItem.Bitmap = lBitmap;
    lItem.Width = 4000;
    lItem.Height = 3000;
    lItem.Turn = 27000;
    lCache->SaveThumbnailToCache(lItem);
    EXPECT_EQ(lCache->RecordCount(), 1);
    EXPECT_EQ(lCache->CacheSize(), QFileInfo(lCache->BitmapFileName(HashString(lName))).size());
  }
  auto lCache = OpenCache();
  // 86,400,000 milliseconds make a day, so this is 0.4 ms later than the stored time and still a
  // hit.
  TTestItem lItem(lName, kModified + 0.4 / 86400000.0); // within a millisecond
  lCache->LoadThumbnailFromCache(lItem);
  ASSERT_FALSE(lItem.Bitmap.isNull());
  EXPECT_EQ(lItem.Bitmap.format(), QImage::Format_ARGB32);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(lItem.Bitmap.pixel(i % 3, i / 3), lPixels[i]) << i;
  EXPECT_EQ(lItem.Width, 4000);
  EXPECT_EQ(lItem.Height, 3000);
  EXPECT_EQ(lItem.Turn, 27000);
  // Other readers take the file as a BMP too.
  const QString lFile = lCache->BitmapFileName(HashString(lName));
  EXPECT_EQ(QImage(lFile, "BMP").convertToFormat(QImage::Format_ARGB32), lBitmap);

  // Files of older versions, rows right after the headers, still open.
  QFile f(lFile);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray lOld = f.readAll();
  f.close();
  // Turns the new layout into the old one by cutting the six bytes between the end of the headers
  // at 122 and the rows at 128. For this picture the file shrinks from 152 to 146 bytes.
  lOld.remove(122, 6);
  // A BMP header holds the file size at offset 2 and the start of the pixel rows at offset 10,
  // both little-endian; both have to follow the cut.
  const auto Put = [&](int aAt, uint32_t aValue) { qToLittleEndian(aValue, lOld.data() + aAt); };
  Put(2, uint32_t(lOld.size()));
  Put(10, 122);
  const QString lOldFile = Temp.Write(QStringLiteral("old.bmp"), lOld);
  EXPECT_EQ(LoadThumbnailBmp(lOldFile), lBitmap);
  EXPECT_EQ(LoadThumbnailBmp(lFile), lBitmap);
}

TEST_F(ThumbnailCacheTest, TouchedPictureMissesAndIsRemoved)
{
  const QString lName = QStringLiteral("/p/a.jpg");
  auto lCache = OpenCache();
  Save(*lCache, lName);
  Save(*lCache, QStringLiteral("/p/b.jpg"));
  // The picture is one second newer than its entry. The lookup itself deletes row and bitmap file
  // and takes the size off the total, so one thumbnail of the two is left.
  EXPECT_FALSE(Hit(*lCache, lName, kModified + 1.0 / 86400.0));
  EXPECT_EQ(lCache->RecordCount(), 1);
  EXPECT_FALSE(BitmapExists(lName));
  EXPECT_EQ(lCache->CacheSize(), 250128);
  // Even the original time misses now, as the entry is deleted and not just passed over.
  EXPECT_FALSE(Hit(*lCache, lName));
  EXPECT_FALSE(Hit(*lCache, QStringLiteral("/P/b.jpg"))); // names are exact
  EXPECT_TRUE(Hit(*lCache, QStringLiteral("/p/b.jpg")));
}

TEST_F(ThumbnailCacheTest, HitWithoutBitmapFileFillsSizeOnly)
{
  const QString lName = QStringLiteral("/a.jpg"); // in the root folder
  auto lCache = OpenCache();
  Save(*lCache, lName);
  EXPECT_TRUE(Hit(*lCache, lName));
  // Deleted without the cache knowing. The row is still valid, so size and rotation are filled in
  // while the bitmap stays null, and the entry is not removed.
  QFile::remove(lCache->BitmapFileName(HashString(lName)));
  TTestItem lItem(lName, kModified);
  lCache->LoadThumbnailFromCache(lItem);
  EXPECT_TRUE(lItem.Bitmap.isNull());
  EXPECT_EQ(lItem.Width, 4000);
  EXPECT_EQ(lItem.Turn, 9000);
  EXPECT_EQ(lCache->RecordCount(), 1);
  Save(*lCache, lName); // stored again, replacing the row and its size
  EXPECT_EQ(lCache->RecordCount(), 1);
  // The replaced entry counts once; counted twice the total would be 500,256.
  EXPECT_EQ(lCache->CacheSize(), 250128);
}

TEST_F(ThumbnailCacheTest, TrimsToTwoThirdsOldestAccessFirst)
{
  auto lCache = OpenCache();
  // A megabyte is 1,000,000 bytes here. Three thumbnails take 750,384 and fit; the fourth starts
  // the trim.
  lCache->SetMaxSizeMB(1);
  const QStringList lNames = {QStringLiteral("/p/1.jpg"), QStringLiteral("/p/2.jpg"), QStringLiteral("/p/3.jpg"),
                              QStringLiteral("/p/4.jpg")};
  Save(*lCache, lNames[0]);
  Save(*lCache, lNames[1]);
  Save(*lCache, lNames[2]);
  EXPECT_TRUE(Hit(*lCache, lNames[0])); // now the most recent
  EXPECT_EQ(lCache->CacheSize(), 3 * 250128);
  Save(*lCache, lNames[3]); // 1,000,512 bytes: above the limit
  // Trimming goes on until the total is below two thirds of the limit. Without picture 2 it is
  // 750,384, still too much; without picture 3 it is 500,256. Picture 1 stays because of the hit
  // above.
  EXPECT_EQ(lCache->RecordCount(), 2);
  EXPECT_EQ(lCache->CacheSize(), 2 * 250128); // below 666,667
  EXPECT_FALSE(BitmapExists(lNames[1]));
  EXPECT_FALSE(BitmapExists(lNames[2]));
  EXPECT_TRUE(Hit(*lCache, lNames[0]));
  EXPECT_TRUE(Hit(*lCache, lNames[3]));
}

TEST_F(ThumbnailCacheTest, TheOwnersLimitHoldsFromTheStart)
{
  const QStringList lNames = {QStringLiteral("/p/1.jpg"), QStringLiteral("/p/2.jpg"), QStringLiteral("/p/3.jpg"),
                              QStringLiteral("/p/4.jpg")};
  {
    auto lCache = OpenCache();
    for (const QString &n : lNames)
      Save(*lCache, n);
  }
  // Nothing is saved and no limit is set afterwards, so the trim has to happen while the cache
  // opens. The four entries add up to 1,000,512 bytes, just above the limit.
  TThumbnailCache lCache(DBFile(), Folder(), 1); // one trim, to below two thirds of 1 MB
  EXPECT_EQ(lCache.MaxSizeMB(), 1);
  EXPECT_EQ(lCache.RecordCount(), 2);
  EXPECT_FALSE(BitmapExists(lNames[0]));
  EXPECT_TRUE(BitmapExists(lNames[3]));
}

TEST(ThumbnailCacheLimit, TenthOfTheFreeSpaceCaps)
{
  // The limit is the smaller of the set maximum and a tenth of the free space: with 3,000,000,000
  // bytes free, 300,000,000 wins over 500,000,000. A free space of -1 leaves the maximum as it is.
  // The fields have 64 bits because 5,000,000,000 does not fit into 32.
  struct {
    int64_t MaxSize, Free, Limit;
  } const lCases[] = {
      {500000000, 100000000000, 500000000},
      {500000000, 3000000000, 300000000},
      {5000LL * 1000000, 1000000000000, 5000000000},
      {500000000, -1, 500000000}, // free space unknown
  };
  for (const auto &c : lCases)
    EXPECT_EQ(TThumbnailCache::TrimLimit(c.MaxSize, c.Free), c.Limit) << c.MaxSize << " " << c.Free;
}

TEST_F(ThumbnailCacheTest, SizeIsWorkedOutOnOpen)
{
  {
    auto lCache = OpenCache();
    Save(*lCache, QStringLiteral("/p/a.jpg"));
    Save(*lCache, QStringLiteral("/p/b.jpg"), 10);
  }
  // The small picture takes 10 * 10 * 4 + 128 = 528 bytes, so the sum is 250,656.
  const int64_t lSum = 250128 + 10 * 10 * 4 + 128;
  TSQLiteDatabase lDb;
  lDb.Open(U8(DBFile()));
  // The first cache is closed by now, so this reads the total it left in the options table.
  EXPECT_EQ(lDb.GetSingleInteger("SELECT Value FROM options WHERE ID='cachesize';"), lSum);
  lDb.ExecSQL("UPDATE options SET Value='7' WHERE ID='cachesize';"); // as a crash might leave it
  lDb.Close();
  // The stored 7 must not be taken over: opening adds up the entries anew.
  EXPECT_EQ(OpenCache()->CacheSize(), lSum);
}

TEST_F(ThumbnailCacheTest, OpenUpdateRunIsKeptOnClose)
{
  {
    auto lCache = OpenCache();
    // The run is left without EndUpdate, and closing the cache must still keep what was saved in
    // it.
    lCache->BeginUpdate();
    Save(*lCache, QStringLiteral("/p/a.jpg"));
  }
  EXPECT_TRUE(Hit(*OpenCache(), QStringLiteral("/p/a.jpg")));
}

TEST_F(ThumbnailCacheTest, ClearAllDeletesOnlyTheCachesFiles)
{
  auto lCache = OpenCache();
  Save(*lCache, QStringLiteral("/p/a.jpg"));
  // A file the cache did not make, lying in its own folder; clearing must go by its own bitmaps
  // and not empty the folder.
  const QString lOther = Folder() + QStringLiteral("/notes.txt");
  Temp.Write(QStringLiteral("local/Thumbnail Cache/notes.txt"), "mine");
  lCache->ClearAllAndRecreateDB();
  EXPECT_EQ(lCache->RecordCount(), 0);
  EXPECT_EQ(lCache->CacheSize(), 0);
  EXPECT_FALSE(BitmapExists(QStringLiteral("/p/a.jpg")));
  EXPECT_TRUE(QFileInfo::exists(lOther));
  // The same object has to work on with the new database, without being opened again.
  Save(*lCache, QStringLiteral("/p/a.jpg"));
  EXPECT_TRUE(Hit(*lCache, QStringLiteral("/p/a.jpg")));
}

TEST_F(ThumbnailCacheTest, RenderedWebPageDropsItsThumbnail)
{
  Open();
  const QString lPage = QStringLiteral("/w/site.url");
  auto lCache = OpenCache();
  Save(*lCache, lPage);
  Save(*lCache, QStringLiteral("/w/a.jpg"));
  // The two calls together must drop the entry of the reported page and leave its neighbour from
  // the same folder alone.
  Module->AfterHTMLImageURLLoaded(nullptr, lPage);
  Module->ClearThumbnailCache_Pending_HTMLImage();
  EXPECT_FALSE(Hit(*lCache, lPage));
  EXPECT_TRUE(Hit(*lCache, QStringLiteral("/w/a.jpg")));
  // The hook must be empty once the cache is destroyed, so that nothing calls into it any more.
  lCache.reset();
  EXPECT_FALSE(DataModuleHooks().ClearThumbnailCacheFiles);
}

TEST_F(ThumbnailCacheTest, BrokenBitmapFileIsNoThumbnail)
{
  // The signature is right, but the other bytes are all 0xFF and the 62 bytes end before the
  // headers would. The loader has to answer with a null image, as it does for a missing file.
  const QString lFile = Temp.Write(QStringLiteral("x.bmp"), QByteArray("BM") + QByteArray(60, '\xff'));
  EXPECT_TRUE(LoadThumbnailBmp(lFile).isNull());
  EXPECT_TRUE(LoadThumbnailBmp(Temp.File(QStringLiteral("missing.bmp"))).isNull());
}

TEST_F(ThumbnailCacheTest, DeferringItemGetsTheBitmapFileOfAHitOnly)
{
  const QString lName = QStringLiteral("/p/a.jpg");
  auto lCache = OpenCache();
  Save(*lCache, lName);
  const QString lFile = lCache->BitmapFileName(HashString(lName));
  TTestItem lItem(lName, kModified);
  // The item wants to load the bitmap itself: it gets the path and an empty Bitmap, while size and
  // rotation still come from the row.
  lItem.Defers = true;
  lCache->LoadThumbnailFromCache(lItem);
  EXPECT_EQ(lItem.DeferredFile, lFile);
  EXPECT_TRUE(lItem.Bitmap.isNull());
  EXPECT_EQ(lItem.Width, 4000);
  EXPECT_EQ(LoadThumbnailBmp(lItem.DeferredFile).size(), QSize(kSide, kSide));

  // No file, nothing to defer: the item decodes and stores again.
  QFile::remove(lFile);
  TTestItem lGone(lName, kModified);
  lGone.Defers = true;
  lCache->LoadThumbnailFromCache(lGone);
  EXPECT_TRUE(lGone.DeferredFile.isEmpty());
  EXPECT_TRUE(lGone.Bitmap.isNull());
  // The row outlives its file, so the rotation is still filled in.
  EXPECT_EQ(lGone.Turn, 9000);
}

TEST_F(ThumbnailCacheTest, ARunStampsItsHitsWhenItEnds)
{
  const QStringList lNames = {QStringLiteral("/p/1.jpg"), QStringLiteral("/p/2.jpg"), QStringLiteral("/p/3.jpg"),
                              QStringLiteral("/p/4.jpg")};
  auto lCache = OpenCache();
  Save(*lCache, lNames[0]);
  Save(*lCache, lNames[1]);
  Save(*lCache, lNames[2]);
  // Hits inside a run get their new access time when EndUpdate is called. If that were lost,
  // picture 1 would still be the oldest and the first to be trimmed.
  lCache->BeginUpdate();
  EXPECT_TRUE(Hit(*lCache, lNames[0])); // the oldest entry, seen in this run
  lCache->EndUpdate();
  // Set only now, since three thumbnails stay below the limit and the save that follows is to
  // start the trim.
  lCache->SetMaxSizeMB(1);
  Save(*lCache, lNames[3]); // over the limit: the least recently seen go
  EXPECT_TRUE(BitmapExists(lNames[0]));
  EXPECT_FALSE(BitmapExists(lNames[1]));
  EXPECT_FALSE(BitmapExists(lNames[2]));
}

TEST_F(ThumbnailCacheTest, ARunSeesWhatChangesDuringIt)
{
  auto lCache = OpenCache();
  Save(*lCache, QStringLiteral("/p/1.jpg"));
  Save(*lCache, QStringLiteral("/p/2.jpg"));
  // Within a run the entries of a folder are read ahead, so later saves and removals have to show
  // up in what was read as well as in the database.
  lCache->BeginUpdate();
  EXPECT_TRUE(Hit(*lCache, QStringLiteral("/p/1.jpg")));
  EXPECT_FALSE(Hit(*lCache, QStringLiteral("/p/new.jpg")));
  Save(*lCache, QStringLiteral("/p/new.jpg")); // stored after the folder was read
  EXPECT_TRUE(Hit(*lCache, QStringLiteral("/p/new.jpg")));
  EXPECT_FALSE(Hit(*lCache, QStringLiteral("/p/2.jpg"), kModified + 1)); // touched: removed
  EXPECT_FALSE(Hit(*lCache, QStringLiteral("/p/2.jpg")));
  // Shares its file name with /p/1.jpg, so a lookup by file name alone would wrongly hit.
  EXPECT_FALSE(Hit(*lCache, QStringLiteral("/q/1.jpg"))); // another folder
  lCache->EndUpdate();
  // Three were saved and the touched one was removed.
  EXPECT_EQ(lCache->RecordCount(), 2);
  EXPECT_TRUE(Hit(*lCache, QStringLiteral("/p/new.jpg")));
}

namespace {

// The warnings a run window would list.
struct TWarningList : TFormActionProgressIntf {
  QStringList Warnings;
  void AddWarningToLog(const QString &aMessage) override { Warnings << aMessage; }
};

// A real cache of many entries, as its file holds them.
QByteArray RealCacheFile(const QString &aFile, const QString &aFolder)
{
  {
    TThumbnailCache lCache(aFile, aFolder);
    lCache.BeginUpdate();
    // A hundred long names make the database grow over many pages; the thumbnails are tiny because
    // only the database counts here.
    for (int i = 0; i < 100; ++i) {
      TTestItem lItem(QStringLiteral("/photos/a folder with a long name/picture %1.jpg").arg(i), kModified);
      lItem.Bitmap = Thumbnail(2, 0xFF000000);
      lCache.SaveThumbnailToCache(lItem);
    }
    lCache.EndUpdate();
  }
  const QByteArray lFile = TTempFolder::Read(aFile);
  QFile::remove(aFile);
  return lFile;
}

} // namespace

// The cache holds nothing of the user's: a damaged one is put aside, made
// anew and named in one warning; the start goes on.
TEST_F(ThumbnailCacheTest, ADamagedCacheIsMovedAsideAndMadeAnew)
{
  const QByteArray lReal = RealCacheFile(DBFile(), Folder());
  // The file has to be large enough for a cut in half to lose whole pages while its header stays
  // readable. That is another kind of damage than the first case, where the header is wrong too.
  ASSERT_GT(lReal.size(), 4 * 4096);
  const struct {
    const char *Name;
    QByteArray Content;
  } kCases[] = {{"bytes that were never a database", QByteArray(4096, 'x')},
                {"a real cache cut short", lReal.left(lReal.size() / 2)}};
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    // Clears the bitmaps and the moved file of the case before, so that exactly one damaged file
    // can be found below.
    QDir(Temp.File(QStringLiteral("local"))).removeRecursively();
    Temp.Write(QStringLiteral("local/CacheDB.SQLite"), c.Content);
    Temp.Write(QStringLiteral("local/Thumbnail Cache/12345.bmp"), "a bitmap of the damaged cache");
    Temp.Write(QStringLiteral("local/Thumbnail Cache/notes.txt"), "mine");
    TWarningList lRunWindow;
    // A global pointer to a local object, so it is set back before the ASSERT below can leave the
    // test. EXPECT_NO_THROW catches an exception, so that line is reached.
    FormActionProgress = &lRunWindow;
    std::unique_ptr<TThumbnailCache> lCache;
    EXPECT_NO_THROW(lCache = OpenCache());
    FormActionProgress = nullptr;
    ASSERT_TRUE(lCache);

    const QStringList lMoved =
        QDir(Temp.File(QStringLiteral("local"))).entryList({QStringLiteral("CacheDB.SQLite.damaged-*")}, QDir::Files);
    ASSERT_EQ(lMoved.size(), 1);
    // Moved as it was: the bytes are still those of the case, neither repaired nor rewritten.
    EXPECT_EQ(TTempFolder::Read(Temp.File(QStringLiteral("local/")) + lMoved[0]), c.Content);
    ASSERT_EQ(lRunWindow.Warnings.size(), 1);
    EXPECT_TRUE(lRunWindow.Warnings[0].contains(QLatin1Char('"') + DBFile() + QLatin1Char('"')))
        << lRunWindow.Warnings[0].toStdString();
    EXPECT_TRUE(lRunWindow.Warnings[0].contains(lMoved[0]));
    EXPECT_FALSE(QFileInfo::exists(Folder() + QStringLiteral("/12345.bmp"))) << "its entries are gone";
    EXPECT_TRUE(QFileInfo::exists(Folder() + QStringLiteral("/notes.txt")));

    EXPECT_EQ(lCache->RecordCount(), 0);
    EXPECT_EQ(lCache->CacheSize(), 0);
    Save(*lCache, QStringLiteral("/p/a.jpg"));
    EXPECT_TRUE(Hit(*lCache, QStringLiteral("/p/a.jpg")));
    // Closes the new cache before it is opened a second time, which must find the entry and add no
    // warning.
    lCache.reset();
    FormActionProgress = &lRunWindow;
    EXPECT_TRUE(Hit(*OpenCache(), QStringLiteral("/p/a.jpg"))) << "the new cache is kept";
    FormActionProgress = nullptr;
    EXPECT_EQ(lRunWindow.Warnings.size(), 1);
  }
}

// A cache that cannot be opened for another reason is not replaced, and the
// message names it.
TEST_F(ThumbnailCacheTest, AnUnopenableCacheNamesItsFile)
{
  QDir().mkpath(DBFile()); // a folder where the file should be
  // Makes one text of either outcome, so that an opening without an exception fails the comparison
  // too.
  const QString lMessage = [this] {
    try {
      OpenCache();
    } catch (const EKelnoException &e) {
      return e.Message();
    }
    return QStringLiteral("no error");
  }();
  EXPECT_TRUE(lMessage.startsWith(QStringLiteral("The thumbnail cache \"") + DBFile()
                                  + QStringLiteral("\" cannot be opened: ")))
      << lMessage.toStdString();
  // The folder is still in place, neither moved nor replaced by a new database.
  EXPECT_TRUE(QFileInfo(DBFile()).isDir());
}
