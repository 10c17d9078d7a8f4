// The style sheet of the index pages: page colours and background, the
// tables, links, text styles and the layout of thumbnails and their titles.

#include "generator/HTMLIndex.h"
#include "generator/HTMLUtils.h"

#include "core/CSSStyle.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "generator/HTMLIndexTable.h"
#include "generator/HTMLPageHelpers.h"

namespace {

// Puts together the style sheet of the index pages as one text, from the global Settings.
// Create_IndexPage_StyleSheet is the entry point and joins the rules for body, tables, links,
// texts, thumbnails and navigation in that order. The helpers each return finished rules, or an
// empty string where nothing is set, so their results can simply be appended.
QString Line(const QString &aDeclaration)
{
  return QStringLiteral("  ") + aDeclaration + kCRLF;
}

// aDeclarations must end with a line break, as Line gives it, or the closing brace lands on the
// last declaration. The blank line at the end separates the rules.
QString Block(const QString &aSelector, const QString &aDeclarations)
{
  return aSelector + QStringLiteral(" {") + kCRLF + aDeclarations + QStringLiteral("}") + kCRLF + kCRLF;
}

QString BodyBlock(THTMLPagePass &aPass)
{
  const TKelnoSettings &s = Settings;
  QString d;
  if (!s.IndexBGColor.isEmpty())
    d += Line(QStringLiteral("background-color: ") + s.IndexBGColor + QLatin1Char(';'));
  if (!s.IndextextColor.isEmpty())
    d += Line(QStringLiteral("color: ") + s.IndextextColor + QLatin1Char(';'));
  const QString lBackground = CreateBackgroundImageHTML(aPass, &TKelnoSettings::IndexBackground, true, true);
  // The fixed attachment only has meaning with a picture, so it is written only inside this
  // branch.
  if (!lBackground.isEmpty()) {
    d += Line(QStringLiteral("background-image: url(") + lBackground + QStringLiteral(");"));
    if (s.IndexBackgroundFixed)
      d += Line(QStringLiteral("background-attachment: fixed;"));
  }
  // With no colour and no picture set there is no body rule at all, rather than an empty one.
  return d.isEmpty() ? QString() : Block(QStringLiteral("body"), d);
}

QString LinkColors()
{
  const TKelnoSettings &s = Settings;
  QString lResult;
  // The order matters: these selectors have equal weight, so the later rule wins. If a:active
  // stood first, a link being clicked would keep its link or visited colour.
  const std::pair<const char *, const QString *> kLinks[] = {
      {"a:link", &s.IndexlinkColor}, {"a:visited", &s.IndexvlinkColor}, {"a:active", &s.IndexalinkColor}};
  for (const auto &[lSelector, lColor] : kLinks)
    if (!lColor->isEmpty())
      lResult +=
          QLatin1String(lSelector) + QStringLiteral(" {color: ") + *lColor + QStringLiteral(";}") + kCRLF + kCRLF;
  return lResult;
}

QString StyleRule(THTMLPagePass &aPass, const char *aName, const TCSSStyle &aStyle)
{
  return TextStyleRule(aPass, QLatin1String(aName), aStyle, true);
}

QString TextStyles(THTMLPagePass &aPass)
{
  const TKelnoSettings &s = Settings;
  QString lResult = StyleRule(aPass, "gallerytitle", s.GalleryTitle_style);
  if (s.SubcategoriesGenerate)
    lResult += StyleRule(aPass, "subcategoriestitle", s.SubcategoriesTitle_style)
               + StyleRule(aPass, "subcategorythumbnailtitle", s.SubcategoryThumbnailTitle_style);
  return lResult + StyleRule(aPass, "thumbnailtabletitle", s.ThumbnailTableTitle_style)
         + StyleRule(aPass, "thumbnailtitle", s.ThumbnailTitle_style);
}

// The two blocks of one kind of thumbnail: the picture and its title.
QString ThumbnailBlocks(const QString &aImageClass, const QString &aTitleClass, int aMaxWidth)
{
  const TKelnoSettings &s = Settings;
  const TTitleLocation l = s.ThumbnailTitleLocation;
  // Holds the unit and the semicolon too, so the declarations below only put the property name in
  // front.
  const QString m = QString::number(s.IndexPageTitleMargin) + QStringLiteral("px;");
  // The picture floats to the side opposite its title: a title on the left sends the picture to
  // the right.
  QString lLayout;
  if (l == tlLeft || l == tlLeftWrapped)
    lLayout += Line(QStringLiteral("float: right;"));
  else if (l == tlRight || l == tlRightWrapped)
    lLayout += Line(QStringLiteral("float: left;"));
  if (!s.ThumbnailTitle.isEmpty()) {
    // The unwrapped left and right locations fall to the default, because their gap is part of the
    // title's margin further down. Without a title text no gap is needed.
    switch (l) {
    case tlTop: lLayout += Line(QStringLiteral("margin-top: ") + m); break;
    case tlBottom: lLayout += Line(QStringLiteral("margin-bottom: ") + m); break;
    case tlLeftWrapped:
      lLayout += Line(QStringLiteral("margin-left: ") + m) + Line(QStringLiteral("margin-bottom: ") + m);
      break;
    case tlRightWrapped:
      lLayout += Line(QStringLiteral("margin-right: ") + m) + Line(QStringLiteral("margin-bottom: ") + m);
      break;
    default: break;
    }
  }
  // Justify is not allowed for the picture and turns into "center"; the title below may use it.
  lLayout += Line(QStringLiteral("text-align: ") + AlignValue(s.IndexPageCellAlign, false) + QLatin1Char(';'));
  QString lImage;
  // Unwrapped titles need a picture box of fixed width, since their margin is calculated from that
  // same width.
  if (l == tlLeft || l == tlRight)
    lImage += Line(QStringLiteral("width: %1px;").arg(aMaxWidth));
  QString lTitle;
  // With a width of 200, a border of 1 and a title margin of 5 this is "206px;". Set on the
  // picture's side of the title, it keeps long text in its own column instead of flowing under the
  // picture, which is what the wrapped locations allow.
  const QString lSum =
      QString::number(aMaxWidth + s.ThumbHTMLBorderWidth + s.IndexPageTitleMargin) + QStringLiteral("px;");
  if (l == tlLeft)
    lTitle += Line(QStringLiteral("margin-right: ") + lSum);
  else if (l == tlRight)
    lTitle += Line(QStringLiteral("margin-left: ") + lSum);
  lTitle += Line(QStringLiteral("text-align: ") + AlignValue(s.ThumbnailTitleTextAlign, true) + QLatin1Char(';'));
  return Block(QLatin1Char('.') + aImageClass, lImage + lLayout) + Block(QLatin1Char('.') + aTitleClass, lTitle);
}

QString NavigationStyles(THTMLPagePass &aPass)
{
  const TKelnoSettings &s = Settings;
  QString lResult = StyleRule(aPass, "navigationtext", s.NavigationText_style);
  if (s.NavTextShowWhenDisabled) {
    // Works on a copy, so the disabled text differs from the normal text in colour alone and the
    // setting stays as it is.
    TCSSStyle lDisabled = s.NavigationText_style;
    lDisabled.color = s.NavTextDisabledColor;
    lResult += StyleRule(aPass, "navigationdisabledtext", lDisabled);
  }
  return lResult + StyleRule(aPass, "indexquicklist", s.IndexQuicklist_style);
}

} // namespace

QString AlignValue(THtmlAlign aAlign, bool aAllowJustify)
{
  switch (aAlign) {
  case haLeft: return QStringLiteral("left");
  case haRight: return QStringLiteral("right");
  case haJustify: return aAllowJustify ? QStringLiteral("justify") : QStringLiteral("center");
  default: return QStringLiteral("center");
  }
}

QString Create_IndexPage_StyleSheet(THTMLPagePass &aPass)
{
  const TKelnoSettings &s = Settings;
  // No style sheet text is made for these two locations; the caller gets an empty string and the
  // log a warning.
  if (s.StyleSheetsLocationType == sslUserDefined || s.StyleSheetsLocationType == sslNone) {
    KelnoLogWarning(QStringLiteral("Stylesheets will not be created, because the stylesheets location has been set "
                                   "to \"User defined\" or \"None\". Several Kelno layout settings may not work as "
                                   "expected."));
    return QString();
  }
  QString lText = BodyBlock(aPass) + Create_IndexPage_Table_Style(aPass) + LinkColors() + TextStyles(aPass);
  lText += ThumbnailBlocks(QStringLiteral("thumbnail"), QStringLiteral("thumbnail_title"), s.ThumbMaxWidth);
  // Both kinds of thumbnail share title location, margins and alignment, and differ in class names
  // and maximum width.
  if (s.SubcategoriesGenerate)
    lText += ThumbnailBlocks(QStringLiteral("subcategory_thumbnail"), QStringLiteral("subcategory_thumbnail_title"),
                             s.SubcategoryThumbnailMaxWidth);
  lText += NavigationStyles(aPass);
  // Removes the blank line that the last rule leaves at the end.
  return lText.trimmed();
}
