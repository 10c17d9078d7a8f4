#pragma once
// What the navigation window decides apart from its controls: the items of
// the index-page and image-pages bars with the settings each one edits, the
// options page an item shows, the link "Reset" gives, the settings of each
// page kind, the Start/Stop item's coupling with the slide show, and the
// example box that shows how an item will look.

#include "core/Globals.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QFont;
class QPainter;

enum TNavigationOptionsPage : int32_t {
  npNavbar = 0,
  npLinks = 1,
  npEmpty = 2,
  npFacebook = 3,
  npTwitter = 4,
  npGooglePlus = 5
};

// One row of an item list; a setting the item does not have is nullptr.
struct TNavigationItem {
  const char *Text;
  bool TKelnoSettings::*Switch;
  QString TKelnoSettings::*Label;
  QString TKelnoSettings::*Image;
  QString TKelnoSettings::*Link;
  QString TKelnoSettings::*Target;
};
// The rows of the index page's or the image pages' list, in list order.
const std::vector<TNavigationItem> &NavigationItems(bool aIndexPage);
// The item of a row text (exact); nullptr for none.
const TNavigationItem *FindNavigationItem(bool aIndexPage, const QString &aText);
// The options page of an item: Navbar for the bar itself, a social page or
// the empty one when the text holds that service's name or "Quicklist"
// (letter case ignored), else Links.
TNavigationOptionsPage NavigationOptionsPage(const QString &aItemText);
// What "Reset" puts into "Link:": the parent index for Up, the new
// gallery's home address for Home, nothing for other items.
QString NavigationResetLink(const QString &aItemText);

// The settings one page kind keeps for its bar and social buttons.
struct TNavigationPageSettings {
  bool IndexPage;
  QString TKelnoSettings::*NavBarTitle;
  bool TKelnoSettings::*FacebookAddSend;
  bool TKelnoSettings::*FacebookShowFaces;
  TFacebookLayout TKelnoSettings::*FacebookLayout;
  TTwitterLayout TKelnoSettings::*TwitterLayout;
  TGooglePlusLayout TKelnoSettings::*GooglePlusLayout;
  bool TKelnoSettings::*GooglePlusIncludeCount;
};
const TNavigationPageSettings &NavigationPageSettings(bool aIndexPage);

// The language lists: the names of the social tables in table order, and
// the code of a row (empty for none).
enum TSocialService : int32_t { ssFacebook = 0, ssTwitter = 1, ssGooglePlus = 2 };
QStringList SocialLanguageNames(TSocialService aService);
// The row of a stored code; -1 when the code is not in the table.
int SocialLanguageRow(TSocialService aService, const QString &aCode);
QString SocialLanguageCode(TSocialService aService, int aRow);
// The one language code a service keeps for both page kinds.
QString TKelnoSettings::*SocialLanguageSetting(TSocialService aService);

// The Start/Stop item ticked or unticked: unticking stores false; ticking
// stores true at once when the gallery has a slide show, else only when
// aAddSlideShow (the question) says yes, which adds the slide show too. The
// item's state afterwards.
bool SetSlideShowStartStop(bool aTicked, const std::function<bool()> &aAddSlideShow);
extern const char kAddSlideShowQuestion[];

// ---- the example box
inline constexpr int kNavigationExampleWidth = 367;
inline constexpr int kNavigationExampleHeight = 63;
inline constexpr int kNavigationExampleFontSize = 12;

struct TNavigationExample {
  TNavigationOptionsPage Social = npLinks; // npFacebook..npGooglePlus: that service's button
  QImage Picture;                          // the button picture, opaque; null for none
  QString Hint;
  QString LinkText; // drawn when there is no picture
};
// The example of an item from its button picture text and its label as the
// window shows them: a social button, else the button picture when it is
// an existing JPEG, GIF or PNG (as named or by its bare name in the buttons
// folder), else the label's text.
TNavigationExample NavigationExample(bool aIndexPage, const QString &aItemText, const QString &aButtonImage,
                                     const QString &aLabel);
// White, then the picture or the text (in blue, in aFont) centred; a social
// button drawn in code so it is sharp at any scale.
void PaintNavigationExample(QPainter &aPainter, const QSize &aBox, const TNavigationExample &aExample,
                            const QFont &aFont);
