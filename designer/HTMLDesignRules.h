#pragma once
// What the HTML design window decides apart from its controls: the settings
// of the index page and of the image pages that its two halves edit (one
// table per half, so one piece of window code serves both), and the
// example box that shows a page's colours and background.

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

class QImage;
class QPainter;
struct TKelnoSettings;

struct THTMLColorRow {
  const char *Caption;
  QString TKelnoSettings::*Setting;
  const char *Item; // the colour item of HTMLColorToWinColor
};

struct THTMLBannerSettings {
  const char *Group;
  bool TKelnoSettings::*Enabled;
  QString TKelnoSettings::*Image;
  QString TKelnoSettings::*Link;
  QString TKelnoSettings::*Target;
  QString TKelnoSettings::*Alt;
};

struct THTMLMemoRow {
  const char *Caption;
  QString TKelnoSettings::*Setting;
  bool TitleTagMenu; // the title-tag menu instead of the standard edit menu
};

struct THTMLPageSettings {
  bool IndexPage;
  THTMLColorRow Colors[5]; // background, text, link, visited link, active link
  const char *BackgroundCaption;
  QString TKelnoSettings::*Background;
  bool TKelnoSettings::*BackgroundFixed;
  THTMLBannerSettings Banners[2]; // top, bottom
  const char *CustomTabCaption;   // the fourth inner tab
  THTMLMemoRow Memos[6];          // three of "Custom HTML", three of the fourth tab
};
const THTMLPageSettings &HTMLPageSettings(bool aIndexPage);

QStringList BannerTargetItems();

// ---- the example box
constexpr int kHTMLExampleWidth = 128;
constexpr int kHTMLExampleHeight = 120;
// The four example texts ("Standard text" ... "Active link"), top to bottom.
constexpr int kHTMLExampleTextCount = 4;
extern const char *const kHTMLExampleTexts[kHTMLExampleTextCount];
// The top of example text aIndex in a box aBoxHeight high, for a text
// aTextHeight high: at (aIndex + 1) fifths of the box, centred.
int HTMLExampleTextTop(int aIndex, int aBoxHeight, int aTextHeight);
// Where copies of a aTile picture go to fill aBox from its top left corner.
std::vector<QPoint> HTMLExampleTileOrigins(const QSize &aBox, const QSize &aTile);
// Paints the example of a page: background colour, tiled background
// picture, the four texts in their colours. Colour texts that are no colour
// paint as empty ones; the window reports them where they are typed.
void PaintHTMLPageExample(QPainter &aPainter, const QSize &aBox, const THTMLPageSettings &aPage,
                          const TKelnoSettings &aSettings, const QImage &aBackground);
