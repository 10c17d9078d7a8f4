/*
 * Reads text styles and the gallery style from the one section "HTML" of an early file. The font
 * loader sets a member of the caller's style when its key holds a usable value, so defaults filled
 * in beforehand survive; the gallery-style loader writes straight into the global Settings.
 */
#include "core/KelnoOldFiles.h"

#include "core/CSSStyle.h"
#include "core/Globals.h"
#include "core/IniFiles64.h"

namespace {

const QString kEarlyHTML = QStringLiteral("HTML");

struct TOldFontSize {
  const char *Stored;
  const char *Points;
};

// A signed size counts from HTML's base size 3, so "+1" equals "4" and both give 14 points; "+5"
// would pass the top size 7 and gets its 36 points.
const TOldFontSize kOldFontSizes[] = {
    {"1", "8"},  {"-2", "8"},  {"2", "10"}, {"-1", "10"}, {"3", "12"}, {"4", "14"},  {"+1", "14"},
    {"5", "18"}, {"+2", "18"}, {"6", "24"}, {"+3", "24"}, {"7", "36"}, {"+4", "36"}, {"+5", "36"},
};

} // namespace

void LoadCSSFontStyleFromOldFile(const TMemIniFile64 &aConfigFile, const QString &aFontName, const QString &aSizeName,
                                 const QString &aBoldName, const QString &aItalicName, TCSSStyle &aStyle)
{
  const QString lFace = aConfigFile.ReadString(kEarlyHTML, aFontName, QString());
  if (!lFace.isEmpty() && lFace != QLatin1String("Default"))
    aStyle.font_family = lFace;
  const QString lSize = aConfigFile.ReadString(kEarlyHTML, aSizeName, QString());
  // The stored text must match an entry exactly. Without a match, size and unit both keep their
  // former values.
  for (const TOldFontSize &s : kOldFontSizes)
    if (lSize == QLatin1String(s.Stored)) {
      aStyle.font_size = QLatin1String(s.Points);
      aStyle.font_sizetype = QStringLiteral("points");
      break;
    }
  if (aConfigFile.ReadBool(kEarlyHTML, aBoldName, false))
    aStyle.font_weight = QStringLiteral("bold");
  if (aConfigFile.ReadBool(kEarlyHTML, aItalicName, false))
    aStyle.font_style = QStringLiteral("italic");
}

void LoadBefore8StyleSettings(const TMemIniFile64 &aConfigFile)
{
  const int32_t n = aConfigFile.ReadInteger(kEarlyHTML, QStringLiteral("GalleryStyle"), Settings.GalleryStyle);
  if (n == 0) {
    Settings.GalleryStyle = gsStandard;
    return;
  }
  Settings.GalleryStyle = gsFrames;
  // The early number counts frame positions from 1: n = 1 becomes position value 0, n = 3 becomes
  // 2.
  Settings.FramePosition = static_cast<TFramePosition>(n - 1);
}
