// The pictures of an e-mail: sizes, the list on a real SQLite connection,
// the estimate, the attachments made from real JPEG and PNG files, and the
// ".kle" files of composed messages.

#include "common/TestUtil.h"

#include "core/IniFiles64.h"
#include "core/KelnoErrors.h"
#include "core/twshared/TwUtils.h"
#include "database/sqlcall/SQLiteCall.h"
#include "imaging/ImgUtils.h"
#include "platform/HeldFolder.h"
#include "platform/HiddenTemporary.h"
#include "publishing/EmailCompose.h"
#include "publishing/EmailImages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Makes the folder when needed and fills the picture with one colour. It returns the name it was
// given, so a call can stand where a file name is wanted.
QString MakePicture(const QString &aFileName, int aWidth, int aHeight, TOutputGraphicType aType = ogtJPEG)
{
  QDir().mkpath(QFileInfo(aFileName).path());
  TBitmap32 b(aWidth, aHeight);
  b.Clear(Color32(40, 120, 200));
  SaveImage(aFileName, b, 80, aType, false, 0xFFFFFFFF, false, false, QString());
  return aFileName;
}

struct TPreparedSize {
  int Width, Height;
};

// GetImageSize gives the height before the width; this puts them in the order of TPreparedSize.
TPreparedSize SizeOf(const QString &aFileName)
{
  int h = 0, w = 0;
  GetImageSize(aFileName, 0, h, w);
  return {w, h};
}

// A ":memory:" database lives only as long as its connection, and each test gets a new fixture, so
// no test sees the pictures of another.
class EmailImagesTest : public ::testing::Test {
protected:
  void SetUp() override { fDb.Open(":memory:"); }
  TSQLiteDatabase fDb;
  TTempFolder fTemp;
};

} // namespace

TEST(EmailImageSizes, ComboOrderBoxesAndEstimates)
{
  struct TCase {
    TEmailImageSize Size;
    const char *Caption;
    int Box;
    int64_t Estimate;
  };
  // The estimates are the box's area times 0.275 bytes: 500 x 500 x 0.275 is 68750 and 1200 x 1200
  // x 0.275 is 396000. The original size has no estimate, hence -1, and its box is far larger than
  // the pictures here, so it does not reduce them.
  const TCase lCases[] = {
      {eisSmall, "Small (500x500 pixels)", 500, 68750},     {eisMedium, "Medium (800x800 pixels)", 800, 176000},
      {eisLarge, "Large (1200x1200 pixels)", 1200, 396000}, {eisXL, "Extra large (1500x1500 pixels)", 1500, 618750},
      {eisFull, "Largest (Original Image)", 10000000, -1},
  };
  ASSERT_EQ(EmailImageSizes().size(), std::size(lCases));
  for (size_t i = 0; i < std::size(lCases); ++i) {
    const TEmailImageSizeRow &r = EmailImageSizes().at(qsizetype(i));
    EXPECT_EQ(r.Size, lCases[i].Size) << i;
    EXPECT_STREQ(r.Caption, lCases[i].Caption);
    EXPECT_EQ(r.Box, lCases[i].Box);
    EXPECT_EQ(EmailImageSizeEstimate(r.Size), lCases[i].Estimate);
  }
  // A stored value from a newer program reads as the first choice.
  EXPECT_EQ(EmailImageSizeRow(TEmailImageSize(17)).Size, eisSmall);
}

TEST_F(EmailImagesTest, ListKeepsOnePathOnceAndEstimates)
{
  TEmailFileList lList(fDb);
  const QString lBig = MakePicture(fTemp.File("big.jpg"), 3000, 2000);
  const QString lSmall = MakePicture(fTemp.File("small.jpg"), 400, 300);
  EXPECT_TRUE(lList.Add(ReadEmailFile(lBig)));
  // The same path again is refused with false and not with an exception, and the count below stays
  // at 2.
  EXPECT_FALSE(lList.Add(ReadEmailFile(lBig)));
  EXPECT_TRUE(lList.Add(ReadEmailFile(lSmall)));
  ASSERT_EQ(lList.Count(), 2);
  const QList<TEmailFile> lFiles = lList.Files();
  EXPECT_EQ(lFiles[0].FileName, QStringLiteral("big.jpg"));
  EXPECT_EQ(lFiles[0].Folder, fTemp.Path());
  EXPECT_EQ(lFiles[0].Width, 3000);
  EXPECT_EQ(lFiles[0].Height, 2000);
  const int64_t lBigSize = QFileInfo(lBig).size(), lSmallSize = QFileInfo(lSmall).size();
  // Originals are sent as they are, so here the real file sizes add up.
  EXPECT_EQ(lList.EstimatedSize(eisFull), lBigSize + lSmallSize);
  // The small picture counts with its file size, the big one with the estimate.
  EXPECT_EQ(lList.EstimatedSize(eisSmall), 68750 + lSmallSize);
  // 3000x2000 is larger than the 1500 box and counts as 618750, while 400x300 fits and keeps its
  // own size.
  EXPECT_EQ(lList.EstimatedSize(eisXL), 618750 + lSmallSize);
  lList.Remove(lBig);
  EXPECT_EQ(lList.Count(), 1);
  lList.Clear();
  EXPECT_EQ(lList.Count(), 0);
}

TEST_F(EmailImagesTest, NamesWithQuotesStayData)
{
  TEmailFileList lList(fDb);
  // Put into the text of an SQL statement, the quotes would end the string and the rest would run
  // as a command. Refusing the second Add shows that the lookup also compares the name unchanged.
  const QString lOdd = MakePicture(fTemp.File(QStringLiteral("it's \"odd\"); DROP TABLE EmailFiles; --.jpg")), 10, 10);
  EXPECT_TRUE(lList.Add(ReadEmailFile(lOdd)));
  EXPECT_FALSE(lList.Add(ReadEmailFile(lOdd)));
  ASSERT_EQ(lList.Count(), 1);
  EXPECT_EQ(lList.Files().front().FullFileName, lOdd);
}

TEST_F(EmailImagesTest, AttachmentsAreReducedCopiedOrConverted)
{
  // The folder goes when its holder does, so the holder has to live through the whole loop.
  const std::unique_ptr<THeldFolder> lHeld = CreateEmailTempFolder();
  const QString lFolder = lHeld->Path();
  const QString lJpeg = MakePicture(fTemp.File("one/photo.jpg"), 400, 300);
  struct TCase {
    QString Source;
    TEmailImageSize Size;
    QString Name;
    TPreparedSize Expected;
    bool SameBytes;
  };
  // The order counts: the second photo.jpg becomes photo[2].jpg because the first is already in
  // the folder. Reducing keeps the shape: 3000x2000 in a box of 500 gives 500x333, and 1000x3000
  // in 1200 gives 400x1200. A JPEG that fits is copied byte for byte, but a PNG that fits is still
  // converted and renamed to .jpg.
  const TCase lCases[] = {
      {MakePicture(fTemp.File("one/big.jpg"), 3000, 2000), eisSmall, "big.jpg", {500, 333}, false},
      {lJpeg, eisSmall, "photo.jpg", {400, 300}, true},
      {MakePicture(fTemp.File("one/drawing.png"), 400, 300, ogtPNG), eisSmall, "drawing.jpg", {400, 300}, false},
      {MakePicture(fTemp.File("two/photo.jpg"), 300, 200), eisSmall, "photo[2].jpg", {300, 200}, true},
      {MakePicture(fTemp.File("one/tall.jpg"), 1000, 3000), eisLarge, "tall.jpg", {400, 1200}, false},
      {MakePicture(fTemp.File("one/huge.jpg"), 3000, 2000), eisFull, "huge.jpg", {3000, 2000}, true},
  };
  for (const TCase &c : lCases) {
    const QString lTarget = PrepareEmailImage(ReadEmailFile(c.Source), c.Size, lFolder);
    EXPECT_EQ(QFileInfo(lTarget).fileName(), c.Name);
    EXPECT_EQ(QFileInfo(lTarget).path(), lFolder);
    const TPreparedSize s = SizeOf(lTarget);
    EXPECT_EQ(s.Width, c.Expected.Width) << c.Name.toStdString();
    EXPECT_EQ(s.Height, c.Expected.Height) << c.Name.toStdString();
    EXPECT_EQ(TTempFolder::Read(lTarget) == TTempFolder::Read(c.Source), c.SameBytes) << c.Name.toStdString();
    // JPEG files start with these two bytes, so a PNG that was merely renamed would fail here.
    EXPECT_TRUE(TTempFolder::Read(lTarget).startsWith("\xFF\xD8")) << c.Name.toStdString();
  }
}

TEST_F(EmailImagesTest, TempFoldersArePrivateNeverSharedAndGoWithTheirFiles)
{
  std::unique_ptr<THeldFolder> a = CreateEmailTempFolder();
  const std::unique_ptr<THeldFolder> b = CreateEmailTempFolder();
  EXPECT_NE(a->Path(), b->Path());
  EXPECT_TRUE(QFileInfo(a->Path()).fileName().startsWith(QLatin1String("kelno_email")));
  // The temporary folder is shared between users, so these bits must be off for the pictures to
  // stay private.
  EXPECT_EQ(QFileInfo(a->Path()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
  const QString lFolder = a->Path();
  MakePicture(lFolder + QStringLiteral("/photo.jpg"), 20, 20);
  // Letting go of the holder removes the folder together with the picture in it.
  a.reset();
  EXPECT_FALSE(QFileInfo::exists(lFolder));
}

// What a killed send left (its holder gone) goes with the next mail once a
// mail program can no longer want it; nothing that is not provably ours goes.
TEST_F(EmailImagesTest, TheNextMailRemovesWhatAKilledSendLeft)
{
  const QString lTemp = QDir::tempPath() + QLatin1Char('/');
  if (!KeepsTemporaryMarks(lTemp))
    GTEST_SKIP() << "the temporary folder keeps no marks: nothing is provably ours";
  // Two days in seconds; the 3600 in the table is one hour.
  constexpr int kDays = 2 * 24 * 3600;
  struct TLeftover {
    const char *Name;
    bool Marked;
    int Age;
    bool Gone;
  };
  const TLeftover kLeftovers[] = {
      {"kelno_email2", true, kDays, true},   {"kelno_email17", true, kDays, true},
      {"kelno_email3", true, 3600, false},   // the mail program may still read it
      {"kelno_email4", false, kDays, false}, // a folder of the user's with that name
      {"kelno_emails", true, kDays, false},  // no name of ours
  };
  // A send of this program's, as old as the others, is held.
  const std::unique_ptr<THeldFolder> lHeld = CreateEmailTempFolder();
  MakePicture(lHeld->Path() + QStringLiteral("/photo.jpg"), 20, 20);
  // Done after the picture is written, because adding a file sets the folder's modification time
  // to now.
  ASSERT_TRUE(AgeFile(lHeld->Path(), kDays));
  for (const TLeftover &l : kLeftovers) {
    const QString lFolder = lTemp + QLatin1String(l.Name);
    ASSERT_TRUE(QDir().mkdir(lFolder));
    if (l.Marked) {
      // The mark is put on an open descriptor, and O_DIRECTORY makes the open fail if the name is
      // not a folder.
      const int lFd = ::open(QFile::encodeName(lFolder).constData(), O_RDONLY | O_DIRECTORY);
      ASSERT_TRUE(MarkTemporary(lFd));
      ::close(lFd);
    }
    MakePicture(lFolder + QStringLiteral("/photo.jpg"), 20, 20);
    ASSERT_TRUE(AgeFile(lFolder, l.Age));
  }
  // Making the next folder is what clears the old ones; nothing else here calls for it.
  const std::unique_ptr<THeldFolder> lNext = CreateEmailTempFolder();
  for (const TLeftover &l : kLeftovers) {
    EXPECT_EQ(QFileInfo::exists(lTemp + QLatin1String(l.Name) + QStringLiteral("/photo.jpg")), !l.Gone) << l.Name;
  }
  EXPECT_TRUE(QFileInfo::exists(lHeld->Path() + QStringLiteral("/photo.jpg")));
  // What was rightly kept lies in the shared temporary folder, where the mkdir above would fail on
  // it in the next run.
  for (const TLeftover &l : kLeftovers)
    if (!l.Gone)
      KillFolder(lTemp + QLatin1String(l.Name), false);
}

TEST_F(EmailImagesTest, PreparationReportsEachStepAndCancels)
{
  QList<TEmailFile> lFiles;
  for (const char *n : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
    lFiles << ReadEmailFile(MakePicture(fTemp.File(QString::fromLatin1(n)), 20, 20));
  const std::unique_ptr<THeldFolder> lHeld = CreateEmailTempFolder();
  const QString lFolder = lHeld->Path();
  QList<int> lPositions;
  QStringList lLabels;
  const QStringList lDone = PrepareEmailImages(lFiles, eisSmall, lFolder, [&](const QString &aLabel, int aPosition) {
    lPositions << aPosition;
    if (!aLabel.isEmpty())
      lLabels << aLabel;
    return true;
  });
  EXPECT_EQ(lDone.size(), 4);
  // The pictures share the range from 10 to 80 but are reported at steps of 20: 10, 30, 50 and 70.
  // The extra 10 is the start, which carries no label, so label 1 belongs to the second picture.
  EXPECT_EQ(lPositions, (QList<int>{10, 10, 30, 50, 70, 80}));
  EXPECT_EQ(lLabels.value(1), QStringLiteral("Preparing \"b.jpg\" (2 of 4)"));
  // Cancelled at the third picture: two made, nothing handed back.
  int lCalls = 0;
  const std::unique_ptr<THeldFolder> lOtherHeld = CreateEmailTempFolder();
  const QString lOther = lOtherHeld->Path();
  // The start and three pictures make four calls, and the fourth returns false before c.jpg is
  // made. The two finished files stay in the folder and go with its holder.
  EXPECT_TRUE(
      PrepareEmailImages(lFiles, eisSmall, lOther, [&](const QString &, int) { return ++lCalls < 4; }).isEmpty());
  EXPECT_EQ(QDir(lOther).entryList(QDir::Files).size(), 2);
}

TEST_F(EmailImagesTest, ComposeFilesKeepTheirLines)
{
  const QString lFile = fTemp.File("message.kle");
  // The subject and one body line hold an equals sign, the separator of the file format, so only
  // the first one in a line may split it.
  SaveEmailCompose(lFile, {"ann@example.org", "cc@example.org", "", QStringLiteral("Zürich = nice"),
                           QStringLiteral("First line\nkey=value line\nlast")});
  EXPECT_TRUE(TTempFolder::Read(lFile).startsWith("\xEF\xBB\xBF[Email]"));
  TMemIniFile64 lIni(lFile);
  // Body lines are stored under their numbers, counted from 0, which keeps their order and lets a
  // line hold text that looks like a key.
  EXPECT_EQ(lIni.ReadSection(QStringLiteral("EmailBody")), (QStringList{"0", "1", "2"}));
  const TEmailCompose m = LoadEmailCompose(lFile);
  EXPECT_EQ(m.To, QStringLiteral("ann@example.org"));
  EXPECT_EQ(m.Subject, QStringLiteral("Zürich = nice"));
  EXPECT_EQ(m.Body, QStringLiteral("First line\nkey=value line\nlast"));

  SaveEmailCompose(lFile, {"ann@example.org", "", "", "Short", "One line only"});
  // Saved over the three-line message: keys 1 and 2 must be gone, or the old lines would follow
  // the new text.
  EXPECT_EQ(TMemIniFile64(lFile).ReadSection(QStringLiteral("EmailBody")), QStringList{"0"});
  SaveEmailCompose(lFile, {"ann@example.org", "", "", "Empty", ""});
  // An empty body is stored as one line holding a single space, and loading must turn that back
  // into an empty text.
  EXPECT_TRUE(TTempFolder::Read(lFile).contains("[EmailBody]\r\n0= \r\n"));
  EXPECT_EQ(LoadEmailCompose(lFile).Body, QString());
}
