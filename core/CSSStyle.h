#pragma once
// Text styles of the generated pages: one record of texts per style, kept in
// its own section of gallery and style files.

#include <QString>
#include <QStringList>

class TMemIniFile64;

struct TCSSStyle {
  QString name; // not stored
  QString images_path;
  QString font_family;
  QString font_size;
  QString font_sizetype;
  QString font_style;
  QString font_weight;
  QString color;
  QString background_color;
  QString background_image;
  QString background_repeat;
  QString background_attachment;
  QString background_horizontalposition;
  QString background_horizontalposition_type;
  QString background_verticalposition;
  QString background_verticalposition_type;
  QString text_alignment;
  QString text_decoration;
  QString margin_left;
  QString margin_right;
  QString custom; // free style-sheet lines
  bool operator==(const TCSSStyle &) const = default;
};

// Every field empty but name and images_path; size type "points", the two
// position types "pixels".
void ClearStyle(TCSSStyle &aStyle);

// Keys missing from the section keep the style's current values; the custom
// text is kept when its section aSection + "_custom" is missing.
void LoadCSSFontStyle(const TMemIniFile64 &aIniFile, const QString &aSection, TCSSStyle &aStyle);
void SaveCSSFontStyle(TMemIniFile64 &aIniFile, const QString &aSection, const TCSSStyle &aStyle);

// Not blank, and made only of digits, "+", "-" and ".".
bool IsValidStyleSize(const QString &aStyleSize);

// The style-sheet units the size lists offer, in list order.
struct TCSSSizeUnit {
  const char *value;       // "pt"
  const char *description; // "points"
};
extern const TCSSSizeUnit CSSSizeUnits[9];

// A plain number gets the unit of its size type ("points" -> "pt", an empty
// type "pt", "in", "cm", "mm" and "%" as they are); any other size ("large",
// "1.2em") stands as it is. Trimmed.
QString GetStyleSize(const QString &aSize, const QString &aSizeStyle);

// One style-sheet rule: the name (with a "." before it when asked) and a
// declaration per non-empty field, then the custom lines. Empty when the
// style declares nothing. Throws std::invalid_argument for a blank name.
QString CreateStyleText(const QString &aStyleName, bool aAddDotBeforeName, const TCSSStyle &aStyle);

// The nine unit descriptions in table order.
void GetStyleSizeFancyStringList(QStringList &aList);
// The row whose value is aUnitValue (letter case counts); -1 when none.
int GetStyleSizeIndex(const QString &aUnitValue);
