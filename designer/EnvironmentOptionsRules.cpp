/*
 * Translates between the preferences dialog's entry numbers and the values kept in the settings,
 * and words its document type warning. The functions keep no state; the paired ones must agree on
 * the numbering, where entry 0 stands for "none" or the system default.
 */
#include "designer/EnvironmentOptionsRules.h"

#include "core/HTMLEncodings.h"

#include <iterator>

const char kHTML401DocType[] = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">";
const char kXHTML10DocType[] = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                               "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">";

QString DocTypeConsistencyWarning(const QString &aDocType, bool aXHTMLTagEndings)
{
  // Looks for "xhtml" anywhere in any case, so a typed document type is judged too; an empty one
  // counts as not XHTML.
  const bool lXHTML = aDocType.contains(QLatin1String("xhtml"), Qt::CaseInsensitive);
  if (lXHTML && !aXHTMLTagEndings)
    return QStringLiteral("An XHTML document type is selected, but the \"Use XHTML tag endings\" option is *not* "
                          "selected. It is recommended to select this option.");
  if (!lXHTML && aXHTMLTagEndings)
    return QStringLiteral("You have not selected an XHTML document type, but the \"Use XHTML tag endings\" option is "
                          "selected. You may want to unselect this option.");
  return QString();
}

int HTMLEncodingIndex(const QString &anEncoding)
{
  // Case counts here, so a value that differs only in case ends at entry 0.
  for (int i = 0; i < int(std::size(HTMLEncodings)); ++i)
    if (anEncoding == QLatin1String(HTMLEncodings[i].Value))
      return i;
  return 0;
}

QString HTMLEncodingValue(int anIndex)
{
  if (anIndex < 0 || anIndex >= int(std::size(HTMLEncodings)))
    return QStringLiteral("utf-8");
  return QLatin1String(HTMLEncodings[anIndex].Value);
}

QStringList DefaultBrowserCaptions(const std::array<QString, 4> &aNames)
{
  QStringList lCaptions{QStringLiteral("System default browser")};
  for (int i = 0; i < int(aNames.size()); ++i) {
    QString c = QStringLiteral("Browser %1").arg(i + 1);
    // " Mine " in the first place gives "Browser 1 (Mine)"; a name of blanks gives plain "Browser
    // 1".
    if (const QString n = aNames[i].trimmed(); !n.isEmpty())
      c += QStringLiteral(" (") + n + QLatin1Char(')');
    lCaptions << c;
  }
  return lCaptions;
}

TShowButtonBrowser ShowButtonBrowserOfEntry(int anIndex)
{
  // Entry 3 becomes sbbBrowser1 + 2, which needs the four browser values to follow one another.
  return anIndex >= 1 && anIndex <= 4 ? TShowButtonBrowser(sbbBrowser1 + anIndex - 1) : sbbDefault;
}

int DefaultBrowserEntry(int aShowButtonBrowser)
{
  // Undoes ShowButtonBrowserOfEntry as long as sbbDefault comes directly before sbbBrowser1.
  return aShowButtonBrowser >= sbbDefault && aShowButtonBrowser <= sbbBrowser4 ? aShowButtonBrowser - sbbDefault : 0;
}
