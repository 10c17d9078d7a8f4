// Gallery files through the gallery file reader with the effect model
// registered: chains stored and read back, and the single border, caption
// and logo of early files turned into chain members.

#include "core/GalleryFileService.h"
#include "core/Globals.h"
#include "core/IniFiles64.h"
#include "core/KelnoFiles.h"
#include "imaging/twImageborders/ImageEffectChain.h"
#include "imaging/twImageborders/imageborders.h"

#include <gtest/gtest.h>

namespace {

// Reader, writer and tests all work on the one global Settings, so each test begins and ends with
// it reset; otherwise chains filled by one test would still be there in the next.
class EarlyGalleryFileTest : public ::testing::Test {
protected:
  void SetUp() override { Fresh(); }
  void TearDown() override { Fresh(); }
  static void Fresh()
  {
    // The effect model is registered before Settings is built anew, and the first test asserts
    // that settings built in this order hold a chain.
    RegisterImageEffectChains();
    SetGalleryFileService(nullptr);
    Settings = TKelnoSettings();
  }

  // Reads an early gallery file (a "General" section and no "Version").
  static void ReadEarly(const char *aText)
  {
    // aText has to open with its own section header, or its first keys would land in "General".
    // Settings is not reset here, so a second call in the same test also shows that reading
    // replaces what the call before it left.
    TMemIniFile64 lIni;
    lIni.SetText(QStringLiteral("[General]\nTargetFolder=/tmp/out\n") + QString::fromUtf8(aText));
    ReadKelnoSettings(lIni, false);
  }

  // The chain is looked up at each call and not kept, because the tests assign a whole new
  // Settings and a stored reference would outlive its chain.
  static TImageEffect_Multi &Thumbs() { return *ImageEffectChain(Settings.ThumbnailEffects); }
  static TImageEffect_Multi &Images() { return *ImageEffectChain(Settings.ImageEffects); }
};

} // namespace

TEST_F(EarlyGalleryFileTest, ChainsGoThroughTheGalleryFileUnchanged)
{
  // Thumbs() and Images() dereference the chain unchecked, so an absent one has to end the test
  // here.
  ASSERT_NE(ImageEffectChain(Settings.ImageEffects), nullptr);
  auto lText = std::make_unique<TImageEffect_Text>();
  lText->ImageText.Text = QStringLiteral("<title1>");
  // Images() ends up as a nested chain (button, text) followed by a shadow, which makes the file
  // carry two levels of member sections.
  auto lInner = std::make_unique<TImageEffect_Multi>();
  lInner->Add(std::make_unique<TImageEffect_Button>());
  lInner->Add(std::move(lText));
  Images().Add(std::move(lInner));
  Images().Add(std::make_unique<TImageEffect_DropShadow>());
  Thumbs().Add(std::make_unique<TImageEffect_Sepia>());

  TMemIniFile64 lFirst;
  WriteKelnoSettings(lFirst, false);
  // Section names spell the path with numbers from 1: ImageBorder_1_2 is the second member of the
  // first member, here the text inside the nested chain.
  EXPECT_EQ(lFirst.ReadInteger(QStringLiteral("ImageBorder_1_2"), QStringLiteral("Type"), 0), ietText);

  // A run's snapshot owns copies, never the live effects.
  const std::shared_ptr<const TKelnoSettings> lRun = MakeRunSettings();
  ASSERT_NE(ImageEffectChain(lRun->ImageEffects), &Images());
  EXPECT_EQ(ImageEffectChain(lRun->ImageEffects)->Count(), 2);

  // Settings goes back to defaults first, so whatever the second write contains can only have come
  // from lFirst.
  Settings = TKelnoSettings();
  ReadKelnoSettings(lFirst, false);
  EXPECT_EQ(Images().Count(), 2);
  TMemIniFile64 lSecond;
  WriteKelnoSettings(lSecond, false);
  // Comparing the whole text covers every key and its order without naming them; a setting that is
  // written but not read back would show up as a difference.
  EXPECT_EQ(lSecond.GetText().toStdString(), lFirst.GetText().toStdString());

  ResetAllGallerySettings();
  EXPECT_EQ(Images().Count(), 0);
  EXPECT_EQ(Thumbs().Count(), 0);
}

TEST_F(EarlyGalleryFileTest, EarlyBorders)
{
  // The type numbers are the stored form of the kinds: 5 has to become a drop shadow and 1 a solid
  // border.
  ReadEarly("[ThumbNail]\nThumbBorderType=5\nThumbBorderWidth=8\nThumbBlurWidth=3\nThumbBorderColor=255\n"
            "[Images]\nImageBorderType=1\nImageBorderWidth=6\nImageBorderTransp=20\n");
  ASSERT_EQ(Thumbs().Count(), 1);
  auto *lShadow = dynamic_cast<TImageEffect_DropShadow *>(Thumbs().Items(0));
  ASSERT_NE(lShadow, nullptr);
  EXPECT_EQ(lShadow->Width, 8);
  // The text stores neither an offset nor a symmetric flag; 1 and false are what an early shadow
  // gets without them.
  EXPECT_EQ(lShadow->DropShadowSettings.Offset, 1);
  EXPECT_EQ(lShadow->DropShadowSettings.BlurWidth, 3);
  EXPECT_FALSE(lShadow->DropShadowSettings.SymmetricBorder);
  // 255 is 0x0000FF with red in the low byte. Red moves up to bits 16 to 23 and the alpha becomes
  // FF, which gives 0xFFFF0000.
  EXPECT_EQ(lShadow->Color, 0xFFFF0000u); // early colours are Windows colour values
  ASSERT_EQ(Images().Count(), 1);
  EXPECT_EQ(Images().Items(0)->EffectType, ietSolidBorder);
  EXPECT_EQ(Images().Items(0)->Width, 6);
  EXPECT_EQ(Images().Items(0)->Transparency, 20);

  // No border stored, or none chosen: nothing added; the movie and
  // subcategory chains stay empty.
  for (const char *lText : {"[ThumbNail]\nThumbBorderType=0\n", "[ThumbNail]\nThumbBlurWidth=3\n"}) {
    // On the first pass both chains still hold the member read above, so the zero counts also
    // prove that a read empties them.
    ReadEarly(lText);
    EXPECT_EQ(Thumbs().Count(), 0) << lText;
    EXPECT_EQ(Images().Count(), 0) << lText;
    EXPECT_EQ(ImageEffectChain(Settings.ThumbnailEffectsMovies)->Count(), 0);
  }
}

TEST_F(EarlyGalleryFileTest, EarlyCaptionGoesBeforeOrAfterTheBorder)
{
  for (bool lOnBorder : {false, true}) {
    // The byte array behind constData() is a temporary that lives until the end of this full
    // expression, long enough because ReadEarly copies the text before it returns.
    ReadEarly(QStringLiteral("[Images]\nImageBorderType=1\nImageTextOnBorder=%1\nImageTextPosition=6\n"
                             "ImageTextAntiAlias=0\nImageTextBGBorder=3.5\nImageTextTransparancy=25\n"
                             "[Image]\nAddImageText=1\nImageText=Hello <title1>\nImageFontName=Liberation Serif\n"
                             "ImageFontSize=14\nImageFontBold=0\nImageTextRotation=15\n"
                             "ImageTextWaternmarkIntensity=60\n")
                  .arg(lOnBorder ? 1 : 0)
                  .toUtf8()
                  .constData());
    ASSERT_EQ(Images().Count(), 2);
    // Members draw in index order. A caption on the border comes after it, at index 1; otherwise
    // it comes first and the border is added around the captioned picture.
    const int lTextAt = lOnBorder ? 1 : 0;
    auto *lText = dynamic_cast<TImageEffect_Text *>(Images().Items(lTextAt));
    ASSERT_NE(lText, nullptr) << lOnBorder;
    // With two members, 1 - lTextAt is the index of the other one.
    EXPECT_EQ(Images().Items(1 - lTextAt)->EffectType, ietSolidBorder);
    const TImageText &t = lText->ImageText;
    EXPECT_TRUE(lText->Enabled);
    EXPECT_EQ(t.Text, QStringLiteral("Hello <title1>"));
    // The stored position 6 stands for the top right corner; in the logo test below, 3 stands for
    // the bottom right.
    EXPECT_EQ(t.Position, ipTopRight);
    EXPECT_EQ(t.AntiAliasingMethod, itaNone);
    EXPECT_DOUBLE_EQ(t.BackgroundBorderWidth, 3.5);
    EXPECT_EQ(t.Transparency, 25);
    EXPECT_EQ(t.Font.Name, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(t.Font.Size, 14);
    EXPECT_FALSE(t.Font.Bold);
    EXPECT_EQ(t.Rotation, 15);
    EXPECT_EQ(t.WaternmarkIntensity, 60);
    EXPECT_EQ(t.YOffSet, 20); // a key not stored keeps the default
  }
  // A caption that is switched off is still added, only disabled, so its settings are kept. A
  // border of type 0 differs: it adds no member.
  ReadEarly("[Image]\nAddImageText=0\n");
  ASSERT_EQ(Images().Count(), 1);
  EXPECT_FALSE(Images().Items(0)->Enabled);
  // Without an ImageTextAntiAlias key the method is itaWindows, while the stored 0 above gave
  // itaNone.
  EXPECT_EQ(dynamic_cast<TImageEffect_Text *>(Images().Items(0))->ImageText.AntiAliasingMethod, itaWindows);
}

TEST_F(EarlyGalleryFileTest, EarlyLogo)
{
  // The key names, Transparancy and Waternmark included, are spelled as the reader looks them up;
  // a corrected spelling here would leave the value unread. Border type 3 is the bevel, and the
  // logo is placed after it.
  ReadEarly("[Images]\nImageBorderType=3\n"
            "[Image]\nAddImageLogo=1\nImageLogoFileName=/pictures/logo.png\nImageLogoPosition=3\n"
            "ImageLogoXOffSet=5\nImageLogoYOffSet=6\nImageLogoTransparancy=30\nImageLogoRotation=45\n"
            "ImageLogoScale=0.5\nImageLogoWatermark=1\nImageLogoWatermarkRev=1\nImageLogoWaternmarkIntensity=70\n");
  ASSERT_EQ(Images().Count(), 2);
  EXPECT_EQ(Images().Items(0)->EffectType, ietBevel);
  auto *lLogo = dynamic_cast<TImageEffect_Logo *>(Images().Items(1));
  ASSERT_NE(lLogo, nullptr);
  EXPECT_TRUE(lLogo->Enabled);
  EXPECT_EQ(lLogo->FullFileName, QStringLiteral("/pictures/logo.png"));
  EXPECT_EQ(lLogo->Position, ipBottomRight);
  EXPECT_EQ(lLogo->XOffSet, 5);
  EXPECT_EQ(lLogo->YOffSet, 6);
  EXPECT_EQ(lLogo->Transparency, 30);
  EXPECT_EQ(lLogo->Rotation, 45);
  EXPECT_DOUBLE_EQ(lLogo->Scale, 0.5);
  EXPECT_TRUE(lLogo->WaterMark);
  EXPECT_TRUE(lLogo->ReversedWaterMark);
  EXPECT_EQ(lLogo->WatermarkIntensity, 70);
  EXPECT_FALSE(lLogo->IsDrawn()); // the file is not there
}

TEST_F(EarlyGalleryFileTest, CurrentSectionsWinOverEarlyKeys)
{
  // The text carries both forms for the thumbnail: an early shadow (5) and a current chain with
  // one sepia member (13). A count of 1 shows that the early key is ignored once the current
  // section exists, not added to it.
  ReadEarly("[ThumbNail]\nThumbBorderType=5\n"
            "[ThumbnailBorder]\nType=6\nBorderCount=1\n[ThumbnailBorder_1]\nType=13\n");
  ASSERT_EQ(Thumbs().Count(), 1);
  EXPECT_EQ(Thumbs().Items(0)->EffectType, ietSepia);
}
