#pragma once
// What the font and style window decides apart from its controls: the nine
// text styles it edits, the entries of its lists, and how the controls'
// texts become a style record.

#include "core/CSSStyle.h"

#include <QString>
#include <QStringList>
#include <vector>

struct TKelnoSettings;

struct TFontItem {
  const char *Caption;
  TCSSStyle TKelnoSettings::*Style;
};
// The rows of "Select item:", in order.
const std::vector<TFontItem> &FontItems();

QStringList FontFamilyItems();
QStringList FontSizeItems();
// The size unit list: the names stored in the record's size type.
QStringList FontSizeUnitItems();
QStringList FontWeightItems();
QStringList FontStyleItems();
QStringList FontDecorationItems();

// The texts of the style controls.
struct TFontControlTexts {
  QString FontFamily, FontSize, FontSizeType, FontWeight, FontStyle;
  QString Color, BackgroundColor, TextDecoration, Custom;
};
// Copies the controls into the record; a colour text that is no colour is
// stored empty.
void ApplyFontControls(const TFontControlTexts &aTexts, TCSSStyle &aStyle);
// The size unit means something only for a whole number.
bool FontSizeUnitEnabled(const QString &aFontSize);
