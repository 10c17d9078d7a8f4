/*
 * Finds the scheme of a link by the browser's reading and judges it. LinkScheme cleans what
 * FindLinkScheme marks off, and its result is what IsWebLinkScheme expects, which compares
 * case-sensitively. KeepRelative works alone, on links known to be relative.
 */
#include "core/LinkSchemes.h"

namespace {

bool AsciiLetter(QChar c)
{
  return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool SchemeCharacter(QChar c)
{
  return AsciiLetter(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+')
         || c == QLatin1Char('-') || c == QLatin1Char('.');
}

// Browsers drop these wherever they stand in an address.
bool TabOrLineBreak(QChar c)
{
  return c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

} // namespace

bool FindLinkScheme(const QString &aLink, qsizetype &aFirst, qsizetype &aColon)
{
  qsizetype i = 0;
  while (i < aLink.size() && aLink[i].unicode() <= 0x20)
    ++i;
  if (i == aLink.size() || !AsciiLetter(aLink[i]))
    return false;
  aFirst = i;
  for (++i; i < aLink.size(); ++i) {
    const QChar c = aLink[i];
    if (c == QLatin1Char(':')) {
      aColon = i;
      return true;
    }
    // The "/" in "img/a:b.jpg" ends the search here, so the later colon makes no scheme.
    if (!SchemeCharacter(c) && !TabOrLineBreak(c))
      return false;
  }
  return false;
}

QString LinkScheme(const QString &aLink)
{
  qsizetype lFirst = 0, lColon = 0;
  if (!FindLinkScheme(aLink, lFirst, lColon))
    return QString();
  QString lScheme;
  // For " Java\tScript:x" the marks are 1 and 12, and the result is "javascript".
  for (qsizetype i = lFirst; i < lColon; ++i)
    if (!TabOrLineBreak(aLink[i]))
      lScheme += aLink[i].toLower();
  return lScheme;
}

bool IsWebLinkScheme(const QString &aScheme)
{
  for (const char *lScheme : {"", "http", "https", "ftp", "mailto"})
    if (aScheme == QLatin1String(lScheme))
      return true;
  return false;
}

QString KeepRelative(const QString &aRelativeLink)
{
  for (const QChar c : aRelativeLink) {
    if (c == QLatin1Char(':'))
      return QStringLiteral("./") + aRelativeLink;
    // A colon after one of these is harmless: "a/b:c.jpg" stays as it is, while "a:b.jpg" becomes
    // "./a:b.jpg".
    if (c == QLatin1Char('/') || c == QLatin1Char('?') || c == QLatin1Char('#'))
      break;
  }
  return aRelativeLink;
}
