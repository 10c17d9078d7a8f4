/*
 * Turns a style record into the text of a CSS rule, and keeps such records in sections of an ini
 * file. Loading and saving walk one table that ties each key to its field, so both agree on the
 * names; the custom text goes to a section of its own. When a rule is written, sizes get their
 * unit and the background picture its address, and empty values drop out. The unit table also
 * serves lists of units, where a unit's position is its index.
 */
#include "core/CSSStyle.h"

#include "core/IniFiles64.h"
#include "core/IniMemo.h"

#include <QUrl>
#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

// The stored fields in file order; name and custom are not plain keys.
struct TStyleKey {
  const char *Key;
  QString TCSSStyle::*Field;
};

// A key's text is the file format: rename one and the values already saved under it are no longer
// found. A field added here is both loaded and saved.
const TStyleKey kStyleKeys[] = {
    {"images_path", &TCSSStyle::images_path},
    {"font_family", &TCSSStyle::font_family},
    {"font_size", &TCSSStyle::font_size},
    {"font_sizetype", &TCSSStyle::font_sizetype},
    {"font_style", &TCSSStyle::font_style},
    {"font_weight", &TCSSStyle::font_weight},
    {"color", &TCSSStyle::color},
    {"background_color", &TCSSStyle::background_color},
    {"background_image", &TCSSStyle::background_image},
    {"background_repeat", &TCSSStyle::background_repeat},
    {"background_attachment", &TCSSStyle::background_attachment},
    {"background_horizontalposition", &TCSSStyle::background_horizontalposition},
    {"background_horizontalposition_type", &TCSSStyle::background_horizontalposition_type},
    {"background_verticalposition", &TCSSStyle::background_verticalposition},
    {"background_verticalposition_type", &TCSSStyle::background_verticalposition_type},
    {"text_alignment", &TCSSStyle::text_alignment},
    {"text_decoration", &TCSSStyle::text_decoration},
    {"margin_left", &TCSSStyle::margin_left},
    {"margin_right", &TCSSStyle::margin_right},
};

QString CustomSection(const QString &aSection)
{
  return aSection + QStringLiteral("_custom");
}

} // namespace

// Keeps the name and picture path and gives the size types a unit. Every other field falls back to
// its default, as the whole record is replaced.
void ClearStyle(TCSSStyle &aStyle)
{
  TCSSStyle lCleared;
  lCleared.name = aStyle.name;
  lCleared.images_path = aStyle.images_path;
  lCleared.font_sizetype = QStringLiteral("points");
  lCleared.background_horizontalposition_type = QStringLiteral("pixels");
  lCleared.background_verticalposition_type = QStringLiteral("pixels");
  aStyle = lCleared;
}

void LoadCSSFontStyle(const TMemIniFile64 &aIniFile, const QString &aSection, TCSSStyle &aStyle)
{
  // The field's present value is the default, so a key missing from the file leaves it as it was.
  // Clear a reused style first, or old values mix with the loaded ones.
  for (const TStyleKey &k : kStyleKeys)
    aStyle.*k.Field = aIniFile.ReadString(aSection, QLatin1String(k.Key), aStyle.*k.Field);
  LoadIniMemo(aIniFile, CustomSection(aSection), aStyle.custom);
}

void SaveCSSFontStyle(TMemIniFile64 &aIniFile, const QString &aSection, const TCSSStyle &aStyle)
{
  for (const TStyleKey &k : kStyleKeys)
    aIniFile.WriteString(aSection, QLatin1String(k.Key), aStyle.*k.Field);
  SaveIniMemo(aIniFile, CustomSection(aSection), aStyle.custom);
}

// Looks at the characters only: "-1.5" passes, while "center", "12px" and a blank text do not.
bool IsValidStyleSize(const QString &aStyleSize)
{
  if (aStyleSize.trimmed().isEmpty())
    return false;
  for (const QChar c : aStyleSize)
    if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('+') && c != QLatin1Char('-')
        && c != QLatin1Char('.'))
      return false;
  return true;
}

// The value is what CSS gets, the description what the size type fields hold. The order fixes the
// indexes used by the two functions at the end.
const TCSSSizeUnit CSSSizeUnits[9] = {
    {"pt", "points"}, {"px", "pixels"}, {"in", "inches"}, {"cm", "cm"}, {"mm", "mm"},
    {"pc", "picas"},  {"em", "ems"},    {"ex", "exs"},    {"%", "%"},
};

// "12" with "points" gives "12pt", and with no type also "12pt". A type that is no description is
// appended as it stands, and a word such as "center" comes back without a unit.
QString GetStyleSize(const QString &aSize, const QString &aSizeStyle)
{
  if (!IsValidStyleSize(aSize))
    return aSize.trimmed();
  QString lUnit = aSizeStyle.isEmpty() ? QStringLiteral("pt") : aSizeStyle;
  for (const TCSSSizeUnit &u : CSSSizeUnits)
    if (aSizeStyle == QLatin1String(u.description))
      lUnit = QLatin1String(u.value);
  return (aSize + lUnit).trimmed();
}

namespace {

// The background picture's address: its file name, written on any system,
// path-encoded in UTF-8 behind the prefix. Brackets and quotes are encoded
// too: unquoted in url(), they would end it ("sky (1).jpg").
QString BackgroundImageURL(const TCSSStyle &aStyle)
{
  const QString &lFile = aStyle.background_image;
  // With no separator both searches give -1, so the name is taken from 0, whole. "C:\pics\sky
  // (1).jpg" ends as "sky%20%281%29.jpg".
  const QString lName =
      lFile.mid(std::max(lFile.lastIndexOf(QLatin1Char('/')), lFile.lastIndexOf(QLatin1Char('\\'))) + 1);
  // The prefix is neither encoded nor given a slash, so it must bring its own.
  return aStyle.images_path + QString::fromLatin1(QUrl::toPercentEncoding(lName, "/:@!$&*,;="));
}

} // namespace

QString CreateStyleText(const QString &aStyleName, bool aAddDotBeforeName, const TCSSStyle &aStyle)
{
  if (aStyleName.trimmed().isEmpty())
    throw std::invalid_argument("Cannot create style text. No style name specified.");
  const QString lCRLF = QStringLiteral("\r\n");
  // Trimming leaves an empty text when neither position is set, which drops the declaration below.
  const QString lPosition =
      (GetStyleSize(aStyle.background_horizontalposition, aStyle.background_horizontalposition_type) + QLatin1Char(' ')
       + GetStyleSize(aStyle.background_verticalposition, aStyle.background_verticalposition_type))
          .trimmed();
  const std::pair<const char *, QString> lDeclarations[] = {
      {"font-family", aStyle.font_family},
      {"font-size", GetStyleSize(aStyle.font_size, aStyle.font_sizetype)},
      {"font-style", aStyle.font_style},
      {"font-weight", aStyle.font_weight},
      {"color", aStyle.color},
      {"background-color", aStyle.background_color},
      {"background-image",
       aStyle.background_image.isEmpty() ? QString() : QStringLiteral("url(") + BackgroundImageURL(aStyle) + ')'},
      {"background-repeat", aStyle.background_repeat},
      {"background-attachment", aStyle.background_attachment},
      {"background-position", lPosition},
      {"text-align", aStyle.text_alignment},
      {"text-decoration", aStyle.text_decoration},
      {"margin-left", aStyle.margin_left},
      {"margin-right", aStyle.margin_right},
  };
  QString lBody;
  for (const auto &[lProperty, lValue] : lDeclarations)
    if (!lValue.isEmpty())
      lBody += QStringLiteral("  ") + QLatin1String(lProperty) + QStringLiteral(": ") + lValue + ';' + lCRLF;
  if (!aStyle.custom.trimmed().isEmpty())
    lBody += aStyle.custom + lCRLF;
  // A style with nothing set yields no rule at all, rather than empty braces.
  if (lBody.isEmpty())
    return QString();
  return (aAddDotBeforeName ? QStringLiteral(".") : QString()) + aStyleName + QStringLiteral(" {") + lCRLF + lBody + '}'
         + lCRLF + lCRLF;
}

void GetStyleSizeFancyStringList(QStringList &aList)
{
  aList.clear();
  for (const TCSSSizeUnit &u : CSSSizeUnits)
    aList.append(QLatin1String(u.description));
}

// Expects the CSS value, not the description: "px" gives 1, "pixels" gives -1.
int GetStyleSizeIndex(const QString &aUnitValue)
{
  for (int i = 0; i < 9; ++i)
    if (aUnitValue == QLatin1String(CSSSizeUnits[i].value))
      return i;
  return -1;
}
