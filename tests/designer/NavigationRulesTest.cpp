// The navigation window's decisions apart from its controls: the options
// page of an item, "Reset", the Start/Stop item's coupling with the slide
// show, the language rows and the example of an item drawn from a real
// button picture.

#include "designer/NavigationRules.h"

#include "DesignerFixture.h"

#include "common/TestUtil.h"
#include "generator/SocialLanguages.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

// Checks the navigation rules as plain functions: which options page an item gets, how items and
// languages are looked up, when Start/Stop asks its question, and what the example picture shows.
// Lookups are tested against their own tables in both directions. The example is tested in two
// stages, first the data chosen from a temporary buttons folder and then the painting of a picture
// into a box. Tests that write the global Settings hold a TSettingsKept while they do.
TEST(NavigationRules, OptionsPageOfAnItem)
{
  // The social services are recognised in any case and inside a longer text, as "twitter" and "My
  // Facebook" show. "Navigation bar" must match exactly, so its lower-case form falls to the links
  // page like any other text.
  const struct {
    const char *Text;
    TNavigationOptionsPage Page;
  } kCases[] = {{"Navigation bar", npNavbar}, {"Home", npLinks},      {"Slideshow Start/Stop", npLinks},
                {"Google+", npGooglePlus},    {"twitter", npTwitter}, {"My Facebook", npFacebook},
                {"Quicklist", npEmpty},       {"Of", npLinks},        {"navigation bar", npLinks}};
  for (const auto &c : kCases)
    EXPECT_EQ(NavigationOptionsPage(QLatin1String(c.Text)), c.Page) << c.Text;
}

TEST(NavigationRules, ItemsOfBothListsAreFoundByTheirText)
{
  for (const bool lIndexPage : {true, false}) {
    for (const TNavigationItem &i : NavigationItems(lIndexPage)) {
      // Addresses are compared, so the lookup must return the table's own entry, and two items of
      // one list cannot share a text.
      EXPECT_EQ(FindNavigationItem(lIndexPage, QLatin1String(i.Text)), &i) << i.Text;
      // Only Home has a target, and only Home and Up a link.
      const QString lText = QLatin1String(i.Text);
      EXPECT_EQ(i.Target != nullptr, lText == QLatin1String("Home")) << i.Text;
      EXPECT_EQ(i.Link != nullptr, lText == QLatin1String("Home") || lText == QLatin1String("Up")) << i.Text;
    }
    // The lookup is case-sensitive, and an unknown text gives null.
    EXPECT_EQ(FindNavigationItem(lIndexPage, QStringLiteral("home")), nullptr);
  }
  // The sizes are fixed here, so adding or removing an item means changing these numbers too.
  EXPECT_EQ(NavigationItems(true).size(), 13u);
  EXPECT_EQ(NavigationItems(false).size(), 15u);
  EXPECT_EQ(QLatin1String(NavigationItems(false)[1].Text), QLatin1String("Slideshow Start/Stop"));
  EXPECT_EQ(NavigationResetLink(QStringLiteral("Up")), QStringLiteral("<ParentIndex>"));
  EXPECT_EQ(NavigationResetLink(QStringLiteral("Home")), QLatin1String(kKelnoWebPage));
  // An item without a link of its own resets to an empty one.
  EXPECT_EQ(NavigationResetLink(QStringLiteral("Next")), QString());
}

TEST(NavigationRules, StartStopAsksOnlyWhenTickedWithoutASlideShow)
{
  // The first three columns are the input, the rest what must follow. With no slide show, a tick
  // and the answer Yes store both settings; No stores neither and returns false, so the box goes
  // back to unticked.
  const struct {
    bool AddSlideShow, Ticked, Answer;
    bool Asked, Result, StoredStartStop, StoredSlideShow;
  } kCases[] = {
      {false, false, true, false, false, false, false}, // unticking never asks
      {true, false, true, false, false, false, true},
      {true, true, false, false, true, true, true},    // a slide show: stored at once
      {false, true, true, true, true, true, true},     // Yes adds the slide show
      {false, true, false, true, false, false, false}, // No: unticked again
  };
  const TSettingsKept lKept;
  for (const auto &c : kCases) {
    // Each row starts from fresh settings, so nothing stored by the row before can make it pass.
    ResetAllGallerySettings();
    Settings.AddSlideShow = c.AddSlideShow;
    // Starts as the opposite of the tick, so a value that was never written cannot pass for a
    // stored one.
    Settings.SlideShowAddStartStop = !c.Ticked;
    bool lAsked = false;
    // The question comes in as a callback, which lets the test count it as asked and answer it
    // without a dialog.
    const bool lResult = SetSlideShowStartStop(c.Ticked, [&] {
      lAsked = true;
      return c.Answer;
    });
    const auto lRow = ::testing::Message() << c.AddSlideShow << c.Ticked << c.Answer;
    EXPECT_EQ(lAsked, c.Asked) << lRow;
    EXPECT_EQ(lResult, c.Result) << lRow;
    EXPECT_EQ(Settings.AddSlideShow, c.StoredSlideShow) << lRow;
    if (c.Asked && !c.Answer)
      EXPECT_EQ(Settings.SlideShowAddStartStop, !c.Ticked) << lRow; // untouched
    else
      EXPECT_EQ(Settings.SlideShowAddStartStop, c.StoredStartStop) << lRow;
  }
}

TEST(NavigationRules, LanguageRowsFollowTheTables)
{
  // Each service is paired with its own code-to-name function, so the row found for a code can be
  // checked against a second source.
  const struct {
    TSocialService Service;
    QString (*NameOf)(const QString &);
    const char *Code;
  } kCases[] = {{ssFacebook, &GetFacebookNameFromCode, "de_DE"},
                {ssTwitter, &GetTwitterNameFromCode, "fr"},
                {ssGooglePlus, &GetGooglePlusNameFromCode, "en-US"}};
  for (const auto &c : kCases) {
    const QString lCode = QLatin1String(c.Code);
    const int lRow = SocialLanguageRow(c.Service, lCode);
    // Stops before a row of -1 is used as an index into the names below.
    ASSERT_GE(lRow, 0) << c.Code;
    EXPECT_EQ(SocialLanguageNames(c.Service).at(lRow), c.NameOf(lCode)) << c.Code;
    EXPECT_EQ(SocialLanguageCode(c.Service, lRow), lCode);
    // Unknown values fail softly both ways: a strange code gives row -1, and row -1 gives an empty
    // code.
    EXPECT_EQ(SocialLanguageRow(c.Service, QStringLiteral("xx_NOPE")), -1);
    EXPECT_EQ(SocialLanguageCode(c.Service, -1), QString());
  }
  EXPECT_EQ(SocialLanguageNames(ssFacebook).size(), 108);
  EXPECT_EQ(SocialLanguageNames(ssTwitter).size(), 36);
  EXPECT_EQ(SocialLanguageNames(ssGooglePlus).size(), 60);
}

TEST(NavigationRules, ExampleShowsAnExistingButtonPictureOnWhiteElseTheDecodedLabel)
{
  TTempFolder lTemp;
  const TSettingsKept lKept;
  Settings.ButtonsFolder = lTemp.File(QStringLiteral("Buttons"));
  QDir().mkpath(Settings.ButtonsFolder);
  QImage lButton(20, 10, QImage::Format_ARGB32);
  // Clear everywhere but one opaque blue corner: the clear part must come out white and the corner
  // blue, which shows that the picture is laid over a white ground.
  lButton.fill(qRgba(255, 0, 0, 0)); // transparent
  lButton.setPixel(0, 0, qRgba(0, 0, 255, 255));
  // PNG keeps pixels exactly, so the colours can be compared without a tolerance.
  ASSERT_TRUE(lButton.save(Settings.ButtonsFolder + QStringLiteral("/Next.PNG")));
  // This file exists but holds no image, so the example must fall back to the label just as for a
  // missing file.
  const QString lWrongKind = lTemp.Write(QStringLiteral("next.txt"), "not a picture");

  // By its bare name in the buttons folder; the hint is the file (index) or the label (image pages).
  TNavigationExample e =
      NavigationExample(true, QStringLiteral("Next"), QStringLiteral("Next.PNG"), QStringLiteral("[Next &gt;]"));
  ASSERT_FALSE(e.Picture.isNull());
  EXPECT_EQ(e.Picture.size(), QSize(20, 10));
  EXPECT_EQ(e.Picture.pixel(5, 5), qRgb(255, 255, 255));
  EXPECT_EQ(e.Picture.pixel(0, 0), qRgb(0, 0, 255));
  EXPECT_EQ(e.Hint, Settings.ButtonsFolder + QStringLiteral("/Next.PNG"));
  // The folder in the path is not the buttons folder, yet the picture is found there by its file
  // name. For image pages the hint is the label with its entities decoded.
  e = NavigationExample(false, QStringLiteral("Next"), QStringLiteral("/elsewhere/Next.PNG"),
                        QStringLiteral("[Next &gt;]"));
  EXPECT_FALSE(e.Picture.isNull());
  EXPECT_EQ(e.Hint, QStringLiteral("[Next >]"));

  // None of these shows a picture. The navigation bar gets a sample path, the quick list no text
  // even though it has a label, and Twitter reports its social page although the named button file
  // exists.
  const struct {
    const char *Item;
    QString Image;
    const char *Label;
    const char *LinkText;
    TNavigationOptionsPage Social;
  } kCases[] = {
      {"Next", QStringLiteral("missing.gif"), "[Next &gt;]", "[Next >]", npLinks},
      {"Next", lWrongKind, "&lt;&quot;a&quot; &amp; b&gt;", "<\"a\" & b>", npLinks},
      {"Navigation bar", QString(), "", "Level 1 > Level 2 > Level 3", npLinks},
      {"Quicklist", QString(), "Index", "", npLinks},
      {"Twitter", QStringLiteral("Next.PNG"), "", "", npTwitter},
  };
  for (const auto &c : kCases) {
    e = NavigationExample(true, QLatin1String(c.Item), c.Image, QString::fromUtf8(c.Label));
    EXPECT_TRUE(e.Picture.isNull()) << c.Item;
    EXPECT_EQ(e.LinkText, QString::fromUtf8(c.LinkText)) << c.Item;
    EXPECT_EQ(e.Hint, QString()) << c.Item;
    EXPECT_EQ(e.Social, c.Social) << c.Item;
  }
}

TEST(NavigationRules, PaintingCentresThePicture)
{
  TNavigationExample e;
  // Odd sizes, so the halving in the centring has to round as in the expected position below.
  e.Picture = QImage(7, 3, QImage::Format_RGB32);
  e.Picture.fill(Qt::red);
  QImage lBox(kNavigationExampleWidth, kNavigationExampleHeight, QImage::Format_RGB32);
  lBox.fill(Qt::black);
  {
    // The inner block ends the painter before the pixels are read.
    QPainter p(&lBox);
    PaintNavigationExample(p, lBox.size(), e, QFont());
  }
  // Integer division gives the top left corner. The 7 by 3 picture then covers offsets 0 to 6
  // across and 0 to 2 down, so +6 and +2 is its last red pixel, while -1 and +7 lie just outside.
  const int lLeft = (kNavigationExampleWidth - 7) / 2, lTop = (kNavigationExampleHeight - 3) / 2;
  EXPECT_EQ(lBox.pixel(lLeft, lTop), qRgb(255, 0, 0));
  EXPECT_EQ(lBox.pixel(lLeft + 6, lTop + 2), qRgb(255, 0, 0));
  EXPECT_EQ(lBox.pixel(lLeft - 1, lTop), qRgb(255, 255, 255));
  EXPECT_EQ(lBox.pixel(lLeft + 7, lTop + 3), qRgb(255, 255, 255));
  // The box was filled black, so a white corner shows that the painting clears the whole box and
  // not just the area around the picture.
  EXPECT_EQ(lBox.pixel(0, 0), qRgb(255, 255, 255));
}
