// The mask and overlay picture lists on real folders (the user's before the
// shipped one), stored Windows names, the overlay defaults files, and the
// frames' rules that need no widget.

#include "designer/EffectPictureLists.h"
#include "designer/EffectFrameRules.h"

#include "common/TestUtil.h"
#include "core/IniFiles64.h"
#include "imaging/twImageborders/imageborders.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// The parent folders are created on the way, so a test can name a path in a folder that does not
// exist yet. ASSERT_TRUE leaves only this helper: a failed save marks the test as failed, but the
// caller runs on.
void MakePng(const QString &aFile)
{
  QDir().mkpath(QFileInfo(aFile).absolutePath());
  QImage lImage(4, 4, QImage::Format_ARGB32);
  lImage.fill(Qt::black);
  ASSERT_TRUE(lImage.save(aFile, "PNG"));
}

// The file is opened without the Text flag, so the "\r\n" in the test strings reaches the disk
// byte for byte. An existing file is replaced, and the QFile closes on return, so the caller can
// read the text back at once.
void WriteText(const QString &aFile, const QByteArray &aText)
{
  QDir().mkpath(QFileInfo(aFile).absolutePath());
  QFile f(aFile);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(aText);
}

QStringList Names(const TEffectPictureFiles &aList)
{
  QStringList l;
  for (const TEffectPictureFile &f : aList)
    l << f.Name;
  return l;
}

class EffectPictureListsTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    MaskImagesFolder = fTemp.File(QStringLiteral("shipped/Masks"));
    OverlayImagesFolder = fTemp.File(QStringLiteral("shipped/Border Images"));
    // The first folder of each list is the user's. It is removed so that pictures or defaults left
    // there by an earlier run cannot enter the lists or win over the shipped ones.
    QDir(MaskPictureFolders().constFirst()).removeRecursively();
    QDir(OverlayPictureFolders().constFirst()).removeRecursively();
  }
  void TearDown() override
  {
    // SetUp is called again for its removal of the two user folders. The shipped paths it sets on
    // the way are cleared right after, so the globals do not keep pointing into the temporary
    // folder.
    SetUp();
    MaskImagesFolder.clear();
    OverlayImagesFolder.clear();
  }
  static QString UserOverlays() { return OverlayPictureFolders().constFirst(); }

  TTempFolder fTemp;
};

} // namespace

TEST_F(EffectPictureListsTest, UserPicturesComeFirstAndStoredNamesMatchByFileName)
{
  const QString lUser = MaskPictureFolders().constFirst();
  MakePng(lUser + QStringLiteral("/Oval.png"));
  MakePng(lUser + QStringLiteral("/Mine.png"));
  MakePng(MaskImagesFolder + QStringLiteral("/Oval.png"));
  MakePng(MaskImagesFolder + QStringLiteral("/Star.png"));
  WriteText(MaskImagesFolder + QStringLiteral("/notes.txt"), "x");
  const TEffectPictureFiles lList = ListEffectPictures(MaskPictureFolders());
  // Five files in two folders give three entries: the shipped Oval gives way to the user's, and
  // notes.txt is no picture.
  EXPECT_EQ(Names(lList), QStringList({QStringLiteral("Mine"), QStringLiteral("Oval"), QStringLiteral("Star")}));
  ASSERT_EQ(lList.size(), size_t(3));
  EXPECT_EQ(lList[1].FullFileName, QDir(lUser).filePath(QStringLiteral("Oval.png"))) << "the user's copy";
  EXPECT_EQ(lList[2].FileName, QStringLiteral("Star.png"));
  EXPECT_EQ(lList[2].FileExtension, QStringLiteral(".png"));

  // Both kinds of slash end the folder part, so "C:\x\Oval.png" is looked up as "Oval.png" and
  // found at 1. Case counts, hence -1 for "oval.png", and a path that ends in a slash leaves no
  // file name to match.
  const struct {
    const char *Stored;
    int Index;
  } kCases[] = {
      {"C:\\x\\Oval.png", 1}, {"/elsewhere/Oval.png", 1}, {"Star.png", 2}, {"oval.png", -1}, {"C:\\x\\", -1}, {"", -1},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(FindEffectPicture(lList, QString::fromUtf8(c.Stored)), c.Index) << c.Stored;
  EXPECT_TRUE(ListEffectPictures({fTemp.File(QStringLiteral("missing"))}).empty());
}

TEST_F(EffectPictureListsTest, ChoosingAnOverlayTakesItsDefaultsUserCopyFirst)
{
  const QString lPicture = OverlayImagesFolder + QStringLiteral("/Frame.png");
  MakePng(lPicture);
  WriteText(OverlayImagesFolder + QStringLiteral("/Frame.kls"), "[Border]\r\nLeftMargin=33\r\nDropShadowEnabled=1\r\n");
  TImageEffect_ImageOverlay o;
  o.Name = QStringLiteral("Mine");
  // These two values differ from the defaults so that the choice has something to reset: 7 must
  // become 200 and 99 must become 10, while the name stays.
  o.StretchSize = 7;
  o.Margins.Right = 99;
  ChooseOverlayPicture(o, lPicture);
  EXPECT_EQ(o.Name, QStringLiteral("Mine"));
  EXPECT_EQ(o.FullFileName, lPicture);
  EXPECT_EQ(o.Margins.Left, 33);
  EXPECT_TRUE(o.DropShadowSettings.Enabled);
  EXPECT_EQ(o.Margins.Right, 10) << "a key the file lacks keeps the default";
  EXPECT_EQ(o.StretchSize, 200);

  // The user's file is read instead of the shipped one, not on top of it. It has no
  // DropShadowEnabled, so the shadow that the shipped file switched on is off again after this
  // choice.
  WriteText(UserOverlays() + QStringLiteral("/Frame.kls"), "[Border]\r\nLeftMargin=44\r\n");
  ChooseOverlayPicture(o, lPicture);
  EXPECT_EQ(o.Margins.Left, 44);
  EXPECT_FALSE(o.DropShadowSettings.Enabled);
}

TEST_F(EffectPictureListsTest, SavingDefaultsWritesTheUserCopyKeepingOtherKeys)
{
  const QString lPicture = OverlayImagesFolder + QStringLiteral("/Frame.png");
  MakePng(lPicture);
  // X and Foo are keys the overlay does not use. They show that saving starts from the shipped
  // text and changes the overlay's own values in it: LeftMargin goes from 33 to 55, the others
  // come through.
  const QByteArray lShipped = "[Other]\r\nX=1\r\n[Border]\r\nFoo=2\r\nLeftMargin=33\r\n";
  WriteText(OverlayImagesFolder + QStringLiteral("/Frame.kls"), lShipped);
  TImageEffect_ImageOverlay o;
  ChooseOverlayPicture(o, lPicture);
  o.Margins.Left = 55;
  o.Location = islBottomRight;
  SaveOverlayDefaults(o);
  EXPECT_EQ(TTempFolder::Read(OverlayImagesFolder + QStringLiteral("/Frame.kls")), lShipped)
      << "shipped file untouched";
  const TMemIniFile64 lUser(UserOverlays() + QStringLiteral("/Frame.kls"));
  EXPECT_EQ(lUser.ReadInteger(QStringLiteral("Other"), QStringLiteral("X"), 0), 1);
  EXPECT_EQ(lUser.ReadInteger(QStringLiteral("Border"), QStringLiteral("Foo"), 0), 2);
  EXPECT_EQ(lUser.ReadInteger(QStringLiteral("Border"), QStringLiteral("LeftMargin"), 0), 55);
  // The defaults go with a picture by its file name, so the picture's full path is not written
  // into them.
  EXPECT_FALSE(lUser.ValueExists(QStringLiteral("Border"), QStringLiteral("BorderFullFileName")));
  // A fresh overlay, so the location can only have come from the saved file.
  TImageEffect_ImageOverlay lRead;
  ChooseOverlayPicture(lRead, lPicture);
  EXPECT_EQ(lRead.Location, islBottomRight);

  o.FullFileName.clear();
  EXPECT_ANY_THROW(SaveOverlayDefaults(o)) << "no picture, no file named \".kls\"";
}

TEST(EffectFrameRules, WatermarkNestedEntriesAndSelection)
{
  // Switching the watermark on lifts an intensity below 30 to 100: 29 becomes 100, 30 stays. One
  // that was on already keeps its value, even 10.
  const struct {
    int32_t Intensity;
    bool WasOn;
    int32_t Expected;
  } kWatermarks[] = {{10, false, 100}, {29, false, 100}, {30, false, 30}, {50, false, 50}, {10, true, 10}};
  for (const auto &c : kWatermarks) {
    TImageEffect_Logo lLogo;
    lLogo.WatermarkIntensity = c.Intensity;
    lLogo.WaterMark = c.WasOn;
    SetLogoWaterMark(lLogo, true);
    EXPECT_TRUE(lLogo.WaterMark);
    EXPECT_EQ(lLogo.WatermarkIntensity, c.Expected) << c.Intensity;
  }

  const struct {
    TImageEffectType Type;
    const char *Caption;
  } kCaptions[] = {{ietSolidBorder, "Solid"}, {ietRotate, "Rotate"}, {ietImageOverlay, "Image Overlay"},
                   {ietText, "Unknown"},      {ietLogo, "Unknown"},  {ietMulti, "Unknown"}};
  for (const auto &c : kCaptions)
    EXPECT_STREQ(NestedEffectCaption(c.Type), c.Caption);

  // The selection moves to the entry before the removed one, or stays at 0 when the first goes.
  // Removing index 2 with 2 left selects 1; with nothing left the result is -1.
  const struct {
    int Removed, Left, Selected;
  } kRemoves[] = {{0, 2, 0}, {2, 2, 1}, {1, 2, 0}, {0, 0, -1}, {3, 3, 2}};
  for (const auto &c : kRemoves)
    EXPECT_EQ(SelectionAfterRemove(c.Removed, c.Left), c.Selected) << c.Removed << " " << c.Left;
}
