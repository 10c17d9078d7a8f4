// Names the source folder lists as pictures that no picture can be read
// from: a link to a picture on a share that is gone, a named pipe, a link
// to a device. Each is an error of the run with its reason, none is opened
// (a named pipe without a writer would hold the run for ever), and the
// gallery is made of the others. A folder named like a picture is none.

#include "GeneratorTestUtil.h"

#include "core/ImageInfoList.h"
#include "generator/KelnoPublish.h"

#include <QFile>
#include <sys/stat.h>

namespace {

class UnreadablePicturesTest : public GalleryRunFixture {
protected:
  void SetUp() override
  {
    GalleryRunFixture::SetUp();
    MakePicture(QStringLiteral("whole.jpg"), 200, 150);
    const QString lGone = fTemp.File(QStringLiteral("nas/away.jpg"));
    ASSERT_TRUE(QFile::link(lGone, fSource + QStringLiteral("/away.jpg")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fSource + QStringLiteral("/pipe.jpg")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), fSource + QStringLiteral("/device.jpg")));
    MakeFolder(QStringLiteral("folder.jpg"));
    fReasons = {
        {QStringLiteral("away.jpg"), QStringLiteral("it links to \"%1\", which does not exist").arg(lGone)},
        {QStringLiteral("device.jpg"), QStringLiteral("it links to \"/dev/null\", a device, not a file")},
        {QStringLiteral("pipe.jpg"), QStringLiteral("it is a named pipe (FIFO), not a file")},
    };
  }
  std::vector<std::pair<QString, QString>> fReasons; // in the folder's order
};

} // namespace

TEST_F(UnreadablePicturesTest, EachIsAnErrorWithItsReasonAndTheGalleryIsMadeOfTheOthers)
{
  TGalleryRunView lView;
  TGalleryRun lRun(&lView, true);
  ASSERT_TRUE(PerformKelnoActionsWaitCompleted());
  const QString lLog = lRun.LogLines.join(QLatin1Char('\n'));
  EXPECT_EQ(lRun.ErrorCount(), int(fReasons.size())) << lLog.toStdString();
  for (const auto &[lName, lReason] : fReasons)
    EXPECT_EQ(
        lRun.LogLines
            .filter(QStringLiteral("Error: The picture \"%1\" in \"%2\" cannot be read: %3. It is left out of the "
                                   "gallery, and a publish deletes none of its files from the server while it "
                                   "is in the folder.")
                        .arg(lName, fSource, lReason))
            .size(),
        1)
        << lLog.toStdString();
  EXPECT_FALSE(lLog.contains(QStringLiteral("folder.jpg"))) << lLog.toStdString();
  ASSERT_EQ(Images->Count(), 1);
  EXPECT_EQ(Images->Items(0)->FileName, QStringLiteral("whole.jpg"));
  EXPECT_TRUE(QFileInfo::exists(GetImagesFolderName() + QStringLiteral("/whole.jpg")));
}

// The list a publish takes says which pictures it could not read, so that it
// deletes none of their files. A file whose content is no picture is one of
// the gallery's, shown by its file icon: its files are listed.
TEST_F(UnreadablePicturesTest, ThePublishListNamesThemAndListsABrokenPicturesFiles)
{
  fTemp.Write(QStringLiteral("pictures/broken.jpg"), "not a picture");
  ASSERT_TRUE(QFileInfo::exists(fSource + QStringLiteral("/broken.jpg")));
  QString lRoot;
  QStringList lFiles, lUnread;
  GetKelnoGalleryFiles(lRoot, lFiles, {}, &lUnread);
  QStringList lExpected;
  for (const auto &[lName, lReason] : fReasons)
    lExpected << QStringLiteral("The picture \"%1\" in \"%2\" cannot be read: %3.").arg(lName, fSource, lReason);
  EXPECT_EQ(lUnread, lExpected);
  EXPECT_TRUE(lFiles.filter(QStringLiteral("away")).isEmpty());
  EXPECT_FALSE(lFiles.filter(QStringLiteral("whole")).isEmpty());
  EXPECT_EQ(lFiles.filter(QStringLiteral("broken")).size(), lFiles.filter(QStringLiteral("whole")).size())
      << lFiles.join(QLatin1Char('\n')).toStdString();
}
