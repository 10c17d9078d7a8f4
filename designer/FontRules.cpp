/*
 * Supplies the font window's lists and turns its control texts into a style record. FontItems
 * pairs a caption with the settings member that holds its style, so the window can reach the
 * chosen style through the row's pointer. ApplyFontControls then fills that record, and
 * FontSizeUnitEnabled tells from the size text whether a unit applies.
 */
#include "designer/FontRules.h"

#include "core/Globals.h"
#include "core/twshared/TwUtils.h"

namespace {

using S = TKelnoSettings;

QStringList Items(std::initializer_list<const char *> aItems)
{
  QStringList l;
  for (const char *i : aItems)
    l << QLatin1String(i);
  return l;
}

} // namespace

const std::vector<TFontItem> &FontItems()
{
  // The position in this table is the position in the window's list, so both change together.
  static const std::vector<TFontItem> kItems = {
      {"Gallery title", &S::GalleryTitle_style},
      {"Thumbnail table title", &S::ThumbnailTableTitle_style},
      {"Thumbnail titles", &S::ThumbnailTitle_style},
      {"Subcategories title", &S::SubcategoriesTitle_style},
      {"Subcategory thumbnail titles", &S::SubcategoryThumbnailTitle_style},
      {"Navigation text", &S::NavigationText_style},
      {"Image titles", &S::ImageTitle_style},
      {"Index page quicklist", &S::IndexQuicklist_style},
      {"Image page quicklist", &S::ImageQuicklist_style},
  };
  return kItems;
}

QStringList FontFamilyItems()
{
  return Items({"Arial, Helvetica, sans-serif", "Times New Roman, Times, serif", "Courier New, Courier, mono",
                "Georgia, Times New Roman, Times, serif", "Verdana, Arial, Helvetica, sans-serif",
                "Geneva, Arial, Helvetica, sans-serif"});
}

QStringList FontSizeItems()
{
  // Numbers come first and take a unit; the words after them, from "xx-small" on, do not.
  return Items({"9", "10", "12", "14", "16", "18", "24", "36", "xx-small", "x-small", "small", "medium", "large",
                "x-large", "xx-large", "smaller", "larger"});
}

QStringList FontSizeUnitItems()
{
  return Items({"points", "pixels", "in", "cm", "mm", "picas", "ems", "exs", "%"});
}

QStringList FontWeightItems()
{
  QStringList l = Items({"normal", "bold", "bolder", "lighter"});
  // Adds 100, 200 and so on up to and including 900, giving 13 entries with the four words.
  for (int w = 100; w <= 900; w += 100)
    l << QString::number(w);
  return l;
}

QStringList FontStyleItems()
{
  return Items({"normal", "italic", "oblique"});
}

QStringList FontDecorationItems()
{
  return Items({"underline", "overline", "line-through", "blink", "none"});
}

void ApplyFontControls(const TFontControlTexts &aTexts, TCSSStyle &aStyle)
{
  // Apart from the two colours, the texts are copied exactly as they stand in the controls,
  // without a check.
  aStyle.font_family = aTexts.FontFamily;
  aStyle.font_size = aTexts.FontSize;
  aStyle.font_sizetype = aTexts.FontSizeType;
  aStyle.font_weight = aTexts.FontWeight;
  aStyle.font_style = aTexts.FontStyle;
  // A text that is no colour does not keep the record's earlier colour: it is cleared.
  aStyle.color = IsValidHTMLColor(aTexts.Color) ? aTexts.Color : QString();
  aStyle.background_color = IsValidHTMLColor(aTexts.BackgroundColor) ? aTexts.BackgroundColor : QString();
  aStyle.text_decoration = aTexts.TextDecoration;
  aStyle.custom = aTexts.Custom;
}

bool FontSizeUnitEnabled(const QString &aFontSize)
{
  // "12" enables the unit list, "large" does not.
  return IsInteger(aFontSize);
}
