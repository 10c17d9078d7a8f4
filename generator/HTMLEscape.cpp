/*
 * Escapes text for HTML, XML and JavaScript and joins script lines. The HTML and XML functions
 * walk whole code points, and XMLEscape builds on HTMLEscaped; the script function works on UTF-16
 * units.
 */
#include "generator/HTMLEscape.h"

namespace {

bool XMLChar(char32_t c)
{
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
         || (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

QString HTMLEscaped(const QString &aText, bool aNumeric)
{
  QString lResult;
  lResult.reserve(aText.size() + aText.size() / 4);
  // Surrogate pairs are joined here, so U+1F600 gives the one reference &#128512; and not two
  // halves.
  for (const char32_t c : aText.toUcs4()) {
    switch (c) {
    case U'<': lResult += QStringLiteral("&lt;"); break;
    case U'>': lResult += QStringLiteral("&gt;"); break;
    case U'&': lResult += QStringLiteral("&amp;"); break;
    case U'"': lResult += QStringLiteral("&quot;"); break;
    default:
      if (c >= 128 && aNumeric)
        lResult += QStringLiteral("&#%1;").arg(uint(c));
      else
        lResult += QString::fromUcs4(&c, 1);
      break;
    }
  }
  return lResult;
}

QString XMLEscape(const QString &aText)
{
  QString lAllowed;
  lAllowed.reserve(aText.size());
  for (const char32_t c : aText.toUcs4())
    if (XMLChar(c))
      lAllowed += QString::fromUcs4(&c, 1);
  // The apostrophe comes last; done earlier, the ampersand of its entity would be escaped again.
  return HTMLEscaped(lAllowed, false).replace(QLatin1Char('\''), QStringLiteral("&apos;"));
}

QString JavaScriptStringEscape(const QString &aText)
{
  QString lResult;
  lResult.reserve(aText.size());
  for (const QChar c : aText) {
    const char16_t u = c.unicode();
    if (u == u'\\' || u == u'\'' || u == u'"' || u == u'`' || u == u'$' || u == u'<' || u == u'>' || u == u'&'
        || u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0x2028 || u == 0x2029)
      lResult += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
    else
      lResult += c;
  }
  return lResult;
}

QString CRLFLines(const QStringList &aLines)
{
  // An empty list still yields one line break.
  return aLines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}
