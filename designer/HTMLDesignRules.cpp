/*
 * Supplies one table of settings per kind of page and paints the small example box from such a
 * table. The tables hold pointers to members of TKelnoSettings, so the same code can read or write
 * either page's settings through them. PaintHTMLPageExample fills the box with the background
 * colour, tiles the picture over it and then draws the four texts, using the placement functions
 * defined before it.
 */
#include "designer/HTMLDesignRules.h"

#include "core/Globals.h"
#include "core/twshared/TwUtils.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace {

using S = TKelnoSettings;

// The order of the rows is part of the contract: the example takes Colors[0] as the background and
// Colors[1] to Colors[4] as the colours of its four texts.
const THTMLPageSettings kIndexPage = {
    true,
    {{"Background:", &S::IndexBGColor, "background"},
     {"Standard text:", &S::IndextextColor, "text"},
     {"Link:", &S::IndexlinkColor, "link"},
     {"Visited link:", &S::IndexvlinkColor, "vlink"},
     {"Active link:", &S::IndexalinkColor, "alink"}},
    "Background image:",
    &S::IndexBackground,
    &S::IndexBackgroundFixed,
    {{"Top banner", &S::IndexTopBanner, &S::IndexBannerTopImage, &S::IndexBannerTopLink, &S::IndexBannerTopTarget,
      &S::IndexBannerTopAlt},
     {"Bottom banner", &S::IndexBottomBanner, &S::IndexBannerBottomImage, &S::IndexBannerBottomLink,
      &S::IndexBannerBottomTarget, &S::IndexBannerBottomAlt}},
    "Custom Thumbnail HTML",
    {{"HTML added at top of page:", &S::IndexPage_CustomHTML_Top, false},
     {"HTML added at bottom of page:", &S::IndexPage_CustomHTML_Bottom, false},
     {"HTML added to page <head> section:", &S::IndexPage_CustomHTML_Head, false},
     {"HTML added before thumbnail <img> tag:", &S::IndexPage_CustomHTML_Thumbnail_Before, true},
     {"HTML added after thumbnail <img> tag:", &S::IndexPage_CustomHTML_Thumbnail_After, true},
     {"HTML added inside thumbnail <img> tag:", &S::IndexPage_CustomHTML_Thumbnail_Inside, true}},
};

// Each row must keep the position it has in kIndexPage, because users of HTMLPageSettings get
// either table and address the rows by index.
const THTMLPageSettings kImagePages = {
    false,
    {{"Background:", &S::ImageBGColor, "background"},
     {"Standard text:", &S::ImagetextColor, "text"},
     {"Link:", &S::ImagelinkColor, "link"},
     {"Visited link:", &S::ImagevlinkColor, "vlink"},
     {"Active link:", &S::ImagealinkColor, "alink"}},
    "Image:",
    &S::ImageBackground,
    &S::ImageBackgroundFixed,
    {{"Top banner", &S::ImageTopBanner, &S::ImageBannerTopImage, &S::ImageBannerTopLink, &S::ImageBannerTopTarget,
      &S::ImageBannerTopAlt},
     {"Bottom banner", &S::ImageBottomBanner, &S::ImageBannerBottomImage, &S::ImageBannerBottomLink,
      &S::ImageBannerBottomTarget, &S::ImageBannerBottomAlt}},
    "Custom Image HTML",
    {{"HTML added at top of page:", &S::ImagePage_CustomHTML_Top, true},
     {"HTML added at bottom of page:", &S::ImagePage_CustomHTML_Bottom, true},
     {"HTML added to page <head> section:", &S::ImagePage_CustomHTML_Head, true},
     {"HTML added before image <img> tag:", &S::ImagePage_CustomHTML_Image_Before, true},
     {"HTML added after image <img> tag:", &S::ImagePage_CustomHTML_Image_After, true},
     {"HTML added inside image <img> tag:", &S::ImagePage_CustomHTML_Image_Inside, true}},
};

QColor ExampleColor(const QString &aText, const char *aItem)
{
  const QString lItem = QLatin1String(aItem);
  TColor lColor = clNone;
  // A text that fails is tried again as an empty string for the same item, so the box can still be
  // painted while a colour is half typed.
  if (!TryHTMLColorToWinColor(aText, lItem, lColor))
    TryHTMLColorToWinColor(QString(), lItem, lColor);
  return QColor::fromRgba(WinColorToColor32(lColor));
}

} // namespace

const char *const kHTMLExampleTexts[kHTMLExampleTextCount] = {"Standard text", "Link", "Visited link", "Active link"};

const THTMLPageSettings &HTMLPageSettings(bool aIndexPage)
{
  // Both tables live as long as the program, so callers may keep the reference.
  return aIndexPage ? kIndexPage : kImagePages;
}

QStringList BannerTargetItems()
{
  return {QStringLiteral("_blank"), QStringLiteral("_parent"), QStringLiteral("_self"), QStringLiteral("_top")};
}

int HTMLExampleTextTop(int aIndex, int aBoxHeight, int aTextHeight)
{
  // Multiplies before dividing to lose less to integer rounding. In a box 120 high with text 14
  // high, index 0 gives 24 - 7 = 17 and index 3 gives 96 - 7 = 89.
  return (aIndex + 1) * aBoxHeight / 5 - aTextHeight / 2;
}

std::vector<QPoint> HTMLExampleTileOrigins(const QSize &aBox, const QSize &aTile)
{
  std::vector<QPoint> lOrigins;
  // A size of zero would keep the loops below from ever advancing.
  if (aTile.width() <= 0 || aTile.height() <= 0)
    return lOrigins;
  // Tiles at the right and bottom edges may reach past the box: a 50 by 50 tile in a 128 by 120
  // box starts at 0, 50 and 100 both ways, nine origins in all.
  for (int y = 0; y < aBox.height(); y += aTile.height())
    for (int x = 0; x < aBox.width(); x += aTile.width())
      lOrigins.emplace_back(x, y);
  return lOrigins;
}

void PaintHTMLPageExample(QPainter &aPainter, const QSize &aBox, const THTMLPageSettings &aPage,
                          const TKelnoSettings &aSettings, const QImage &aBackground)
{
  const int lTextHeight = QFontMetrics(aPainter.font()).boundingRect(QStringLiteral("Wj")).height();
  const THTMLColorRow &lBackground = aPage.Colors[0];
  aPainter.fillRect(QRect(QPoint(0, 0), aBox), ExampleColor(aSettings.*lBackground.Setting, lBackground.Item));
  // Drawn over the colour, which still shows through transparent parts of the picture; a null
  // image leaves the plain colour.
  if (!aBackground.isNull())
    for (const QPoint &p : HTMLExampleTileOrigins(aBox, aBackground.size()))
      aPainter.drawImage(p, aBackground);
  QFont lFont = aPainter.font();
  lFont.setPointSize(11);
  aPainter.setFont(lFont);
  aPainter.setBrush(Qt::NoBrush);
  const int lLineHeight = QFontMetrics(lFont).height();
  for (int i = 0; i < kHTMLExampleTextCount; ++i) {
    // Row 0 is the background, hence the offset: text 0 uses Colors[1] and text 3 uses Colors[4],
    // the last row. A further example text would need a further colour row.
    const THTMLColorRow &r = aPage.Colors[i + 1];
    aPainter.setPen(ExampleColor(aSettings.*r.Setting, r.Item));
    const int lTop = HTMLExampleTextTop(i, aBox.height(), lTextHeight);
    aPainter.drawText(QRect(10, lTop, aBox.width(), lLineHeight), Qt::AlignLeft | Qt::AlignTop,
                      QLatin1String(kHTMLExampleTexts[i]));
  }
}
