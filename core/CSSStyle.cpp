#include "core/CSSStyle.h"

#include "core/IniFiles64.h"
#include "core/IniMemo.h"

namespace {

// The stored fields in file order; name and custom are not plain keys.
struct TStyleKey {
  const char *Key;
  QString TCSSStyle::*Field;
};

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
  for (const TStyleKey &k : kStyleKeys)
    aStyle.*k.Field = aIniFile.ReadString(aSection, QLatin1String(k.Key), aStyle.*k.Field);
  ReadIniMemoSection(aIniFile, CustomSection(aSection), aStyle.custom);
}

void SaveCSSFontStyle(TMemIniFile64 &aIniFile, const QString &aSection, const TCSSStyle &aStyle)
{
  for (const TStyleKey &k : kStyleKeys)
    aIniFile.WriteString(aSection, QLatin1String(k.Key), aStyle.*k.Field);
  WriteIniMemoSection(aIniFile, CustomSection(aSection), aStyle.custom);
}

bool IsValidStyleSize(const QString &aStyleSize)
{
  if (aStyleSize.trimmed().isEmpty())
    return false;
  for (const QChar c : aStyleSize)
    if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('+') && c != QLatin1Char('-') && c != QLatin1Char('.'))
      return false;
  return true;
}
