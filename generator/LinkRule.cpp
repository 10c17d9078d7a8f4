#include "generator/LinkRule.h"

#include "core/LinkSchemes.h"
#include "generator/HTMLPageHelpers.h"

#include <QByteArray>
#include <algorithm>
#include <iterator>

QString LinkPartText(const TLinkText &aPart, const TLinkRule &aRule, size_t aIndex)
{
  if (aPart.Part == lpUser)
    return aPart.Text;
  // The browser percent-decodes a script link before it runs it.
  if (aRule.ScriptStrings)
    return ScriptValue(aPart.Text, aRule.ScriptPlaces[aIndex], false).replace(QLatin1Char('%'), QStringLiteral("%25"));
  if (aIndex < aRule.Places.size())
    return AddressPartText(aPart, aRule.Places[aIndex]);
  return aPart.Part == lpName ? URLEncodeName(aPart.Text) : aPart.Text;
}

namespace {

// Where each value stands in the script of a "javascript:" link whose
// scheme ends at character aColon of the user's first parts.
std::vector<TScriptPlace> ScriptPlacesOf(const std::vector<TLinkText> &aParts, qsizetype aColon)
{
  std::vector<TScriptPlace> lPlaces;
  TScriptReader lReader;
  qsizetype lSkip = aColon + 1;
  for (const TLinkText &p : aParts) {
    lPlaces.push_back(lReader.Place());
    const qsizetype lFrom = lSkip;
    lSkip = std::max<qsizetype>(0, lSkip - LinkPartText(p).size());
    if (p.Part != lpUser) {
      lReader.ReadValue();
      continue;
    }
    // The script the browser runs: tabs and line breaks dropped, then percent-decoded.
    QString lText = p.Text.mid(lFrom);
    lText.remove(QLatin1Char('\t')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    lReader.Read(QString::fromUtf8(QByteArray::fromPercentEncoding(lText.toUtf8())));
  }
  return lPlaces;
}

} // namespace

TLinkRule LinkRuleOf(const std::vector<TLinkText> &aParts)
{
  TLinkRule lRule;
  lRule.Places = AddressPlacesOf(aParts);
  QString lLink;
  std::vector<int> lPartOf; // the part each character of lLink comes from
  for (size_t p = 0; p < aParts.size(); ++p) {
    const QString lText = LinkPartText(aParts[p]);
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
  const bool lValues = std::any_of(aParts.begin(), aParts.end(), [](const TLinkText &p) { return p.Part != lpUser; });
  if (lData)
    lRule.NoLink = !IsWebLinkScheme(lScheme);
  else if (lName) {
    lRule.RelativePart = lPartOf[size_t(lFirst)];
    lRule.RelativeAt =
        lFirst - std::distance(lPartOf.begin(), std::find(lPartOf.begin(), lPartOf.end(), lRule.RelativePart));
  } else if (lScheme == QLatin1String("javascript")) {
    lRule.ScriptStrings = true;
    lRule.ScriptPlaces = ScriptPlacesOf(aParts, lColon);
    // After a line break, so that a line comment of the user's cannot hold it.
    if (lValues)
      lRule.End = QStringLiteral("%0A;void(0)");
  } else if (lScheme == QLatin1String("data")) {
    lRule.NoLink = lValues;
  }
  return lRule;
}

QString WriteLinkParts(const std::vector<TLinkText> &aParts, const TLinkRule &aRule)
{
  if (aRule.NoLink)
    return QString();
  QString lLink;
  for (size_t p = 0; p < aParts.size(); ++p) {
    QString lText = LinkPartText(aParts[p], aRule, p);
    if (int(p) == aRule.RelativePart)
      lText.insert(aRule.RelativeAt, QStringLiteral("./"));
    lLink += lText;
  }
  return lLink + aRule.End;
}
