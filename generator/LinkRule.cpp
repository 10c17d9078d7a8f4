#include "generator/LinkRule.h"

#include "core/LinkSchemes.h"
#include "generator/HTMLEscape.h"
#include "generator/HTMLPageHelpers.h"

#include <algorithm>
#include <iterator>

QString LinkPartText(const TLinkText &aPart, bool aScriptStrings)
{
  if (aPart.Part == lpUser)
    return aPart.Text;
  // The browser percent-decodes a script link before it runs it.
  if (aScriptStrings)
    return JavaScriptStringEscape(aPart.Text).replace(QLatin1Char('%'), QStringLiteral("%25"));
  return aPart.Part == lpName ? URLEncodeName(aPart.Text) : aPart.Text;
}

TLinkRule LinkRuleOf(const std::vector<TLinkText> &aParts)
{
  TLinkRule lRule;
  QString lLink;
  std::vector<int> lPartOf; // the part each character of lLink comes from
  for (size_t p = 0; p < aParts.size(); ++p) {
    const QString lText = LinkPartText(aParts[p], false);
    lLink += lText;
    lPartOf.insert(lPartOf.end(), size_t(lText.size()), int(p));
  }
  qsizetype lFirst = 0, lColon = 0;
  if (!FindLinkScheme(lLink, lFirst, lColon))
    return lRule;
  bool lName = false, lData = false;
  for (qsizetype i = lFirst; i <= lColon; ++i) {
    const TLinkPart lPart = aParts[size_t(lPartOf[size_t(i)])].Part;
    lName = lName || lPart == lpName;
    lData = lData || lPart == lpData;
  }
  const QString lScheme = LinkScheme(lLink);
  if (lData)
    lRule.NoLink = !IsWebLinkScheme(lScheme);
  else if (lName) {
    lRule.RelativePart = lPartOf[size_t(lFirst)];
    lRule.RelativeAt =
        lFirst - std::distance(lPartOf.begin(), std::find(lPartOf.begin(), lPartOf.end(), lRule.RelativePart));
  } else
    lRule.ScriptStrings = lScheme == QLatin1String("javascript");
  return lRule;
}

QString WriteLinkParts(const std::vector<TLinkText> &aParts, const TLinkRule &aRule)
{
  if (aRule.NoLink)
    return QString();
  QString lLink;
  for (size_t p = 0; p < aParts.size(); ++p) {
    QString lText = LinkPartText(aParts[p], aRule.ScriptStrings);
    if (int(p) == aRule.RelativePart)
      lText.insert(aRule.RelativeAt, QStringLiteral("./"));
    lLink += lText;
  }
  return lLink;
}
