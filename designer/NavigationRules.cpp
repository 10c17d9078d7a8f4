/*
 * Holds the tables and decisions behind a navigation bar editor. Constant tables pair each item
 * with pointers to members of the settings, so one window can edit index pages and image pages
 * alike by picking a table with a flag. An item's text is its key: it finds the row, the options
 * page and the reset link. For the preview, NavigationExample first decides what to show and
 * PaintNavigationExample then draws that result without reading any settings. Only
 * SetSlideShowStartStop writes to the global settings.
 */
#include "designer/NavigationRules.h"

#include "core/KelnoUtils.h"
#include "generator/HTMLUtils.h"
#include "generator/SocialLanguages.h"
#include "imaging/Bitmap32.h"
#include "imaging/ImgUtils.h"

#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <iterator>

namespace {

using S = TKelnoSettings;

// The initialisers are positional: switch, label, image, link, target. The last four have the same
// type, so two swapped entries would still compile and edit the wrong setting. A nullptr must be
// tested before it is applied to the settings.
const std::vector<TNavigationItem> kIndexItems = {
    {"Navigation bar", &S::IndexNavBar, nullptr, nullptr, nullptr, nullptr},
    {"Home", &S::IndexNavHome, &S::IndexNavHomeLabel, &S::IndexNavHomeImage, &S::IndexNavHomeLink,
     &S::IndexNavHomeLinkTarget},
    {"Up", &S::IndexNavUp, &S::IndexNavUpLabel, &S::IndexNavUpImage, &S::IndexNavUpLink, nullptr},
    {"First", &S::IndexNavFirst, &S::IndexNavFirstLabel, &S::IndexNavFirstImage, nullptr, nullptr},
    {"Previous", &S::IndexNavPrev, &S::IndexNavPrevLabel, &S::IndexNavPrevImage, nullptr, nullptr},
    {"Next", &S::IndexNavNext, &S::IndexNavNextLabel, &S::IndexNavNextImage, nullptr, nullptr},
    {"Last", &S::IndexNavLast, &S::IndexNavLastLabel, &S::IndexNavLastImage, nullptr, nullptr},
    {"Google+", &S::IndexNavGooglePlus, nullptr, nullptr, nullptr, nullptr},
    {"Twitter", &S::IndexNavTwitter, nullptr, nullptr, nullptr, nullptr},
    {"Facebook", &S::IndexNavFacebook, nullptr, nullptr, nullptr, nullptr},
    {"Quicklist", &S::IndexNavQuickList, nullptr, nullptr, nullptr, nullptr},
    {"Index", &S::IndexNavIndex, &S::IndexNavIndexLabel, nullptr, nullptr, nullptr},
    {"Of", &S::IndexNavOf, &S::IndexNavOfLabel, nullptr, nullptr, nullptr},
};

// The order differs from the index list and there are more rows, so a row number from one list
// must not be used in the other. The slideshow row's switch is the setting that
// SetSlideShowStartStop guards.
const std::vector<TNavigationItem> kImageItems = {
    {"Navigation bar", &S::ImageNavBar, nullptr, nullptr, nullptr, nullptr},
    {"Slideshow Start/Stop", &S::SlideShowAddStartStop, &S::ImageNavSlideShowLabel, &S::ImageNavSlideShowImage, nullptr,
     nullptr},
    {"Home", &S::ImageNavHome, &S::ImageNavHomeLabel, &S::ImageNavHomeImage, &S::ImageNavHomeLink,
     &S::ImageNavHomeLinkTarget},
    {"Up", &S::ImageNavUp, &S::ImageNavUpLabel, &S::ImageNavUpImage, &S::ImageNavUpLink, nullptr},
    {"Index", &S::ImageNavIndex, &S::ImageNavIndexLabel, &S::ImageNavIndexImage, nullptr, nullptr},
    {"First", &S::ImageNavFirst, &S::ImageNavFirstLabel, &S::ImageNavFirstImage, nullptr, nullptr},
    {"Previous", &S::ImageNavPrev, &S::ImageNavPrevLabel, &S::ImageNavPrevImage, nullptr, nullptr},
    {"Next", &S::ImageNavNext, &S::ImageNavNextLabel, &S::ImageNavNextImage, nullptr, nullptr},
    {"Last", &S::ImageNavLast, &S::ImageNavLastLabel, &S::ImageNavLastImage, nullptr, nullptr},
    {"Google+", &S::ImageNavGooglePlus, nullptr, nullptr, nullptr, nullptr},
    {"Twitter", &S::ImageNavTwitter, nullptr, nullptr, nullptr, nullptr},
    {"Facebook", &S::ImageNavFacebook, nullptr, nullptr, nullptr, nullptr},
    {"Quicklist", &S::ImageNavQuickList, nullptr, nullptr, nullptr, nullptr},
    {"Image", &S::ImageNavImage, &S::ImageNavImageLabel, nullptr, nullptr, nullptr},
    {"Of", &S::ImageNavOf, &S::ImageNavOfLabel, nullptr, nullptr, nullptr},
};

// Here too the order must follow the struct: neighbouring members such as the two Facebook
// switches share a type, and the compiler would accept them exchanged.
const TNavigationPageSettings kIndexPage = {true,
                                            &S::IndexPageNavBarTitle,
                                            &S::IndexNavFacebookAddSend,
                                            &S::IndexNavFacebookShowFaces,
                                            &S::IndexNavFacebookLayout,
                                            &S::IndexNavTwitterLayout,
                                            &S::IndexNavGooglePlusLayout,
                                            &S::IndexNavGooglePlusIncludeCount};
const TNavigationPageSettings kImagePages = {false,
                                             &S::ImagePageNavBarTitle,
                                             &S::ImageNavFacebookAddSend,
                                             &S::ImageNavFacebookShowFaces,
                                             &S::ImageNavFacebookLayout,
                                             &S::ImageNavTwitterLayout,
                                             &S::ImageNavGooglePlusLayout,
                                             &S::ImageNavGooglePlusIncludeCount};

// The pages chosen by a word in the item's text, tried in this order.
struct TPageWord {
  const char *Word;
  TNavigationOptionsPage Page;
};
// These words are searched for inside the item text, and the first hit wins, so a new word that
// also occurs in another item's text would redirect that item.
constexpr TPageWord kPageWords[] = {
    {"Google+", npGooglePlus}, {"Twitter", npTwitter}, {"Facebook", npFacebook}, {"Quicklist", npEmpty}};

// One language table seen as rows of name and code.
struct TLanguageTable {
  // The three language arrays are reached through plain function pointers, which hides their
  // element types and lengths. The lambdas may therefore capture nothing, and they don't check the
  // index: callers must stay within 0 to Count - 1.
  int Count;
  const char *(*Name)(int);
  const char *(*Code)(int);
};
const TLanguageTable &LanguageTable(TSocialService aService)
{
  static const TLanguageTable kTables[] = {
      {int(std::size(Facebooklanguages)), [](int i) { return Facebooklanguages[i].Name; },
       [](int i) { return Facebooklanguages[i].Code; }},
      {int(std::size(Twitterlanguages)), [](int i) { return Twitterlanguages[i].Name; },
       [](int i) { return Twitterlanguages[i].Code; }},
      {int(std::size(Googlelanguages)), [](int i) { return Googlelanguages[i].Name; },
       [](int i) { return Googlelanguages[i].Code; }},
  };
  // The position must match the order of kTables above. A value outside the enumeration falls back
  // to the Facebook table, as it does in SocialLanguageSetting.
  return kTables[aService == ssTwitter ? 1 : aService == ssGooglePlus ? 2 : 0];
}

// Judges by the name alone, not the content. Only the part after the last dot counts, in either
// letter case, so "home.old.PNG" passes.
bool IsButtonPictureFile(const QString &aFileName)
{
  static const QStringList kSuffixes = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
                                        QStringLiteral("png")};
  return kSuffixes.contains(QFileInfo(aFileName).suffix(), Qt::CaseInsensitive);
}

// The picture made opaque on white.
QImage OnWhite(const QImage &aPicture)
{
  QImage lImage(aPicture.size(), QImage::Format_RGB32);
  // The fill has to come first: transparent and half-transparent pixels are blended with what is
  // already there, and a new QImage starts with undefined pixels.
  lImage.fill(Qt::white);
  QPainter p(&lImage);
  p.drawImage(0, 0, aPicture);
  return lImage;
}

// A service's button: its colour and caption.
struct TSocialButton {
  TNavigationOptionsPage Page;
  QRgb Color;
  const char *Caption;
};
// Page is the key PaintNavigationExample looks up. A social page without a row here would fall
// through to the picture or text drawing.
constexpr TSocialButton kSocialButtons[] = {
    {npFacebook, qRgb(0x3B, 0x59, 0x98), "f  Like"},
    {npTwitter, qRgb(0x1D, 0xA1, 0xF2), "Tweet"},
    {npGooglePlus, qRgb(0xDD, 0x4B, 0x39), "g+1"},
};

} // namespace

const std::vector<TNavigationItem> &NavigationItems(bool aIndexPage)
{
  return aIndexPage ? kIndexItems : kImageItems;
}

// The pointer refers into a constant table, so it stays valid while the program runs and must not
// be deleted. "Slideshow Start/Stop" is found only for image pages.
const TNavigationItem *FindNavigationItem(bool aIndexPage, const QString &aText)
{
  for (const TNavigationItem &i : NavigationItems(aIndexPage))
    if (aText == QLatin1String(i.Text))
      return &i;
  return nullptr;
}

TNavigationOptionsPage NavigationOptionsPage(const QString &aItemText)
{
  // The bar's own row needs the exact text, whereas the service words below match anywhere in it.
  // "Home" matches none of them and ends at npLinks.
  if (aItemText == QLatin1String("Navigation bar"))
    return npNavbar;
  for (const TPageWord &w : kPageWords)
    if (aItemText.contains(QLatin1String(w.Word), Qt::CaseInsensitive))
      return w.Page;
  return npLinks;
}

QString NavigationResetLink(const QString &aItemText)
{
  if (aItemText == QLatin1String("Up"))
    return QStringLiteral("<ParentIndex>");
  if (aItemText == QLatin1String("Home"))
    return QLatin1String(kKelnoWebPage);
  return QString();
}

const TNavigationPageSettings &NavigationPageSettings(bool aIndexPage)
{
  return aIndexPage ? kIndexPage : kImagePages;
}

QStringList SocialLanguageNames(TSocialService aService)
{
  const TLanguageTable &t = LanguageTable(aService);
  QStringList l;
  for (int i = 0; i < t.Count; ++i)
    l << QString::fromUtf8(t.Name(i));
  return l;
}

// Rows count in the same table order as SocialLanguageNames, so the result can be used directly as
// a list index. If a code occurs twice, the first row is returned.
int SocialLanguageRow(TSocialService aService, const QString &aCode)
{
  const TLanguageTable &t = LanguageTable(aService);
  for (int i = 0; i < t.Count; ++i)
    if (aCode == QLatin1String(t.Code(i)))
      return i;
  return -1;
}

QString SocialLanguageCode(TSocialService aService, int aRow)
{
  const TLanguageTable &t = LanguageTable(aService);
  // The range test makes -1, the answer of SocialLanguageRow for an unknown code and the usual
  // index for no selection, give an empty code instead of reading outside the table.
  return aRow >= 0 && aRow < t.Count ? QString::fromLatin1(t.Code(aRow)) : QString();
}

QString TKelnoSettings::*SocialLanguageSetting(TSocialService aService)
{
  switch (aService) {
  case ssTwitter: return &S::IndexNavTwitterLanguageCode;
  case ssGooglePlus: return &S::IndexNavGooglePlusLanguageCode;
  case ssFacebook:
  default: return &S::IndexNavFacebookLanguageCode;
  }
}

const char kAddSlideShowQuestion[] = "Do you want to add a slideshow timer to the image gallery?\n"
                                     "Slideshow details can be edited in the main window on the Image Pages tab.";

bool SetSlideShowStartStop(bool aTicked, const std::function<bool()> &aAddSlideShow)
{
  // Unticking never asks and leaves AddSlideShow alone, so the gallery keeps its slide show
  // without the button.
  if (!aTicked || Settings.AddSlideShow) {
    Settings.SlideShowAddStartStop = aTicked;
    return aTicked;
  }
  // A refusal returns before either setting is touched; the caller should show the returned state,
  // since the tick was not accepted. The callback must not be empty here, as calling an empty
  // std::function throws.
  if (!aAddSlideShow())
    return false;
  Settings.SlideShowAddStartStop = true;
  Settings.AddSlideShow = true;
  return true;
}

TNavigationExample NavigationExample(bool aIndexPage, const QString &aItemText, const QString &aButtonImage,
                                     const QString &aLabel)
{
  TNavigationExample e;
  const TNavigationOptionsPage lPage = NavigationOptionsPage(aItemText);
  // Social items return at once: their button is drawn by code, so the picture and label passed in
  // are ignored.
  if (lPage == npFacebook || lPage == npTwitter || lPage == npGooglePlus) {
    e.Social = lPage;
    return e;
  }
  QString lFile = aButtonImage;
  // The tests run from left to right, so an empty text never reaches the file check, and the
  // suffix is judged on the name as it stands after that check.
  if (!lFile.isEmpty() && ButtonImageCheck(lFile) && IsButtonPictureFile(lFile)) {
    try {
      TBitmap32 lBitmap;
      LoadImage32(lBitmap, lFile, 0, 0, 0);
      // Picture is set only after loading has succeeded. If loading throws, it stays null and the
      // code below supplies the text instead.
      e.Picture = OnWhite(lBitmap.Image());
      e.Hint = HTMLDecode(aIndexPage ? lFile : aLabel);
      return e;
    } catch (const std::exception &) {
      // An unreadable picture shows the text, as a missing one does.
    }
  }
  if (lPage == npNavbar)
    e.LinkText = QStringLiteral("Level 1 > Level 2 > Level 3");
  else if (lPage != npEmpty)
    e.LinkText = HTMLDecode(aLabel);
  return e;
}

// Tries social button, picture and text in that order and draws only the first that applies. It
// leaves the painter's font, pen and render hint changed, so a caller that goes on drawing must
// save and restore them.
void PaintNavigationExample(QPainter &aPainter, const QSize &aBox, const TNavigationExample &aExample,
                            const QFont &aFont)
{
  aPainter.fillRect(QRect(QPoint(0, 0), aBox), Qt::white);
  for (const TSocialButton &b : kSocialButtons) {
    // The default npLinks matches no button, so ordinary items run through the loop without
    // drawing.
    if (b.Page != aExample.Social)
      continue;
    // In the 367 by 63 box the button starts at 151.5, 20.5. The floating-point rectangle keeps
    // those halves, so the button stays centred at any scale.
    const QRectF lButton((aBox.width() - 64) / 2.0, (aBox.height() - 22) / 2.0, 64, 22);
    aPainter.setRenderHint(QPainter::Antialiasing);
    QPainterPath lPath;
    lPath.addRoundedRect(lButton, 3, 3);
    aPainter.fillPath(lPath, QColor(b.Color));
    QFont lFont = aFont;
    lFont.setPointSize(9);
    lFont.setBold(true);
    aPainter.setFont(lFont);
    aPainter.setPen(Qt::white);
    aPainter.drawText(lButton, Qt::AlignCenter, QString::fromUtf8(b.Caption));
    return;
  }
  if (!aExample.Picture.isNull()) {
    // A picture larger than the box gets a negative start, so its middle part is what shows: 400
    // pixels in a box of 367 start at -16.
    aPainter.drawImage((aBox.width() - aExample.Picture.width()) / 2, (aBox.height() - aExample.Picture.height()) / 2,
                       aExample.Picture);
    return;
  }
  aPainter.setFont(aFont);
  aPainter.setPen(Qt::blue);
  aPainter.drawText(QRect(QPoint(0, 0), aBox), Qt::AlignCenter, aExample.LinkText);
}
